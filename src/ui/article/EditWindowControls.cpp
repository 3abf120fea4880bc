/*
 * Builds every control of the article edit window as a child of the given dialog: a tab widget
 * with four pages, a row of push buttons, a hidden combo box and a one-pixel push button. Each
 * control is made through small helpers that set its objectName and record it in a name-to-widget
 * hash. Controls that take input are also recorded with their page and appended to a per-page
 * list, and the constructor turns that list into the Tab order once every page is built. Each page
 * builder lays out grid rows with a label in one column and the row's fields side by side in the
 * next. ControlText and SetControlText then read and write any control's text by name, choosing
 * the access by the widget's concrete type.
 */
#include "ui/article/EditWindowControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <tuple>

#include "core/records/TDaten.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

// Default width in pixels of each line edit and combo made by Edit and Combo; many fields derive
// their width from it, e.g. kEditWidth + 80 = 230 for the category box, the dealer box and the
// short description.
constexpr int kEditWidth = 150;
constexpr int kSmallEditWidth = 25; // catalogue-number prefix and suffix
// Width of the short boxes (manufacturer code, piece count, delivery years, catalogue year); also
// the floor for the railway code box.
constexpr int kShortEditWidth = 60;
// Spacing between fields of a row and between grid columns; it is also subtracted when two boxes
// share a row, e.g. the long-name boxes get 150 - 60 - 7 + 40 = 123 pixels.
constexpr int kGap = 7;
// The small picture beside a picture field; the field gives up its width, so that the window
// keeps its size (it just fits an 800-pixel screen).
constexpr int kPreviewWidth = 36;
// Together with kPreviewWidth this fixes the preview label at 36 by 27 pixels.
constexpr int kPreviewHeight = 27;

// The width a box needs to show `sample` whole in its own font: the text, the frame and the
// line edit's margins, and for a combo box its arrow.
int WidthToShow(const QWidget* box, const QString& sample) {
    // The frame is counted on both sides of the box.
    const int frame = 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The 8 extra pixels cover the line edit's inner margins, so a sample of 80 pixels with a
    // 1-pixel frame needs 80 + 2 + 8 = 90 pixels.
    int width = box->fontMetrics().horizontalAdvance(sample) + frame + 8;
    // A combo box also needs room for its drop-down arrow, taken as the scroll bar extent plus 6
    // pixels.
    if (qobject_cast<const QComboBox*>(box))
        width += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
    return width;
}

// One radio button of the Zustand group: its objectName, its shown text in Windows-1252, and the
// integer kept on the button as its "tag" property.
struct Zustand {
    const char* name;
    const char* text;
    int tag;
};
// Listed from tag 10 down to -1; BuildPageWeitere places them six to a column in this order, so
// the first six fill column 0 and the other six column 1, and it hides the tag -1 button.
constexpr Zustand kZustaende[] = {
    {"Zust_Neuwertig", "Neuwertig", 10},
    {"Zust_Ausgezeichnet", "Ausgezeichnet", 9},
    {"Zust_SehrGut", "Sehr gut", 8},
    {"Zust_Gut", "Gut", 7},
    {"Zust_Befriedigend", "Befriedigend", 6},
    {"Zust_Ausreichend", "Ausreichend", 5},
    {"Zust_MangelLeicht", "Leichte M\xE4ngel", 4},
    {"Zust_MangelSchwer", "Schwere M\xE4ngel", 3},
    {"Zust_Abgestellt", "Abgestellt", 2},
    {"Zust_Ausgemustert", "Ausgemustert", 1},
    {"Zust_KeineBewertung", "Keine Bewertung", 0},
    {"Zust_Ignorieren", "Ignorieren", -1},
};

