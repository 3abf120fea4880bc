/*
 * Lets the user edit the collection's categories on a copy that `def_` (a CategoryDefinition)
 * builds from the collection in the constructor, and later writes that copy back into a document.
 * The constructor builds four tabs: one for the category list and the collection-wide settings,
 * and three pages of field checkboxes. Every control signal writes into `def_` unless `showing_`
 * is set. The Show* methods refill the controls from `def_` while `showing_` is true, so filling a
 * control never counts as an edit. Moving and adding a category first commit the typed name with
 * NameExit, then change `def_`, then call FillList and ShowEntry. After the dialog is accepted,
 * the caller's ApplyTo runs a DefineCategoriesCommand on the document; both that and the
 * constructor show a wait window for collections above 2000 articles.
 */
#include "ui/categories/TDefKat.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/categories/CategoryCommands.h"
#include "core/document/Document.h"
#include "ui/dialogs/TWaitwindow.h"
#include "ui/mainwindow/CommandIcons.h"
#include "ui/platform/NamedWidgets.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// `name` is looked up with FindKategorieFlag and is also the checkbox's object name and its key in
// `flagBoxes_`; an entry whose name has no flag gets no checkbox.
struct FlagBox {
    const char* name; // the flag's name, also the checkbox's
    const char* caption;
};

// The field checkboxes of the three field pages, in the order they are shown.
constexpr FlagBox kGeneral[] = {
    {"Inventarnummer", "Inventarnummer"},
    {"Firma", "Firma"},
    {"Nummer", "Nummer"},
    {"NummerPraefix", "Nummer Praefix"},
    {"NummerSuffix", "Nummer Suffix"},
    {"Kinematik", "Kinematik"},
    {"Sammlernummer", "Sammlerkatalognummer"},
    {"Stueck", "Stückzahl"},
    {"Haendler", "Händler"},
    {"Bahngesell", "Bahngesellschaft"},
    {"Baureihe", "Baureihe"},
    {"Betriebsnr", "Betriebsnummer"},
    {"Kurztext", "Kurzbeschreibung"},
    {"Art", "Art"},
    {"Tendertyp", "Tendertyp*"},
    {"Pantographentyp", "Pantographentyp*"},
    {"Farbgebung", "Farbgebung"},
    {"Katalogwert", "Preis"},
    {"Schaetzwert", "Schätzwert"},
    {"Kaufpreis", "Kaufpreis"},
    {"Kaufdatum", "Kaufdatum"},
    {"Wartung", "Letzte Wartung"},
    {"Lieferbarkeit", "Lieferbarkeit"},
    {"LieferbarAb", "Lieferbar seit"},
    {"LieferbarBis", "Lieferbar bis"},
    {"Modellart", "Modellart"},
    {"Katalogjahr", "Katalogjahr"},
    {"Katalogseite", "Katalogseite"},
    {"Achsfolge", "Achsfolge"},
    {"AchsfolgeTender", "Achsfolge Tender"},
    {"Laenge", "Länge"},
    {"Breite", "Breite"},
    {"Hoehe", "Höhe"},
    {"Gewicht", "Gewicht"},
    {"Epoche", "Epoche"},
    {"Zugnummer", "Zugnummer"},
    {"Aufbewahrungsort", "Lagerort"},
    {"Digitalschnittstelle", "Digitalschnittstelle"},
    {"Digitaladresse", "Digitaladresse"},
    {"Bild1", "Bild 1"},
    {"Bild2", "Bild 2"},
};

// Shown on page 1 ("Weitere Daten"), above the extra-field rows that only that page gets.
constexpr FlagBox kFurther[] = {
    {"Originalverpackung", "Originalverpackung vorhanden"},
    {"Gealtert", "Gealtert"},
    {"IstRauchgenerator", "Rauchgenerator vorhanden"},
    {"IstIB", "Innenbeleuchtung vorhanden"},
    {"IstSB", "Schlussbeleuchtung vorhanden"},
    {"Lichtwechsel", "Lichtwechsel"},
    {"Modellzustand", "Modellzustand"},
    {"Wappen", "Wappen"},
    {"Modellname", "Modellname"},
    {"Seriennummer", "Seriennummer"},
    {"AnzahlHaftreifen", "Anzahl Haftreifen"},
    {"Kupplungsart", "Kupplungsart"},
    {"Auflage", "Auflage"},
    {"Verbesserungen", "Verbesserungen"},
    {"Bahngesell_Ur", "Ursprgl. Bahngesellschaft"},
    {"Betriebsnr_Ur", "Ursprgl. Betriebsnummer"},
    {"Signalbegriffe", "Signalbegriffe"},
    {"Vorsignalbegriffe", "Vorsignalbegriffe"},
};

