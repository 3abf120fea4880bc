#pragma once
// The main window: a switchboard that wires the command families to their menu items, buttons
// and keys (the typed table of THauptfensterCommandTable.cpp), and holds the article grid, the
// status bar and the session state (classes of their own), the start-up sequence on first
// activation and the closing sequence. The document commands live in core (Document).
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/articlecommands/ArticleCommandHost.h"
#include "core/bulk/BulkEdit.h"
#include "core/document/Document.h"
#include "core/platform/Progress.h"
#include "core/search/ArticleSearch.h"
#include "core/search/FilterState.h"
#include "core/settings/Settings.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/LocaleFormats.h"
#include "core/view/ViewState.h"
#include "ui/article/DetailPictureWindows.h"
#include "ui/article/PictureWindows.h"
#include "ui/article/TFensterEingabeFenster.h"
#include "ui/history/UndoCommands.h"
#include "ui/mainwindow/ArticleGrid.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/MainStatusBar.h"
#include "ui/mainwindow/MainWindowCommands.h"
#include "ui/mainwindow/MainWindowSession.h"
#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtBackgroundWork.h"
#include "ui/platform/QtClipboard.h"
#include "ui/platform/QtClock.h"
#include "ui/platform/QtCredentialStore.h"
#include "ui/platform/QtFileChooser.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtSettingsStore.h"
#include "ui/platform/QtShell.h"

class QAction;
class QMenu;