// One spare-part field: the line edit's objectName and its label text in Windows-1252.
struct Spare {
    const char* name;
    const char* label;
};
// Twenty-six entries; BuildPageErsatzteile splits them into columns of (26 + 1) / 2 = 13 in this
// order, so reordering here moves fields between the two columns.
constexpr Spare kSpares[] = {
    {"EingabeIB", "Innenbeleuchtung:"},
    {"EingabeIBErs", "Ersatzbirne:"},
    {"EingabeSB", "Schlussbeleuchtung:"},
    {"EingabeSBErs", "Ersatzbirne f\xFCr SB:"},
    {"EingabeMittelschleifer", "Mittelschleifer:"},
    {"EingabeMotor", "Ersatzmotor:"},
    {"EingabeHaftreifen", "Haftreifen:"},
    {"EingabeKohle", "Kohleb\xFCrsten:"},
    {"EingabeKupplung", "Kupplung:"},
    {"EingabeDecoder", "Digitaldecoder:"},
    {"EingabePlatine", "Platine:"},
    {"EingabeGehaeuse", "Geh\xE4use:"},
    {"EingabeFahrgestell", "Fahrgestell:"},
    {"EingabeBodenplatte", "Bodenplatte:"},
    {"EingabeGewichte", "Gewichte:"},
    {"EingabeFenstereinsatz", "Fenstereinsatz:"},
    {"EingabeKardanwelle", "Kardanwelle:"},
    {"EingabeGetriebe", "Getriebe (komplett):"},
    {"EingabeSchneckensatz", "Schneckensatz:"},
    {"EingabeRadsatz", "Radsatz:"},
    {"EingabeRadsatzHaftreifen", "Radsatz mit Haftreifen:"},
    {"EingabeDrehgestell", "Drehgestell:"},
    {"EingabeKupplungskammer", "Kupplungskammer:"},
    {"EingabePantographen", "Ersatz-Stromabnehmer:"},
    {"EingabeRauchgenerator", "Rauchgenerator:"},
    {"EingabeReedkontakt", "Reedkontakt:"},
};

// Designed texts are Windows-1252 like every text of the program.
QString T(const char* cp1252) {
    // Every caption and label below goes through here, so the escaped bytes in the literals are
    // read as Windows-1252 and not as UTF-8.
    return ToQt(cp1252);
}

// Wraps `widgets` in a margin-less horizontal container; each widget is moved into it, kGap apart,
// and the trailing stretch keeps them packed at the left instead of spread across the cell.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(kGap);
    for (QWidget* x : widgets) {
        // The fields are created with the page as parent, so they are moved into the row container
        // here.
        x->setParent(w);
        h->addWidget(x);
    }
    // Without the stretch the widgets would share any spare width of the grid cell.
    if (stretch) h->addStretch(1);
    return w;
}

// A grid with the window's spacing; with a null parent it must be set on a widget before AddRow
// uses it, since AddRow parents its row container to the grid's widget.
QGridLayout* Grid(QWidget* parent) {
    auto* g = new QGridLayout(parent);
    g->setHorizontalSpacing(kGap);
    g->setVerticalSpacing(4);
    return g;
}

} // namespace

// The pages are built first; the lookup combo and the one-pixel button come next, and the Tab
// order is set last, because only then has Register filled pageFocus_ for every page.
EditWindowControls::EditWindowControls(QDialog& dialog) : dialog_(dialog) {
    tabs = new QTabWidget(&dialog);
    tabs->setObjectName(QStringLiteral("Seiten"));
    // Object names and tab captions in the order of the Page enum; the index each page gets comes
    // from this order alone.
    const std::pair<const char*, const char*> captions[] = {{"TabDaten", "Allgemeine Daten"},
                                                            {"TabWeitereDaten", "Weitere Daten"},
                                                            {"TabErsatzteile", "Ersatzteilliste"},
                                                            {"TabSuchoptionen", "Suchoptionen"}};
    for (const auto& [name, caption] : captions) {
        // The page gets no parent here; addTab makes it a child of the tab widget.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        // count() is read before addTab, so it is the index the page is about to get: 0 for
        // "TabDaten" up to 3 for "TabSuchoptionen".
        pages[tabs->count()] = page;
        tabs->addTab(page, T(caption));
    }
    BuildPageDaten(pages[kDaten]);
    BuildPageWeitere(pages[kWeitere]);
    BuildPageErsatzteile(pages[kErsatzteile]);
    BuildPageSuchoptionen(pages[kSuchoptionen]);
    BuildButtons();

    // Registered by name only, not through Register with a page, so it is no field: PageOf gives
    // -1 for it and it is not in any Tab order.
    auto* combo = new QComboBox(&dialog); // the lookup edits' drop-down
    combo->setObjectName(QStringLiteral("Combo"));
    combo->hide();
    controls_.insert(combo->objectName(), combo);

    // Sits on the first page, is 1 by 1 pixel, flat and not auto-default, so it is next to
    // invisible and Enter does not press it; like the combo it is known by name only.
    nextTab = new QPushButton(pages[kDaten]);
    nextTab->setObjectName(QStringLiteral("NextTab"));
    nextTab->setFixedSize(1, 1);
    nextTab->setFlat(true);
    nextTab->setAutoDefault(false);
    controls_.insert(nextTab->objectName(), nextTab);

    // Tab runs through each page's fields in the order they were made.
    for (const QList<QWidget*>& fields : pageFocus_)
        for (int i = 1; i < fields.size(); ++i) QWidget::setTabOrder(fields[i - 1], fields[i]);
}

