// THauptfenster: the article commands (new, change, delete, copy, cut, paste), the filter, the
// maintenance view and search by example, with what they need of the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableView>
#include <QUrl>
#include <cmath>
#include <memory>
#include <optional>

#include "core/articlecommands/ArticleCommands.h"
#include "core/bulk/SelectionCommands.h"
#include "core/search/FilterCommands.h"
#include "core/settings/SettingsPersistence.h"
#include "core/view/ViewPredicate.h"
#include "ui/article/BorrowedPictureWindows.h"
#include "ui/article/PictureWindows.h"
#include "ui/article/QtArticleEditor.h"
#include "ui/article/QtTemplateEditor.h"
#include "ui/article/TAnsicht.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/online/OnlinePictureSearch.h"
#include "ui/platform/ManualOpener.h"
#include "ui/platform/QtMaintenanceDialog.h"
#include "ui/platform/QtText.h"

namespace kv {

void THauptfenster::WatchClipboard() {
    // Paste follows what the clipboard holds, also when another program changed it. The
    // clipboard is asked only when it changes: asking another program's clipboard takes time.
    clipboardArticle_ = clipboard_.HasArticle();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardArticle_ = clipboard_.HasArticle();
        UpdateCommands();
    });
}

// --- what the commands need of the window --------------------------------------------------------

ArticleView THauptfenster::SelectedArticle() const {
    if (!doc_->Loaded()) return nullptr;
    return model_->ArticleAt(grid_->currentIndex().row());
}

void THauptfenster::SelectArticle(ArticleHandle a) {
    SelectArticle(static_cast<ArticleView>(a));
}

void THauptfenster::SelectArticle(ArticleView a) {
    articleGrid_->SelectArticle(a);
}

bool THauptfenster::IsRow(const TDaten& a) {
    const Collection& c = doc_->collection;
    const std::unique_ptr<ViewFilter> filter = filter_.MakeViewFilter(c.currentCategory, &c);
    return ViewPredicate(c, viewState_.pseudoMask, filter.get()).IsRow(a);
}

std::string THauptfenster::ViewTitle() {
    const Collection& c = doc_->collection;
    if (IsCategoryView(c, c.currentCategory))
        return c.categories[static_cast<std::size_t>(c.currentCategory) - 1].Name;
    return viewState_.pseudoTitle.empty() ? std::string("all articles") : viewState_.pseudoTitle;
}

void THauptfenster::ArticleRemoved(ArticleHandle a) {
    search_.ArticleRemoved(a);
    articleGrid_->ArticleRemoved();
}

void THauptfenster::ClipboardFilled() {
    clipboardArticle_ = true;
    UpdateCommands();
}

EditWindowContext THauptfenster::EditContext() {
    EditWindowContext x;
    x.settings = &settings_;
    x.locale = locale_;
    x.prompter = start_.prompter; // null: the window's own message boxes, in front of it
    x.addresses = &addresses_;
    x.lookups = &lookups_;
    x.shell = &shell_;
    x.chooser = choose_;
    x.pictureFolder = doc_->PictureFolder();
    x.collection = &doc_->collection;
    return x;
}

EditWindowHooks THauptfenster::EditHooks() {
    EditWindowHooks h;
    h.clearStatus = [this] { status_->SetPanelText(0, QString()); };
    h.addressTyped = AddressClashHook();
    // The edit window's picture search; it ends with the window that started it.
    auto search = std::make_shared<OnlinePictureSearch>();
    h.startPictureSearch = [this, search](const PictureSearchTexts& texts, PictureSearchEvents events) {
        search->Start(settings_, doc_->PictureFolder(), texts, nullptr, std::move(events));
        return true;
    };
    h.settingsChanged = [this] { SaveSettings(settings_, store_, secrets_); };
    // The manual at the part that explains the window's mode.
    h.help = [this](int context) {
        const QString file = QString::fromStdString((start_.programFolder / "help" / "index.html").string());
        OpenManual(this, *prompt_, file,
                   context == 1003   ? QStringLiteral("search")
                   : context == 1004 ? QStringLiteral("filter")
                                     : QStringLiteral("items"));
    };
    // "Te&xt eingeben": the detail view in text mode over the edit window.
    h.editText = [this](TDaten& record) {
        QWidget* owner = QApplication::activeModalWidget();
        const Collection& c = doc_->collection;
        TAnsicht view(settings_, locale_, *prompt_, shell_, owner ? owner : this,
                      QString::fromStdString((start_.programFolder / "english.lng").string()));
        view.SetTextMode(record.TextOrEmpty());
        // The picture windows become the view's while it is open, as in the detail view, so that
        // its picture buttons reach them over the modal edit window; afterwards they are closed.
        const std::unique_ptr<PictureWindows::Lending> lent = EquipDetailView(view);
        view.SetPictures(record.Bild1, record.Bild2, doc_->PictureFolder());
        view.SetCategoryNumber(record.Kategorie);
        view.ShowArticle(record, c.CategoryOf(record), addresses_, lookups_);
        if (view.exec() != QDialog::Accepted) return false;
        record.EnsureText().Text = view.Text();
        return true;
    };
    return h;
}

