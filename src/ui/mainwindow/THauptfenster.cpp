#include "ui/mainwindow/THauptfenster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <memory>
#include <optional>

#include "core/article/PictureWindowLayout.h"
#include "core/companion/ArticlePictures.h"
#include "core/companion/LoanServiceViews.h"
#include "core/fileformat/SampleCollection.h"
#include "core/fileio/FileIo.h"
#include "core/online/OnlineService.h"
#include "core/program/CommandLine.h"
#include "core/program/RecentFiles.h"
#include "core/records/InventoryNumbers.h"
#include "core/settings/AutoSaveTimer.h"
#include "core/settings/DateFormatSetup.h"
#include "core/settings/ELocaleException.h"
#include "core/settings/SettingsPersistence.h"
#include "core/sort/CollectionSort.h"
#include "core/sort/SortCommand.h"
#include "core/sort/SortSpinner.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryStartup.h"
#include "core/text/Cp1252.h"
#include "core/view/CategoryShortcuts.h"
#include "core/view/LayoutCommands.h"
#include "core/view/LayoutEditing.h"
#include "core/view/ViewStepping.h"
#include "core/view/WindowCaption.h"
#include "ui/article/BorrowedPictureWindows.h"
#include "ui/article/PictureWindows.h"
#include "ui/article/TAnsicht.h"
#include "ui/document/QtDocumentDialogs.h"
#include "ui/estate/InventoryCommands.h"
#include "ui/mainwindow/CommandIcons.h"
#include "ui/mainwindow/RosterCommands.h"
#include "ui/mainwindow/TDatAnz.h"
#include "ui/mainwindow/TSortFenster.h"
#include "ui/mainwindow/TextExchangeCommands.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/platform/ManualOpener.h"
#include "ui/platform/QtLocaleFormats.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/prices/PriceCommands.h"
#include "ui/publish/PublishCommand.h"
#include "ui/settings/LocaleApplier.h"
#include "ui/settings/OptionsCommand.h"
#include "ui/view/TypeAheadBox.h"

