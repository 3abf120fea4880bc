#include "ui/mainwindow/THauptfenster.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <optional>

#include "core/article/PictureWindowLayout.h"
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
#include "core/sort/SortSpinner.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryStartup.h"
#include "core/text/Cp1252.h"
#include "core/view/CategoryShortcuts.h"
#include "core/view/LayoutEditing.h"
#include "core/view/StatusTexts.h"
#include "core/view/ViewStepping.h"
#include "core/view/WindowCaption.h"
#include "ui/article/BorrowedPictureWindows.h"
#include "ui/article/PictureWindows.h"
#include "ui/article/TAnsicht.h"
#include "ui/document/QtDocumentDialogs.h"
#include "ui/mainwindow/CommandIcons.h"
#include "ui/mainwindow/HeaderSortClicks.h"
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
constexpr const char* kMailAddress = "support@kovantis.example";
constexpr int kSaveZoneWidth = 73; // a double click this near the right edge saves
// A negative increase in value is drawn red, magenta in the selected row.
class IncreaseDelegate : public QStyledItemDelegate {
public:
    IncreaseDelegate(const ArticleTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (model_.FieldOfColumn(index.column()) == 74 && option->text.startsWith(QLatin1Char('-'))) {
            option->palette.setColor(QPalette::Text, QColor(0xFF, 0x00, 0x00));
            option->palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0x00, 0xFF));
        }
    }

private:
    const ArticleTableModel& model_;
};

} // namespace

THauptfenster::THauptfenster(MainWindowStart start, QWidget* parent)
    : QMainWindow(parent), start_(std::move(start)), prompter_(this), chooser_(this) {
    setObjectName(QStringLiteral("Hauptfenster"));
    setWindowTitle(QString::fromLatin1(kCaption));
    locale_ = ApplyDateFormat(settings_, SystemLocaleFormats());

    qtDialogs_ = std::make_unique<QtDocumentDialogs>(this);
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
    // Undo and redo: the grid's article, forgetting articles before a step, showing it after.
    undo_ = std::make_unique<UndoCommands>(*doc_, this,
                                           UndoHost{[this] { return SelectedArticle(); },
                                                    [this] {
                                                        search_.Reset();
                                                        model_->Rebuild(nullptr, settings_, locale_,
                                                                        kNoPseudoMask);
                                                    },
                                                    [this](int32_t view, ArticleHandle a) {
                                                        BuildCategoryCommands();
                                                        SelectView(view);
                                                        if (a) SelectArticle(a);
                                                        UpdateCommands();
                                                    }});
    doc_->progress = progress_.get();

    BuildMenusAndToolbars();

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Datenbereich"));
    model_ = new ArticleTableModel(grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTextElideMode(Qt::ElideNone); // texts are clipped at the cell, as in a plain grid
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    grid_->horizontalHeader()->setHighlightSections(false);
    QFont headerFont = grid_->horizontalHeader()->font();
    headerFont.setBold(true);
    grid_->horizontalHeader()->setFont(headerFont);
    grid_->setItemDelegate(new IncreaseDelegate(*model_, grid_));
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->viewport()->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &THauptfenster::ShowDataPopup);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, this, &THauptfenster::OnSectionMoved);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &THauptfenster::OnSectionResized);
    // A click on a column header sorts by its field, as the sort dialog does.
    new HeaderSortClicks(*grid_->horizontalHeader(), *model_, *doc_, [this] {
        SortArticles(false);
        SelectView(kRefreshView);
    });
    grid_->setEnabled(false);
    setCentralWidget(grid_);
    // Opening the detail view: the menu item (F8, also the popup item), a double click, Enter.
    connect(Command("MenuAnsichtArtikelOeffnen"), &QAction::triggered, this,
            Guard(&THauptfenster::MenuAnsichtArtikelOeffnenClick));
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

    BuildStatusBar();
    ConnectArticleCommands();
    BuildOnlineCommands();
    ConnectCategoryCommands();
    BuildPrintCommands();
    BuildExchangeCommands();
    BuildRosterCommands();
    BuildPublishCommand();
    ConnectLookupCommands();
    BuildRecentCommands();
    typeAhead_ = new TypeAheadBox(this, AddToolBar("Suchleiste", "Schnellsuche"), grid_, model_, [this] {
        SetCommandEnabled("MenuAnsichtArtikelOeffnen", grid_->isEnabled() && model_->rowCount() > 0);
        UpdateCaption();
        UpdateStatusTexts();
        ShowSelectedPictures();
        UpdateArticleCommands();
    });
    // Two rows, so that every button shows from 1024 pixels on: the commands and the search box
    // above, the categories and their groups below.
    for (const char* name : {"Extras", "Wunschmodell", "Suchleiste"}) {
        QToolBar* bar = findChild<QToolBar*>(QString::fromLatin1(name));
        insertToolBar(kategorieBar_, bar);
        bar->show();
    }
    insertToolBarBreak(kategorieBar_);

    autosave_ = new QTimer(this);
    autosave_->setObjectName(QStringLiteral("SpeicherIntervall"));
    connect(autosave_, &QTimer::timeout, this, Guard(&THauptfenster::SpeicherIntervallTimer));

    resize(900, 600);
    const std::filesystem::path languageFile = start_.programFolder / "english.lng";
    // A missing file leaves the designed texts quietly; one that is there but cannot be used is
    // told once, when the window first shows.
    if (std::optional<std::string> error =
            TranslateWindow(*this, QString::fromStdString(languageFile.string()));
        error && *error == kLocaleUnreadable)
        languageProblem_ = LanguageFileUnreadableMessage(Utf8ToCp1252(languageFile.string()));
    UpdateCommands();
}

