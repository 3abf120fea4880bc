/*
 * Builds the "Einstellungen" dialog's seven tab pages from small widget helpers, fills them from
 * the settings copy s_, and on OK writes every control back into that copy. The constructor builds
 * all pages first, then Load() fills them, then the window is translated and WaehrungAendern is
 * cleared. The currency page recomputes its conversion row through UpdateConversion whenever the
 * new-currency text changes. OkBtnClick checks the picture height before touching s_ and stays
 * open on bad input. Only after every field is copied and the currency request is settled does it
 * accept the dialog.
 */
#include "ui/settings/TOptionen.h"
#include "ui/platform/NamedWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/settings/DateFormatSetup.h"
#include "core/settings/OptionsRules.h"
#include "core/text/Ascii.h"
#include "core/text/DecimalInput.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// Decodes a UTF-8 literal into a QString; the pages use it for texts with umlauts such as
// "Rückfrage", and QStringLiteral for the rest.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Creates a titled, named group box with its own vertical layout and appends it to the given
// layout. Check and Radio later find that layout through layout(), so children made on the box
// line up inside it without further calls.
QGroupBox* Group(QWidget* parent, const char* name, const QString& title, QBoxLayout* into) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    // Constructing the layout with g as parent installs it on g; the returned pointer is not
    // needed because layout() retrieves it.
    new QVBoxLayout(g);
    into->addWidget(g);
    return g;
}

// Adds a named tab page that already carries a QVBoxLayout, which V() then returns for adding
// groups and stretches.
QWidget* Page(QTabWidget* tabs, const char* name, const QString& title) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(page);
    (void)v;
    tabs->addTab(page, title);
    return page;
}

// The static_cast assumes the widget's layout is a QVBoxLayout, which holds for pages made by Page
// and boxes made by Group.
QVBoxLayout* V(QWidget* w) {
    return static_cast<QVBoxLayout*>(w->layout());
}

// A word-wrapped, named label; it is not placed in any layout, so each caller adds it where it
// belongs.
QLabel* Note(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// A label in front of its field, which it names (an "&" in it gives the field's shortcut).
QLabel* FieldLabel(QWidget* parent, const char* name, const QString& text, QWidget* field) {
    // The buddy link makes the label's "&" shortcut move focus to the field, which matters for the
    // form rows whose fields have no text of their own.
    QLabel* l = NamedLabel(parent, name, text);
    l->setBuddy(field);
    return l;
}

} // namespace

// Creates a named checkbox and, when the parent already has a layout, appends it there. Creation
// order therefore gives display order: AutoSave is made on the row widget before the spin box is
// added, so the box stands to the left of the number.
QCheckBox* TOptionen::Check(QWidget* parent, const char* name, const QString& text) {
    QCheckBox* c = NamedCheck(parent, QString::fromLatin1(name), text);
    if (parent->layout()) parent->layout()->addWidget(c);
    return c;
}

// Same placement rule as Check. Qt radio buttons are exclusive among siblings of the same parent,
// so every group box or container widget forms one separate choice; that is why the railway and
// length choices each get their own container.
QRadioButton* TOptionen::Radio(QWidget* parent, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    if (parent->layout()) parent->layout()->addWidget(r);
    return r;
}

// A named line edit that is never added to a layout here; callers place it in a form row or a row
// layout. A maxLength of zero or less leaves Qt's default limit.
QLineEdit* TOptionen::Edit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