// A linear search over the four pages; any other widget, including null, gives -1.
int EditWindowControls::PageIndex(const QWidget* page) const {
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (pages[i] == page) return i;
    return -1;
}

// Gives the control its objectName and makes it findable through Control; page -1 is used for
// labels, tool buttons, group boxes and push buttons. A page number makes it a field: it is
// reported by PageOf and Fields and joins that page's Tab list. A repeated name replaces the
// earlier entry in both hashes, but both widgets stay in the Tab list.
void EditWindowControls::Register(QWidget* w, const QString& name, int page) {
    w->setObjectName(name);
    controls_.insert(name, w);
    if (page >= 0) {
        pageOf_.insert(name, page);
        // The Tab order follows the order of these calls, that is, the order in which the builders
        // create the fields.
        pageFocus_[page].append(w);
    }
}

QLabel* EditWindowControls::Label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    Register(l, name, -1);
    return l;
}

// Every edit starts at kEditWidth; callers that need another width set it after this returns.
QLineEdit* EditWindowControls::Edit(QWidget* parent, const QString& name, int page) {
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(kEditWidth);
    Register(e, name, page);
    return e;
}

// Editable so any text can be typed; NoInsert keeps typed text out of the item list, which is
// filled from elsewhere.
QComboBox* EditWindowControls::Combo(QWidget* parent, const QString& name, int page) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedWidth(kEditWidth);
    Register(c, name, page);
    return c;
}

QCheckBox* EditWindowControls::Check(QWidget* parent, const QString& name, const QString& text, int page) {
    auto* c = new QCheckBox(text, parent);
    Register(c, name, page);
    return c;
}

// Tab focus only: a click on the button leaves the focus in the field it belongs to. With page -1
// it is not in the page's Tab list.
QToolButton* EditWindowControls::SmallButton(QWidget* parent, const QString& name, const QString& text,
                                             const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    Register(b, name, -1);
    return b;
}

// The label is optional; when given, it becomes the buddy of the first field, so its mnemonic
// focuses that field. With no fields it gets no buddy.
void EditWindowControls::AddRow(QGridLayout* grid, int row, int column, QLabel* label,
                                std::initializer_list<QWidget*> fields) {
    if (label) grid->addWidget(label, row, column);
    grid->addWidget(Row(grid->parentWidget(), fields), row, column + 1);
    if (label && fields.size() > 0) label->setBuddy(*fields.begin());
}