namespace kv {

namespace {
constexpr const char* kCaption = "KV Rolvenda 4.0.0";
} // namespace

THauptfenster::THauptfenster(MainWindowStart start, QWidget* parent)
    : QMainWindow(parent), start_(std::move(start)), prompter_(this), chooser_(this) {
    setObjectName(QStringLiteral("Hauptfenster"));
    setWindowTitle(QString::fromLatin1(kCaption));
    locale_ = ApplyDateFormat(settings_, SystemLocaleFormats());

    qtDialogs_ = std::make_unique<QtDocumentDialogs>(this);
    qtDialogs_->SetCredentialStore(&secrets_);
    prompt_ = start_.prompter ? start_.prompter : &prompter_;
    dialogs_ = start_.dialogs ? start_.dialogs : qtDialogs_.get();
    choose_ = start_.chooser ? start_.chooser : &chooser_;
    progress_ = std::make_unique<ProgressDisplay>(static_cast<ProgressView&>(*this));
    DocumentOptions o;
    o.programFolder = start_.programFolder;
    o.defaultDataFolder = start_.documentsFolder / "Kovantis" / "KV Rolvenda";
    o.systemCurrency = locale_.currencySymbol;
    o.shortDateFormat = locale_.shortDateFormat;
    doc_ = std::make_unique<Document>(*prompt_, *dialogs_, static_cast<DocumentView&>(*this), o);
    // Undo and redo: the grid's article, forgetting articles before a step, showing it after. The
    // search keeps its position by id: an article a step takes away is simply not found.
    undo_ = std::make_unique<UndoCommands>(*doc_, this,
                                           UndoHost{[this] { return SelectedArticle(); },
                                                    [this] { articleGrid_->Clear(); },
                                                    [this](int32_t view, ArticleView a) {
                                                        BuildCategoryCommands();
                                                        SelectView(view);
                                                        if (a) SelectArticle(a);
                                                        UpdateCommands();
                                                    }});
    doc_->progress = progress_.get();
    session_ = std::make_unique<MainWindowSession>(this, Guard(&THauptfenster::SpeicherIntervallTimer));
    work_ = std::make_unique<QtBackgroundWork>(
        *progress_, [this](bool working) { BlockCommands(working); },
        [this](const std::function<void()>& done) { RunCommand(*prompt_, done); });
    doc_->background = work_.get();

    BuildMenusAndToolbars();

    ArticleGridHooks gridHooks;
    gridHooks.prompter = [this]() -> Prompter& { return *prompt_; };
    gridHooks.sortPending = [this] { SortArticles(true); };
    gridHooks.sortByHeader = [this](const std::array<int32_t, 3>& keys) { RunSort(keys); };
    gridHooks.rebuilt = [this] {
        UpdateStatusTexts();
        ShowSelectedPictures();
        UpdateCommands();
    };
    gridHooks.selectionChanged = [this] {
        UpdateStatusTexts();
        UpdateCommands();
    };
    articleGrid_ =
        new ArticleGrid(this, *doc_, settings_, locale_, viewState_, filter_, std::move(gridHooks));
    articleGrid_->SetPopup(commands_->Popup());
    undo_->Attach(commands_->Actions(CommandId::EditUndo), commands_->Actions(CommandId::EditRedo));
    grid_ = articleGrid_->View();
    model_ = articleGrid_->Model();
    setCentralWidget(grid_);
    // Opening the detail view: the menu item (F8, also the popup item), a double click, Enter.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) RunCommand(*prompt_, [this] { MenuAnsichtArtikelOeffnenClick(); });
    });
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), grid_);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, Guard(&THauptfenster::MenuAnsichtArtikelOeffnenClick));
    }
    pictures_ = std::make_unique<PictureWindows>(settings_, this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &THauptfenster::ShowSelectedPictures);

    // A double click near the right end of the status bar saves a changed collection.
    status_ = new MainStatusBar(
        *this, [this] { return doc_->Modified(); },
        [this] { RunCommand(*prompt_, [this] { MenuDateiSpeichernClick(); }); });
    status_->SetPopup(commands_->Menu(MenuId::StatusLine));
    WatchClipboard();
    BuildOnlineCommands();
    BuildPrintCommands();
    BuildExchangeCommands();
    BuildRosterCommands();
    BuildPublishCommand();
    BuildInventoryCommands();
    BuildRecentCommands();
    typeAhead_ =
        new TypeAheadBox(this, commands_->AddToolBar("Suchleiste", "Schnellsuche"), grid_, model_, [this] {
            UpdateCaption();
            UpdateStatusTexts();
            ShowSelectedPictures();
            UpdateCommands();
        });
    // Two rows, so that every button shows from 1024 pixels on: the commands and the search box
    // above, the categories and their groups below.
    for (const char* name : {"Extras", "Wunschmodell", "Suchleiste"}) {
        QToolBar* bar = findChild<QToolBar*>(QString::fromLatin1(name));
        insertToolBar(kategorieBar_, bar);
        bar->show();
    }
    insertToolBarBreak(kategorieBar_);

    resize(900, 600);
    const std::filesystem::path languageFile = start_.programFolder / "english.lng";
    // A missing file leaves the designed texts quietly; one that is there but cannot be used is
    // told once, when the window first shows.
    const std::optional<std::string> error =
        TranslateWindow(*this, QString::fromStdString(languageFile.string()));
    if (error && *error == kLocaleUnreadable)
        languageProblem_ = LanguageFileUnreadableMessage(Utf8ToCp1252(languageFile.string()));
    // Windows in English make collections with English category names.
    doc_->options.language = error ? InterfaceLanguage::German : InterfaceLanguage::English;
    UpdateCommands();
}

THauptfenster::~THauptfenster() {
    // A file still read or written is given up before anything it reports to goes.
    work_.reset();
    doc_->background = nullptr;
    // The grid lets go of the articles before the document frees them: a window destroyed while
    // shown still hides its children afterwards, and the header asks the model then.
    articleGrid_->Clear();
}

QString THauptfenster::StatusPanelText(int panel) const {
    return status_->PanelText(panel);
}

// --- state shown ---------------------------------------------------------------------------------

void THauptfenster::TitleChanged(const std::string&) {
    UpdateCaption();
}