// Shown on page 2, and on any page number other than 0 or 1.
constexpr FlagBox kSpareParts[] = {
    {"Innenbeleuchtung", "Innenbeleuchtung"},
    {"ErsatzIB", "Ersatzbirne"},
    {"Schlussbeleuchtung", "Schlussbeleuchtung"},
    {"ErsatzSB", "Ersatzbirne für Schlussbeleuchtung"},
    {"Mittelschleifer", "Mittelschleifer"},
    {"Ersatzmotor", "Ersatzmotor"},
    {"Haftreifen", "Haftreifen"},
    {"Kohle", "Kohlebürsten"},
    {"Kupplung", "Kupplung"},
    {"Digitaldecoder", "Digitaldecoder"},
    {"Platine", "Platine"},
    {"Gehaeuse", "Gehäuse"},
    {"Fahrgestell", "Fahrgestell"},
    {"Bodenplatte", "Bodenplatte"},
    {"Gewichte", "Gewichte"},
    {"Fenstereinsatz", "Fenstereinsatz"},
    {"Kardanwelle", "Kardanwelle"},
    {"Getriebe", "Getriebe"},
    {"Schneckensatz", "Schneckensatz"},
    {"Radsatz", "Radsatz"},
    {"RadsatzHaftreifen", "Radsatz mit Haftreifen"},
    {"Drehgestell", "Drehgestell"},
    {"Kupplungskammer", "Kupplungskammer"},
    {"Stromabnehmer", "Stromabnehmer"},
    {"Rauchgenerator", "Rauchgenerator"},
    {"Reedkontakt", "Reedkontakt"},
};

// Indexed by position in KindCheckboxes(), so it needs at least as many captions as that list has
// kinds, in the same order.
constexpr const char* kKindCaptions[] = {
    "Loks",    "Triebwagen",  "Personenwagen", "Güterwagen", "Sonderfahrzeuge",  "Schmalspur",
    "Gleise",  "Oberleitung", "Zubehör",       "Elektronik", "Straßenfahrzeuge", "Signale",
    "Laternen"};

// Bitmaps larger than a button are shown at most this big.
constexpr int kPictogramBox = 40;
// Collections larger than this show the wait window while the dialog reads or writes them.
constexpr std::size_t kWaitWindowArticles = 2000;

} // namespace