// Two grids side by side, top-aligned with a stretch to their right: the left one from category to
// pictures, the right one from prices to digital interface. The two hidden notes go below both
// columns.
void EditWindowControls::BuildPageDaten(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* columns = new QHBoxLayout;
    v->addLayout(columns);
    // Made without a parent and set on their widgets just below, before any AddRow, which needs
    // the grid's widget.
    auto* left = Grid(nullptr);
    auto* right = Grid(nullptr);
    auto* leftW = new QWidget(page);
    auto* rightW = new QWidget(page);
    leftW->setLayout(left);
    rightW->setLayout(right);
    columns->addWidget(leftW, 0, Qt::AlignTop);
    columns->addSpacing(12);
    columns->addWidget(rightW, 0, Qt::AlignTop);
    columns->addStretch(1);
    // Page 0, the same as kDaten.
    const int p = 0;
    int r = 0;
    // Shortens the many labels whose name and text are given as literals.
    auto label = [&](const char* name, const char* text) {
        return Label(page, QString::fromLatin1(name), T(text));
    };

    // Not made through Combo, so it is not editable and has no NoInsert policy; it is still
    // registered as a field of page 0.
    kategoriewahl = new QComboBox(page);
    kategoriewahl->setFixedWidth(kEditWidth + 80);
    Register(kategoriewahl, QStringLiteral("Kategoriewahl"), p);
    AddRow(left, r++, 0, label("KategoriewahlText", "Kategorie:"), {kategoriewahl});
    AddRow(left, r++, 0, label("EingabeInventarnummerText", "Inventarnummer:"),
           {Edit(page, "EingabeInventarnummer", p)});
    {
        // The code box is 60 pixels wide and the long-name box 123, so the two with their gap stay
        // close to the shared column width.
        QComboBox* firma = Combo(page, QStringLiteral("EingabeFirma"), p);
        firma->setFixedWidth(kShortEditWidth);
        // At most three characters typed; a longer stored text is still shown whole.
        firma->lineEdit()->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,3}$")), firma));
        QComboBox* lang = Combo(page, QStringLiteral("EingabeFirmaLang"), p);
        lang->setFixedWidth(kEditWidth - kShortEditWidth - kGap + 40);
        AddRow(left, r++, 0, label("EingabeFirmaText", "&Firma:"), {firma, lang});
    }
    {
        QLineEdit* prefix = Edit(page, QStringLiteral("EingabeNummerPraefix"), p);
        prefix->setFixedWidth(kSmallEditWidth);
        nummer = Edit(page, QStringLiteral("EingabeNummer"), p);
        // Prefix, number and suffix with two gaps take 25 + 7 + 89 + 7 + 25 = 153 pixels.
        nummer->setFixedWidth(89); // beside prefix and suffix; a category sets its own width
        QLineEdit* suffix = Edit(page, QStringLiteral("EingabeNummerSuffix"), p);
        suffix->setFixedWidth(kSmallEditWidth);
        QCheckBox* kin = Check(page, QStringLiteral("EingabeKinematik"), T("Kinematik"), p);
        AddRow(left, r++, 0, label("EingabeNummerText", "Katalog&nummer:"), {prefix, nummer, suffix, kin});
    }
    AddRow(left, r++, 0, label("EingabeSammlernummerText", "Catalogue no.:"),
           {Edit(page, "EingabeSammlernummer", p)});
    {
        stueck = Edit(page, QStringLiteral("EingabeStueck"), p);
        stueck->setFixedWidth(kShortEditWidth);
        // The arrow pair's container is known by name only; it takes no input itself and is not in
        // the Tab order.
        upDown = new QWidget(page);
        upDown->setObjectName(QStringLiteral("EingabeStueckUpDown"));
        controls_.insert(upDown->objectName(), upDown);
        auto* ud = new QVBoxLayout(upDown);
        ud->setContentsMargins(0, 0, 0, 0);
        ud->setSpacing(0);
        // `delta` only decides which member receives the button; nothing here changes the piece
        // count.
        for (auto [name, arrow, delta] : {std::tuple{"EingabeStueckUp", Qt::UpArrow, 1},
                                          std::tuple{"EingabeStueckDown", Qt::DownArrow, -1}}) {
            auto* b = new QToolButton(upDown);
            b->setObjectName(QString::fromLatin1(name));
            b->setArrowType(arrow);
            b->setFixedSize(16, 11);
            // The arrows never take the focus, so clicking them leaves it in the count field, and
            // auto-repeat keeps clicking while one is held down.
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            ud->addWidget(b);
            (delta > 0 ? stueckUp : stueckDown) = b;
        }
        wunschmodell = Check(page, QStringLiteral("EingabeWunschmodell"), T("Wunschmodell"), p);
        AddRow(left, r++, 0,
               label("EingabeStueckText", "S&t\xFC"
                                          "ckzahl:"),
               {stueck, upDown, wunschmodell});
    }
    {
        QComboBox* haendler = Combo(page, QStringLiteral("EingabeHaendler"), p);
        haendler->setFixedWidth(kEditWidth + 80);
        AddRow(left, r++, 0, label("EingabeHaendlerText", "&H\xE4ndler:"), {haendler});
    }
    {
        QComboBox* bahn = Combo(page, QStringLiteral("EingabeBahngesell"), p);
        // Short names of railways run to a dozen letters ("K.Bay.Sts.B.").
        bahn->setFixedWidth(std::max(kShortEditWidth, WidthToShow(bahn, QStringLiteral("K.Bay.Sts.B.W"))));
        QComboBox* lang = Combo(page, QStringLiteral("EingabeBahnGesellLang"), p);
        lang->setFixedWidth(kEditWidth - kShortEditWidth - kGap + 40);
        AddRow(left, r++, 0, label("EingabeBahngesellText", "Bahn&gesellschaft:"), {bahn, lang});
    }
    // Rows whose label is the field name plus "Text"; only the short description is widened, to
    // 230 pixels.
    const std::pair<const char*, const char*> plainLeft[] = {{"EingabeBaureihe", "Baureihe:"},
                                                             {"EingabeBetriebsnr", "Betriebsnummer:"},
                                                             {"EingabeBeschreibung", "&Kurzbeschreibung:"},
                                                             {"EingabeType", "Art:"},
                                                             {"EingabeTendertyp", "Tender:"},
                                                             {"EingabeFarbe", "Farbgebung:"}};
    for (auto [name, text] : plainLeft) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        if (std::string_view(name) == "EingabeBeschreibung") e->setFixedWidth(kEditWidth + 80);
        AddRow(left, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e});
    }
    // Two picture rows; each field is narrowed by the preview's width and a gap, 150 - 36 - 7 =
    // 107 pixels, so the row keeps the default column width.
    for (int i : {1, 2}) {
        QString n = QString::number(i);
        QLineEdit* e = Edit(page, "EingabeBild" + n, p);
        e->setFixedWidth(kEditWidth - kPreviewWidth - kGap);
        QToolButton* open =
            SmallButton(page, "BildOeffnen" + n, QStringLiteral("..."), T("Bild ausw\xE4hlen"));
        QToolButton* search =
            SmallButton(page, "BildSuchen" + n, QStringLiteral("www"), T("Bild im Internet suchen"));
        // Both buttons start disabled; EditWindowLookups::Showing enables them depending on the
        // window's mode.
        open->setEnabled(false);
        search->setEnabled(false);
        // A small picture of the chosen file beside the field (EditWindowLookups fills it).
        QLabel* preview = Label(page, "BildVorschau" + n, QString());
        preview->setFixedSize(kPreviewWidth, kPreviewHeight);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        AddRow(left, r++, 0, Label(page, "EingabeBild" + n + "Text", T(i == 1 ? "Bild 1:" : "Bild 2:")),
               {e, open, search, preview});
    }

    // Right column.
    r = 0;
    // Each money field is followed by a unit label whose name is the third element.
    const std::tuple<const char*, const char*, const char*> money[] = {
        {"EingabePreis", "&Katalogwert:", "Currency2Text"},
        {"EingabeSchaetzwert", "Sch\xE4tzwert:", "EingabeSchaetzwertCurrency"},
        {"EingabeKaufpreis", "Ka&ufpreis:", "Currency1Text"}};
    for (auto [name, text, currency] : money) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        e->setFixedWidth(kEditWidth - 40);
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)),
               {e, Label(page, QString::fromLatin1(currency), QStringLiteral("\u20AC"))});
    }
    const std::tuple<const char*, const char*, const char*, const char*> dates[] = {
        {"EingabeDatum", "Kauf&datum:", "SelectKaufdatum", "Kaufdatum w\xE4hlen"},
        {"EingabeWartung", "Letzte Wartung:", "SelectWartung", "Wartungstag w\xE4hlen"}};
    // The date pickers are registered by name only, so they are not in the page's Tab list.
    for (auto [name, text, picker, hint] : dates) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        e->setFixedWidth(kEditWidth - 40);
        QToolButton* b = SmallButton(page, QString::fromLatin1(picker), QStringLiteral("..."), T(hint));
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e, b});
    }
    {
        QLineEdit* modellart = Edit(page, QStringLiteral("EingabeModellart"), p);
        // The text and the arrow of its lookup list.
        const int arrow = modellart->style()->pixelMetric(QStyle::PM_SmallIconSize) + 12;
        modellart->setFixedWidth(
            std::max(kEditWidth, WidthToShow(modellart, QStringLiteral("Limited special model")) + arrow));
        AddRow(right, r++, 0, label("EingabeModellartText", "Modellart:"), {modellart});
    }
    lieferbar = Check(page, QStringLiteral("EingabeLieferbar"), T("Lieferbar"), p);
    // The check box sits in the field column with no label beside it.
    right->addWidget(Row(page, {lieferbar}), r++, 1);
    {
        QLineEdit* ab = Edit(page, QStringLiteral("EingabeLieferbarAb"), p);
        ab->setFixedWidth(kShortEditWidth);
        QLineEdit* bis = Edit(page, QStringLiteral("EingabeLieferbarBis"), p);
        bis->setFixedWidth(kShortEditWidth);
        QLabel* bisText = label("EingabeLieferbarBisText", "bis:");
        // AddRow only makes the row's first label a buddy, so the "bis:" label inside the row is
        // tied to its field here.
        bisText->setBuddy(bis);
        AddRow(right, r++, 0, label("EingabeLieferbarAbText", "Lieferbar seit:"), {ab, bisText, bis});
    }
    {
        QLineEdit* jahr = Edit(page, QStringLiteral("EingabeKatalogJahr"), p);
        jahr->setFixedWidth(kShortEditWidth);
        QLineEdit* seite = Edit(page, QStringLiteral("EingabeKatalogseite"), p);
        // 40 pixels, enough for a page number.
        seite->setFixedWidth(kShortEditWidth - 20);
        QLabel* seiteText = label("EingabeKatalogseiteText", "Seite:");
        seiteText->setBuddy(seite);
        AddRow(right, r++, 0, label("EingabeKatalogJahrText", "Katalogjahr:"), {jahr, seiteText, seite});
    }
    AddRow(right, r++, 0, label("EingabeAchsfolgeText", "Achsfolge:"), {Edit(page, "EingabeAchsfolge", p)});
    AddRow(right, r++, 0, label("EingabeAchsfolgeTenderText", "Achsfolge Tender:"),
           {Edit(page, "EingabeAchsfolgeTender", p)});
    const std::tuple<const char*, const char*, const char*, const char*> measures[] = {
        {"EingabeLaenge", "L\xE4nge:", "EingabeLaengeAngabe", "mm"},
        {"EingabeBreite", "Breite:", "EingabeBreiteAngabe", "mm"},
        {"EingabeHoehe", "H\xF6he:", "EingabeHoeheAngabe", "mm"},
        {"EingabeGewicht", "Gewicht:", "Gewichtangabe", "g"}};
    // Each measure is followed by a unit label; only the weight's unit label does not follow the
    // field name plus "Angabe".
    for (auto [name, text, unit, unitText] : measures) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        e->setFixedWidth(kEditWidth - 40);
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)),
               {e, Label(page, QString::fromLatin1(unit), T(unitText))});
    }
    const std::pair<const char*, const char*> plainRight[] = {
        {"EingabeEpoche", "Epoche:"},
        {"EingabeZugnummer", "&Zugnummer:"},
        {"EingabeAufbewahrungsort", "Lagerort:"},
        {"EingabeDigitaladresse", "Digitaladresse:"},
        {"EingabeDigitalschnittstelle", "Digitalschnittstelle:"}};
    for (auto [name, text] : plainRight) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e});
    }

    // Both notes start hidden; EditWindowLookups shows the "no picture" note after a failed search
    // and hides it again after ten seconds.
    QLabel* hinweis =
        label("HinweisGrau", "Hinweis: \"Graue\" Checkbox-Felder werden bei der Suche ignoriert!");
    hinweis->setStyleSheet(QStringLiteral("color: maroon"));
    hinweis->hide();
    QLabel* noPic = label("TxtNoPicFound", "Kein Bild gefunden!");
    noPic->hide();
    v->addWidget(hinweis);
    v->addWidget(noPic);
    v->addStretch(1);
}

