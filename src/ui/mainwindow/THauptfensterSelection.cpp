// THauptfenster: the commands on many articles at once: select all, change prices, change the
// selected articles, and the selection's delete, cut, copy and paste (SelectionCommands). Each
// command that changes the collection makes one call into core.
#include <QInputDialog>
#include <QStringList>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/article/EditWindowSetup.h"
#include "core/articlecommands/ArticleCommands.h"
#include "core/bulk/BulkCommands.h"
#include "core/bulk/BulkEdit.h"
#include "core/bulk/BulkPrice.h"
#include "core/bulk/SelectionCommands.h"
#include "core/companion/Valuations.h"
#include "core/text/DateTime.h"
#include "ui/article/EditWindowRun.h"
#include "ui/bulk/PriceChangeDialog.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtText.h"

namespace kv {

std::vector<ArticleView> THauptfenster::SeveralSelected() const {
    const ArticleSelection& s = articleGrid_->Selection();
    return s.Count() > 1 ? s.SelectedArticles() : std::vector<ArticleView>();
}

void THauptfenster::WithSelectionCommands(const std::function<void(SelectionCommands&)>& run) {
    WithArticleCommands([&](ArticleCommands& single) {
        SelectionCommands commands(*doc_, static_cast<ArticleCommandHost&>(*this), *prompt_, clipboard_,
                                   single);
        run(commands);
    });
}

void THauptfenster::MenuBearbeitenAllesAuswaehlenClick() {
    if (!doc_->Loaded()) return;
    articleGrid_->SelectAll();
}

void THauptfenster::MenuBearbeitenPreiseAendernClick() {
    if (!doc_->Loaded() || !doc_->Writable() || !model_->Formatter()) return;
    const ArticleSelection& s = articleGrid_->Selection();
    const std::vector<ArticleView> articles = s.SelectionOrView();
    if (articles.empty()) return;
    const std::string what = s.Count() > 1
                                 ? std::to_string(articles.size()) + " selected articles"
                                 : "the " + std::to_string(articles.size()) + " articles of the view";
    PriceChangeDialog dialog(articles, what, model_->Formatter()->Money(), locale_, this,
                             LearnedSources(doc_->collection, DecodeDate(Today()).year));
    if (dialog.exec() != QDialog::Accepted || !dialog.Plan()) return;
    // One undo step, which keeps the old prices of the field changed.
    PriceChangeCommand change(*dialog.Plan(), SortSpin());
    doc_->Run(change);
    SelectView(kRefreshView);
}

void THauptfenster::MenuBearbeitenAuswahlAendernClick() {
    const std::vector<ArticleView> articles = SeveralSelected();
    if (!doc_->Loaded() || !doc_->Writable() || articles.empty()) return;
    const Collection& c = doc_->collection;
    // The edit window as a filter template: every box starts empty, the yes/no boxes grey.
    TDaten blank;
    PrepareTemplate(blank);
    EditRequest request;
    request.mode = EditMode::Filter;
    std::unique_ptr<TFensterEingabeFenster> window =
        PrepareEditWindow(c, blank, request, EditContext(), this);
    window->SetHooks(EditHooks());
    window->SetBulk();
    window->setWindowTitle(QStringLiteral("Change selected articles - %1 articles").arg(articles.size()));
    window->exec();
    if (!window->IsAccepted()) return;
    ArticleFormOptions options;
    options.mode = EditMode::Filter;
    options.locale = locale_;
    BulkEdit edit = BulkEditFromForm(window->Form(), options, -1);
    window.reset();
    // A picture named with another folder goes through the picture-folder rule once, for all.
    for (BulkFieldValue& f : edit.fields) {
        auto* name = std::get_if<std::string>(&f.value);
        if (!name || (f.field->name != "Bild1" && f.field->name != "Bild2")) continue;
        TDaten picture;
        picture.Bild1 = *name;
        WithArticleCommands([&](ArticleCommands& single) { single.PreparePasted(picture); });
        *name = std::string(picture.Bild1);
    }
    ApplyBulkEditAsked(articles, std::move(edit));
}

void THauptfenster::MenuBearbeitenKategorieClick() {
    const std::vector<ArticleView> articles = SeveralSelected();
    if (!doc_->Loaded() || !doc_->Writable() || articles.empty()) return;
    const Collection& c = doc_->collection;
    QStringList names;
    for (const TKategorie& k : c.categories) names << ToQt(k.Name);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("MoveToCategory"));
    dialog.setWindowTitle(QStringLiteral("Move to category"));
    dialog.setLabelText(
        QStringLiteral("Move the %1 selected articles to the category:").arg(articles.size()));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    if (IsCategoryView(c, c.currentCategory)) dialog.setTextValue(names.value(c.currentCategory - 1));
    if (dialog.exec() != QDialog::Accepted) return;
    const auto chosen = static_cast<int32_t>(names.indexOf(dialog.textValue()));
    if (chosen < 0) return;
    BulkEdit edit;
    edit.category = chosen + 1;
    ApplyBulkEditAsked(articles, std::move(edit));
}

void THauptfenster::ApplyBulkEditAsked(const std::vector<ArticleView>& articles, BulkEdit edit) {
    const Collection& c = doc_->collection;
    BulkEditPlanResult planned = PlanBulkEdit(c, articles, std::move(edit), clock_.Now());
    if (!planned.plan) {
        prompt_->Tell(planned.error, MessageKind::Information);
        return;
    }
    if (prompt_->Ask(BulkEditConfirmation(*planned.plan, locale_), MessageKind::Question, Buttons::YesNo) !=
        Answer::Yes)
        return;
    // One undo step, which keeps the old values of the fields written and the order before the
    // sort that a written sort key asks for.
    BulkEditCommand change(std::move(*planned.plan), SortSpin());
    doc_->Run(change);
    SelectView(kRefreshView);
}

} // namespace kv