TDefKat::TDefKat(const Collection& c, DefKatOptions options, Prompter& prompter, FileChooser& chooser,
                 Shell& shell, QWidget* parent)
    : QDialog(parent), options_(std::move(options)), prompter_(prompter), chooser_(chooser), shell_(shell) {
    setObjectName(QStringLiteral("DefKat"));
    setWindowTitle(QStringLiteral("Kategorien definieren"));

    // The wait window appears only above kWaitWindowArticles; for example, 2500 articles gives a
    // maximum of 2502.
    std::unique_ptr<TWaitwindow> wait;
    if (c.ArticleCount() > kWaitWindowArticles) {
        wait = std::make_unique<TWaitwindow>(QString(), parent);
        wait->SetMaximum(static_cast<int>(c.ArticleCount()) + 2);
        wait->show();
        // Paints the wait window; a click or key meanwhile could start another command.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The callback only counts while a wait window exists, because `wait &&` short-circuits the
    // increment. It moves the bar at every 512th call (512, 1024, …). It captures `wait` and
    // `steps` by reference, and both end with the constructor.
    int steps = 0;
    def_ = std::make_unique<CategoryDefinition>(c, [&] {
        if (wait && ++steps % 512 == 0) wait->SetPosition(steps);
    });
    // Remembered for reject() and for the window flags set below: a collection without categories
    // cannot leave the dialog by cancelling.
    mustConfirm_ = c.categories.empty();

    auto* outer = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    QWidget* names = BuildNamesPage();
    pages->addTab(names, QStringLiteral("Kategorie-Infos"));
    // The last argument selects the array of checkboxes: 0 is kGeneral, 1 is kFurther, and
    // anything else is kSpareParts.
    pages->addTab(BuildFieldPage("TabAllgemein", "Label6",
                                 QStringLiteral("&Bitte wählen Sie, welche Abfragen in dieser Kategorie "
                                                "durchgeführt werden sollen:"),
                                 0),
                  QStringLiteral("Allgemeine Daten"));
    pages->addTab(BuildFieldPage("TabWeitere", "Label7",
                                 QStringLiteral("Bitte wählen Sie die weiteren Daten dieser Kategorie:"), 1),
                  QStringLiteral("Weitere Daten"));
    pages->addTab(BuildFieldPage("TabErsatzteile", "Label8",
                                 QStringLiteral("Bitte wählen Sie die Ersatzteile dieser Kategorie:"), 2),
                  QStringLiteral("Ersatzteilliste"));
    outer->addWidget(pages, 1);

    auto* row = new QHBoxLayout;
    QPushButton* help = NamedButton(this, "ButtonHilfe", QStringLiteral("&Hilfe"));
    QPushButton* ok = NamedButton(this, "ButtonOK", QStringLiteral("&OK"));
    ok->setDefault(true);
    row->addWidget(help);
    row->addStretch(1);
    row->addWidget(ok);
    outer->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TDefKat::ButtonOKClick);
    // Opens the local manual at programFolder/help/index.html with the fragment "categories",
    // through the shell.
    connect(help, &QPushButton::clicked, this, [this] {
        QUrl url = QUrl::fromLocalFile(
            QString::fromStdString((options_.programFolder / "help" / "index.html").string()));
        url.setFragment(QStringLiteral("categories"));
        shell_.OpenUrl(url.toEncoded().toStdString());
    });

    // Filling and translating the controls is no edit of the categories.
    for (const std::string& g : OfferedGauges()) spurweiten_->addItem(ToQt(g));
    // Runs after every page is built, so all named controls exist. The catalogue captions are set
    // after it, so they are the texts that show.
    TranslateWindow(*this, QString::fromStdString((options_.programFolder / "english.lng").string()));
    if (!options_.collectorCatalogueName.empty()) {
        // The literal contains "%s", so `find` cannot return npos here. A catalogue named "Foo"
        // gives "Activating support of the collector's catalogue Foo".
        std::string caption = "Activating support of the collector's catalogue %s";
        caption.replace(caption.find("%s"), 2, options_.collectorCatalogueName);
        sammlerkatalog_->setText(ToQt(caption));
        // The field checkbox's caption becomes the catalogue name followed by "nummer", for
        // example "Foonummer".
        flagBoxes_.value(QStringLiteral("Sammlernummer"))
            ->setText(ToQt(options_.collectorCatalogueName + "nummer"));
    }
    // Without the close button, and with reject() ignored, OK is the only way out when
    // `mustConfirm_` is set.
    if (mustConfirm_)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);

    // `showing_` starts true, so all toggles fired while building and translating are ignored.
    // From here on, FillList and ShowEntry set and clear it themselves.
    showing_ = false;
    FillList();
    ShowEntry();

    // A dialog taller than the screen scrolls.
    resize(sizeHint());
    // The height is capped at the available screen height minus 30 px; for example, 1040 px
    // available gives at most 1010.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const int limit = s->availableGeometry().height() - 30;
        if (height() > limit) resize(width(), limit);
    }
}

// --- building ------------------------------------------------------------------------------------