// --- article commands ----------------------------------------------------------------------------

void THauptfenster::WithArticleCommands(const std::function<void(ArticleCommands&)>& run) {
    QtArticleEditor editor(doc_->collection, EditContext(), EditHooks(), this);
    ArticleCommands commands(*doc_, static_cast<ArticleCommandHost&>(*this), editor, *prompt_, clock_,
                             clipboard_);
    run(commands);
    UpdateCommands();
}

void THauptfenster::MenuBearbeitenNeuClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    WithArticleCommands([](ArticleCommands& c) { c.New(); });
}

void THauptfenster::MenuBearbeitenAendernClick() {
    ArticleView a = SelectedArticle();
    if (!a || !doc_->Writable()) return;
    WithArticleCommands([a](ArticleCommands& c) { c.Change(a); });
}

// Delete, cut and copy take every selected article when several rows are selected
// (THauptfensterSelection.cpp), the selected article otherwise.
void THauptfenster::MenuBearbeitenLoeschenClick() {
    ArticleView a = SelectedArticle();
    if (!a || !doc_->Writable()) return;
    if (const std::vector<ArticleView> several = SeveralSelected(); !several.empty())
        WithSelectionCommands([&](SelectionCommands& s) { s.Delete(several); });
    else
        WithArticleCommands([a](ArticleCommands& c) { c.Delete(a); });
}

void THauptfenster::MenuBearbeitenKopierenClick() {
    ArticleView a = SelectedArticle();
    if (!a) return;
    if (const std::vector<ArticleView> several = SeveralSelected(); !several.empty())
        WithSelectionCommands([&](SelectionCommands& s) { s.Copy(several); });
    else
        WithArticleCommands([a](ArticleCommands& c) { c.Copy(a); });
}

void THauptfenster::MenuBearbeitenAusschneidenClick() {
    ArticleView a = SelectedArticle();
    if (!a || !doc_->Writable()) return;
    if (const std::vector<ArticleView> several = SeveralSelected(); !several.empty())
        WithSelectionCommands([&](SelectionCommands& s) { s.Cut(several); });
    else
        WithArticleCommands([a](ArticleCommands& c) { c.Cut(a); });
}

// Several articles on the clipboard are pasted all at once and come out selected.
void THauptfenster::MenuBearbeitenEinfuegenClick() {
    const Collection& c = doc_->collection;
    if (!doc_->Loaded() || !doc_->Writable() || !IsCategoryView(c, c.currentCategory)) return;
    if (clipboard_.ArticlesBlock()) {
        WithSelectionCommands(
            [this](SelectionCommands& s) { articleGrid_->SelectArticles(s.Paste().inserted); });
        return;
    }
    WithArticleCommands([](ArticleCommands& commands) { commands.Paste(); });
}

// --- filter, maintenance view, search ------------------------------------------------------------

void THauptfenster::SpeedFilterClick() {
    if (!doc_->Loaded()) {
        UpdateCommands();
        return;
    }
    // While the template is filled in, the filter button is down and the maintenance button up.
    commands_->SetChecked(CommandId::ExtrasFilter, !filter_.FilterOn());
    commands_->SetChecked(CommandId::ExtrasMaintenance, false);
    QtTemplateEditor editor(doc_->collection, EditContext(), EditHooks(), this);
    ToggleFilter(filter_, editor);
    SelectView(kRefreshView); // caption, list and buttons
}

void THauptfenster::MenuExtrasWartungClick() {
    // The button goes down only when the dialog is confirmed.
    UpdateCommands();
    if (!doc_->Loaded()) return;
    QtMaintenanceDialog dialog(settings_, clock_, locale_, this);
    ToggleMaintenance(filter_, dialog, std::floor(clock_.Now()));
    SelectView(kRefreshView);
}

void THauptfenster::MenuExtrasSuchenClick() {
    if (!doc_->Loaded()) return;
    QtTemplateEditor editor(doc_->collection, EditContext(), EditHooks(), this);
    const SearchOutcome o = NewSearch(search_, editor, doc_->collection, *prompt_);
    if (o.confirmed) ShowSearchOutcome(o.hit, o.viewToSelect);
}

void THauptfenster::MenuExtrasWeitersuchenClick() {
    if (!doc_->Loaded() || !search_.CanContinue()) return;
    const SearchOutcome o = ContinueSearch(search_, doc_->collection, *prompt_);
    ShowSearchOutcome(o.hit, o.viewToSelect);
}

void THauptfenster::ShowSearchOutcome(ArticleView hit, int32_t viewToSelect) {
    if (hit) {
        SelectView(viewToSelect);
        SelectArticle(hit);
    }
    UpdateCommands();
}

} // namespace kv