void THauptfenster::UpdateCaption() {
    const Collection& c = doc_->collection;
    CaptionParts p;
    p.view = doc_->Loaded() ? c.currentCategory : kNoView;
    if (IsCategoryView(c, p.view)) p.categoryName = c.categories[static_cast<std::size_t>(p.view) - 1].Name;
    p.pseudoTitle = viewState_.pseudoTitle;
    p.fileName = doc_->FileName().string();
    p.filterLabel = filter_.Label();
    if (model_) p.typedText = model_->TypedText();
    p.wish = c.wishFilter;
    p.writeProtected = doc_->Loaded() && !doc_->Writable();
    setWindowTitle(ToQt(WindowCaption(p)));
}

void THauptfenster::ModifiedChanged(bool modified) {
    status_->SetPanelText(4, modified ? QStringLiteral("Changed") : QString());
    // A new collection can be saved unchanged: Save asks for its name.
    commands_->SetEnabled(CommandId::FileSave, modified || (doc_->Loaded() && !doc_->Named()));
}

void THauptfenster::ProtectionChanged(bool protectedByPassword) {
    status_->SetPanelText(3, protectedByPassword ? QStringLiteral("protected by password") : QString());
    status_->SizePanels();
}

void THauptfenster::CollectionReplaced() {
    if (demoAddressesPending_ && doc_->Loaded()) {
        // The demo collection, or a collection made from it: its manufacturers and dealers join
        // the address book made at this start, so that a newcomer sees the address dialog work.
        std::error_code ec;
        if (std::filesystem::equivalent(doc_->FileName(), start_.programFolder / "demo.fvd", ec) ||
            MadeFromSampleCollection(doc_->collection)) {
            AddSampleAddresses(addresses_);
            demoAddressesPending_ = false;
        }
    }
    BuildCategoryCommands();
    SelectView(doc_->Loaded() ? doc_->collection.currentCategory : kNoView);
    UpdateCommands();
}

void THauptfenster::SelectFirstCategory() {
    viewState_.ClearPseudoCategory();
    SelectView(doc_->collection.categories.empty() ? kAllCategories : 1);
}

void THauptfenster::SelectAllArticles() {
    viewState_.ClearPseudoCategory();
    SelectView(kAllCategories);
}

void THauptfenster::SelectView(int32_t code) {
    const Collection& c = doc_->collection;
    if (doc_->Loaded()) doc_->ShowView(code);
    const int32_t view = doc_->Loaded() ? c.currentCategory : kNoView;
    UpdateCaption();
    // The check marks of the views follow in the update of the commands after the rebuild.
    if (IsCategoryView(c, view)) viewState_.ClearPseudoCategory();
    RebuildList();
}

void THauptfenster::BuildCategoryCommands() {
    for (QAction* a : categoryItems_) {
        kategorieMenu_->removeAction(a);
        kategorieBar_->removeAction(a);
        delete a;
    }
    categoryItems_.clear();
    if (!doc_->Loaded()) return;
    const auto& cats = doc_->collection.categories;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        const TKategorie& k = cats[i];
        const int number = static_cast<int>(i) + 1;
        // Pictogram names may be written the Windows way ("ICO\lok.bmp") and are relative to the
        // program folder unless they have a folder part of their own.
        // The template's own pictograms are drawn sharp by the program; any other is loaded.
        QIcon picture = StandardPictogram(ToQt(k.Piktogramm));
        if (picture.isNull()) {
            QString icon = ToQt(k.Piktogramm).replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!icon.isEmpty() && QFileInfo(icon).isRelative())
                icon = QString::fromStdString((start_.programFolder / icon.toStdString()).string());
            QPixmap pixmap;
            if (!icon.isEmpty() && pixmap.load(icon) && pixmap.width() > pixmap.height())
                pixmap = pixmap.copy(0, 0, pixmap.height(), pixmap.height());
            if (!pixmap.isNull()) picture = QIcon(pixmap);
        }
        auto* item = new QAction(ToQt(k.Name), this);
        item->setObjectName(QStringLiteral("MenuKategorie%1").arg(number));
        item->setData(number);
        item->setCheckable(true);
        item->setVisible(k.Menueaufnahme);
        if (!picture.isNull()) item->setIcon(picture);
        if (auto sc = ShortcutOfCategory(number)) {
            item->setShortcut(QKeySequence(QString::fromStdString(sc->Text())));
            item->setShortcutContext(Qt::WindowShortcut);
        }
        kategorieMenu_->addAction(item);
        auto* button = new QAction(picture.isNull() ? ToQt(k.Kurz) : ToQt(k.Name), this);
        button->setObjectName(QStringLiteral("SpeedKategorie%1").arg(number));
        button->setData(number);
        button->setCheckable(true);
        button->setToolTip(ToQt(k.Name));
        button->setVisible(k.Buttonerz);
        if (!picture.isNull()) button->setIcon(picture);
        kategorieBar_->addAction(button);
        for (QAction* a : {item, button}) {
            connect(a, &QAction::triggered, this, Guard([this, number] { SelectView(number); }));
            categoryItems_.append(a);
        }
    }
}