namespace kv {

class ArticleCommands;
class SelectionCommands;
class FileDrops;
class RecentCollections;
class RecentFilesMenu;
class TypeAheadBox;
class MainWindowOnline;
class ListPrintCommands;
class OptionsCommand;
class PriceCommands;
class QtDocumentDialogs;
class TextExchangeCommands;
class RosterCommands;
class PublishCommand;
class InventoryCommands;
class TAnsicht;

struct MainWindowStart {
    std::vector<std::string> arguments;    // the command line after the program name
    std::filesystem::path programFolder;   // templates, language file, manual
    std::filesystem::path documentsFolder; // the user's documents folder
    bool openDialogWhenNothingLoaded = true;
    bool tipAtStart = true; // the tip of the day at start-up when the settings ask for it
    // Where given, these take the place of the message boxes and the document dialogs.
    Prompter* prompter = nullptr;
    DocumentDialogs* dialogs = nullptr;
    FileChooser* chooser = nullptr;
    // The update check at start-up (when the settings want it); the program entry turns it on.
    bool checkForUpdatesAtStart = false;
    // Called once the first activation has run, the first collection included.
    std::function<void()> startupFinished;
};

// The toolbar layout kept in the settings; a layout of an older arrangement is not restored.
inline constexpr int kToolbarLayoutVersion = 1;

// The tags of the list views of loans and service (FilterState::ListViewOn).
inline constexpr std::string_view kLentOutView = "lent out";
inline constexpr std::string_view kOverdueView = "overdue";
inline constexpr std::string_view kServiceDueView = "due for service";

class THauptfenster : public QMainWindow,
                      private DocumentView,
                      private ProgressView,
                      private ArticleCommandHost {
    Q_OBJECT
public:
    explicit THauptfenster(MainWindowStart start, QWidget* parent = nullptr);
    ~THauptfenster() override;

    Document& document() { return *doc_; }
    Settings& settings() { return settings_; }
    TAddressLists& addressLists() { return addresses_; }
    THilfsDBLists& lookupLists() { return lookups_; }
    QAction* Command(const QString& objectName) const;
    // The commands by their typed ids.
    const CommandBoard& commandBoard() const { return *commands_; }
    QString StatusPanelText(int panel) const;
    // Where large collection files are read and written (tests slow it down).
    QtBackgroundWork& backgroundWork() { return *work_; }
    bool StartupDone() const { return session_ && session_->StartupDone(); }

    // Commands of the document.
    void MenuDateiNeuClick();
    void MenuDateiOeffnenClick();
    void MenuDateiSpeichernClick();
    void MenuDateiSpeichernunterClick();
    void SpeedKeyClick();
    void SpeicherIntervallTimer();
    void MenuExtrasDatenstrukturClick();
    void MenuAnsichtFelderClick();
    // Opens the detail view of the selected article; "<" and ">" step through the list.
    void MenuAnsichtArtikelOeffnenClick();
    // What makes the picture windows a detail view owns while it is open.
    void SetDetailPictureWindowFactory(DetailPictureWindowFactory factory) {
        detailPictureWindows_ = std::move(factory);
    }
    void MenuAnsichtSortierungClick();
    // Categories: the definition dialog, adopting standard categories; tip of the day, about box.
    void MenuExtrasKategorienClick();
    void MenuExtrasKategorienUebernahmeClick();
    void MenuExtrasTippClick();
    void MenuHilfeUeberClick();
    // The maintenance dialog of the lookup lists and addresses; saves the subsidiary file on OK.
    void MenuExtrasHilfsDBClick();
    // The same dialog showing only the address lists (manufacturers and dealers).
    void MenuExtrasAdressenClick();
    // Runs the start-up sequence now (it runs by itself on the first activation).
    void FormActivate();
    // Switches to a view (a category number, kAllCategories, or a refresh code) and rebuilds.
    void SelectView(int32_t code) override;

    // The article commands: the edit window in the matching mode, then the collection, the sort
    // order and the list.
    void MenuBearbeitenNeuClick();
    void MenuBearbeitenAendernClick();
    void MenuBearbeitenLoeschenClick();
    void MenuBearbeitenKopierenClick();
    void MenuBearbeitenAusschneidenClick();
    void MenuBearbeitenEinfuegenClick();
    // Many articles at once: select the whole view, change the prices of the selection (or of
    // the view), write fields to every selected article (THauptfensterSelection.cpp).
    void MenuBearbeitenAllesAuswaehlenClick();
    void MenuBearbeitenPreiseAendernClick();
    void MenuBearbeitenAuswahlAendernClick();
    void MenuBearbeitenKategorieClick();
    // Filter, maintenance view and search by example.
    void SpeedFilterClick();
    void MenuExtrasWartungClick();
    void MenuExtrasSuchenClick();
    void MenuExtrasWeitersuchenClick();
    // The list of locomotives and railcars sharing a digital address ("[address clashes]").
    void MenuExtrasAddressClashesClick();
    // Storage places (THauptfensterPlaces.cpp): the dialog of the tree, the selected articles into
    // a place, the list of a place's articles (with the places inside it) or of the articles
    // missing at a stocktake, and the labels of places.
    void MenuExtrasLagerorteClick();
    void MenuBearbeitenLagerortClick();
    void MenuExtrasLagerortAnsichtClick();
    void MenuExtrasFehlendClick();
    // File > Labels for storage places: the places are chosen, then the labels dialog prints them.
    void MenuDateiEtikettenClick();
    void PrintPlaceLabels(const std::vector<PlaceId>& places);
    void ShowPlaceArticles(PlaceId place);
    // Loans and the service log (THauptfensterLoans.cpp).
    void MenuBearbeitenVerleihenClick();
    void MenuBearbeitenZurueckClick();
    void MenuExtrasVerliehenClick();
    void MenuExtrasUeberfaelligClick();
    void MenuExtrasWartungFaelligClick();
    void MenuExtrasWartungsintervalleClick();
    void MenuDateiLeihscheinClick();
    void MenuDateiWartungsheftClick();
    // The newest decoder settings of the selected locomotives side by side (THauptfensterDecoder.cpp).
    void MenuExtrasDecoderVergleichClick();
    const FilterState& Filter() const { return filter_; }
    const ArticleSearch& Search() const { return search_; }
    // The article of the grid's current row, or null.
    ArticleView SelectedArticle() const;
    // The grid's selection (its focused row is the selected article).
    const ArticleSelection& Selection() const { return articleGrid_->Selection(); }
    // The two picture windows; a detail view borrows them while it is open (PictureWindows.h).
    PictureWindows& pictureWindows() { return *pictures_; }
    // After the selection changed: with "always" the picture windows show the selected article's
    // pictures, otherwise (and without a selected article) they are closed.
    void ShowSelectedPictures();
    // The online commands: picture search and update check.
    MainWindowOnline& online() { return *online_; }

    // The print commands of the list (printing, preview, PDF).
    ListPrintCommands* PrintCommands() const { return printCommands_; }
    // The statistics window: of the whole collection, or started in the current category.
    void OpenStatistics(bool currentCategory);

    // Text export and import, the quick price change (F11) and the options dialog.
    void MenuDateiExportierenClick();
    void MenuDateiImportierenClick();
    void MenuBearbeitenPreisaendernClick();
    void MenuExtrasOptionenClick();

signals:
    // Around the detail view: the main window's own picture windows give way to the view's pair
    // when it opens and come back (for the selected row) when it has closed.
    void DetailViewOpening();
    void DetailViewClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // DocumentView
    void TitleChanged(const std::string& title) override;
    void ModifiedChanged(bool modified) override;
    void ProtectionChanged(bool protectedByPassword) override;
    void CollectionReplaced() override;
    void ResetView() override;
    void ResetPseudoCategory() override { viewState_.ClearPseudoCategory(); }
    void SelectFirstCategory() override;
    void SelectAllArticles() override;
    void DisableAutosave() override;
    void Resort() override;
    void AdoptNewCategories() override { MenuExtrasKategorienUebernahmeClick(); }
    void ImportText(const std::filesystem::path& file) override;
    void ExportText(const std::filesystem::path& file, ExchangeFormat format) override;
    void FileUsed(const std::filesystem::path& file) override;
    // Undo and redo: passed on to UndoCommands.
    ArticleView HistorySelection() override { return undo_ ? undo_->Selection() : nullptr; }
    void BeforeHistoryStep() override { undo_->BeforeStep(); }
    void HistoryStepApplied(int32_t view, ArticleHandle a) override { undo_->StepApplied(view, a); }
    void HistoryChanged() override {
        if (undo_) undo_->Update();
    }
    void AutosaveDue() override { session_->RetryAutosaveSoon(); }
    void Notice(const std::string& text) override;
    // ProgressView
    void ShowProgressText(const std::string& text) override;
    // ArticleCommandHost (Resort and SelectView above)
    void SelectArticle(ArticleHandle a) override;
    void SelectArticle(ArticleView a);
    bool IsRow(const TDaten& a) override;
    std::string ViewTitle() override;
    void ArticleRemoved(ArticleHandle a) override;
    void ClipboardFilled() override;

    // A slot that runs `command` (a member function or a callable) inside the command boundary,
    // an escaping error shown in this window's message box.
    template <class F> auto Guard(F command) {
        return Guarded(
            this, [this]() -> Prompter& { return *prompt_; }, std::move(command));
    }
    // What every edit window of this window is given.
    EditWindowContext EditContext();
    EditWindowHooks EditHooks();
    // Paste follows what the clipboard holds, also when another program changed it.
    void WatchClipboard();
    void EditSubsidiaryData(bool addressesOnly);
    void ShowSearchOutcome(ArticleView hit, int32_t viewToSelect);
    // Runs an article command with the real edit window, then updates the commands.
    void WithArticleCommands(const std::function<void(ArticleCommands&)>& run);
    // The same for a command on several articles (THauptfensterSelection.cpp).
    void WithSelectionCommands(const std::function<void(SelectionCommands&)>& run);
    // The selected articles when more than one row is selected, else none.
    std::vector<ArticleView> SeveralSelected() const;
    // Plans a bulk change of `articles`, asks the one question naming the count and the fields,
    // and applies it.
    void ApplyBulkEditAsked(const std::vector<ArticleView>& articles, BulkEdit edit);

    // The commands: their table, the menus and toolbars built from it, and the one update that
    // enables and checks every command for the state shown (THauptfensterCommandTable.cpp).
    std::vector<CommandEntry> CommandTable();
    void BuildMenusAndToolbars();
    CommandState CurrentCommandState() const;
    void UpdateCommands();
    void BuildCategoryCommands();
    void UpdateCaption();
    void UpdateStatusTexts();
    void BuildToolsMenu();
    void RebuildList() { articleGrid_->RebuildList(); }
    // Opens the collection named on the command line or by the settings; `opened` is told false
    // when it could not be opened (once it was read, which may be in the background).
    void OpenFirstCollection(std::function<void(bool)> opened);
    // While a file is read or written in the background: every command disabled, the Cancel
    // beside the progress.
    void BlockCommands(bool working);
    void BuildOnlineCommands();
    void SaveOnClose();
    // Saves the lookup lists and the address book; a file that could not be read at start-up is
    // never written over (the user may have them go to a new file beside it).
    void SaveSubsidiaryLists();
    void OpenHelpPage(const std::string& path);
    // Sorts the open collection, turning the spinner in status panel 0 meanwhile.
    void SortArticles(bool onlyWhenPending);
    // The sort dialog's and the header's sort: the keys and the sort as one command.
    void RunSort(const std::array<int32_t, 3>& keys);
    // A sort's `onKey`: turns the status bar's spinner, which shows its text again after the sort.
    std::function<void()> SortSpin();

    MainWindowStart start_;
    Settings settings_;
    LocaleFormats locale_;
    QtSettingsStore store_;
    QtCredentialStore secrets_;
    QtPrompter prompter_;
    QtShell shell_;
    QtClock clock_;
    QtFileChooser chooser_;
    std::unique_ptr<QtDocumentDialogs> qtDialogs_;
    Prompter* prompt_ = nullptr;    // the message boxes in use
    FileChooser* choose_ = nullptr; // the file dialogs in use
    DocumentDialogs* dialogs_ = nullptr;
    std::unique_ptr<ProgressDisplay> progress_;
    std::unique_ptr<Document> doc_;
    // After doc_: goes first, so no work outlives the document it reports to.
    std::unique_ptr<QtBackgroundWork> work_;
    std::unique_ptr<UndoCommands> undo_; // the Edit menu's undo and redo
    TAddressLists addresses_;
    THilfsDBLists lookups_;
    std::filesystem::path subsidiaryPath_;
    bool subsidiaryUnreadable_ = false; // a file was there but could not be read at start-up
    // The address book was made new at this start: the demo collection's invented firms go into
    // it when the demo is opened (never into an address book that was there before).
    bool demoAddressesPending_ = false;

    std::unique_ptr<CommandBoard> commands_;
    ArticleGrid* articleGrid_ = nullptr;
    QTableView* grid_ = nullptr;         // the grid's view
    ArticleTableModel* model_ = nullptr; // the grid's model
    MainStatusBar* status_ = nullptr;
    std::unique_ptr<MainWindowSession> session_;
    QMenu* toolbarMenu_ = nullptr;
    QMenu* kategorieMenu_ = nullptr;
    QToolBar* kategorieBar_ = nullptr;
    QList<QAction*> categoryItems_; // dynamic menu items and buttons of the categories
    ViewState viewState_;
    QMenu* toolsMenu_ = nullptr;
    std::string languageProblem_; // told at the first activation when the language file is unusable
    // Readies a detail view for the open collection and gives it its picture windows: a test's, or
    // the main window's pair, lent to the view for as long as the returned object lives.
    std::unique_ptr<PictureWindows::Lending> EquipDetailView(TAnsicht& view);

    DetailPictureWindowFactory detailPictureWindows_;
    std::unique_ptr<PictureWindows> pictures_;
    FilterState filter_;
    ArticleSearch search_;
    QtClipboard clipboard_;
    bool clipboardArticle_ = false; // the clipboard holds an article (asked when it changes)
    MainWindowOnline* online_ = nullptr;
    // Printing and statistics (THauptfensterPrinting.cpp).
    void BuildPrintCommands();
    ListPrintCommands* printCommands_ = nullptr;

    // Text exchange, prices and options (THauptfensterExchange.cpp).
    void BuildExchangeCommands();
    // After the options dialog: the document's options, the date format and the save timer.
    void ApplyChangedSettings();
    std::unique_ptr<TextExchangeCommands> exchange_;
    // While a text export of only the selection runs: whether an article is selected.
    std::function<bool(const TDaten&)> exportOnly_;
    std::unique_ptr<PriceCommands> prices_;
    std::unique_ptr<OptionsCommand> options_;

    // Locomotive lists of layout-control programs and address clashes (THauptfensterRoster.cpp).
    void BuildRosterCommands();
    // The edit window's status-line warning when the address typed is another locomotive's.
    std::function<void(int32_t, const std::string&, const std::string&, const TDaten*)> AddressClashHook();
    std::unique_ptr<RosterCommands> roster_;

    // Recent collections in the File menu and files dropped on the window (THauptfensterRecent.cpp).
    std::vector<ArticleView> ChosenArticles() const;
    void ToggleListView(std::string_view tag, std::string_view label,
                        std::unique_ptr<ViewFilter> (*pick)(const Collection&, const std::string&));

    void BuildRecentCommands();
    std::unique_ptr<RecentCollections> recent_;
    RecentFilesMenu* recentMenu_ = nullptr;
    FileDrops* drops_ = nullptr;
    // The find-as-you-type box in its toolbar.
    TypeAheadBox* typeAhead_ = nullptr;
    // Publishing as a web catalogue (THauptfensterPublish.cpp).
    void BuildPublishCommand();
    std::unique_ptr<PublishCommand> publish_;
    // The insurance inventory and the estate (THauptfensterInventory.cpp).
    void BuildInventoryCommands();
    std::unique_ptr<InventoryCommands> inventory_;

public:
    RecentCollections& recentCollections() { return *recent_; }
};

} // namespace kv
