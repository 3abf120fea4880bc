/*
 * Adapts the article edit window TFensterEingabeFenster to the editor interface used by the
 * article commands. SetMode makes a new window for the mode and hands it the hooks, categories and
 * help context; W() makes a New-mode window if none exists yet. Loading must follow SetMode,
 * because SetMode replaces the window and drops whatever was loaded. ShowModal runs the window and
 * copies its flags into an EditorResult; the Take methods then read the edits from the same
 * window.
 */
#include "ui/article/QtArticleEditor.h"

#include "core/article/EditWindowSetup.h"
#include "ui/platform/QtText.h"

namespace kv {

QtArticleEditor::QtArticleEditor(const Collection& collection, EditWindowContext context,
                                 EditWindowHooks hooks, QWidget* parent)
    : collection_(collection), context_(std::move(context)), hooks_(std::move(hooks)), parent_(parent) {
    // The collection's switches, currency and gauge index replace whatever the given context held
    // for them.
    context_.switches = {collection.MittelleiterAktiv, collection.SammlerkatalogAktiv};
    context_.currency = collection.currency;
    context_.gaugeIndex = collection.gaugeIndex;
}

QtArticleEditor::~QtArticleEditor() = default;

TFensterEingabeFenster& QtArticleEditor::W() {
    if (!window_) SetMode(EditorMode::New);
    return *window_;
}

void QtArticleEditor::SetMode(EditorMode mode) {
    const EditMode m = mode == EditorMode::New      ? EditMode::New
                       : mode == EditorMode::Change ? EditMode::Change
                                                    : EditMode::Confirm;
    // The previous window and anything loaded into it are destroyed with this assignment.
    window_ = std::make_unique<TFensterEingabeFenster>(context_, parent_.data());
    window_->SetHooks(hooks_);
    window_->SetCategories(collection_.categories);
    window_->SetMode(m, mode == EditorMode::ConfirmCut);
    window_->SetHelpContext(EditWindowHelpContext(m));
}

void QtArticleEditor::SetCaption(const std::string& caption) {
    W().setWindowTitle(ToQt(caption));
}

void QtArticleEditor::SetCategory(int32_t category) {
    W().SetCategoryNumber(category);
}

void QtArticleEditor::ClearDefaultsApplied() {
    W().ClearDefaultsApplied();
}

void QtArticleEditor::LoadArticle(const TDaten& article) {
    W().LoadArticle(article);
}

void QtArticleEditor::LoadPictures(const PictureList& pictures) {
    W().LoadPictures(pictures);
}

void QtArticleEditor::LoadValuations(const ValuationList& valuations) {
    W().LoadValuations(valuations);
}

EditorResult QtArticleEditor::ShowModal() {
    TFensterEingabeFenster& w = W();
    // exec blocks until the window closes; the results are read only afterwards.
    w.exec();
    EditorResult r;
    r.accepted = w.IsAccepted();
    r.nextRequested = w.IsNextRequested();
    r.categoryChanged = w.IsCategoryChanged();
    r.category = w.CategoryNumber();
    return r;
}

void QtArticleEditor::TakeArticle(TDaten& target) {
    TFensterEingabeFenster& w = W();
    target.Assign(w.TakeArticle());
    // The target takes the article first, so the window's release comes after the copy.
    w.ReleaseArticle();
}

std::optional<PictureList> QtArticleEditor::TakePictures() {
    return W().TakePictures();
}

void QtArticleEditor::LoadLoanService(const Collection& c, const TDaten& article) {
    // The loan service is loaded from the collection passed here, not from the one given to the
    // constructor.
    W().LoanService().Load(c, article);
}

std::optional<LoanServiceEdits> QtArticleEditor::TakeLoanService() {
    return W().LoanService().TakeEdits();
}

std::optional<ValuationList> QtArticleEditor::TakeValuations() {
    return W().TakeValuations();
}

std::vector<int64_t> QtArticleEditor::TakeRemovedSnapshots() {
    return W().TakeRemovedSnapshots();
}

} // namespace kv