QWidget* TDefKat::BuildNamesPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabNamen"));
    auto* grid = new QGridLayout(page);

    // The list with its buttons.
    auto* left = new QVBoxLayout;
    QLabel* listLabel = NamedLabel(page, "Label1", QStringLiteral("Bitte wählen Sie die &Kategorie:"));
    left->addWidget(listLabel);
    // Row i of the list is entry i of `def_->Entries()`; the row number is passed straight to
    // `def_->Select`.
    liste_ = new QListWidget(page);
    liste_->setObjectName(QStringLiteral("KategorieListe"));
    listLabel->setBuddy(liste_);
    liste_->setMinimumWidth(200);
    left->addWidget(liste_, 1);
    auto* moves = new QHBoxLayout;
    auf_ = NamedButton(page, "KatAuf", QStringLiteral("&Aufwaerts"));
    ab_ = NamedButton(page, "KatAb", QStringLiteral("Ab&waerts"));
    moves->addWidget(auf_);
    moves->addWidget(ab_);
    left->addLayout(moves);
    auto* edits = new QHBoxLayout;
    neu_ = NamedButton(page, "KatNeu", QStringLiteral("&Neu"));
    loesch_ = NamedButton(page, "KatLoesch", QStringLiteral("&Löschen"));
    edits->addWidget(neu_);
    edits->addWidget(loesch_);
    left->addLayout(edits);
    nichtLoeschen_ = NamedLabel(page, "Nichtloeschtext", QString());
    nichtLoeschen_->setWordWrap(true);
    nichtLoeschen_->setStyleSheet(QStringLiteral("color: #800000"));
    left->addWidget(nichtLoeschen_);
    grid->addLayout(left, 0, 0, 2, 1);

    // The entry's identity and looks.
    auto* entry = new QGridLayout;
    QLabel* nameLabel = NamedLabel(page, "Label3", QStringLiteral("Na&me:"));
    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("KatName"));
    nameLabel->setBuddy(name_);
    entry->addWidget(nameLabel, 0, 0);
    entry->addWidget(name_, 0, 1, 1, 3);
    QLabel* kurzLabel = NamedLabel(page, "Label5", QStringLiteral("Kü&rzel:"));
    kurz_ = new QLineEdit(page);
    kurz_->setObjectName(QStringLiteral("KatKurz"));
    kurz_->setMaxLength(static_cast<int>(kShortNameLength));
    // The field is as wide as four "W" glyphs plus 16 px of frame, which matches a short name of a
    // few characters.
    kurz_->setMaximumWidth(kurz_->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    kurzLabel->setBuddy(kurz_);
    entry->addWidget(kurzLabel, 1, 0);
    entry->addWidget(kurz_, 1, 1);
    iconLabel_ = NamedLabel(page, "Label4", QStringLiteral("Icon:"));
    iconLabel_->setCursor(Qt::PointingHandCursor);
    // The event filter turns a click on the "Icon:" label into SpeedButton1Click.
    iconLabel_->installEventFilter(this);
    piktogramm_ = NamedLabel(page, "Piktogramm", QString());
    // The 4 extra pixels leave room for the sunken frame around a pictogram of at most
    // kPictogramBox.
    piktogramm_->setFixedSize(kPictogramBox + 4, kPictogramBox + 4);
    piktogramm_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    piktogramm_->setAlignment(Qt::AlignCenter);
    pictureChoose_ = new QToolButton(page);
    pictureChoose_->setObjectName(QStringLiteral("SpeedButton1"));
    pictureChoose_->setIcon(CommandIcon(QStringLiteral("MenuDateiOeffnen")));
    pictureChoose_->setToolTip(QStringLiteral("Bild auswählen"));
    pictureRemove_ = new QToolButton(page);
    pictureRemove_->setObjectName(QStringLiteral("SpeedButton2"));
    pictureRemove_->setIcon(CommandIcon(QStringLiteral("MenuBearbeitenLoeschen")));
    pictureRemove_->setToolTip(QStringLiteral("Bild entfernen"));
    auto* icon = new QHBoxLayout;
    icon->addWidget(piktogramm_);
    icon->addWidget(pictureChoose_);
    icon->addWidget(pictureRemove_);
    icon->addStretch(1);
    entry->addWidget(iconLabel_, 2, 0);
    entry->addLayout(icon, 2, 1, 1, 3);
    menue_ = NamedCheck(page, QStringLiteral("Menueaufnahme"), QStringLiteral("Ins Kategoriemenü aufnehmen"));
    button_ = NamedCheck(page, QStringLiteral("Buttonerz"), QStringLiteral("&Zugriffsbutton erzeugen"));
    entry->addWidget(menue_, 3, 0, 1, 4);
    entry->addWidget(button_, 4, 0, 1, 4);
    entry->setColumnStretch(3, 1);
    entry->setRowStretch(5, 1);
    grid->addLayout(entry, 0, 1);

    // What holds for the whole collection.
    auto* whole = new QGroupBox(page);
    whole->setObjectName(QStringLiteral("GroupSammlung"));
    auto* wl = new QGridLayout(whole);
    wl->addWidget(
        NamedLabel(whole, "Label10", QStringLiteral("Diese Einstellungen gelten für die ganze Sammlung:")), 0,
        0, 1, 3);
    QLabel* spurLabel = NamedLabel(whole, "SpurweiteT", QStringLiteral("Spurweite:"));
    spurweiten_ = new QComboBox(whole);
    spurweiten_->setObjectName(QStringLiteral("SpurweitenWahl"));
    spurLabel->setBuddy(spurweiten_);
    wl->addWidget(spurLabel, 1, 0);
    wl->addWidget(spurweiten_, 1, 1);
    wl->addWidget(
        NamedLabel(whole, "Label2", QStringLiteral("(für Schmalspurbahnen die zugehörige Normalspur)")), 1,
        2);
    mittelleiter_ =
        NamedCheck(whole, QStringLiteral("Mittelleiter_Aktiv"),
                   QStringLiteral("Unterstützung für Mittelleiter-Gleissysteme (z. B. Märklin® oder "
                                  "Trix® Express) aktivieren"));
    sammlerkatalog_ = NamedCheck(whole, QStringLiteral("Sammlerkatalog_Aktiv"),
                                 QStringLiteral("Unterstützung für Sammlerkataloge aktivieren"));
    wl->addWidget(mittelleiter_, 2, 0, 1, 3);
    wl->addWidget(sammlerkatalog_, 3, 0, 1, 3);
    wl->setColumnStretch(2, 1);
    grid->addWidget(whole, 1, 1);

    // The kinds are not edited by the user; the panel stays hidden.
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QGridLayout(panel);
    // The panel is hidden, yet its boxes still mirror KatArt in ShowEntry and write it back when
    // toggled.
    const auto kinds = KindCheckboxes();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        QCheckBox* box = NamedCheck(
            panel, QString::fromLatin1(kinds[i].name.data(), static_cast<int>(kinds[i].name.size())),
            QString::fromUtf8(kKindCaptions[i]));
        // Four boxes per row: kind 5 lands in row 1, column 1.
        pl->addWidget(box, static_cast<int>(i / 4), static_cast<int>(i % 4));
        kindBoxes_.append(box);
        // KatArt is rebuilt from all boxes by ORing their bits. For example, boxes 0 and 2 checked
        // give bit(0)|bit(2). Bits that no box covers are lost.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (showing_) return;
            int32_t art = 0;
            const auto all = KindCheckboxes();
            for (int k = 0; k < kindBoxes_.size(); ++k)
                if (kindBoxes_[k]->isChecked()) art |= all[static_cast<std::size_t>(k)].bit;
            def_->CurrentCategory().KatArt = art;
        });
    }
    panel->hide();
    grid->addWidget(panel, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // NameExit must run before Select so the pending name goes to the category being left. A row
    // of -1 comes from a cleared list.
    connect(liste_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        NameExit();
        def_->Select(row);
        ShowEntry();
    });
    connect(auf_, &QPushButton::clicked, this, &TDefKat::KatAufClick);
    connect(ab_, &QPushButton::clicked, this, &TDefKat::KatAbClick);
    connect(neu_, &QPushButton::clicked, this, &TDefKat::KatNeuClick);
    connect(loesch_, &QPushButton::clicked, this, &TDefKat::KatLoeschClick);
    connect(name_, &QLineEdit::editingFinished, this, &TDefKat::NameExit);
    // textEdited fires only on user typing, not on setText, so the list item and the caption
    // follow each keystroke without reacting to ShowEntry.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        def_->SetName(FromQt(text));
        if (QListWidgetItem* item = liste_->item(def_->Current()))
            item->setText(ToQt(def_->CurrentCategory().Name));
        setWindowTitle(ToQt(def_->Caption()));
    });
    // textChanged also fires from setText in ShowEntry; ApplyButtonRule has no `showing_` guard,
    // so it runs then too.
    connect(kurz_, &QLineEdit::textChanged, this, [this] { ApplyButtonRule(); });
    connect(kurz_, &QLineEdit::editingFinished, this, [this] { ApplyButtonRule(); });
    connect(pictureChoose_, &QToolButton::clicked, this, &TDefKat::SpeedButton1Click);
    connect(pictureRemove_, &QToolButton::clicked, this, &TDefKat::SpeedButton2Click);
    connect(menue_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) def_->CurrentCategory().Menueaufnahme = on;
    });
    connect(button_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) def_->CurrentCategory().Buttonerz = on;
    });
    connect(mittelleiter_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        def_->mittelleiter = on;
        ShowFlags();
    });
    connect(sammlerkatalog_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        def_->sammlerkatalog = on;
        ShowFlags();
    });
    // The index is also re-read in ButtonOKClick.
    connect(spurweiten_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) def_->gaugeSelection = index;
    });
    return page;
}

