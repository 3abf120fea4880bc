#include "ui/article/EditWindowRun.h"

#include <QString>

#include "core/text/Ascii.h"
#include "ui/platform/QtText.h"

namespace kv {

std::string EditWindowCaption(EditMode mode, bool confirmCut, const std::string& categoryName) {
    switch (mode) {
    case EditMode::New: return "New article - " + categoryName;
    case EditMode::Change: return "Change article - " + categoryName;
    case EditMode::Confirm: return (confirmCut ? "Cut and copy of an article - " : "Delete article - ") + categoryName;
    case EditMode::Search: return "Search article";
    case EditMode::Filter: return "Define filter";
    }
    return {};
}

int EditWindowHelpContext(EditMode mode) {
    switch (mode) {
    case EditMode::Search: return 1003;
    case EditMode::Filter: return 1004;
    case EditMode::New: return 1000;
    default: return 1002;
    }
}

std::array<std::string, kExtraFieldCount> TemplateExtraCaptions(const Collection& c) {
    std::array<std::string, kExtraFieldCount> out;
    for (std::size_t n = 0; n < out.size(); ++n) {
        std::string caption;
        if (!c.categories.empty() && c.extraCaptionSame[n]) caption = c.categories.front().ZusatzB[n];
        if (Trim(caption).empty()) caption = "Extra " + std::to_string(n + 1);
        out[n] = caption + ":";
    }
    return out;
}

std::unique_ptr<TFensterEingabeFenster> PrepareEditWindow(const Collection& collection, const TDaten& article,
                                                          const EditRequest& request, EditWindowContext context,
                                                          QWidget* parent) {
    auto w = std::make_unique<TFensterEingabeFenster>(std::move(context), parent);
    w->SetCategories(collection.categories);
    w->SetMode(request.mode, request.confirmCut);
    w->SetHelpContext(EditWindowHelpContext(request.mode));
    const bool tmpl = IsTemplateMode(request.mode);
    int32_t category = request.category > 0 ? request.category : article.Kategorie;
    std::string name;
    if (!tmpl && category >= 1 && category <= static_cast<int32_t>(collection.categories.size()))
        name = collection.categories[category - 1].Name;
    w->setWindowTitle(ToQt(EditWindowCaption(request.mode, request.confirmCut, name)));
    if (!tmpl) w->SetCategoryNumber(category);
    else w->SetExtraCaptions(TemplateExtraCaptions(collection));
    w->ClearDefaultsApplied();
    w->LoadArticle(article);
    return w;
}

EditOutcome RunEditWindow(TFensterEingabeFenster& window, TDaten& article,
                          const std::function<void(int32_t)>& switched) {
    EditOutcome out;
    for (;;) {
        window.exec();
        if (!window.IsCategoryChanged()) break;
        out.categorySwitched = true;
        if (switched) switched(window.CategoryNumber());
    }
    out.accepted = window.IsAccepted();
    out.next = window.IsNextRequested();
    out.category = window.CategoryNumber();
    if (out.accepted) {
        article.Assign(window.TakeArticle());
        window.ReleaseArticle();
    }
    return out;
}

} // namespace kv