THauptfenster::~THauptfenster() {
    // The grid lets go of the articles before the document frees them: a window destroyed while
    // shown still hides its children afterwards, and the header asks the model then.
    model_->Rebuild(nullptr, settings_, locale_, kNoPseudoMask);
}

// --- building ------------------------------------------------------------------------------------

QAction* THauptfenster::AddAction(QMenu* menu, const QString& name, const QString& caption,
                                  const QKeySequence& key) {
    auto* a = new QAction(CommandIcon(name), caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (menu) menu->addAction(a);
    commands_[name].append(a);
    return a;
}

QAction* THauptfenster::AddSpeed(QToolBar* bar, const QString& name, const QString& hint, QAction* sameAs,
                                 const QIcon& icon) {
    // A tool button shows the picture of the menu item it stands for.
    auto* a = new QAction(icon.isNull() && sameAs ? sameAs->icon() : icon, hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    bar->addAction(a);
    if (sameAs) {
        commands_[sameAs->objectName()].append(a);
        connect(a, &QAction::triggered, sameAs, &QAction::trigger);
        a->setCheckable(sameAs->isCheckable());
    }
    return a;
}

QToolBar* THauptfenster::AddToolBar(const QString& name, const QString& title) {
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(name);
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbars_.append(bar);
    return bar;
}

QAction* THauptfenster::Command(const QString& objectName) const {
    auto it = commands_.find(objectName);
    if (it != commands_.end() && !it->isEmpty()) return it->front();
    for (const QList<QAction*>& list : commands_)
        for (QAction* a : list)
            if (a->objectName() == objectName) return a;
    for (QAction* a : categoryItems_)
        if (a->objectName() == objectName) return a;
    return nullptr;
}

void THauptfenster::SetCommandEnabled(const QString& menuName, bool enabled) {
    for (QAction* a : commands_.value(menuName)) a->setEnabled(enabled);
}

void THauptfenster::SetCommandChecked(const QString& menuName, bool checked) {
    for (QAction* a : commands_.value(menuName)) a->setChecked(checked);
}

void THauptfenster::BuildStatusMenu(QMenu* ansicht) {
    statusPopup_ = new QMenu(QStringLiteral("S&tatus line"), this);
    statusPopup_->setObjectName(QStringLiteral("StatuszeilenPopUp"));
    statusPopup_->menuAction()->setObjectName(QStringLiteral("StatuszeilenPopUp"));
    struct Item {
        const char* name;
        const char* caption;
        int value;
        bool count;
    };
    const Item items[] = {
        {"MenuStatusStueckzahl", "St\u00fcckzahl", kStatusPieces, true},
        {"MenuStatusPositionen", "Positionen", kStatusPositions, true},
        {"MenuStatusKatalogpreis", "Summe Katalogpreise", kStatusCatalogue, false},
        {"MenuStatusKaufpreis", "Summe Kaufpreise", kStatusPurchase, false},
        {"MenuStatusSchaetzpreis", "Summe Sch\u00e4tzpreise", kStatusEstimate, false},
        {"MenuStatusWertsteigerung3", "Wertsteigerung (anh. Katalogpreis) absolut", kStatusGainOnPurchase,
         false},
        {"MenuStatusWertsteigerung4", "Wertsteigerung (anh. Sch\u00e4tzpreise) absolut", kStatusEstimateGain,
         false},
        {"MenuStatusWertsteigerung1", "Wertsteigerung (anh. Katalogpreise) %", kStatusGainPercent, false},
        {"MenuStatusWertsteigerung2", "Wertsteigerung (anh. Sch\u00e4tzpreise) %", kStatusEstimateGainPercent,
         false},
    };
    auto* countGroup = new QActionGroup(this);
    auto* priceGroup = new QActionGroup(this);
    for (const Item& it : items) {
        if (!it.count && it.value == kStatusCatalogue) statusPopup_->addSeparator();
        QAction* a = AddAction(statusPopup_, QString::fromLatin1(it.name), QString::fromUtf8(it.caption));
        a->setCheckable(true);
        (it.count ? countGroup : priceGroup)->addAction(a);
        connect(a, &QAction::triggered, this, Guard([this, it] {
                    (it.count ? settings_.StatusCount : settings_.StatusPrice) = it.value;
                    UpdateStatusTexts();
                }));
    }
    ansicht->addMenu(statusPopup_);
    ansicht->addSeparator();
}

void THauptfenster::BuildMenusAndToolbars() {
    auto menu = [this](const QString& name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    // Datei
    QMenu* datei = menu("MenuDatei", "&Datei");
    QAction* neu = AddAction(datei, "MenuDateiNeu", "&Neu", QKeySequence("Ctrl+N"));
    QAction* oeffnen =
        AddAction(datei, "MenuDateiOeffnen", QString::fromUtf8("&Öffnen..."), QKeySequence("Ctrl+O"));
    QAction* speichern = AddAction(datei, "MenuDateiSpeichern", "&Speichern", QKeySequence("Ctrl+S"));
    QAction* speichernUnter = AddAction(datei, "MenuDateiSpeichernunter", "Speichern &unter...");
    datei->addSeparator();
    QAction* passwort = AddAction(datei, "MenuDateiPasswort", "&Passwort...", QKeySequence("Ctrl+P"));
    datei->addSeparator();
    AddAction(datei, "MenuDateiImportieren", "&Importieren...");
    AddAction(datei, "MenuDateiImportRoster", "Locomotives fro&m JMRI/Rocrail...");
    AddAction(datei, "MenuDateiExportieren", "&Exportieren...");
    AddAction(datei, "MenuDateiExportJmri", "Locomotives for &JMRI...");
    AddAction(datei, "MenuDateiExportRocrail", "Locomotives for &Rocrail...");
    AddAction(datei, "MenuDateiWebkatalog", QString::fromUtf8("Als &Webkatalog veröffentlichen..."));
    datei->addSeparator();
    AddAction(datei, "MenuDateiDrucken", "&Drucken...", QKeySequence("Ctrl+D"));
    datei->addSeparator();
    QAction* beenden = AddAction(datei, "MenuDateiBeenden", "&Beenden");
    connect(neu, &QAction::triggered, this, Guard(&THauptfenster::MenuDateiNeuClick));
    connect(oeffnen, &QAction::triggered, this, Guard(&THauptfenster::MenuDateiOeffnenClick));
    connect(speichern, &QAction::triggered, this, Guard(&THauptfenster::MenuDateiSpeichernClick));
    connect(speichernUnter, &QAction::triggered, this, Guard(&THauptfenster::MenuDateiSpeichernunterClick));
    connect(passwort, &QAction::triggered, this, Guard(&THauptfenster::SpeedKeyClick));
    connect(beenden, &QAction::triggered, this, Guard(&QWidget::close));

    // Bearbeiten
    QMenu* bearbeiten = menu("MenuBearbeiten", "&Bearbeiten");
    bearbeiten->addActions({undo_->UndoAction(), undo_->RedoAction()});
    bearbeiten->addSeparator();
    QAction* artNeu =
        AddAction(bearbeiten, "MenuBearbeitenNeu", "&Neuer Artikel...", QKeySequence(Qt::Key_Insert));
    QAction* aendern = AddAction(bearbeiten, "MenuBearbeitenAendern", QString::fromUtf8("&Ändern..."),
                                 QKeySequence(Qt::Key_F12));
    AddAction(bearbeiten, "MenuBearbeitenPreisaendern", QString::fromUtf8("Schnelle &Preisänderung"),
              QKeySequence(Qt::Key_F11));
    QAction* loeschen = AddAction(bearbeiten, "MenuBearbeitenLoeschen", QString::fromUtf8("&Löschen..."),
                                  QKeySequence(Qt::Key_Delete));
    bearbeiten->addSeparator();
    QAction* ausschneiden =
        AddAction(bearbeiten, "MenuBearbeitenAusschneiden", "&Ausschneiden...", QKeySequence("Ctrl+X"));
    QAction* kopieren = AddAction(bearbeiten, "MenuBearbeitenKopieren", "&Kopieren", QKeySequence("Ctrl+C"));
    QAction* einfuegen = AddAction(bearbeiten, "MenuBearbeitenEinfuegen", QString::fromUtf8("&Einfügen"),
                                   QKeySequence("Ctrl+V"));

    // Kategorie: the fixed items; the categories follow the separator.
    QMenu* kategorie = menu("MenuKategorie", "&Kategorie");
    QAction* alles =
        AddAction(kategorie, "MenuKategorieAlleartikel", "&Alle Artikel", QKeySequence("Ctrl+A"));
    QAction* loks = AddAction(kategorie, "MenuKategorieAlleLoks", "Alle &Loks", QKeySequence("Ctrl+Alt+L"));
    QAction* wagen =
        AddAction(kategorie, "MenuKategorieAlleWagen", "Alle &Wagen", QKeySequence("Ctrl+Alt+W"));
    QAction* fahrzeuge =
        AddAction(kategorie, "MenuKategorieAlleFahrzeuge", "Alle &Fahrzeuge", QKeySequence("Ctrl+Alt+F"));
    QAction* zubehoer = AddAction(kategorie, "MenuKategorieAllesZubehoer",
                                  QString::fromUtf8("Alle &Zubehörarten"), QKeySequence("Ctrl+Alt+Z"));
    kategorie->addSeparator()->setObjectName("N3");
    kategorieMenu_ = kategorie;
    for (QAction* a : {alles, loks, wagen, fahrzeuge, zubehoer}) a->setCheckable(true);
    connect(alles, &QAction::triggered, this, Guard([this] {
                viewState_.ClearPseudoCategory();
                SelectView(kAllCategories);
            }));
    QAction* pseudo[] = {loks, wagen, fahrzeuge, zubehoer};
    for (std::size_t i = 0; i < kPseudoCategories.size(); ++i)
        connect(pseudo[i], &QAction::triggered, this, Guard([this, i] {
                    viewState_.ChoosePseudoCategory(kPseudoCategories[i]);
                    SelectView(kAllCategories);
                }));

    // Ansicht
    QMenu* ansicht = menu("MenuAnsicht", "&Ansicht");
    AddAction(ansicht, "MenuAnsichtArtikelOeffnen", QString::fromUtf8("Artikel öffnen... (&Detailansicht)"),
              QKeySequence(Qt::Key_F8));
    ansicht->addSeparator();
    QAction* nurWunsch = AddAction(ansicht, "MenuAnsichtNurWunschmodelle", "Nur &Wunschmodelle");
    QAction* keineWunsch = AddAction(ansicht, "MenuAnsichtKeineWunschmodelle", "&Keine Wunschmodelle");
    nurWunsch->setCheckable(true);
    keineWunsch->setCheckable(true);
    connect(nurWunsch, &QAction::triggered, this, Guard([this] {
                doc_->collection.wishFilter = ToggledOnlyWishModels(doc_->collection.wishFilter);
                SelectView(kRefreshView);
            }));
    connect(keineWunsch, &QAction::triggered, this, Guard([this] {
                doc_->collection.wishFilter = ToggledNoWishModels(doc_->collection.wishFilter);
                SelectView(kRefreshView);
            }));
    ansicht->addSeparator();
    QAction* sortierung =
        AddAction(ansicht, "MenuAnsichtSortierung", "&Sortierung...", QKeySequence("Ctrl+T"));
    QAction* felder = AddAction(ansicht, "MenuAnsichtFelder", "&Angezeigte Felder...");
    connect(felder, &QAction::triggered, this, Guard(&THauptfenster::MenuAnsichtFelderClick));
    connect(sortierung, &QAction::triggered, this, Guard(&THauptfenster::MenuAnsichtSortierungClick));
    ansicht->addSeparator();
    QAction* info = AddAction(ansicht, "MenuAnsichtInformationen", "&Informationen zur Kategorie");
    QAction* gesamt = AddAction(ansicht, "MenuAnsichtGesamt", "&Gesamtstatistik...", QKeySequence("Ctrl+G"));
    ansicht->addSeparator();
    BuildStatusMenu(ansicht);
    toolbarMenu_ = ansicht->addMenu("S&ymbolleisten");
    toolbarMenu_->setObjectName("MenuAnsichtSymbolleisten");
    toolbarMenu_->menuAction()->setObjectName("MenuAnsichtSymbolleisten");

    // Extras
    QMenu* extras = menu("MenuExtras", "E&xtras");
    QAction* suchen = AddAction(extras, "MenuExtrasSuchen", "Su&chen...", QKeySequence("Ctrl+F"));
    QAction* weiter = AddAction(extras, "MenuExtrasWeitersuchen", "&Weitersuchen", QKeySequence(Qt::Key_F3));
    QAction* filter = AddAction(extras, "MenuExtrasFilter", "&Filter...", QKeySequence("Ctrl+I"));
    QAction* wartung = AddAction(extras, "MenuExtrasWartung", QString::fromUtf8("W&artung überprüfen..."),
                                 QKeySequence("Ctrl+W"));
    AddAction(extras, "MenuExtrasAddressClashes", "Di&gital address clashes");
    extras->addSeparator();
    AddAction(extras, "MenuExtrasOptionen", "&Einstellungen...");
    AddAction(extras, "MenuExtrasHilfsDB", "&Hilfsdatenbanken bearbeiten...", QKeySequence("Ctrl+H"));
    AddAction(extras, "MenuExtrasAdressen", "A&dressen...");
    AddAction(extras, "MenuExtrasKategorien", "&Kategorien definieren...", QKeySequence("Ctrl+K"));
    AddAction(extras, "MenuExtrasKategorienUebernahme", QString::fromUtf8("&Neue Kategorien übernehmen..."));
    QAction* struktur =
        AddAction(extras, "MenuExtrasDatenstruktur", QString::fromUtf8("Datenstruktur überarbeiten"));
    connect(struktur, &QAction::triggered, this, Guard(&THauptfenster::MenuExtrasDatenstrukturClick));
    extras->addSeparator();
    AddAction(extras, "MenuExtrasTipp", "&Tipp des Tages...");

    QMenu* tools = menu("MenuTools", "&Tools");
    tools->menuAction()->setVisible(false); // shown once the settings name tools
    toolsMenu_ = tools;

    QMenu* online = menu("MenuOnline", "&Online");
    AddAction(online, "OnlineCheckUpdates", QString::fromUtf8("Prüfe auf Updates"));
    AddAction(online, "MenuOnlineBildsuche", "Bild suchen");
    QAction* onlineFaq = AddAction(online, "MenuOnlineFAQ", QString::fromUtf8("Häufig gestellte Fragen"));

    QMenu* hilfe = menu("MenuHilfe", "&Hilfe");
    QAction* themen = AddAction(hilfe, "MenuHilfeHilfethemen", "&Hilfethemen");
    // Not in the menu: the manual below stands for it and has its key, F1.
    hilfe->removeAction(themen);
    addAction(themen);
    QAction* handbuch = AddAction(hilfe, "MenuHilfeHandbuch", "&Handbuch", QKeySequence(Qt::Key_F1));
    QAction* forum = AddAction(hilfe, "MenuHilfeSupportforum", "&Supportforum");
    forum->setVisible(false);
    QAction* faq = AddAction(hilfe, "MenuHilfeFaqOnline", QString::fromUtf8("Häufig gestellte Fragen"));
    QAction* internet = AddAction(hilfe, "MenuHilfeInternet", "Internet-Serviceseite laden");
    hilfe->addSeparator();
    QAction* feedback = AddAction(hilfe, "MenuHilfeEmailFeedback", "&Frage und Feedback");
    QAction* vorschlag = AddAction(hilfe, "MenuHilfeEmailVerbesserung", "&Verbesserungsvorschlag");
    hilfe->addSeparator();
    AddAction(hilfe, "MenuHilfeUeber", "&Informationen...");
    for (QAction* manual : {themen, handbuch})
        connect(manual, &QAction::triggered, this, Guard([this] {
                    OpenManual(
                        this, *prompt_,
                        QString::fromStdString((start_.programFolder / "help" / "index.html").string()));
                }));
    connect(internet, &QAction::triggered, this, Guard([this] { OpenHelpPage(""); }));
    connect(faq, &QAction::triggered, this, Guard([this] { OpenHelpPage("faq-hilfemenu.htm"); }));
    connect(onlineFaq, &QAction::triggered, this, Guard([this] { OpenHelpPage("faq-hilfemenu.htm"); }));
    connect(feedback, &QAction::triggered, this, Guard([this] {
                shell_.OpenUrl(std::string("mailto:") + kMailAddress +
                               "?subject=Feedback%20to%20KV%20Rolvenda%204.0.0");
            }));
    connect(vorschlag, &QAction::triggered, this, Guard([this] {
                shell_.OpenUrl(std::string("mailto:") + kMailAddress +
                               "?subject=Improvement%20recommendation%20to%20KV%20Rolvenda%204.0.0");
            }));

    // Toolbars, docked at the top; their layout is kept in the settings.
    QToolBar* tbDatei = AddToolBar("Datei", "Datei");
    AddSpeed(tbDatei, "SpeedNeueDatei", "Neue Datei", neu);
    AddSpeed(tbDatei, "SpeedLaden", QString::fromUtf8("Datei öffnen"), oeffnen);
    AddSpeed(tbDatei, "SpeedSpeichern", "Speichern", speichern);
    AddSpeed(tbDatei, "SpeedKey", "Passwort", passwort);
    // The tool button prints at once; it is enabled with the menu item.
    commands_["MenuDateiDrucken"].append(
        AddSpeed(tbDatei, "SpeedDruck", "Drucken", nullptr, CommandIcon("MenuDateiDrucken")));
    QToolBar* tbDatensatz = AddToolBar("Datensatz", "Datensatz");
    AddSpeed(tbDatensatz, "SpeedNeu", "Neuer Artikel", artNeu);
    AddSpeed(tbDatensatz, "SpeedAendern", QString::fromUtf8("Artikel ändern"), aendern);
    AddSpeed(tbDatensatz, "SpeedLoeschen", QString::fromUtf8("Artikel löschen"), loeschen);
    QToolBar* tbClip = AddToolBar("Zwischenablage", "Zwischenablage");
    AddSpeed(tbClip, "SpeedAusschneiden", "Ausschneiden", ausschneiden);
    AddSpeed(tbClip, "SpeedKopieren", "Kopieren", kopieren);
    AddSpeed(tbClip, "SpeedEinfuegen", QString::fromUtf8("Einfügen"), einfuegen);
    tbClip->addActions({undo_->UndoAction(), undo_->RedoAction()});
    QToolBar* tbKategorie = AddToolBar("Kategorie", "Kategorie");
    kategorieBar_ = tbKategorie;
    AddSpeed(tbKategorie, "SpeedAlles", "Alle Artikel", alles);
    QToolBar* tbPseudo = AddToolBar("Pseudokategorien", "Pseudokategorien");
    AddSpeed(tbPseudo, "SpeedLoks", "Alle Loks", loks);
    AddSpeed(tbPseudo, "SpeedWagen", "Alle Wagen", wagen);
    AddSpeed(tbPseudo, "SpeedFahrzeuge", "Alle Fahrzeuge", fahrzeuge);
    AddSpeed(tbPseudo, "SpeedZubehoer", QString::fromUtf8("Alle Zubehörarten"), zubehoer);
    QToolBar* tbExtras = AddToolBar("Extras", "Extras");
    AddSpeed(tbExtras, "SpeedSortieren", "Sortierung", sortierung);
    AddSpeed(tbExtras, "SpeedSuchen", "Suchen", suchen);
    AddSpeed(tbExtras, "SpeedSuchenWeiter", "Weitersuchen", weiter);
    AddSpeed(tbExtras, "SpeedFilter", "Filter", filter);
    AddSpeed(tbExtras, "SpeedWartung", "Wartung", wartung);
    AddSpeed(tbExtras, "SpeedInformation", "Informationen zur Kategorie", info);
    AddSpeed(tbExtras, "SpeedGesamt", "Gesamtstatistik", gesamt);
    QToolBar* tbWunsch = AddToolBar("Wunschmodell", "Wunschmodell");
    AddSpeed(tbWunsch, "SpeedNurWunschmodelle", "Nur Wunschmodelle zeigen", nurWunsch);
    AddSpeed(tbWunsch, "SpeedKeineWunschmodelle", "Keine Wunschmodelle zeigen", keineWunsch);

    // The grid's popup menu: the article commands under their own names.
    dataPopup_ = new QMenu(this);
    dataPopup_->setObjectName(QStringLiteral("DatenPopUpMenu"));
    // The popup items have captions of their own (the language file names them too).
    const struct {
        const char* name;
        const char* caption;
        QAction* same;
    } popupItems[] = {{"DatenPopUpOeffnen", "&Öffnen...", Command("MenuAnsichtArtikelOeffnen")},
                      {"DatenPopUpNeu", "&Neu...", artNeu},
                      {"DatenPopUpAendern", "&Ändern...", aendern},
                      {"DatenPopUpLoeschen", "&Löschen...", loeschen},
                      {"DatenPopupAusschneiden", "A&usschneiden...", ausschneiden},
                      {"DatenPopUpKopieren", "&Kopieren", kopieren},
                      {"DatenPopupEinfuegen", "Ein&fügen", einfuegen}};
    for (const auto& [name, caption, same] : popupItems) {
        auto* a = new QAction(same->icon(), QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        dataPopup_->addAction(a);
        commands_[same->objectName()].append(a);
        connect(a, &QAction::triggered, same, &QAction::trigger);
    }

    for (QToolBar* bar : toolbars_) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setObjectName(bar->objectName());
        toolbarMenu_->addAction(toggle);
    }
}

void THauptfenster::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Statuszeile"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        panels_.append(label);
        bar->addWidget(label, i == 0 ? 1 : 0);
    }
    progressLabel_ = new QLabel(bar);
    progressLabel_->setObjectName(QStringLiteral("StatusProgress"));
    progressLabel_->hide();
    bar->addWidget(progressLabel_, 1);
    bar->installEventFilter(this);
    for (QLabel* l : panels_) l->installEventFilter(this);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& pos) { statusPopup_->exec(bar->mapToGlobal(pos)); });
    SizeStatusPanels();
}