QWidget* TDefKat::BuildFieldPage(const char* pageName, const char* headerName, const QString& header,
                                 int page) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    QLabel* headerLabel = NamedLabel(inner, headerName, header);
    layout->addWidget(headerLabel);
    auto* grid = new QGridLayout;
    std::span<const FlagBox> boxes = page == 0   ? std::span<const FlagBox>(kGeneral)
                                     : page == 1 ? std::span<const FlagBox>(kFurther)
                                                 : std::span<const FlagBox>(kSpareParts);
    const int columns = 3;
    // Rows = ceil(count / 3). kGeneral's 41 entries give 14 rows, so entry 20 goes to row 6,
    // column 1.
    const int rows = static_cast<int>((boxes.size() + columns - 1) / columns);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const KategorieFlag* flag = FindKategorieFlag(boxes[i].name);
        // A skipped entry still takes its cell, because the placement uses `i`; its cell stays
        // empty.
        if (!flag) continue;
        QCheckBox* box =
            NamedCheck(inner, QString::fromLatin1(boxes[i].name), QString::fromUtf8(boxes[i].caption));
        // Column by column, as a reader goes down a list.
        grid->addWidget(box, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
        flagBoxes_.insert(box->objectName(), box);
        // The header's mnemonic moves the focus to the first checkbox of the page.
        if (!headerLabel->buddy()) headerLabel->setBuddy(box);
        // The pointer to the TKategorie member is captured, so a toggle writes exactly that field
        // through FlagClicked.
        bool TKategorie::*member = flag->member;
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (!showing_) FlagClicked(member, on);
        });
    }
    layout->addLayout(grid);
    if (page == 0)
        layout->addWidget(NamedLabel(inner, "Label9",
                                     QStringLiteral("* Hinweis: Tendertyp und Pantographentyp schließen sich "
                                                    "gegenseitig aus.")));
    if (page == 1) {
        // The eleven extra fields: used or not, caption, and the button that defines it everywhere.
        auto* extras = new QGridLayout;
        // Extra fields are numbered from 1 for `def_` and for the object names, and from 0 for the
        // arrays.
        for (int n = 1; n <= static_cast<int>(kExtraFieldCount); ++n) {
            const auto i = static_cast<std::size_t>(n) - 1;
            QCheckBox* used =
                NamedCheck(inner, QStringLiteral("Zusatz%1").arg(n), QStringLiteral("Zusatzfeld:"));
            auto* edit = new QLineEdit(QStringLiteral("Frei definierbar"), inner);
            edit->setObjectName(QStringLiteral("Zusatz%1B").arg(n));
            QPushButton* all = NamedButton(inner, "", QStringLiteral("Für Alle"));
            all->setObjectName(QStringLiteral("Alle%1").arg(n));
            all->setToolTip(QStringLiteral("Dieses Zusatzfeld für alle Kategorien definieren"));
            extras->addWidget(used, n - 1, 0);
            extras->addWidget(edit, n - 1, 1);
            extras->addWidget(all, n - 1, 2);
            extraBoxes_[i] = used;
            extraEdits_[i] = edit;
            connect(used, &QCheckBox::toggled, this, [this, n, edit](bool on) {
                // The edit's enabled state follows the box even while `showing_` is set; only the
                // write into `def_` is suppressed.
                edit->setEnabled(on);
                if (!showing_) def_->SetExtraUsed(n, on);
            });
            connect(edit, &QLineEdit::textChanged, this, [this, n, edit](const QString& text) {
                if (showing_) return;
                // `def_` may store a different text than the one typed. The edit then shows the
                // stored text with its signals blocked, so this handler does not run again, and
                // the text is selected.
                const std::string shown = def_->SetExtraCaption(n, FromQt(text));
                if (ToQt(shown) != text) {
                    QSignalBlocker block(edit);
                    edit->setText(ToQt(shown));
                    edit->selectAll();
                }
            });
            // Applies this number's current caption to all categories; `def_` may ask the user
            // through the prompter.
            connect(all, &QPushButton::clicked, this,
                    [this, n, edit] { def_->ForAll(n, FromQt(edit->text()), prompter_); });
        }
        extras->setColumnStretch(1, 1);
        layout->addLayout(extras);
    }
    layout->addStretch(1);

    // Pages scroll when the screen is too small for them.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString::fromLatin1(pageName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    // The minimum height is capped at 560 px so a long page scrolls instead of stretching the
    // dialog.
    scroll->setMinimumSize(inner->sizeHint().width() + 24, std::min(inner->sizeHint().height() + 8, 560));
    return scroll;
}