void THauptfenster::ResetView() {
    if (pictures_) pictures_->CloseAll();
    // The filter and the search end with the collection; the search forgets its articles.
    filter_.Clear();
    search_.Reset();
    viewState_.ClearPseudoCategory();
    articleGrid_->Clear();
    // A text typed to find articles belonged to the collection that goes.
    if (typeAhead_) typeAhead_->Clear();
}

void THauptfenster::DisableAutosave() {
    session_->Autosave().stop();
}

void THauptfenster::ShowProgressText(const std::string& text) {
    status_->ShowProgressText(ToQt(text));
}

void THauptfenster::Notice(const std::string& text) {
    // Named once, for a while, over the status bar's panels.
    statusBar()->showMessage(QString::fromUtf8(text), 20000);
}

void THauptfenster::BlockCommands(bool working) {
    session_->SetWorking(working);
    // The list and the bars take no input; the status bar keeps its Cancel.
    menuBar()->setEnabled(!working);
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setEnabled(!working);
    grid_->setEnabled(!working);
    if (working)
        status_->ShowCancel([this] { work_->Cancel(); });
    else
        status_->HideCancel();
    UpdateCommands();
}

void THauptfenster::UpdateStatusTexts() {
    status_->ShowSums(*model_, settings_, locale_, &articleGrid_->Selection());
    status_->ShowLoans(doc_->Loaded() ? QString::fromStdString(LoanStatusText(doc_->collection, TodayIso()))
                                      : QString());
}

void THauptfenster::BuildToolsMenu() {
    toolsMenu_->clear();
    for (const ToolEntry& tool : settings_.Tools) {
        QString caption = ToQt(tool.caption);
        auto* a = new QAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")), toolsMenu_);
        toolsMenu_->addAction(a);
        connect(a, &QAction::triggered, this, Guard([this, caption = tool.caption] {
                    const ToolEntry* t = FindTool(settings_.Tools, caption);
                    if (!t) return;
                    // The command is started directly, never through a shell; a document is opened with
                    // the program the desktop associates with it.
                    std::filesystem::path program(Cp1252ToUtf8(t->command));
                    QFileInfo info(QString::fromStdString(program.string()));
                    if (info.isFile() && info.isExecutable())
                        shell_.StartProgram(program, {Cp1252ToUtf8(t->command)});
                    else
                        shell_.OpenFile(program);
                }));
    }
    toolsMenu_->menuAction()->setVisible(!settings_.Tools.empty());
}

// --- commands ------------------------------------------------------------------------------------

void THauptfenster::MenuDateiNeuClick() {
    doc_->New();
}
void THauptfenster::MenuDateiOeffnenClick() {
    doc_->Open();
}

void THauptfenster::MenuDateiSpeichernClick() {
    session_->SaveWithAutosavePaused([this] { doc_->Save(); });
}

void THauptfenster::MenuDateiSpeichernunterClick() {
    doc_->SaveAs();
}
void THauptfenster::SpeedKeyClick() {
    doc_->PasswordCommand();
}
void THauptfenster::SpeicherIntervallTimer() {
    // While a file is read or written, a dialog stands (a command asking, the options) or a
    // command records its change, the autosave waits: it never writes half a command. Nor while
    // another command runs (this tick is one): between two of its dialogs no dialog stands.
    if (session_->Working() || QApplication::activeModalWidget() || doc_->CommandOpen() ||
        RunningCommands() > 1) {
        session_->RetryAutosaveSoon();
        return;
    }
    doc_->AutosaveTick();
}
void THauptfenster::MenuExtrasDatenstrukturClick() {
    doc_->Standardise(true);
    CollectionReplaced();
}

