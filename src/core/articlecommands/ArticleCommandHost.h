#pragma once
// What the article commands need of the main window: the list, the view and the sort order.
#include <cstdint>
#include <string>

#include "core/records/TDaten.h"

namespace kv {

class ArticleCommandHost {
public:
    virtual ~ArticleCommandHost() = default;
    // Re-sorts the collection by its sort keys (stored chain, then the display chain).
    virtual void Resort() = 0;
    // Select view: a category number, the all-articles code, or the refresh code to rebuild the
    // list of the current view.
    virtual void SelectView(int32_t view) = 0;
    // Selects the article's row when the list shows it.
    virtual void SelectArticle(ArticleHandle a) = 0;
    // The view predicate with the category test: the article is a row of the current view.
    virtual bool IsRow(const TDaten& a) = 0;
    // The category name in a category view, else the pseudo-category title, else "all articles".
    virtual std::string ViewTitle() = 0;
    // The article is about to leave the chains and be freed (it is still linked): forget it as
    // the current article, the search's continue position and anything else that refers to it.
    virtual void ArticleRemoved(ArticleHandle a) = 0;
    // An article was put on the clipboard: enable `MenuBearbeitenEinfuegen`.
    virtual void ClipboardFilled() {}
};

} // namespace kv