// --- showing -------------------------------------------------------------------------------------

void TDefKat::FillList() {
    // Guarded, because setCurrentRow would otherwise run the row handler's NameExit and Select.
    showing_ = true;
    liste_->clear();
    for (const TKategorieCache& e : def_->Entries()) liste_->addItem(ToQt(e.Kategorie->Name));
    liste_->setCurrentRow(def_->Current());
    showing_ = false;
}

void TDefKat::ShowEntry() {
    showing_ = true;
    const TKategorie& k = def_->CurrentCategory();
    // Assumes `def_->Current()` is a valid index into Entries().
    const TKategorieCache& e = def_->Entries()[static_cast<std::size_t>(def_->Current())];
    setWindowTitle(ToQt(def_->Caption()));
    if (liste_->currentRow() != def_->Current()) liste_->setCurrentRow(def_->Current());
    if (QListWidgetItem* item = liste_->item(def_->Current())) item->setText(ToQt(k.Name));
    auf_->setEnabled(def_->CanMoveUp());
    ab_->setEnabled(def_->CanMoveDown());
    loesch_->setEnabled(def_->CanDeleteCurrent());
    // A category that still has articles shows kCannotDeleteCategory; the Delete button's state
    // comes from CanDeleteCurrent.
    nichtLoeschen_->setText(e.HatArtikel ? QString::fromLatin1(kCannotDeleteCategory) : QString());
    name_->setText(ToQt(k.Name));
    ShowPicture();
    menue_->setChecked(k.Menueaufnahme);
    button_->setChecked(k.Buttonerz);
    const auto kinds = KindCheckboxes();
    for (int i = 0; i < kindBoxes_.size(); ++i)
        kindBoxes_[i]->setChecked((k.KatArt & kinds[static_cast<std::size_t>(i)].bit) ==
                                  kinds[static_cast<std::size_t>(i)].bit);
    mittelleiter_->setChecked(def_->mittelleiter);
    sammlerkatalog_->setChecked(def_->sammlerkatalog);
    spurweiten_->setCurrentIndex(def_->gaugeSelection);
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
        extraBoxes_[i]->setChecked(k.Zusatz[i]);
        extraEdits_[i]->setEnabled(k.Zusatz[i]);
        // An empty caption shows as one blank, so that the edit never shows the designed text.
        extraEdits_[i]->setText(k.ZusatzB[i].empty() ? QStringLiteral(" ") : ToQt(k.ZusatzB[i]));
    }
    kurz_->setText(ToQt(k.Kurz));
    // `showing_` is cleared before ShowFlags, which keeps the caller's value, and before
    // ApplyButtonRule, which recomputes the button state from the newly shown short name.
    showing_ = false;
    ShowFlags();
    // The short name counts as changed: without a picture or short name there is no button.
    ApplyButtonRule();
}

