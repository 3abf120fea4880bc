/*
 * Builds an article edit window from the collection, the article and the edit request, then runs
 * it modally and reports what happened. The window is shown again each time its category is
 * switched, and the edited article is copied back only when the window was accepted.
 */
#include "ui/article/EditWindowRun.h"

#include <QString>

#include "core/article/EditWindowSetup.h"
#include "ui/platform/QtText.h"

namespace kv {

std::unique_ptr<TFensterEingabeFenster> PrepareEditWindow(const Collection& collection, const TDaten& article,
                                                          const EditRequest& request,
                                                          EditWindowContext context, QWidget* parent) {
    context.switches = {collection.MittelleiterAktiv, collection.SammlerkatalogAktiv};
    context.currency = collection.currency;
    context.gaugeIndex = collection.gaugeIndex;
    auto w = std::make_unique<TFensterEingabeFenster>(std::move(context), parent);
    w->SetCategories(collection.categories);
    w->SetMode(request.mode, request.confirmCut);
    w->SetHelpContext(EditWindowHelpContext(request.mode));
    const bool tmpl = IsTemplateMode(request.mode);
    // A positive category in the request wins over the article's own.
    int32_t category = request.category > 0 ? request.category : article.Kategorie;
    std::string name;
    // Categories are numbered from 1, so category 3 names entry 2; a number outside the list, or
    // template mode, leaves the caption without a name.
    if (!tmpl && category >= 1 && category <= static_cast<int32_t>(collection.categories.size()))
        name = collection.categories[category - 1].Name;
    w->setWindowTitle(ToQt(EditWindowCaption(request.mode, request.confirmCut, name)));
    if (!tmpl)
        w->SetCategoryNumber(category);
    else
        w->SetExtraCaptions(TemplateExtraCaptions(collection));
    w->ClearDefaultsApplied();
    w->LoadArticle(article);
    return w;
}

EditOutcome RunEditWindow(TFensterEingabeFenster& window, TDaten& article,
                          const std::function<void(int32_t)>& switched) {
    EditOutcome out;
    // Each category switch reopens the window, and the caller hears each new number.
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
        // Only an accepted window changes the caller's article.
        article.Assign(window.TakeArticle());
        window.ReleaseArticle();
    }
    return out;
}

} // namespace kv