void THauptfenster::SizeStatusPanels() {
    const int w = width();
    int p2 = static_cast<int>(std::lround(w * 10.0 / 63.0));
    int p3 = p2;
    int p1 = static_cast<int>(std::lround(p2 * 3.0 / 4.0));
    auto widen = [this](int panel, int width) {
        int text = panels_[panel]->fontMetrics().horizontalAdvance(panels_[panel]->text()) + 7;
        return std::max(width, text);
    };
    p2 = widen(2, p2);
    p3 = widen(3, p3);
    p1 = widen(1, p1);
    int p4 = static_cast<int>(
        std::lround(1.5 * panels_[4]->fontMetrics().horizontalAdvance(QStringLiteral("Changed"))));
    panels_[1]->setFixedWidth(p1);
    panels_[2]->setFixedWidth(p2);
    panels_[3]->setFixedWidth(p3);
    panels_[4]->setFixedWidth(p4);
}

QString THauptfenster::StatusPanelText(int panel) const {
    if (panel < 0 || panel >= panels_.size())
        return progressLabel_->isVisible() ? progressLabel_->text() : QString();
    return panels_[panel]->text();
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
    panels_[4]->setText(modified ? QStringLiteral("Changed") : QString());
    SetCommandEnabled("MenuDateiSpeichern", modified);
}