// Page 1: on the left, five check boxes spanning both grid columns, then labelled edits; on the
// right, the radio group and the group of numbered extra fields.
void EditWindowControls::BuildPageWeitere(QWidget* page) {
    const int p = 1;
    auto* columns = new QHBoxLayout(page);
    auto* leftW = new QWidget(page);
    auto* left = Grid(leftW);
    int r = 0;
    const std::pair<const char*, const char*> checks[] = {
        {"EingabeOriginalverpackung", "Originalverpackung vorh."},
        {"EingabeAlterung", "Gealtert / Betriebsverschmutzt"},
        {"EingabeIstRauchgenerator", "Mit Rauchgenerator ausgestattet"},
        {"EingabeIBVorhanden", "Innenbeleuchtung vorhanden"},
        {"EingabeSBVorhanden", "Schlussbeleuchtung vorhanden"}};
    for (auto [name, text] : checks)
        left->addWidget(Check(page, QString::fromLatin1(name), T(text), p), r++, 0, 1, 2);
    const std::pair<const char*, const char*> edits[] = {
        {"EingabeAnzHaftreifen", "Anzahl Haftreifen:"},
        {"EingabeKupplungsart", "Kupplungsart:"},
        {"EingabeSeriennummer", "Seriennummer:"},
        {"EingabeAuflage", "Auflage:"},
        {"EingabeVerbesserung", "Verbesserungen:"},
        {"EingabeWappen", "Wappen:"},
        {"EingabeName", "Name:"},
        {"EingabeBahngesellschaft_Ur", "Ursprgl. Bahngesell.:"},
        {"EingabeBetriebsnummer_Ur", "Ursprgl. Betriebsnr.:"},
        {"EingabeLichtwechsel", "Lichtwechsel:"},
        {"EingabeSignalbegriffe", "Signalbegriffe:"},
        {"EingabeVorsignalbegriffe", "Begriffe Vorsignal:"}};
    for (auto [name, text] : edits) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        AddRow(left, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e});
    }
    // A stretching row after the last one keeps the rows packed at the top.
    left->setRowStretch(r, 1);
    columns->addWidget(leftW, 0, Qt::AlignTop);

    auto* rightCol = new QVBoxLayout;
    auto* box = new QGroupBox(T("&Zustand des Modells"), page);
    Register(box, QStringLiteral("EingabeZustandbox"), -1);
    auto* bl = new QGridLayout(box);
    // The button group is a plain QObject owned by the dialog; being exclusive by default, it
    // allows one checked condition at a time.
    zustand = new QButtonGroup(&dialog_);
    int i = 0;
    for (const Zustand& z : kZustaende) {
        auto* rb = new QRadioButton(T(z.text), box);
        Register(rb, QString::fromLatin1(z.name), p);
        // The tag lets a reader of the group map the checked button back to its value, from 10
        // down to -1.
        rb->setProperty("tag", z.tag);
        zustand->addButton(rb);
        // Twelve buttons at six per column: index 6 starts column 1, and the last one, index 11,
        // lands at row 5 of column 1.
        bl->addWidget(rb, i % 6, i / 6);
        ++i;
        // The tag -1 button stays in the group but hidden, and is kept in zustIgnorieren so it can
        // be shown or checked elsewhere.
        if (z.tag == -1) {
            zustIgnorieren = rb;
            rb->hide();
        }
    }
    rightCol->addWidget(box);

    auto* extra = new QGroupBox(T("Zusatz-Informationen"), page);
    Register(extra, QStringLiteral("EingabeZusatzBox"), -1);
    auto* el = Grid(extra);
    for (int n = 1; n <= kExtraFieldCount; ++n) {
        QString name = "EingabeZusatz" + QString::number(n);
        // The edit lives in the group box but is still registered as a field of page 1, after the
        // radio buttons in the Tab order.
        QLineEdit* e = Edit(extra, name, p);
        e->setFixedWidth(kEditWidth + 60);
        QLabel* l = Label(extra, name + "Text", "Zusatz " + QString::number(n) + ":");
        l->setBuddy(e);
        el->addWidget(l, n - 1, 0);
        el->addWidget(e, n - 1, 1);
    }
    rightCol->addWidget(extra);
    rightCol->addStretch(1);
    columns->addSpacing(12);
    columns->addLayout(rightCol);
    columns->addStretch(1);
}