void TDefKat::ShowFlags() {
    // The old value is saved, so this works both inside a guarded fill and from an edit handler.
    const bool was = showing_;
    showing_ = true;
    const TKategorie& k = def_->CurrentCategory();
    for (auto it = flagBoxes_.begin(); it != flagBoxes_.end(); ++it) {
        const KategorieFlag* flag = FindKategorieFlag(FromQt(it.key()));
        if (!flag) continue;
        it.value()->setChecked(k.*(flag->member));
        // Each box's enabled state comes from `def_`, so one flag or switch can enable or disable
        // others. This is why every change redraws all flags.
        it.value()->setEnabled(def_->FlagEnabled(flag->member));
    }
    showing_ = was;
}

void TDefKat::ShowPicture() {
    // A standard pictogram is drawn at 40×40. Otherwise the file at PictogramPath is loaded. A
    // pictogram is shown only if one of the two yields pixels.
    const std::string& name = def_->CurrentCategory().Piktogramm;
    // The template's own pictograms are shown as the toolbar shows them, drawn sharp.
    const QIcon ours = StandardPictogram(ToQt(name));
    QPixmap pixmap = ours.isNull() ? QPixmap() : ours.pixmap(QSize(kPictogramBox, kPictogramBox));
    if (pixmap.isNull() && !name.empty())
        pixmap.load(QString::fromStdString(PictogramPath(name, options_.programFolder).string()));
    pictureShown_ = !pixmap.isNull();
    // Only larger bitmaps are shrunk, keeping their aspect: 64×32 becomes 40×20. Smaller ones stay
    // as they are.
    if (pictureShown_ && (pixmap.width() > kPictogramBox || pixmap.height() > kPictogramBox))
        pixmap = pixmap.scaled(kPictogramBox, kPictogramBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    piktogramm_->setPixmap(pixmap);
    // The remove button follows the stored name, not whether loading succeeded, so a missing file
    // can still be removed.
    pictureRemove_->setEnabled(!name.empty());
}

void TDefKat::ApplyButtonRule() {
    // SetShortName gets the text and whether a picture is shown, and returns whether a button may
    // be created.
    const bool enabled = def_->SetShortName(FromQt(kurz_->text()), pictureShown_);
    button_->setEnabled(enabled);
    if (!enabled) {
        // The signals are blocked, so the toggled handler does not write Buttonerz here.
        QSignalBlocker block(button_);
        button_->setChecked(false);
    }
}

void TDefKat::FlagClicked(bool TKategorie::*flag, bool on) {
    def_->SetFlag(flag, on);
    ShowFlags();
}

// --- commands ------------------------------------------------------------------------------------

void TDefKat::NameExit() {
    // The mode is read before NameExit, which may change it. In new-category mode, or when the
    // name changed, everything is redrawn. Otherwise only the edit is reset to the stored name.
    const bool mode = def_->NewCategoryMode();
    const std::string before = def_->CurrentCategory().Name;
    def_->NameExit(FromQt(name_->text()));
    if (mode || before != def_->CurrentCategory().Name)
        ShowEntry();
    else
        name_->setText(ToQt(def_->CurrentCategory().Name));
}

void TDefKat::KatAufClick() {
    NameExit();
    def_->MoveUp();
    FillList();
    ShowEntry();
}

void TDefKat::KatAbClick() {
    NameExit();
    def_->MoveDown();
    FillList();
    ShowEntry();
}

void TDefKat::KatNeuClick() {
    NameExit();
    def_->AddEntry();
    FillList();
    ShowEntry();
    name_->setFocus();
    name_->selectAll();
}

void TDefKat::KatLoeschClick() {
    // A refused deletion only redraws the entry; the list is unchanged.
    if (!def_->DeleteCurrent()) {
        ShowEntry();
        return;
    }
    FillList();
    ShowEntry();
}

void TDefKat::SpeedButton1Click() {
    FileDialogOptions o;
    // The filter uses "description|pattern" form; a cancelled choice returns before anything
    // changes.
    o.filter = "Bitmaps (*.bmp)|*.bmp";
    o.defaultExtension = "bmp";
    o.initialDir = options_.programFolder / "ICO";
    std::optional<std::filesystem::path> file = chooser_.ChooseOpen(o);
    if (!file) return;
    // ChooseIcon gets the program folder with the file. ShowEntry then redraws the picture and
    // reapplies the button rule.
    def_->ChooseIcon(*file, options_.programFolder);
    ShowEntry();
}

void TDefKat::SpeedButton2Click() {
    // Only the picture and the button rule change, so there is no full redraw.
    def_->RemoveIcon();
    ShowPicture();
    ApplyButtonRule();
}

void TDefKat::ButtonOKClick() {
    // Commits a name typed without leaving the field, and re-reads the gauge in case its signal
    // was ignored.
    NameExit();
    def_->gaugeSelection = spurweiten_->currentIndex();
    accept();
}

bool TDefKat::ApplyTo(Document& doc) {
    const Collection& c = doc.collection;
    std::unique_ptr<TWaitwindow> wait;
    if (c.ArticleCount() > kWaitWindowArticles) {
        wait = std::make_unique<TWaitwindow>(QString(), parentWidget());
        // The maximum is categories plus articles plus one; for example, 10 categories and 3000
        // articles give 3011.
        wait->SetMaximum(static_cast<int>(def_->Count() + c.ArticleCount() + 1));
        wait->show();
        // Paints the wait window; a click or key meanwhile could start another command.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    int steps = 0;
    DefineCategoriesCommand command(*def_, [&] {
        if (wait && ++steps % 512 == 0) wait->SetPosition(steps);
    });
    // The result of doc.Run is the return value, which the header describes as whether the
    // collection changed.
    return doc.Run(command);
}

void TDefKat::reject() {
    // Without a category the collection needs this one: only OK ends the dialog.
    if (mustConfirm_) return;
    QDialog::reject();
}

bool TDefKat::eventFilter(QObject* watched, QEvent* event) {
    // The release is consumed, so the label does nothing else with it.
    if (watched == iconLabel_ && event->type() == QEvent::MouseButtonRelease) {
        SpeedButton1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kv