void THauptfenster::MenuAnsichtFelderClick() {
    const CellFormatter* formatter = model_->Formatter();
    if (!formatter) return;
    TDatAnz dialog(
        ActiveLayout(doc_->collection), [formatter](int id) { return formatter->Header(id); }, this);
    if (dialog.exec() != QDialog::Accepted) return;
    SimpleEditCommand choice = ChooseColumnsCommand(dialog.Result(), articleGrid_->EqualisingAnswer());
    doc_->Run(choice);
    SelectView(kRefreshView);
}

std::unique_ptr<PictureWindows::Lending> THauptfenster::EquipDetailView(TAnsicht& view) {
    const Collection& c = doc_->collection;
    view.SetCollection(c.currency, CollectionSwitches{c.MittelleiterAktiv, c.SammlerkatalogAktiv});
    if (detailPictureWindows_) {
        view.SetPictureWindows(detailPictureWindows_(view));
        return nullptr;
    }
    if (!pictures_) return nullptr;
    auto lent = std::make_unique<PictureWindows::Lending>(*pictures_, &view);
    view.SetPictureWindows(std::make_unique<BorrowedPictureWindows>(*pictures_));
    return lent;
}

void THauptfenster::MenuAnsichtArtikelOeffnenClick() {
    if (!doc_->Loaded()) return;
    ArticleView a = model_->ArticleAt(grid_->currentIndex().row());
    if (!a) return;
    const Collection& c = doc_->collection;
    TAnsicht view(settings_, locale_, *prompt_, shell_, this,
                  QString::fromStdString((start_.programFolder / "english.lng").string()));
    view.SetViewMode();
    view.SetFileChooser(choose_); // the PDF export's save dialog
    emit DetailViewOpening();
    // The main window's picture windows become the view's own while it is open.
    std::unique_ptr<PictureWindows::Lending> lent = EquipDetailView(view);
    const std::unique_ptr<ViewFilter> filter = filter_.MakeViewFilter(c.currentCategory, &c);
    const ViewPredicate inView(c, viewState_.pseudoMask, filter.get());
    // With several rows selected, "<" and ">" step through the selection (which stays as it is).
    const ArticleSelection& selection = articleGrid_->Selection();
    const bool inSelection = selection.Count() > 1;
    auto step = [&](ArticleView from, bool forward) {
        if (inSelection) return model_->ArticleAt(selection.NextSelected(model_->RowOf(from), forward));
        return StepInView(from, forward ? StepDirection::Next : StepDirection::Previous, inView);
    };
    while (a) {
        if (inSelection)
            articleGrid_->FocusRow(model_->RowOf(a));
        else
            articleGrid_->SelectOnlyRow(model_->RowOf(a));
        view.SetPictures(a->Bild1, a->Bild2, doc_->PictureFolder());
        view.SetPictureList(PicturesOf(c, *a));
        view.SetCategoryNumber(a->Kategorie);
        view.ShowArticle(*a, c.CategoryOf(*a), addresses_, lookups_);
        view.exec();
        if (view.NextRequested())
            a = step(a, true);
        else if (view.PreviousRequested())
            a = step(a, false);
        else
            a = nullptr;
    }
    lent.reset();
    ShowSelectedPictures();
    emit DetailViewClosed();
}