void THauptfenster::ProtectionChanged(bool protectedByPassword) {
    panels_[3]->setText(protectedByPassword ? QStringLiteral("protected by password") : QString());
    SizeStatusPanels();
}

void THauptfenster::CollectionReplaced() {
    if (demoAddressesPending_ && doc_->Loaded()) {
        // The demo collection of the program folder: its manufacturers and dealers join the
        // address book made at this start, so that a newcomer sees the address dialog work.
        std::error_code ec;
        if (std::filesystem::equivalent(doc_->FileName(), start_.programFolder / "demo.fvd", ec)) {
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
    Collection& c = doc_->collection;
    if (doc_->Loaded()) ApplyViewCode(c, code);
    const int32_t view = doc_->Loaded() ? c.currentCategory : kNoView;
    UpdateCaption();
    for (QAction* a : kategorieMenu_->actions()) a->setChecked(false);
    for (QAction* a : categoryItems_) a->setChecked(false);
    for (const char* name : {"MenuKategorieAlleartikel", "MenuKategorieAlleLoks", "MenuKategorieAlleWagen",
                             "MenuKategorieAlleFahrzeuge", "MenuKategorieAllesZubehoer"})
        SetCommandChecked(name, false);
    if (IsAllArticlesView(view)) {
        if (viewState_.HasPseudoCategory()) {
            for (const PseudoCategory& p : kPseudoCategories)
                if (p.mask == viewState_.pseudoMask)
                    SetCommandChecked(
                        QString::fromLatin1(p.menuItem.data(), static_cast<int>(p.menuItem.size())), true);
        } else {
            SetCommandChecked("MenuKategorieAlleartikel", true);
        }
    } else if (IsCategoryView(c, view)) {
        viewState_.ClearPseudoCategory();
        for (QAction* a : categoryItems_)
            if (a->data().toInt() == view) a->setChecked(true);
    }
    UpdateWishChecks();
    RebuildList();
}

void THauptfenster::UpdateWishChecks() {
    const WishFilter w = doc_->collection.wishFilter;
    SetCommandChecked("MenuAnsichtNurWunschmodelle", w == WishFilter::OnlyWishModels);
    SetCommandChecked("MenuAnsichtKeineWunschmodelle", w == WishFilter::NoWishModels);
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
    model_->Rebuild(nullptr, settings_, locale_, kNoPseudoMask);
    // A text typed to find articles belonged to the collection that goes.
    if (typeAhead_) typeAhead_->Clear();
}

void THauptfenster::DisableAutosave() {
    autosave_->stop();
}

void THauptfenster::ShowProgressText(const std::string& text) {
    working_ = !text.empty();
    if (text.empty()) {
        progressLabel_->hide();
        for (QLabel* l : panels_) l->show();
    } else {
        for (QLabel* l : panels_) l->hide();
        progressLabel_->setText(ToQt(text));
        progressLabel_->show();
    }
    statusBar()->repaint();
    // A long load or save runs on this thread: let the window repaint what the window manager
    // uncovers or resizes meanwhile, but take no input, so that no second command starts.
    if (working_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
}

void THauptfenster::RebuildList() {
    if (doc_->Loaded()) SortArticles(true);
    rebuilding_ = true;
    // The selected article stays selected while it is in the new list, otherwise the first row
    // is; after a removal the row of the removed article is (its follower).
    const int removedRow = rowAfterRebuild_;
    rowAfterRebuild_ = -1;
    const ArticleHandle keep =
        removedRow < 0 && model_->Formatter() ? model_->ArticleAt(grid_->currentIndex().row()) : nullptr;
    const bool loaded = doc_->Loaded() && doc_->collection.currentCategory != kNoView;
    const std::unique_ptr<ViewFilter> filter =
        loaded ? filter_.MakeViewFilter(doc_->collection.currentCategory, &doc_->collection) : nullptr;
    model_->Rebuild(loaded ? &doc_->collection : nullptr, settings_, locale_, viewState_.pseudoMask,
                    filter.get());
    const ColumnLayout& layout = model_->Layout();
    for (std::size_t i = 0; i < layout.size(); ++i)
        grid_->setColumnWidth(static_cast<int>(i), std::max(8, layout[i].Spaltenbreite));
    grid_->setEnabled(loaded);
    // The grid is the window's only input: it takes the keys as soon as there is something to show.
    if (loaded) grid_->setFocus();
    SetCommandEnabled("MenuAnsichtArtikelOeffnen", loaded && model_->rowCount() > 0);
    if (model_->rowCount() > 0) {
        int row = keep ? model_->RowOf(keep) : -1;
        if (row < 0) row = removedRow >= 0 ? std::min(removedRow, model_->rowCount() - 1) : 0;
        grid_->selectRow(row);
        grid_->scrollTo(model_->index(row, 0));
    }
    rebuilding_ = false;
    UpdateStatusTexts();
    ShowSelectedPictures();
    UpdateArticleCommands();
}

void THauptfenster::UpdateStatusTexts() {
    const bool loaded = model_->Formatter() != nullptr;
    const ViewSums& sums = model_->Sums();
    panels_[1]->setText(loaded ? ToQt(CountStatusText(sums, settings_.StatusCount, locale_)) : QString());
    panels_[2]->setText(
        loaded ? ToQt(PriceStatusText(sums, settings_.StatusPrice, model_->Formatter()->Money(), locale_))
               : QString());
    for (QAction* a : statusPopup_->actions()) {
        const QString n = a->objectName();
        if (n == "MenuStatusStueckzahl") a->setChecked(settings_.StatusCount == kStatusPieces);
        if (n == "MenuStatusPositionen") a->setChecked(settings_.StatusCount == kStatusPositions);
    }
    const char* priceItems[] = {"MenuStatusKatalogpreis",    "MenuStatusKaufpreis",
                                "MenuStatusSchaetzpreis",    "MenuStatusWertsteigerung3",
                                "MenuStatusWertsteigerung4", "MenuStatusWertsteigerung1",
                                "MenuStatusWertsteigerung2"};
    for (int i = 0; i < 7; ++i) SetCommandChecked(priceItems[i], settings_.StatusPrice == i + 1);
    SizeStatusPanels();
}

void THauptfenster::OnSectionMoved(int, int oldVisual, int newVisual) {
    if (rebuilding_ || !model_->Formatter()) return;
    {
        // The layout takes the move; the header goes back to showing columns in layout order.
        QSignalBlocker block(grid_->horizontalHeader());
        grid_->horizontalHeader()->moveSection(newVisual, oldVisual);
    }
    undo_->Begin();
    if (MoveColumn(ActiveLayout(doc_->collection), static_cast<std::size_t>(oldVisual),
                   static_cast<std::size_t>(newVisual))) {
        doc_->collection.RecomputeMarks();
        undo_->End("move of a column");
    }
    RebuildList();
}

void THauptfenster::OnSectionResized(int logical, int, int newSize) {
    if (rebuilding_ || !model_->Formatter()) return;
    ColumnLayout& layout = ActiveLayout(doc_->collection);
    if (logical < 0 || static_cast<std::size_t>(logical) >= layout.size()) return;
    if (layout[static_cast<std::size_t>(logical)].Spaltenbreite == newSize) return;
    undo_->ColumnResize([&] { layout[static_cast<std::size_t>(logical)].Spaltenbreite = newSize; });
    resized_ = true;
}

void THauptfenster::ApplyEqualisingRule() {
    Collection& c = doc_->collection;
    bool copy = EqualisesLayouts(settings_);
    if (copy && AsksBeforeEqualising(settings_, c))
        copy = prompt_->Ask(kEqualiseQuestion, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    if (copy) {
        EqualiseLayouts(c); // part of the step of the column change that asked for it
    } else {
        c.equalLayout = false;
    }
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

void THauptfenster::ShowDataPopup(const QPoint& pos) {
    // Only below the header row (the viewport starts there); the row under the mouse becomes current.
    QModelIndex index = grid_->indexAt(pos);
    if (index.isValid()) grid_->setCurrentIndex(index);
    dataPopup_->exec(grid_->viewport()->mapToGlobal(pos));
}

void THauptfenster::UpdateCommands() {
    // Commands of later features stay disabled until they exist.
    for (auto it = commands_.begin(); it != commands_.end(); ++it)
        for (QAction* a : *it) a->setEnabled(false);
    const bool loaded = doc_->Loaded();
    for (const char* name :
         {"MenuDateiNeu", "MenuDateiOeffnen", "MenuDateiBeenden", "MenuHilfeHilfethemen", "MenuHilfeHandbuch",
          "MenuHilfeFaqOnline", "MenuHilfeInternet", "MenuHilfeEmailFeedback", "MenuHilfeEmailVerbesserung",
          "MenuOnlineFAQ", "OnlineCheckUpdates"})
        SetCommandEnabled(name, true);
    SetCommandEnabled("MenuDateiSpeichernunter", loaded);
    SetCommandEnabled("MenuDateiPasswort", loaded && doc_->Writable());
    SetCommandEnabled("MenuExtrasDatenstruktur",
                      loaded && doc_->Writable() && !doc_->standardCategories.empty());
    SetCommandEnabled("MenuDateiSpeichern", doc_->Modified());
    // The view commands work on any open collection.
    for (const char* name : {"MenuKategorieAlleartikel", "MenuKategorieAlleLoks", "MenuKategorieAlleWagen",
                             "MenuKategorieAlleFahrzeuge", "MenuKategorieAllesZubehoer",
                             "MenuAnsichtNurWunschmodelle", "MenuAnsichtKeineWunschmodelle"})
        SetCommandEnabled(name, loaded);
    SetCommandEnabled("MenuAnsichtFelder", loaded);
    SetCommandEnabled("MenuAnsichtArtikelOeffnen", loaded && model_->rowCount() > 0);
    SetCommandEnabled("MenuAnsichtSortierung", loaded);
    // The lookup lists and the address book belong to the program, not to the collection; they
    // are offered once a collection is open.
    for (const char* name : {"MenuExtrasHilfsDB", "MenuExtrasAdressen"}) SetCommandEnabled(name, loaded);
    for (const char* name : {"MenuDateiDrucken", "MenuAnsichtGesamt", "MenuAnsichtInformationen"})
        SetCommandEnabled(name, loaded);
    for (QAction* a : statusPopup_->actions()) a->setEnabled(true);
    for (QAction* a : categoryItems_) a->setEnabled(loaded);
    UpdateArticleCommands();
    UpdateCategoryCommands();
}

// --- commands ------------------------------------------------------------------------------------

void THauptfenster::MenuDateiNeuClick() {
    doc_->New();
}
void THauptfenster::MenuDateiOeffnenClick() {
    doc_->Open();
}

void THauptfenster::MenuDateiSpeichernClick() {
    bool running = autosave_->isActive();
    autosave_->stop();
    doc_->Save();
    if (running) autosave_->start();
}

void THauptfenster::MenuDateiSpeichernunterClick() {
    doc_->SaveAs();
}
void THauptfenster::SpeedKeyClick() {
    doc_->PasswordCommand();
}
void THauptfenster::SpeicherIntervallTimer() {
    if (!working_) doc_->AutosaveTick();
}
void THauptfenster::MenuExtrasDatenstrukturClick() {
    doc_->Standardise(true);
    CollectionReplaced();
}

void THauptfenster::MenuAnsichtFelderClick() {
    const CellFormatter* formatter = model_->Formatter();
    if (!formatter) return;
    Collection& c = doc_->collection;
    TDatAnz dialog(
        ActiveLayout(c), [formatter](int id) { return formatter->Header(id); }, this);
    if (dialog.exec() != QDialog::Accepted) return;
    undo_->Begin();
    ActiveLayout(c) = dialog.Result();
    ApplyEqualisingRule();
    c.RecomputeMarks();
    undo_->End("choice of columns");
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
    ArticleHandle a = model_->ArticleAt(grid_->currentIndex().row());
    if (!a) return;
    Collection& c = doc_->collection;
    TAnsicht view(settings_, locale_, *prompt_, shell_, this,
                  QString::fromStdString((start_.programFolder / "english.lng").string()));
    view.SetViewMode();
    view.SetFileChooser(choose_); // the PDF export's save dialog
    emit DetailViewOpening();
    // The main window's picture windows become the view's own while it is open.
    std::unique_ptr<PictureWindows::Lending> lent = EquipDetailView(view);
    const std::unique_ptr<ViewFilter> filter = filter_.MakeViewFilter(c.currentCategory, &c);
    const ViewPredicate inView(c, viewState_.pseudoMask, filter.get());
    while (a) {
        grid_->selectRow(model_->RowOf(a));
        view.SetPictures(a->Bild1, a->Bild2, doc_->PictureFolder());
        view.SetCategoryNumber(a->Kategorie);
        view.ShowArticle(*a, c.CategoryOf(*a), addresses_, lookups_);
        view.exec();
        if (view.NextRequested())
            a = StepInView(a, StepDirection::Next, inView);
        else if (view.PreviousRequested())
            a = StepInView(a, StepDirection::Previous, inView);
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
    Collection& c = doc_->collection;
    std::array<std::string, 11> extra;
    for (int n = 1; n <= 11; ++n) extra[static_cast<std::size_t>(n - 1)] = formatter->ExtraCaption(n);
    TSortFenster dialog(c.sortKeys, c.StandardSort(), extra, this);
    if (dialog.exec() != QDialog::Accepted) return;
    undo_->Begin();
    c.sortKeys = dialog.Keys(); // all three empty: the standard order
    SortArticles(false);
    SelectView(kRefreshView);
    undo_->End("sort");
}

void THauptfenster::Resort() {
    SortArticles(false);
}

void THauptfenster::SortArticles(bool onlyWhenPending) {
    Collection& c = doc_->collection;
    if (onlyWhenPending && !c.sortPending) return;
    QLabel* panel = panels_[0];
    const QString before = panel->text();
    auto spin = [panel] {
        panel->setText(ToQt(SortSpinner::Next(FromQt(panel->text()))));
        panel->repaint();
    };
    SortCollection(c, spin);
    // The spinner is a sign of work going on; once sorted, the panel shows what it showed before.
    panel->setText(before);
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
    if (working_) { // a load or save is under way
        event->ignore();
        return;
    }
    closing_ = true;
    bool may = false;
    RunCommand(*prompt_, [&] { may = doc_->MayDiscard(true); });
    closing_ = false;
    if (!may) {
        event->ignore();
        return;
    }
    // A failure while storing the lookup lists or the settings is told; the window closes anyway.
    RunCommand(*prompt_, [this] { SaveOnClose(); });
    event->accept();
}

void THauptfenster::SaveOnClose() {
    if (!firstActivationDone_) return; // nothing was read, so nothing is written back
    ShowProgressText("Speichere Hilfsdatenbanken, bitte warten...");
    SaveSubsidiaryLists();
    ShowProgressText("");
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
    ArticleHandle article = nullptr;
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
        pictures_->ShowArticle(*article, frameGeometry(), doc_->PictureFolder());
    } catch (const std::exception&) {
        pictures_->CloseAll();
        panels_[0]->setText(QStringLiteral("Picture not found!"));
    }
    activateWindow();
    grid_->setFocus();
}

// --- status bar double click ---------------------------------------------------------------------

bool THauptfenster::eventFilter(QObject* watched, QEvent* event) {
    // Compare pointers only: the watched object is any widget, not necessarily a label.
    bool onStatusBar = watched == statusBar();
    for (const QLabel* panel : panels_) onStatusBar = onStatusBar || panel == watched;
    if (event->type() == QEvent::MouseButtonDblClick && onStatusBar) {
        auto* me = static_cast<QMouseEvent*>(event);
        QPoint inWindow = static_cast<QWidget*>(watched)->mapTo(this, me->position().toPoint());
        if (inWindow.x() >= width() - kSaveZoneWidth && doc_->Modified()) {
            RunCommand(*prompt_, [this] { MenuDateiSpeichernClick(); });
            return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == statusBar()) SizeStatusPanels();
    if (event->type() == QEvent::MouseButtonRelease && watched == grid_->horizontalHeader()->viewport() &&
        resized_) {
        resized_ = false;
        undo_->ColumnResize([this] { ApplyEqualisingRule(); }); // joins the drag's step
        RebuildList();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool THauptfenster::event(QEvent* event) {
    // Hints of menus and toolbar buttons go to the first panel; the count, the sum and the
    // other panels stay in view.
    if (event->type() == QEvent::StatusTip) {
        panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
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