// Spreads the spare-part fields over as many columns as `half` yields, each column its own grid
// with labels numbered from row 0.
void EditWindowControls::BuildPageErsatzteile(QWidget* page) {
    const int p = 2;
    auto* columns = new QHBoxLayout(page);
    // Rounds up: 26 fields give 13 per column, and 27 would give 14 and 13.
    const int half = static_cast<int>(std::size(kSpares) + 1) / 2;
    QGridLayout* grid = nullptr;
    int r = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSpares)); ++i) {
        // A new column starts at index 0 and at every multiple of `half`; only columns after the
        // first get the 12-pixel spacing in front.
        if (i % half == 0) {
            auto* col = new QWidget(page);
            grid = Grid(col);
            if (i > 0) columns->addSpacing(12);
            columns->addWidget(col, 0, Qt::AlignTop);
            r = 0;
        }
        QString name = QString::fromLatin1(kSpares[i].name);
        QLineEdit* e = Edit(page, name, p);
        AddRow(grid, r++, 0, Label(page, name + "Text", T(kSpares[i].label)), {e});
    }
    columns->addStretch(1);
}

// Page 3: three group boxes stacked at the top, holding the search restrictions, the OR/AND choice
// and the accompanying-text search field.
void EditWindowControls::BuildPageSuchoptionen(QWidget* page) {
    const int p = 3;
    auto* v = new QVBoxLayout(page);
    auto* einschr = new QGroupBox(T("Einschr\xE4nkungen"), page);
    Register(einschr, QStringLiteral("GroupEinschraenkungen"), -1);
    auto* el = new QVBoxLayout(einschr);
    QCheckBox* frei = Check(einschr, QStringLiteral("Kategoriefrei"), T("In allen &Kategorien suchen"), p);
    // The first restriction starts checked; the other two start unchecked.
    frei->setChecked(true);
    el->addWidget(frei);
    el->addWidget(Check(einschr, QStringLiteral("IstGleich"),
                        T("Nur exakte \xDC"
                          "bereinstimmungen"),
                        p));
    el->addWidget(Check(einschr, QStringLiteral("IstGross"), T("Gro\xDF- und Kleinschreibung beachten"), p));
    v->addWidget(einschr);

    auto* ueber = new QGroupBox(T("\xDC"
                                  "bereinstimmungen"),
                                page);
    Register(ueber, QStringLiteral("GroupUebereinstimmungen"), -1);
    auto* ul = new QVBoxLayout(ueber);
    auto* oder = new QRadioButton(T("ODER: Eine Eigenschaft muss \xFC"
                                    "bereinstimmen"),
                                  ueber);
    Register(oder, QStringLiteral("IstODER"), p);
    auto* und = new QRadioButton(T("UND: Alle Eigenschaften m\xFCssen \xFC"
                                   "bereinstimmen"),
                                 ueber);
    Register(und, QStringLiteral("IstUND"), p);
    // Both radio buttons have the same parent and are therefore auto-exclusive; AND is the initial
    // choice.
    und->setChecked(true);
    ul->addWidget(oder);
    ul->addWidget(und);
    v->addWidget(ueber);

    auto* text = new QGroupBox(T("In Begleittext suchen"), page);
    Register(text, QStringLiteral("GroupBegleittext"), -1);
    auto* tl = new QVBoxLayout(text);
    QLabel* l = Label(text, QStringLiteral("SuchBegleittextText"),
                      T("Es werden solche Artikel gefunden, die folgenden Text im &Begleittext enthalten:"));
    l->setWordWrap(true);
    // Made directly and not through Edit, so it has no fixed width and spans the group box.
    auto* e = new QLineEdit(text);
    Register(e, QStringLiteral("SuchBegleittext"), p);
    l->setBuddy(e);
    tl->addWidget(l);
    tl->addWidget(e);
    v->addWidget(text);
    v->addStretch(1);
}