// Takes its own copy of the settings and the currency table; every page edits only s_, so nothing
// reaches the caller's settings unless they read Result().
TOptionen::TOptionen(const Settings& settings, const std::string& currency,
                     std::vector<CurrencyEntry> currencies, Prompter& prompter, FileChooser& chooser,
                     QWidget* parent)
    : QDialog(parent), s_(settings), currency_(currency), currencies_(std::move(currencies)),
      prompt_(prompter), chooser_(chooser) {
    setObjectName(QStringLiteral("Optionen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    auto* v = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("Seitenregister"));
    // Stretch factor 1 lets the tab widget take all spare height above the button row.
    v->addWidget(tabs, 1);
    // The order of the Build calls is the order of the tabs.
    BuildGeneral(tabs);
    BuildRecord(tabs);
    BuildPictures(tabs);
    BuildExtras(tabs);
    BuildCombinations(tabs);
    // BuildCurrency reads currencies_ and currency_, which the initializer list has already
    // filled.
    BuildCurrency(tabs);
    BuildOnline(tabs);

    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    // As the default button, OK is triggered by Enter from the fields.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* helpBtn = new QPushButton(QStringLiteral("&Hilfe"), this);
    helpBtn->setObjectName(QStringLiteral("HelpBtn"));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(helpBtn);
    v->addLayout(row);
    // OK goes through OkBtnClick, which may refuse to close on invalid input. Cancel rejects
    // directly, and s_ is then left exactly as Load read it.
    connect(ok, &QPushButton::clicked, this, &TOptionen::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // help_ stays empty until SetHelp is called; the button then does nothing.
    connect(helpBtn, &QPushButton::clicked, this, [this] {
        if (help_) help_();
    });
    // Load must follow every Build call, because it dereferences all the widget pointers those
    // calls create.
    Load();
    resize(680, 540);
    (void)TranslateWindow(*this);
    // Cleared so the copy carries a currency change request only when OkBtnClick sets one.
    s_.WaehrungAendern = false;
}

void TOptionen::BuildGeneral(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabAllgemein", QStringLiteral("Allgemein"));
    QGroupBox* datei = Group(page, "GroupDatei", QStringLiteral("&Datei"), V(page));
    autoSaveEnd_ = Check(datei, "AutoSaveEnd", QStringLiteral("Automatisches Speichern bei Programmende"));
    auto* line = new QWidget(datei);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    autoSave_ = Check(line, "AutoSave", QStringLiteral("Automatisches Speichern alle"));
    autoSaveTime_ = new QSpinBox(line);
    autoSaveTime_->setObjectName(QStringLiteral("AutoSaveTime"));
    // Range 3 to 999 minutes; with wrapping, stepping up from 999 goes to 3 and stepping down from
    // 3 goes to 999.
    autoSaveTime_->setRange(3, 999);
    autoSaveTime_->setWrapping(true);
    h->addWidget(autoSaveTime_);
    auto* minuten = new QLabel(QStringLiteral("Minuten"), line);
    minuten->setObjectName(QStringLiteral("LabelMinuten"));
    h->addWidget(minuten);
    h->addStretch(1);
    // The row widget is not created through Check, so it is added to the group's layout by hand,
    // below AutoSaveEnd.
    datei->layout()->addWidget(line);
    sicherungsdatei_ = Check(datei, "Sicherungsdatei", QStringLiteral("Sicherungsdateien anlegen"));
    QGroupBox* sonst = Group(page, "GroupSonstiges", QStringLiteral("Sonstiges"), V(page));
    anfrage_ = Check(sonst, "AnfrageProgrammEnde", U("&Rückfrage bei Programmende"));
    katGleich_ = Check(sonst, "KategorienGleich", QStringLiteral("Datenansicht in allen Kategorien gleich"));
    katGleichFrage_ = Check(sonst, "KategorienGleichFrage", U("Rückfrage, wenn nicht"));
    V(page)->addStretch(1);
}

void TOptionen::BuildRecord(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabDatensatz", QStringLiteral("Datensatz"));
    auto* form = new QFormLayout;
    hersteller_ = new QComboBox(page);
    hersteller_->setObjectName(QStringLiteral("Standardhersteller"));
    // Editable, and starts with no items; Load adds a single empty entry and sets the stored text,
    // which need not be one of the items.
    hersteller_->setEditable(true);
    // bahn_ is not placed by Edit; the form row below places it.
    bahn_ = Edit(page, "Standardbahngesellschaft");
    epoche_ = new QComboBox(page);
    epoche_->setObjectName(QStringLiteral("StandardEpoche"));
    epoche_->setEditable(true);
    sammlerkatalog_ = new QComboBox(page);
    sammlerkatalog_->setObjectName(QStringLiteral("Sammlerkatalog"));
    sammlerkatalog_->setEditable(true);
    sammlerkatalog_->addItems(
        {QString(), U("Modellbahn-Sammlerkatalog"), U("Spur-H0-Katalog"), U("Modellbahn-Preisführer")});
    form->addRow(FieldLabel(page, "LabelHersteller", QStringLiteral("Standard-Hersteller:"), hersteller_),
                 hersteller_);
    form->addRow(
        FieldLabel(page, "LabelBahngesellschaft", QStringLiteral("Standard-Bahngesellschaft:"), bahn_),
        bahn_);
    form->addRow(FieldLabel(page, "LabelEpoche", QStringLiteral("Standard-Epoche:"), epoche_), epoche_);
    form->addRow(
        FieldLabel(page, "LabelSammlerkatalog", QStringLiteral("Name des Sammlerkatalogs:"), sammlerkatalog_),
        sammlerkatalog_);
    V(page)->addLayout(form);
    // A separate container so that the two railway radios and the two length radios form
    // independent exclusive pairs.
    auto* bahnen = new QWidget(page);
    new QVBoxLayout(bahnen);
    europa_ = Radio(bahnen, "Bahnen_Europa", U("Europäische Bahngesellschaften"));
    amerika_ = Radio(bahnen, "Bahnen_Amerika", QStringLiteral("Amerikanische Bahngesellschaften"));
    V(page)->addWidget(bahnen);
    V(page)->addWidget(Note(page, "LabelLaengen", U("Längenangaben:")));
    auto* laengen = new QWidget(page);
    new QVBoxLayout(laengen);
    metrisch_ = Radio(laengen, "Laengen_Metrisch", QStringLiteral("Metrisches System"));
    angloSaxon_ = Radio(laengen, "Laengen_Amerika", U("Angelsächsisches System (Yards, Inches, Lines)"));
    V(page)->addWidget(laengen);
    V(page)->addStretch(1);
}

void TOptionen::BuildPictures(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabGrafik", QStringLiteral("Grafik"));
    auto* grid = new QGridLayout;
    V(page)->addLayout(grid);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Two columns: display, height, full-screen and copy options on the left, window position on
    // the right.
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    // The groups are parented to the page but added to the column layouts, which sit inside the
    // page's layout through the grid.
    QGroupBox* vorschau = Group(page, "GroupVorschau", QStringLiteral("Vorschaubild Detailansicht"), left);
    slideshow_ = Check(vorschau, "GraphikSlideshow", QStringLiteral("Slideshow aktivieren"));
    QGroupBox* hoehe = Group(page, "GroupMaxHoehe", U("Max. Höhe beim Ausdrucken"), left);
    auto* hl = new QWidget(hoehe);
    auto* hh = new QHBoxLayout(hl);
    hh->setContentsMargins(0, 0, 0, 0);
    // At most four characters, so at most four digits; the value is checked only on OK, by
    // ReadPictureHeightMm.
    maxHoehe_ = Edit(hl, "GrafikMaxHoehe", 4);
    maxHoehe_->setMaximumWidth(60);
    hh->addWidget(maxHoehe_);
    hh->addWidget(Note(hl, "LabelMm", QStringLiteral("mm")));
    hh->addStretch(1);
    hoehe->layout()->addWidget(hl);
    QGroupBox* anzeige = Group(page, "GroupAnzeige", QStringLiteral("&Anzeige der Bilder (Vollbild)"), left);
    zeigeManuell_ = Radio(anzeige, "GraphikZeigeManuell", QStringLiteral("&Nach Aufforderung"));
    zeigeAuto_ = Radio(anzeige, "GraphikZeigeAutomatisch", QStringLiteral("&Bei Artikeldatenanzeige"));
    zeigeImmer_ = Radio(anzeige, "GraphikZeigeImmer", QStringLiteral("&Automatisch (immer)"));
    QGroupBox* kopieren = Group(page, "GroupKopieren", QStringLiteral("&Graphiken mitspeichern"), left);
    kopImmer_ = Radio(kopieren, "GraphikKopierenImmer", QStringLiteral("&Immer"));
    kopFrage_ = Radio(kopieren, "GraphikKopierenAufforderung", QStringLiteral("Nach&fragen"));
    kopNie_ = Radio(kopieren, "GraphikKopierenNie", QStringLiteral("&Nie"));
    // The six position radios share this box and therefore exclude each other; the two checkboxes
    // below are independent.
    QGroupBox* ort = Group(page, "GroupOrt", QStringLiteral("&Ort der Anzeige"), right);
    posOben_ = Radio(ort, "GraphikAnzOben", U("Ü&ber dem Datenfenster"));
    posUnten_ = Radio(ort, "GraphikAnzUnten", QStringLiteral("&Unter dem Datenfenster"));
    posLinks_ = Radio(ort, "GraphikAnzLinks", QStringLiteral("&Links des Datenfensters"));
    posRechts_ = Radio(ort, "GraphikAnzRechts", QStringLiteral("&Rechts des Datenfensters"));
    posObenLinks_ = Radio(ort, "GraphikObenLinks", QStringLiteral("Linke, &obere Ecke"));
    posFrei_ = Radio(ort, "GraphikAnzFrei", QStringLiteral("&Wie letztes Mal"));
    autoGroesse_ = Check(ort, "GraphikAnzAutoGroesse", U("Fenster&größe der Bildgröße anpassen"));
    focus_ = Check(ort, "GraphikFocusInAnzeige", QStringLiteral("&Fokus auf Datenfenster"));
    right->addStretch(1);
    V(page)->addStretch(1);
}

void TOptionen::BuildExtras(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabExtras", QStringLiteral("Extras"));
    QGroupBox* laden =
        Group(page, "GroupAutoLaden", QStringLiteral("Automatisches Laden einer Datei"), V(page));
    dateiAuto_ = Check(laden, "DateiAutoLaden", QStringLiteral("Bei Programmstart laden:"));
    auto* fl = new QWidget(laden);
    auto* fh = new QHBoxLayout(fl);
    fh->setContentsMargins(0, 0, 0, 0);
    dateiname_ = Edit(fl, "Dateiname");
    auto* wahl = new QPushButton(QStringLiteral("..."), fl);
    wahl->setObjectName(QStringLiteral("DateiNameWahl"));
    dateiWahl_ = wahl;
    fh->addWidget(dateiname_, 1);
    fh->addWidget(wahl);
    laden->layout()->addWidget(fl);
    // Enables the file name and its chooser only while auto-loading is checked. Load sets the
    // enabled state itself as well, because setChecked with an unchanged value emits no toggled
    // signal.
    connect(dateiAuto_, &QCheckBox::toggled, this, [this](bool on) {
        dateiname_->setEnabled(on);
        dateiWahl_->setEnabled(on);
    });
    connect(wahl, &QPushButton::clicked, this, [this] {
        FileDialogOptions o;
        // The filter names a description and a pattern separated by "|".
        o.filter = "KV Rolvenda (*.fvd)|*.fvd";
        o.fileName = FromQt(dateiname_->text());
        if (auto f = chooser_.ChooseOpen(o)) {
            std::filesystem::path p = *f;
            // A picked name without an extension gets ".fvd": "Sammlung" becomes "Sammlung.fvd". A
            // name such as "Sammlung.bak" already has an extension and is kept as it is.
            if (!p.has_extension()) p += ".fvd";
            dateiname_->setText(QString::fromStdString(p.string()));
        }
    });
    QGroupBox* ort =
        Group(page, "GroupHilfsdatenbanken", QStringLiteral("Speicherort der Hilfsdatenbanken"), V(page));
    auto* hl = new QWidget(ort);
    auto* hh = new QHBoxLayout(hl);
    hh->setContentsMargins(0, 0, 0, 0);
    hilfsdb_ = Edit(hl, "Hilfsdatenbanken");
    auto* hwahl = new QPushButton(QStringLiteral("..."), hl);
    hwahl->setObjectName(QStringLiteral("HilfsdatenbankenWahl"));
    hh->addWidget(hilfsdb_, 1);
    hh->addWidget(hwahl);
    ort->layout()->addWidget(hl);
    connect(hwahl, &QPushButton::clicked, this, [this] {
        FileDialogOptions o;
        o.filter = "Hilfsdatenbanken (*.rvh)|*.rvh";
        // The chooser opens in the folder of the path currently typed; an empty field gives an
        // empty initial folder.
        o.initialDir = std::filesystem::path(hilfsdb_->text().toStdString()).parent_path();
        if (auto f = chooser_.ChooseOpen(o)) {
            std::filesystem::path p = *f;
            // The same rule for the helper-database file: a missing extension becomes ".rvh".
            if (!p.has_extension()) p += ".rvh";
            hilfsdb_->setText(QString::fromStdString(p.string()));
        }
    });
    QGroupBox* datum = Group(page, "GroupDatum", QStringLiteral("Datumsformat"), V(page));
    datumAuto_ = Check(datum, "DatumAusSystemsteuerung", QStringLiteral("Aus Windows-Systemsteuerung"));
    datumFormat_ = new QComboBox(datum);
    datumFormat_->setObjectName(QStringLiteral("DatumFormatBox"));
    for (std::string_view f : kOfferedDateFormats)
        datumFormat_->addItem(QString::fromLatin1(f.data(), static_cast<int>(f.size())));
    datum->layout()->addWidget(datumFormat_);
    datum->layout()->addWidget(
        Note(datum, "LabelDatumHinweis", U("Änderungen dieser Einstellung werden sofort wirksam.")));
    // While the system date format is used, the explicit format list is disabled.
    connect(datumAuto_, &QCheckBox::toggled, this, [this](bool on) { datumFormat_->setEnabled(!on); });
    QGroupBox* drucker = Group(page, "GroupDrucker", QStringLiteral("Drucker"), V(page));
    auto* dl = new QWidget(drucker);
    auto* dh = new QHBoxLayout(dl);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->addWidget(Note(dl, "LabelSchrift", U("Standard-Schriftgröße:")));
    druckerSchrift_ = new QSpinBox(dl);
    druckerSchrift_->setObjectName(QStringLiteral("DruckerSchrift"));
    // The limits come from the same constants that ClampPrinterFontSize applies in Load and
    // OkBtnClick.
    druckerSchrift_->setRange(kPrinterFontMin, kPrinterFontMax);
    dh->addWidget(druckerSchrift_);
    dh->addStretch(1);
    drucker->layout()->addWidget(dl);
    bildschrift_ = Check(drucker, "Bildschrift", QStringLiteral("Problemdiagnose ausführen"));
    // The two hidden checkboxes are still loaded and saved. Because the user cannot change them,
    // their stored values pass through the dialog unchanged.
    bildschrift_->hide();
    druckOben_ = Check(drucker, "DruckGraphikOben", QStringLiteral("Bild auf Ausdruck oben"));
    druckOben_->hide();
    // Created on the page itself, so Check appends it to the page's layout below the groups.
    tipp_ = Check(page, "TippdesTages", QStringLiteral("Tipp des Tages bei Programmstart anzeigen"));
    V(page)->addStretch(1);
}

void TOptionen::BuildCombinations(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabKombinationen", QStringLiteral("Kombinationen"));
    V(page)->addWidget(
        Note(page, "LabelKombinationen",
             U("Die auf dieser Seite angewählten Optionen haben nur dann Gültigkeit, wenn für die "
               "jeweiligen Daten keine separaten Felder angezeigt werden!")));
    // Six independent checkboxes, each read back into the setting of the same name on OK.
    QGroupBox* g = Group(page, "GroupKurzbeschreibung", QStringLiteral("Kurzbeschreibung"), V(page));
    bahnInText_ = Check(g, "BahnInText", QStringLiteral("Bahngesellschaft in Kurzbeschreibung anzeigen"));
    brInText_ = Check(g, "BRInText", QStringLiteral("Baureihe in Kurzbeschreibung anzeigen"));
    typeInText_ = Check(g, "TypeInText", QStringLiteral("Art des Modells in Kurzbeschreibung anzeigen"));
    farbeInText_ = Check(g, "FarbeInText", QStringLiteral("Farbgebung in Kurzbeschreibung anzeigen"));
    wappenInText_ = Check(g, "WappenInText", QStringLiteral("Wappen in Kurzbeschreibung anzeigen"));
    nameInText_ = Check(g, "NameInText", QStringLiteral("Name des Modells in Kurzbeschreibung anzeigen"));
    V(page)->addStretch(1);
}

void TOptionen::BuildCurrency(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabWaehrung", U("Währung dieser Datei"));
    auto* form = new QFormLayout;
    alteWaehrung_ = new QComboBox(page);
    alteWaehrung_->setObjectName(QStringLiteral("AlteWaehrungBox"));
    alteWaehrung_->setEditable(true);
    // The old currency is shown for reference only; both combos list the same table entries.
    alteWaehrung_->setEnabled(false);
    waehrung_ = new QComboBox(page);
    waehrung_->setObjectName(QStringLiteral("WaehrungBox"));
    waehrung_->setEditable(true);
    // At most five characters can be typed, but NewCurrency keeps only the first four.
    waehrung_->lineEdit()->setMaxLength(5);
    for (const CurrencyEntry& e : currencies_) {
        alteWaehrung_->addItem(ToQt(e.name));
        waehrung_->addItem(ToQt(e.name));
    }
    // setEditText shows the current currency even when it is not one of the listed entries.
    alteWaehrung_->setEditText(ToQt(currency_));
    waehrung_->setEditText(ToQt(currency_));
    form->addRow(FieldLabel(page, "LabelAlteWaehrung", U("Alte Währung:"), alteWaehrung_), alteWaehrung_);
    form->addRow(FieldLabel(page, "LabelNeueWaehrung", U("&Neue Währung:"), waehrung_), waehrung_);
    V(page)->addLayout(form);
    umrechnung_ = new QGroupBox(QStringLiteral("&Umrechnung"), page);
    umrechnung_->setObjectName(QStringLiteral("UmrechnungsGroup"));
    auto* h = new QHBoxLayout(umrechnung_);
    h->addWidget(Note(umrechnung_, "LabelUmrechnungskurs", QStringLiteral("Umrechnungskurs:")));
    umrAlt_ = Edit(umrechnung_, "UmrAltBox");
    // Both unit labels start with the current currency; only the new-currency label follows the
    // typed text afterwards.
    umrAltWaehrung_ = Note(umrechnung_, "UmrAltWaehrung", ToQt(currency_));
    umrNeu_ = Edit(umrechnung_, "UmrNeuBox");
    umrNeuWaehrung_ = Note(umrechnung_, "UmrNeuWaehrung", ToQt(currency_));
    h->addWidget(umrAlt_);
    h->addWidget(umrAltWaehrung_);
    h->addWidget(Note(umrechnung_, "LabelEntsprechen", QStringLiteral("entsprechen")));
    h->addWidget(umrNeu_);
    h->addWidget(umrNeuWaehrung_);
    V(page)->addWidget(umrechnung_);
    V(page)->addStretch(1);
    // editTextChanged fires both for typing and for picking an item, so the unit label and the
    // amounts follow every change.
    connect(waehrung_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        umrNeuWaehrung_->setText(t);
        UpdateConversion();
    });
    // The signal was connected after the initial setEditText calls, so this explicit call fills
    // the amounts and enabled state before the dialog is shown.
    UpdateConversion();
}

void TOptionen::BuildOnline(QTabWidget* tabs) {
    QWidget* page = Page(tabs, "TabOnline", QStringLiteral("Online"));
    updates_ =
        Check(page, "OnlineAutoCheckUpdates", QStringLiteral("Bei Start nach neuen Aktualisierungen suchen"));
    beta_ = Check(page, "OnlineAutoCheckUpdatesBeta", QStringLiteral("Auch Beta-Versionen"));
    QGroupBox* bilder = Group(page, "GroupBildersuche", QStringLiteral("Automatische Bildersuche"), V(page));
    bildNeu_ = Check(bilder, "OnlineBildsucheNeu",
                     QStringLiteral("Automatische Bildersuche beim Neuanlegen eines Artikels"));
    bildAendern_ =
        Check(bilder, "OnlineBildsucheAendern", U("Automatische Bildersuche beim Ändern eines Artikels"));
    nichtPruefen_ = Check(bilder, "OnlineVerbindungNichtPruefen",
                          U("Nicht auf Internetverbindung prüfen, sondern immer suchen"));
    // The proxy group uses a QFormLayout, so its edits, which Edit does not place, are positioned
    // by addRow.
    auto* g = new QGroupBox(
        QStringLiteral("HTTP-Proxy-Server (Felder bitte leer lassen, falls kein Proxy verwendet wird)"),
        page);
    g->setObjectName(QStringLiteral("GroupProxy"));
    auto* form = new QFormLayout(g);
    proxy_ = Edit(g, "OnlineProxyServer");
    // Five characters hold any port number up to 65535.
    port_ = Edit(g, "OnlineProxyPort", 5);
    user_ = Edit(g, "OnlineProxyUser");
    passwort_ = Edit(g, "OnlineProxyPasswort");
    // Masks the typed password; the text is still loaded from and saved to the settings in plain
    // form.
    passwort_->setEchoMode(QLineEdit::Password);
    form->addRow(FieldLabel(g, "LabelProxy", QStringLiteral("Proxy:"), proxy_), proxy_);
    form->addRow(FieldLabel(g, "LabelPort", QStringLiteral("Port:"), port_), port_);
    form->addRow(FieldLabel(g, "LabelBenutzer", QStringLiteral("Benutzername:"), user_), user_);
    form->addRow(FieldLabel(g, "LabelPasswort", QStringLiteral("Passwort:"), passwort_), passwort_);
    V(page)->addWidget(g);
    V(page)->addStretch(1);
}

void TOptionen::Load() {
    autoSaveEnd_->setChecked(s_.AutoSaveEnd);
    autoSave_->setChecked(s_.AutoSave);
    // AutoSaveTime is stored as text, trimmed and parsed here. " 15 " gives 15, while "abc" falls
    // back to 10; the spin box clamps any result to 3..999, so "1" shows 3.
    autoSaveTime_->setValue(ParseWholeInteger(Trim(s_.AutoSaveTime)).value_or(10));
    sicherungsdatei_->setChecked(s_.Sicherungsdatei);
    anfrage_->setChecked(s_.AnfrageProgrammEnde);
    katGleich_->setChecked(s_.KategorienGleich);
    katGleichFrage_->setChecked(s_.KategorienGleichFrage);
    // The only item of the manufacturer list; Load runs once, from the constructor.
    hersteller_->addItem(QString());
    hersteller_->setEditText(ToQt(s_.Standardhersteller));
    bahn_->setText(ToQt(s_.Standardbahngesellschaft));
    epoche_->setEditText(ToQt(s_.StandardEpoche));
    sammlerkatalog_->setEditText(ToQt(s_.Sammlerkatalog));
    (s_.Kontinent == Bahnen::Amerika ? amerika_ : europa_)->setChecked(true);
    (s_.Measure == Laengen::Amerika ? angloSaxon_ : metrisch_)->setChecked(true);
    slideshow_->setChecked(s_.GraphikSlideshow);
    // The stored height is ten times the millimetres shown; integer division shows 1500 and 1505
    // both as 150.
    maxHoehe_->setText(QString::number(s_.MaxGrafikHoehe / 10));
    (s_.GraphikAuto == GraphikZeige::Immer         ? zeigeImmer_
     : s_.GraphikAuto == GraphikZeige::Automatisch ? zeigeAuto_
                                                   : zeigeManuell_)
        ->setChecked(true);
    (s_.GraphikCopy == GraphikKopieren::Immer ? kopImmer_
     : s_.GraphikCopy == GraphikKopieren::Nie ? kopNie_
                                              : kopFrage_)
        ->setChecked(true);
    // A value matching none of the six cases leaves no position radio checked; OkBtnClick then
    // saves Unten.
    switch (s_.GraphikPos) {
    case GraphikPosition::ObenLinks:
        posObenLinks_->setChecked(true);
        break;
    case GraphikPosition::Frei:
        posFrei_->setChecked(true);
        break;
    case GraphikPosition::Rechts:
        posRechts_->setChecked(true);
        break;
    case GraphikPosition::Links:
        posLinks_->setChecked(true);
        break;
    case GraphikPosition::Oben:
        posOben_->setChecked(true);
        break;
    case GraphikPosition::Unten:
        posUnten_->setChecked(true);
        break;
    }
    autoGroesse_->setChecked(s_.GraphikAnzAutoGroesse);
    focus_->setChecked(s_.GraphikFocusInAnzeige);
    dateiAuto_->setChecked(s_.DateiAutoLaden);
    dateiname_->setText(ToQt(s_.Dateiname));
    // Needed because the toggled handler does not run when setChecked leaves the state unchanged.
    dateiname_->setEnabled(s_.DateiAutoLaden);
    dateiWahl_->setEnabled(s_.DateiAutoLaden);
    hilfsdb_->setText(ToQt(s_.Hilfsdatenbanken));
    datumAuto_->setChecked(s_.DatumAusSystemsteuerung);
    // findText gives -1 when the stored format is not offered. setCurrentIndex(-1) then leaves no
    // entry selected, and OkBtnClick keeps the stored format for as long as nothing is picked.
    const int fmt = datumFormat_->findText(ToQt(Trim(s_.DatumFormat)));
    datumFormat_->setCurrentIndex(fmt);
    datumFormat_->setEnabled(!s_.DatumAusSystemsteuerung);
    // Clamped so an out-of-range stored size shows the nearest allowed value.
    druckerSchrift_->setValue(ClampPrinterFontSize(s_.DruckerSchrift));
    bildschrift_->setChecked(s_.Bildschrift);
    druckOben_->setChecked(s_.DruckGraphikOben);
    tipp_->setChecked(s_.TippdesTages);
    bahnInText_->setChecked(s_.BahnInText);
    brInText_->setChecked(s_.BRInText);
    typeInText_->setChecked(s_.TypeInText);
    farbeInText_->setChecked(s_.FarbeInText);
    wappenInText_->setChecked(s_.WappenInText);
    nameInText_->setChecked(s_.NameInText);
    updates_->setChecked(s_.OnlineAutoCheckUpdates);
    beta_->setChecked(s_.OnlineAutoCheckUpdatesBeta);
    bildNeu_->setChecked(s_.OnlineBildsucheNeu);
    bildAendern_->setChecked(s_.OnlineBildsucheAendern);
    nichtPruefen_->setChecked(s_.OnlineVerbindungNichtPruefen);
    proxy_->setText(ToQt(s_.OnlineProxyServer));
    port_->setText(ToQt(s_.OnlineProxyPort));
    user_->setText(ToQt(s_.OnlineProxyUser));
    passwort_->setText(ToQt(s_.OnlineProxyPasswort));
}

void TOptionen::UpdateConversion() {
    // UpdateConversionGroup gets the table, the file's currency and the typed currency and returns
    // the two amounts and whether conversion applies; this method only copies them into the row.
    const ConversionGroup g = UpdateConversionGroup(currencies_, currency_, FromQt(waehrung_->currentText()));
    umrAlt_->setText(ToQt(g.oldAmount));
    umrNeu_->setText(ToQt(g.newAmount));
    umrechnung_->setEnabled(g.enabled);
}

// Disabling also resets the typed text to the file's currency. That fires editTextChanged and
// UpdateConversion, which may enable the conversion group again, so the group is disabled after
// the reset, not before it.
void TOptionen::SetCurrencyEditable(bool editable) {
    waehrung_->setEnabled(editable);
    if (!editable) {
        waehrung_->setEditText(ToQt(currency_));
        umrechnung_->setEnabled(false);
    }
}

std::string TOptionen::NewCurrency() const {
    // Keeps the first four characters of the converted string: "EURO1" typed in the five-character
    // field gives "EURO".
    return FromQt(waehrung_->currentText()).substr(0, 4);
}

void TOptionen::OkBtnClick() {
    // The height is checked before anything is written, so a bad entry returns with s_ untouched
    // and the dialog still open.
    const std::optional<int> height = ReadPictureHeightMm(FromQt(maxHoehe_->text()));
    if (!height) {
        prompt_.Tell("'" + FromQt(maxHoehe_->text()) + "' is not a valid integer value.", MessageKind::Error);
        return;
    }
    Settings& s = s_;
    // Stored at ten times the entered millimetres: "150" becomes 1500, matching the division in
    // Load.
    s.MaxGrafikHoehe = *height * 10;
    s.DruckerSchrift = ClampPrinterFontSize(druckerSchrift_->value());
    s.AutoSaveEnd = autoSaveEnd_->isChecked();
    s.AutoSave = autoSave_->isChecked();
    // Stored back as decimal text, the form Load parses.
    s.AutoSaveTime = std::to_string(autoSaveTime_->value());
    s.Sicherungsdatei = sicherungsdatei_->isChecked();
    s.AnfrageProgrammEnde = anfrage_->isChecked();
    s.KategorienGleich = katGleich_->isChecked();
    s.KategorienGleichFrage = katGleichFrage_->isChecked();
    s.Standardhersteller = FromQt(hersteller_->currentText());
    s.Standardbahngesellschaft = FromQt(bahn_->text());
    s.StandardEpoche = FromQt(epoche_->currentText());
    s.Sammlerkatalog = FromQt(sammlerkatalog_->currentText());
    // Each mapping treats the last choice as the fallback: if Europa is not checked, Amerika is
    // stored.
    s.Kontinent = europa_->isChecked() ? Bahnen::Europa : Bahnen::Amerika;
    s.Measure = metrisch_->isChecked() ? Laengen::Metrisch : Laengen::Amerika;
    s.GraphikSlideshow = slideshow_->isChecked();
    s.GraphikAuto = zeigeManuell_->isChecked() ? GraphikZeige::Manuell
                    : zeigeAuto_->isChecked()  ? GraphikZeige::Automatisch
                                               : GraphikZeige::Immer;
    // If neither Nie nor Immer is checked, Aufforderung is stored.
    s.GraphikCopy = kopNie_->isChecked()     ? GraphikKopieren::Nie
                    : kopImmer_->isChecked() ? GraphikKopieren::Immer
                                             : GraphikKopieren::Aufforderung;
    s.GraphikPos = posObenLinks_->isChecked() ? GraphikPosition::ObenLinks
                   : posFrei_->isChecked()    ? GraphikPosition::Frei
                   : posRechts_->isChecked()  ? GraphikPosition::Rechts
                   : posLinks_->isChecked()   ? GraphikPosition::Links
                   : posOben_->isChecked()    ? GraphikPosition::Oben
                                              : GraphikPosition::Unten;
    s.GraphikAnzAutoGroesse = autoGroesse_->isChecked();
    s.GraphikFocusInAnzeige = focus_->isChecked();
    s.DateiAutoLaden = dateiAuto_->isChecked();
    s.Dateiname = FromQt(dateiname_->text());
    s.Hilfsdatenbanken = FromQt(hilfsdb_->text());
    s.DatumAusSystemsteuerung = datumAuto_->isChecked();
    // Only a selected entry overwrites the stored format, so a format that was not offered
    // survives an OK without a choice.
    if (datumFormat_->currentIndex() >= 0) s.DatumFormat = FromQt(datumFormat_->currentText());
    s.Bildschrift = bildschrift_->isChecked();
    s.DruckGraphikOben = druckOben_->isChecked();
    s.TippdesTages = tipp_->isChecked();
    s.BahnInText = bahnInText_->isChecked();
    s.BRInText = brInText_->isChecked();
    s.TypeInText = typeInText_->isChecked();
    s.FarbeInText = farbeInText_->isChecked();
    s.WappenInText = wappenInText_->isChecked();
    s.NameInText = nameInText_->isChecked();
    s.OnlineAutoCheckUpdates = updates_->isChecked();
    s.OnlineAutoCheckUpdatesBeta = beta_->isChecked();
    // A switch the user set here answers the question the edit window would ask first.
    if (s.OnlineBildsucheNeu != bildNeu_->isChecked() ||
        s.OnlineBildsucheAendern != bildAendern_->isChecked())
        s.OnlinePictureSearchAsked = true;
    s.OnlineBildsucheNeu = bildNeu_->isChecked();
    s.OnlineBildsucheAendern = bildAendern_->isChecked();
    s.OnlineVerbindungNichtPruefen = nichtPruefen_->isChecked();
    // Proxy fields are trimmed, so fields holding only spaces are stored empty.
    s.OnlineProxyServer = Trim(FromQt(proxy_->text()));
    s.OnlineProxyPort = Trim(FromQt(port_->text()));
    s.OnlineProxyUser = Trim(FromQt(user_->text()));
    s.OnlineProxyPasswort = Trim(FromQt(passwort_->text()));
    // ConfirmCurrencyChange receives the prompter and settles whether the currency change goes
    // ahead. Note that the new amount is passed before the old one; its result fills the change
    // flag and both amounts.
    const CurrencyRequest r =
        ConfirmCurrencyChange(currency_, FromQt(waehrung_->currentText()), FromQt(umrNeu_->text()),
                              FromQt(umrAlt_->text()), prompt_);
    s.WaehrungAendern = r.change;
    s.UmrNeu = r.newAmount;
    s.UmrAlt = r.oldAmount;
    // The dialog is accepted only after every field and the currency request are written into s_.
    accept();
}

} // namespace kv
