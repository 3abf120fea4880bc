/*
 * Builds the main window caption from its parts and strips a file path down to its bare name.
 */
#include "core/view/WindowCaption.h"

#include "core/view/ViewState.h"

namespace kv {

std::string FileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // The dot > 0 test keeps a name with a leading dot whole: C:\x\coll.v1.kvd gives coll.v1,
    // while /x/.kvd gives .kvd.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string WindowCaption(const CaptionParts& p) {
    std::string s = "KV Rolvenda";
    // kNoView leaves out the view part entirely; a category view shows its name, and the
    // all-articles view shows the pseudo title or "all articles".
    if (p.view != kNoView) {
        std::string title;
        if (IsAllArticlesView(p.view))
            title = p.pseudoTitle.empty() ? "all articles" : p.pseudoTitle;
        else
            title = p.categoryName;
        s += " - Overall view: " + title;
    }
    if (!p.fileName.empty()) s += " - " + FileStem(p.fileName);
    if (!p.filterLabel.empty()) s += " - " + p.filterLabel;
    if (!p.typedText.empty()) s += " - [search: \"" + p.typedText + "\"]";
    if (p.wish == WishFilter::NoWishModels) s += " - No desired items";
    if (p.wish == WishFilter::OnlyWishModels) s += " - Only desired items";
    if (p.writeProtected) s += " [write protected]";
    return s;
}

} // namespace kv