// Help sits at the left; a stretch pushes the other four to the right. Each button is built
// through the lambda, which registers it by name only, so none of them is in a page's Tab list.
void EditWindowControls::BuildButtons() {
    buttonRow = new QWidget(&dialog_);
    buttonRow->setObjectName(QStringLiteral("Knopfleiste"));
    auto* h = new QHBoxLayout(buttonRow);
    h->setContentsMargins(4, 4, 4, 4);
    auto button = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QPushButton(T(text), buttonRow);
        Register(b, QString::fromLatin1(name), -1);
        if (hint) b->setToolTip(T(hint));
        // No button becomes the default by taking the focus; only OK, set as default below,
        // answers Enter.
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    hilfe = button("EingabeHilfe", "&Hilfe", nullptr);
    h->addStretch(1);
    textButton =
        button("EingabeTextButton", "Te&xt eingeben", "Einen begleitenden Text eingeben (Bemerkungen)");
    naechster = button("EingabeNaechster", "Weiterer Artikel",
                       "Eingaben \xFC"
                       "bernehmen und ein weiteres Modell eingeben");
    ok = button("EingabeOk", "&Ok",
                "Eingaben \xFC"
                "bernehmen");
    ok->setDefault(true);
    abbruch = button("EingabeAbbruch", "Abbruch", "Eingaben verwerfen");
}

// Picks the access by the widget's type; an unknown name gives a null Control, every cast fails
// and the result is empty, as it is for a plain container such as the arrow pair.
QString EditWindowControls::ControlText(const QString& name) const {
    QWidget* w = Control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

// Unknown names and widgets of any other type are ignored.
void EditWindowControls::SetControlText(const QString& name, const QString& text) {
    QWidget* w = Control(name);
    // A text longer than its box shows its beginning.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // Setting the text leaves the cursor at the end, which would show the tail of a long text.
        e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setEditText(text);
        if (c->lineEdit()) c->lineEdit()->setCursorPosition(0);
    } else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
}

} // namespace kv