void THauptfenster::MenuAnsichtSortierungClick() {
    const CellFormatter* formatter = model_->Formatter();
    if (!doc_->Loaded() || !formatter) return;
    const Collection& c = doc_->collection;
    std::array<std::string, 11> extra;
    for (int n = 1; n <= 11; ++n) extra[static_cast<std::size_t>(n - 1)] = formatter->ExtraCaption(n);
    TSortFenster dialog(c.sortKeys, c.StandardSort(), extra, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RunSort(dialog.Keys()); // all three empty: the standard order
}

void THauptfenster::RunSort(const std::array<int32_t, 3>& keys) {
    SimpleEditCommand sort = SortCommand(keys, SortSpin());
    doc_->Run(sort);
    SelectView(kRefreshView);
}

void THauptfenster::Resort() {
    SortArticles(false);
}

void THauptfenster::SortArticles(bool onlyWhenPending) {
    if (onlyWhenPending && !doc_->collection.sortPending) return;
    doc_->SortArticles(SortSpin());
}

std::function<void()> THauptfenster::SortSpin() {
    // The spinner is a sign of work going on; once sorted, the panel shows what it showed before
    // (put back when the last copy of the function goes, after the sort).
    QLabel* panel = status_->Panel(0);
    struct Restore {
        QPointer<QLabel> panel;
        QString before;
        ~Restore() {
            if (panel) panel->setText(before);
        }
    };
    auto restore = std::make_shared<Restore>();
    restore->panel = panel;
    restore->before = panel->text();
    return [restore] {
        QLabel* p = restore->panel;
        if (!p) return;
        p->setText(ToQt(SortSpinner::Next(FromQt(p->text()))));
        p->repaint();
    };
}

void THauptfenster::OpenHelpPage(const std::string& path) {
    std::string url = settings_.URL;
    if (url.empty()) url = std::string(kMakerUrl);
    if (!path.empty()) {
        if (url.back() != '/') url += '/';
        url += path;
    }
    shell_.OpenUrl(url);
}

// --- closing -------------------------------------------------------------------------------------

void THauptfenster::closeEvent(QCloseEvent* event) {
    if (session_->Working()) { // a load or save is under way
        event->ignore();
        return;
    }
    bool may = false;
    {
        MainWindowSession::ClosingScope closing(*session_);
        RunCommand(*prompt_, [&] { may = doc_->MayDiscard(true); });
    }
    if (!may) {
        event->ignore();
        return;
    }
    // A failure while storing the lookup lists or the settings is told; the window closes anyway.
    RunCommand(*prompt_, [this] { SaveOnClose(); });
    event->accept();
}

void THauptfenster::SaveOnClose() {
    if (!session_->StartupDone()) return; // nothing was read, so nothing is written back
    ProgressScope saving(progress_.get(), "Speichere Hilfsdatenbanken, bitte warten...");
    SaveSubsidiaryLists();
    saving.End();
    pictures_->StorePositions();
    MainWindowPlacement p;
    QRect r = normalGeometry();
    // The outer corner, as restored: a maximised window knows only its normal client area, so its
    // frame's margins are added.
    const QPoint corner =
        isMaximized() || isMinimized() ? r.topLeft() - (geometry().topLeft() - pos()) : pos();
    p.Links = corner.x();
    p.Oben = corner.y();
    p.Breite = r.width();
    p.Hoehe = r.height();
    p.State = isMaximized()   ? WindowState::Maximized
              : isMinimized() ? WindowState::Minimized
                              : WindowState::Normal;
    SaveMainWindowPlacement(p, settings_.Positions, store_);
    SaveSettings(settings_, store_, secrets_);
    store_.WriteToolbarLayout(saveState(kToolbarLayoutVersion));
    store_.Flush();
}

// --- picture windows ----------------------------------------------------------------------------

void THauptfenster::ShowSelectedPictures() {
    if (!pictures_) return; // still being built
    // While a detail view has the windows they show its article, placed beside it; stepping
    // through the list there moves the selection without taking them back.
    if (pictures_->Owner() != this) return;
    ArticleView article = nullptr;
    if (PicturesFollowSelection(settings_) && model_->rowCount() > 0 && model_->Formatter()) {
        // The grid's cursor is on the first row until the user moves it.
        const QModelIndex current = grid_->currentIndex();
        article = model_->ArticleAt(current.isValid() ? current.row() : 0);
    }
    if (!article) {
        pictures_->CloseAll();
        return;
    }
    try {
        pictures_->ShowArticle(*article, PicturesOf(doc_->collection, *article), frameGeometry(),
                               doc_->PictureFolder());
    } catch (const std::exception&) {
        pictures_->CloseAll();
        status_->SetPanelText(0, QStringLiteral("Picture not found!"));
    }
    activateWindow();
    grid_->setFocus();
}

// --- window events ------------------------------------------------------------------------------

bool THauptfenster::event(QEvent* event) {
    // Hints of menus and toolbar buttons go to the first panel; the count, the sum and the
    // other panels stay in view.
    if (event->type() == QEvent::StatusTip) {
        status_->SetPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void THauptfenster::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from a dialog (or another program), the keys act on the grid again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && grid_->isEnabled())
        grid_->setFocus();
}

} // namespace kv
