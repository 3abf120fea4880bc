#include "ui/article/TFensterEingabeFenster.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/article/DateInput.h"
#include "core/platform/Prompter.h"
#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"
#include "ui/dialogs/TDateform.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtText.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

constexpr int kEditWidth = 150;
constexpr int kSmallEditWidth = 25; // catalogue-number prefix and suffix
constexpr int kShortEditWidth = 60;
constexpr int kGap = 7;

struct Zustand {
    const char* name;
    const char* text;
    int tag;
};
constexpr Zustand kZustaende[] = {
    {"Zust_Neuwertig", "Neuwertig", 10},        {"Zust_Ausgezeichnet", "Ausgezeichnet", 9},
    {"Zust_SehrGut", "Sehr gut", 8},            {"Zust_Gut", "Gut", 7},
    {"Zust_Befriedigend", "Befriedigend", 6},   {"Zust_Ausreichend", "Ausreichend", 5},
    {"Zust_MangelLeicht", "Leichte M\xE4ngel", 4}, {"Zust_MangelSchwer", "Schwere M\xE4ngel", 3},
    {"Zust_Abgestellt", "Abgestellt", 2},       {"Zust_Ausgemustert", "Ausgemustert", 1},
    {"Zust_KeineBewertung", "Keine Bewertung", 0}, {"Zust_Ignorieren", "Ignorieren", -1},
};

struct Spare {
    const char* name;
    const char* label;
};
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
QString T(const char* cp1252) { return ToQt(cp1252); }

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(kGap);
    for (QWidget* x : widgets) {
        x->setParent(w);
        h->addWidget(x);
    }
    if (stretch) h->addStretch(1);
    return w;
}

QGridLayout* Grid(QWidget* parent) {
    auto* g = new QGridLayout(parent);
    g->setHorizontalSpacing(kGap);
    g->setVerticalSpacing(4);
    return g;
}

} // namespace

TFensterEingabeFenster::TFensterEingabeFenster(EditWindowContext context, QWidget* parent)
    : QDialog(parent), ctx_(std::move(context)) {
    setObjectName(QStringLiteral("FensterEingabeFenster"));
    setWindowTitle(T("Artikel"));
    setModal(true);
    if (ctx_.settings) railwayList_ = ctx_.settings->Kontinent == Bahnen::Europa ? 1 : 2;

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("Seiten"));
    const std::pair<const char*, const char*> pages[] = {{"TabDaten", "Allgemeine Daten"},
                                                         {"TabWeitereDaten", "Weitere Daten"},
                                                         {"TabErsatzteile", "Ersatzteilliste"},
                                                         {"TabSuchoptionen", "Suchoptionen"}};
    for (const auto& [name, caption] : pages) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        tabs_->addTab(page, T(caption));
        pages_[tabs_->count() - 1] = page;
    }
    BuildPageDaten(tabs_->widget(0));
    BuildPageWeitere(tabs_->widget(1));
    BuildPageErsatzteile(tabs_->widget(2));
    pageSuchoptionen_ = tabs_->widget(3);
    BuildPageSuchoptionen(pageSuchoptionen_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("Rollbereich"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(tabs_);
    main->addWidget(scroll_, 1);
    BuildButtons();
    main->addWidget(buttonRow_);

    auto* combo = new QComboBox(this); // the lookup edits' drop-down
    combo->setObjectName(QStringLiteral("Combo"));
    combo->hide();
    controls_.insert(combo->objectName(), combo);

    nextTab_ = new QPushButton(tabs_->widget(0));
    nextTab_->setObjectName(QStringLiteral("NextTab"));
    nextTab_->setFixedSize(1, 1);
    nextTab_->setFlat(true);
    nextTab_->setAutoDefault(false);
    nextTab_->installEventFilter(this);
    controls_.insert(nextTab_->objectName(), nextTab_);

    (void)TranslateWindow(*this);
    suchoptionenCaption_ = tabs_->tabText(3);
    okCaption_ = ok_->text();
    if (ctx_.settings && ctx_.settings->Measure == Laengen::Amerika)
        for (const char* n : {"EingabeLaengeAngabe", "EingabeBreiteAngabe", "EingabeHoeheAngabe"})
            SetControlText(QString::fromLatin1(n), QStringLiteral("lines"));
    SetControlText(QStringLiteral("EingabeSammlernummerText"),
                   ToQt(CollectorNumberCaption(ctx_.settings ? ctx_.settings->Sammlerkatalog : std::string())));

    // Tab runs through each page's fields in the order they were made.
    for (const QList<QWidget*>& fields : pageFocus_)
        for (int i = 1; i < fields.size(); ++i) QWidget::setTabOrder(fields[i - 1], fields[i]);
    connect(tabs_, &QTabWidget::currentChanged, this, &TFensterEingabeFenster::PageChanged);
    SetMode(EditMode::New);
    PlaceNextTab(0);
    SizeWindow();
}

TFensterEingabeFenster::~TFensterEingabeFenster() = default;

void TFensterEingabeFenster::Register(QWidget* w, const QString& name, int page) {
    w->setObjectName(name);
    controls_.insert(name, w);
    if (page >= 0) {
        pageOf_.insert(name, page);
        pageFocus_[page].append(w);
    }
}

QLabel* TFensterEingabeFenster::Label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    Register(l, name, -1);
    return l;
}

QLineEdit* TFensterEingabeFenster::Edit(QWidget* parent, const QString& name, int page) {
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(kEditWidth);
    Register(e, name, page);
    return e;
}

QComboBox* TFensterEingabeFenster::Combo(QWidget* parent, const QString& name, int page) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedWidth(kEditWidth);
    Register(c, name, page);
    return c;
}

QCheckBox* TFensterEingabeFenster::Check(QWidget* parent, const QString& name, const QString& text, int page) {
    auto* c = new QCheckBox(text, parent);
    Register(c, name, page);
    return c;
}

QToolButton* TFensterEingabeFenster::SmallButton(QWidget* parent, const QString& name, const QString& text,
                                                 const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    Register(b, name, -1);
    return b;
}

void TFensterEingabeFenster::AddRow(QGridLayout* grid, int row, int column, QLabel* label,
                                    std::initializer_list<QWidget*> fields) {
    if (label) grid->addWidget(label, row, column);
    grid->addWidget(Row(grid->parentWidget(), fields), row, column + 1);
    if (label && fields.size() > 0) label->setBuddy(*fields.begin());
}

void TFensterEingabeFenster::BuildPageDaten(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* columns = new QHBoxLayout;
    v->addLayout(columns);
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
    const int p = 0;
    int r = 0;
    auto label = [&](const char* name, const char* text) { return Label(page, QString::fromLatin1(name), T(text)); };

    kategoriewahl_ = new QComboBox(page);
    kategoriewahl_->setFixedWidth(kEditWidth + 80);
    Register(kategoriewahl_, QStringLiteral("Kategoriewahl"), p);
    connect(kategoriewahl_, qOverload<int>(&QComboBox::activated), this, &TFensterEingabeFenster::CategoryPicked);
    AddRow(left, r++, 0, label("KategoriewahlText", "Kategorie:"), {kategoriewahl_});
    AddRow(left, r++, 0, label("EingabeInventarnummerText", "Inventarnummer:"),
           {Edit(page, "EingabeInventarnummer", p)});
    {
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
        nummer_ = Edit(page, QStringLiteral("EingabeNummer"), p);
        QLineEdit* suffix = Edit(page, QStringLiteral("EingabeNummerSuffix"), p);
        suffix->setFixedWidth(kSmallEditWidth);
        QCheckBox* kin = Check(page, QStringLiteral("EingabeKinematik"), T("Kinematik"), p);
        AddRow(left, r++, 0, label("EingabeNummerText", "Katalog&nummer:"), {prefix, nummer_, suffix, kin});
    }
    AddRow(left, r++, 0, label("EingabeSammlernummerText", "Catalogue no.:"), {Edit(page, "EingabeSammlernummer", p)});
    {
        stueck_ = Edit(page, QStringLiteral("EingabeStueck"), p);
        stueck_->setFixedWidth(kShortEditWidth);
        upDown_ = new QWidget(page);
        upDown_->setObjectName(QStringLiteral("EingabeStueckUpDown"));
        controls_.insert(upDown_->objectName(), upDown_);
        auto* ud = new QVBoxLayout(upDown_);
        ud->setContentsMargins(0, 0, 0, 0);
        ud->setSpacing(0);
        for (auto [name, arrow, delta] : {std::tuple{"EingabeStueckUp", Qt::UpArrow, 1},
                                          std::tuple{"EingabeStueckDown", Qt::DownArrow, -1}}) {
            auto* b = new QToolButton(upDown_);
            b->setObjectName(QString::fromLatin1(name));
            b->setArrowType(arrow);
            b->setFixedSize(16, 11);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            ud->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, d = delta] {
                quantity_.SetText(FromQt(stueck_->text()));
                quantity_.Step(d);
                MirrorQuantity();
            });
        }
        wunschmodell_ = Check(page, QStringLiteral("EingabeWunschmodell"), T("Wunschmodell"), p);
        connect(wunschmodell_, &QCheckBox::clicked, this, &TFensterEingabeFenster::WishModelClicked);
        AddRow(left, r++, 0, label("EingabeStueckText", "S&t\xFC" "ckzahl:"), {stueck_, upDown_, wunschmodell_});
    }
    {
        QComboBox* haendler = Combo(page, QStringLiteral("EingabeHaendler"), p);
        haendler->setFixedWidth(kEditWidth + 80);
        AddRow(left, r++, 0, label("EingabeHaendlerText", "&H\xE4ndler:"), {haendler});
    }
    {
        QComboBox* bahn = Combo(page, QStringLiteral("EingabeBahngesell"), p);
        bahn->setFixedWidth(kShortEditWidth);
        QComboBox* lang = Combo(page, QStringLiteral("EingabeBahnGesellLang"), p);
        lang->setFixedWidth(kEditWidth - kShortEditWidth - kGap + 40);
        AddRow(left, r++, 0, label("EingabeBahngesellText", "Bahn&gesellschaft:"), {bahn, lang});
    }
    const std::pair<const char*, const char*> plainLeft[] = {
        {"EingabeBaureihe", "Baureihe:"}, {"EingabeBetriebsnr", "Betriebsnummer:"},
        {"EingabeBeschreibung", "&Kurzbeschreibung:"}, {"EingabeType", "Art:"},
        {"EingabeTendertyp", "Tender:"}, {"EingabeFarbe", "Farbgebung:"}};
    for (auto [name, text] : plainLeft) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        if (std::string_view(name) == "EingabeBeschreibung") e->setFixedWidth(kEditWidth + 80);
        AddRow(left, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e});
    }
    for (int i : {1, 2}) {
        QString n = QString::number(i);
        QLineEdit* e = Edit(page, "EingabeBild" + n, p);
        QToolButton* open = SmallButton(page, "BildOeffnen" + n, QStringLiteral("..."), T("Bild ausw\xE4hlen"));
        QToolButton* search = SmallButton(page, "BildSuchen" + n, QStringLiteral("www"), T("Bild im Internet suchen"));
        open->setEnabled(false);
        search->setEnabled(false);
        AddRow(left, r++, 0, Label(page, "EingabeBild" + n + "Text", T(i == 1 ? "Bild 1:" : "Bild 2:")), {e, open, search});
    }

    // Right column.
    r = 0;
    const std::tuple<const char*, const char*, const char*> money[] = {
        {"EingabePreis", "&Katalogwert:", "Currency2Text"},
        {"EingabeSchaetzwert", "Sch\xE4tzwert:", "EingabeSchaetzwertCurrency"},
        {"EingabeKaufpreis", "Ka&ufpreis:", "Currency1Text"}};
    for (auto [name, text, currency] : money) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        e->setFixedWidth(kEditWidth - 40);
        e->installEventFilter(this);
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)),
               {e, Label(page, QString::fromLatin1(currency), QStringLiteral("\u20AC"))});
    }
    const std::tuple<const char*, const char*, const char*, const char*> dates[] = {
        {"EingabeDatum", "Kauf&datum:", "SelectKaufdatum", "Kaufdatum w\xE4hlen"},
        {"EingabeWartung", "Letzte Wartung:", "SelectWartung", "Wartungstag w\xE4hlen"}};
    for (auto [name, text, picker, hint] : dates) {
        QLineEdit* e = Edit(page, QString::fromLatin1(name), p);
        e->setFixedWidth(kEditWidth - 40);
        e->installEventFilter(this);
        QToolButton* b = SmallButton(page, QString::fromLatin1(picker), QStringLiteral("..."), T(hint));
        connect(b, &QToolButton::clicked, this, [this, e] { PickDate(e); });
        AddRow(right, r++, 0, Label(page, QString::fromLatin1(name) + "Text", T(text)), {e, b});
    }
    AddRow(right, r++, 0, label("EingabeModellartText", "Modellart:"), {Edit(page, "EingabeModellart", p)});
    lieferbar_ = Check(page, QStringLiteral("EingabeLieferbar"), T("Lieferbar"), p);
    connect(lieferbar_, &QCheckBox::clicked, this, &TFensterEingabeFenster::LieferbarClicked);
    right->addWidget(Row(page, {lieferbar_}), r++, 1);
    {
        QLineEdit* ab = Edit(page, QStringLiteral("EingabeLieferbarAb"), p);
        ab->setFixedWidth(kShortEditWidth);
        QLineEdit* bis = Edit(page, QStringLiteral("EingabeLieferbarBis"), p);
        bis->setFixedWidth(kShortEditWidth);
        QLabel* bisText = label("EingabeLieferbarBisText", "bis:");
        bisText->setBuddy(bis);
        AddRow(right, r++, 0, label("EingabeLieferbarAbText", "Lieferbar seit:"), {ab, bisText, bis});
    }
    {
        QLineEdit* jahr = Edit(page, QStringLiteral("EingabeKatalogJahr"), p);
        jahr->setFixedWidth(kShortEditWidth);
        QLineEdit* seite = Edit(page, QStringLiteral("EingabeKatalogseite"), p);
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
    stueck_->installEventFilter(this);
    Control(QStringLiteral("EingabeDigitaladresse"))->installEventFilter(this);

    QLabel* hinweis = label("HinweisGrau", "Hinweis: \"Graue\" Checkbox-Felder werden bei der Suche ignoriert!");
    hinweis->setStyleSheet(QStringLiteral("color: maroon"));
    hinweis->hide();
    QLabel* noPic = label("TxtNoPicFound", "Kein Bild gefunden!");
    noPic->hide();
    v->addWidget(hinweis);
    v->addWidget(noPic);
    v->addStretch(1);
}

void TFensterEingabeFenster::BuildPageWeitere(QWidget* page) {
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
    for (auto [name, text] : checks) left->addWidget(Check(page, QString::fromLatin1(name), T(text), p), r++, 0, 1, 2);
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
    left->setRowStretch(r, 1);
    columns->addWidget(leftW, 0, Qt::AlignTop);

    auto* rightCol = new QVBoxLayout;
    auto* box = new QGroupBox(T("&Zustand des Modells"), page);
    Register(box, QStringLiteral("EingabeZustandbox"), -1);
    auto* bl = new QGridLayout(box);
    zustand_ = new QButtonGroup(this);
    int i = 0;
    for (const Zustand& z : kZustaende) {
        auto* rb = new QRadioButton(T(z.text), box);
        Register(rb, QString::fromLatin1(z.name), p);
        rb->setProperty("tag", z.tag);
        zustand_->addButton(rb);
        bl->addWidget(rb, i % 6, i / 6);
        ++i;
        if (z.tag == -1) {
            zustIgnorieren_ = rb;
            rb->hide();
        }
    }
    rightCol->addWidget(box);

    auto* extra = new QGroupBox(T("Zusatz-Informationen"), page);
    Register(extra, QStringLiteral("EingabeZusatzBox"), -1);
    auto* el = Grid(extra);
    for (int n = 1; n <= kExtraFieldCount; ++n) {
        QString name = "EingabeZusatz" + QString::number(n);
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

void TFensterEingabeFenster::BuildPageErsatzteile(QWidget* page) {
    const int p = 2;
    auto* columns = new QHBoxLayout(page);
    const int half = static_cast<int>(std::size(kSpares) + 1) / 2;
    QGridLayout* grid = nullptr;
    int r = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSpares)); ++i) {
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

void TFensterEingabeFenster::BuildPageSuchoptionen(QWidget* page) {
    const int p = 3;
    auto* v = new QVBoxLayout(page);
    auto* einschr = new QGroupBox(T("Einschr\xE4nkungen"), page);
    Register(einschr, QStringLiteral("GroupEinschraenkungen"), -1);
    auto* el = new QVBoxLayout(einschr);
    QCheckBox* frei = Check(einschr, QStringLiteral("Kategoriefrei"), T("In allen &Kategorien suchen"), p);
    frei->setChecked(true);
    el->addWidget(frei);
    el->addWidget(Check(einschr, QStringLiteral("IstGleich"), T("Nur exakte \xDC" "bereinstimmungen"), p));
    el->addWidget(Check(einschr, QStringLiteral("IstGross"), T("Gro\xDF- und Kleinschreibung beachten"), p));
    v->addWidget(einschr);

    auto* ueber = new QGroupBox(T("\xDC" "bereinstimmungen"), page);
    Register(ueber, QStringLiteral("GroupUebereinstimmungen"), -1);
    auto* ul = new QVBoxLayout(ueber);
    auto* oder = new QRadioButton(T("ODER: Eine Eigenschaft muss \xFC" "bereinstimmen"), ueber);
    Register(oder, QStringLiteral("IstODER"), p);
    auto* und = new QRadioButton(T("UND: Alle Eigenschaften m\xFCssen \xFC" "bereinstimmen"), ueber);
    Register(und, QStringLiteral("IstUND"), p);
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
    auto* e = new QLineEdit(text);
    Register(e, QStringLiteral("SuchBegleittext"), p);
    l->setBuddy(e);
    tl->addWidget(l);
    tl->addWidget(e);
    v->addWidget(text);
    v->addStretch(1);
}

void TFensterEingabeFenster::BuildButtons() {
    buttonRow_ = new QWidget(this);
    buttonRow_->setObjectName(QStringLiteral("Knopfleiste"));
    auto* h = new QHBoxLayout(buttonRow_);
    h->setContentsMargins(4, 4, 4, 4);
    auto button = [&](const char* name, const char* text, const char* hint) {
        auto* b = new QPushButton(T(text), buttonRow_);
        Register(b, QString::fromLatin1(name), -1);
        if (hint) b->setToolTip(T(hint));
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    hilfe_ = button("EingabeHilfe", "&Hilfe", nullptr);
    h->addStretch(1);
    textButton_ = button("EingabeTextButton", "Te&xt eingeben", "Einen begleitenden Text eingeben (Bemerkungen)");
    naechster_ = button("EingabeNaechster", "Weiterer Artikel", "Eingaben \xFC" "bernehmen und ein weiteres Modell eingeben");
    ok_ = button("EingabeOk", "&Ok", "Eingaben \xFC" "bernehmen");
    ok_->setDefault(true);
    abbruch_ = button("EingabeAbbruch", "Abbruch", "Eingaben verwerfen");
    connect(hilfe_, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(helpContext_);
    });
    connect(textButton_, &QPushButton::clicked, this, &TFensterEingabeFenster::TextClicked);
    connect(naechster_, &QPushButton::clicked, this, &TFensterEingabeFenster::NextClicked);
    connect(ok_, &QPushButton::clicked, this, &TFensterEingabeFenster::OkClicked);
    connect(abbruch_, &QPushButton::clicked, this, &TFensterEingabeFenster::CancelClicked);
}

void TFensterEingabeFenster::SizeWindow() {
    QScreen* screenOf = QGuiApplication::primaryScreen();
    const QRect screen = screenOf ? screenOf->availableGeometry() : QRect(0, 0, 1280, 1024);
    setMaximumSize(screen.width() - 10, screen.height() - 25);
    layout()->activate();
    const QMargins m = layout()->contentsMargins();
    const QSize pages = tabs_->sizeHint();
    const int chrome = m.top() + m.bottom() + layout()->spacing() + buttonRow_->sizeHint().height();
    int width = pages.width() + 3;
    int height = pages.height() + chrome;
    if (height > screen.height() - 30) {
        width = pages.width() + 19; // room for the scroll bar
        height = screen.height() - 30;
    }
    resize(std::min(width + m.left() + m.right(), screen.width() - 10), height);
}

QString TFensterEingabeFenster::ControlText(const QString& name) const {
    QWidget* w = Control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

void TFensterEingabeFenster::SetControlText(const QString& name, const QString& text) {
    QWidget* w = Control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

void TFensterEingabeFenster::SetCategories(std::span<const TKategorie> categories) {
    categories_.assign(categories.begin(), categories.end());
    kategoriewahl_->clear();
    for (const TKategorie& k : categories_) kategoriewahl_->addItem(ToQt(k.Name));
    if (categoryNumber_ >= 1 && categoryNumber_ <= kategoriewahl_->count())
        kategoriewahl_->setCurrentIndex(categoryNumber_ - 1);
}

void TFensterEingabeFenster::SetCategoryNumber(int32_t number) {
    categoryNumber_ = number;
    if (number >= 1 && number <= kategoriewahl_->count()) kategoriewahl_->setCurrentIndex(number - 1);
}

void TFensterEingabeFenster::SetMode(EditMode mode, bool confirmCut) {
    mode_ = mode;
    confirmCut_ = confirmCut;
    const bool tmpl = IsTemplateMode(mode);
    const int at = tabs_->indexOf(pageSuchoptionen_);
    if (tmpl && at < 0) tabs_->addTab(pageSuchoptionen_, suchoptionenCaption_);
    if (!tmpl && at >= 0) tabs_->removeTab(at);
    if (tmpl) {
        int i = tabs_->indexOf(pageSuchoptionen_);
        tabs_->setTabText(i, mode == EditMode::Filter ? QStringLiteral("Filter Options") : suchoptionenCaption_);
        Control(QStringLiteral("Kategoriefrei"))->setVisible(mode == EditMode::Search);
    }
    pageSuchoptionen_->setVisible(tmpl && tabs_->currentWidget() == pageSuchoptionen_);
}

void TFensterEingabeFenster::SetExtraCaptions(const std::array<std::string, kExtraFieldCount>& captions) {
    for (int n = 0; n < kExtraFieldCount; ++n)
        SetControlText("EingabeZusatz" + QString::number(n + 1) + "Text", ToQt(captions[n]));
}

const TKategorie* TFensterEingabeFenster::ChosenCategory() const {
    int i = kategoriewahl_->currentIndex();
    if (i < 0 || i >= static_cast<int>(categories_.size())) return nullptr;
    return &categories_[i];
}

ArticleFormOptions TFensterEingabeFenster::FormOptions(const TKategorie* category) const {
    ArticleFormOptions o;
    o.mode = mode_;
    o.category = category;
    o.locale = ctx_.locale;
    if (ctx_.settings) {
        o.standardHersteller = ctx_.settings->Standardhersteller;
        o.standardEpoche = ctx_.settings->StandardEpoche;
        o.standardBahngesellschaft = ctx_.settings->Standardbahngesellschaft;
    }
    return o;
}

void TFensterEingabeFenster::LoadArticle(const TDaten& record) {
    work_ = std::make_unique<TDaten>();
    work_->EnsureText();
    work_->Assign(record);
    work_->Text->Artikel = work_.get();
    LayOut();
    const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
    ApplyForm(ShowArticleForm(*work_, FormOptions(k), defaultsApplied_), false);
}

void TFensterEingabeFenster::LayOut() {
    if (!work_) return;
    if (work_->Kategorie > 0 && kategoriewahl_->currentIndex() < 0 && kategoriewahl_->count() > 0)
        kategoriewahl_->setCurrentIndex(0);
    const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
    static const TKategorie kAllFields;
    if (work_->Kategorie > 0 && k == nullptr) k = &kAllFields;
    const EditLayout layout = LayOutEditWindow(k, ctx_.switches, lieferbar_->checkState() == Qt::Checked);
    for (const auto& [name, visible] : layout.visibility)
        if (QWidget* w = Control(ToQt(name))) w->setVisible(visible);
    if (layout.templateLayout) {
        if (auto* ovp = qobject_cast<QCheckBox*>(Control(QStringLiteral("EingabeOriginalverpackung"))))
            ovp->setCheckState(Qt::Unchecked);
        zustIgnorieren_->setChecked(true);
    }
    if (layout.numberBox) nummer_->setFixedWidth(layout.numberBox->width);
    if (layout.tenderCaption) SetControlText(QStringLiteral("EingabeTendertypText"), ToQt(*layout.tenderCaption));
    if (layout.extraCaptions) SetExtraCaptions(*layout.extraCaptions);
}

void TFensterEingabeFenster::ApplyForm(const ArticleForm& form, bool onlyFirstPage) {
    auto wanted = [&](const QString& name) { return !onlyFirstPage || pageOf_.value(name, -1) == 0; };
    for (const auto& [name, text] : form.texts) {
        QString n = ToQt(name);
        if (wanted(n)) SetControlText(n, ToQt(text));
    }
    for (const auto& [name, state] : form.checks) {
        QString n = ToQt(name);
        auto* c = qobject_cast<QCheckBox*>(Control(n));
        if (!c || !wanted(n)) continue;
        c->setCheckState(state == CheckState::Checked ? Qt::Checked
                         : state == CheckState::Grey  ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    }
    if (!onlyFirstPage) {
        // A value no button stands for stays in the record: no button is checked then.
        zustand_->setExclusive(false);
        for (QAbstractButton* b : zustand_->buttons()) b->setChecked(b->property("tag").toInt() == form.zustand);
        zustand_->setExclusive(true);
    }
    if (form.withQuantity) {
        quantity_.Show(form.stueck);
        MirrorQuantity();
    } else {
        upDown_->hide();
    }
    LieferbarClicked(); // the "until" box follows the box just set
}

ArticleForm TFensterEingabeFenster::CollectForm() const {
    ArticleForm f;
    for (auto it = pageOf_.cbegin(); it != pageOf_.cend(); ++it) {
        QWidget* w = Control(it.key());
        std::string name = FromQt(it.key());
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            if (w != kategoriewahl_) f.texts[name] = FromQt(ControlText(it.key()));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            f.checks[name] = c->checkState() == Qt::Checked            ? CheckState::Checked
                             : c->checkState() == Qt::PartiallyChecked ? CheckState::Grey
                                                                       : CheckState::Clear;
        }
    }
    f.zustand = work_ ? work_->Zustand : 0;
    if (QAbstractButton* b = zustand_->checkedButton()) f.zustand = b->property("tag").toInt();
    return f;
}

void TFensterEingabeFenster::ReadControls() {
    if (!work_) return;
    ReadArticleForm(CollectForm(), FormOptions(ChosenCategory()), kategoriewahl_->currentIndex(), *work_);
}

TDaten& TFensterEingabeFenster::TakeArticle() {
    if (!work_) work_ = std::make_unique<TDaten>();
    if (IsTemplateMode(mode_)) work_->Text.reset();
    return *work_;
}

SearchOptions TFensterEingabeFenster::SearchOptionsResult() const {
    SearchOptions o;
    auto checked = [&](const char* n) {
        auto* b = qobject_cast<QAbstractButton*>(Control(QString::fromLatin1(n)));
        return b && b->isChecked();
    };
    auto grey = [&](const char* n) {
        auto* c = qobject_cast<QCheckBox*>(Control(QString::fromLatin1(n)));
        return c && c->checkState() == Qt::PartiallyChecked;
    };
    o.allMustMatch = checked("IstUND");
    o.exactOnly = checked("IstGleich");
    o.matchCase = checked("IstGross");
    o.allCategories = checked("Kategoriefrei");
    o.noteText = FromQt(ControlText(QStringLiteral("SuchBegleittext")));
    o.ignore.kinematik = grey("EingabeKinematik");
    o.ignore.lieferbar = grey("EingabeLieferbar");
    o.ignore.originalverpackung = grey("EingabeOriginalverpackung");
    o.ignore.alterung = grey("EingabeAlterung");
    o.ignore.rauchgenerator = grey("EingabeIstRauchgenerator");
    o.ignore.ib = grey("EingabeIBVorhanden");
    o.ignore.sb = grey("EingabeSBVorhanden");
    return o;
}

void TFensterEingabeFenster::showEvent(QShowEvent* event) {
    if (hooks_.showing) hooks_.showing();
    categoryChanged_ = false;
    next_ = false;
    accepted_ = false;
    if (ctx_.settings) move(ctx_.settings->Positions.EingabeLinks, ctx_.settings->Positions.EingabeOben);
    ApplyShowingState();
    for (const char* n : {"Currency1Text", "Currency2Text", "EingabeSchaetzwertCurrency"})
        SetControlText(QString::fromLatin1(n), ToQt(ctx_.currency));
    tabs_->setCurrentIndex(0);
    lastPage_ = 0;
    PlaceNextTab(0);
    SizeWindow();
    if (work_ && (mode_ == EditMode::Change || mode_ == EditMode::Confirm)) {
        const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
        bool applied = true;
        ApplyForm(ShowArticleForm(*work_, FormOptions(k), applied), true);
    }
    QDialog::showEvent(event);
    if (mode_ == EditMode::Confirm) abbruch_->setFocus(Qt::OtherFocusReason);
    else FocusFirstField(0);
}

void TFensterEingabeFenster::FocusFirstField(int page) {
    for (QWidget* w : pageFocus_[page])
        if (w->isVisibleTo(tabs_->widget(tabs_->currentIndex())) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

int TFensterEingabeFenster::PageIndex(QWidget* page) const {
    for (int i = 0; i < 4; ++i)
        if (pages_[i] == page) return i;
    return -1;
}

void TFensterEingabeFenster::ApplyShowingState() {
    const bool tmpl = IsTemplateMode(mode_);
    const bool confirm = mode_ == EditMode::Confirm;
    ok_->setText(confirm ? QString::fromLatin1(confirmCut_ ? "Cut" : "Delete") : okCaption_);
    ok_->setEnabled(true);
    kategoriewahl_->setEnabled(!confirm);
    textButton_->setEnabled(!confirm);
    textButton_->setVisible(!tmpl);
    naechster_->setEnabled(!confirm);
    naechster_->setVisible(!tmpl);
    // A confirmation only shows the article.
    for (auto it = pageOf_.cbegin(); it != pageOf_.cend(); ++it) {
        QWidget* w = Control(it.key());
        if (w == kategoriewahl_ || it.value() == 3) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(confirm);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEnabled(!confirm);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setEnabled(!confirm);
    }
    upDown_->setEnabled(!confirm);
    for (const char* n : {"SelectKaufdatum", "SelectWartung"}) Control(QString::fromLatin1(n))->setEnabled(!confirm);

    for (std::string_view n : YesNoBoxes()) {
        auto* c = qobject_cast<QCheckBox*>(Control(ToQt(n)));
        c->setTristate(tmpl);
        if (tmpl) c->setCheckState(Qt::PartiallyChecked);
        else if (c->checkState() == Qt::PartiallyChecked) c->setCheckState(Qt::Unchecked);
    }
    Control(QStringLiteral("HinweisGrau"))->setVisible(tmpl);
    wunschmodell_->setVisible(!tmpl);
    if (tmpl) SetControlText(QStringLiteral("EingabeTendertypText"), QString::fromLatin1(kTenderCollectorCaption));
}

void TFensterEingabeFenster::done(int r) {
    if (ctx_.settings && isVisible()) {
        ctx_.settings->Positions.EingabeLinks = pos().x();
        ctx_.settings->Positions.EingabeOben = pos().y();
    }
    QDialog::done(r);
}

bool TFensterEingabeFenster::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == nextTab_) {
            NextTabFocused();
            return false;
        }
        if (watched == stueck_ || watched == Control(QStringLiteral("EingabeDigitaladresse"))) EnterQuantity();
    } else if (event->type() == QEvent::FocusOut && !leaving_) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Leaving for the OK or next button: the button runs the same check itself.
        QWidget* to = QApplication::focusWidget();
        const bool toOk = to == ok_ || to == naechster_ || to == abbruch_;
        if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason) return false;
        if ((watched == stueck_ || watched == Control(QStringLiteral("EingabeDigitaladresse"))) && !toOk)
            LeaveQuantity();
        else if (watched == Control(QStringLiteral("EingabeDatum")) || watched == Control(QStringLiteral("EingabeWartung")))
            LeaveDate(static_cast<QLineEdit*>(watched));
        else if (watched == Control(QStringLiteral("EingabePreis")) || watched == Control(QStringLiteral("EingabeKaufpreis")))
            LeaveMoney(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void TFensterEingabeFenster::MirrorQuantity() {
    if (stueck_->text() != ToQt(quantity_.Text())) stueck_->setText(ToQt(quantity_.Text()));
    wunschmodell_->setChecked(quantity_.IsWishModel());
}

void TFensterEingabeFenster::EnterQuantity() {
    quantity_.SetText(FromQt(stueck_->text()));
    quantity_.Enter();
}

bool TFensterEingabeFenster::LeaveQuantity() {
    if (stueck_->isReadOnly()) return true;
    quantity_.SetText(FromQt(stueck_->text()));
    QuantityBox::LeaveResult r = quantity_.Leave(IsTemplateMode(mode_));
    if (r.warnNegative) Warn(kMsgNegativeQuantity);
    stueck_->setText(ToQt(quantity_.Text()));
    if (r.error) {
        Warn(*r.error, true);
        return false;
    }
    if (!IsTemplateMode(mode_)) wunschmodell_->setChecked(quantity_.IsWishModel());
    return true;
}

void TFensterEingabeFenster::LeaveDate(QLineEdit* box) {
    if (box->isReadOnly()) return;
    DateLeave d = LeaveDateBox(FromQt(box->text()), ctx_.locale.shortDateFormat, mode_);
    box->setText(ToQt(d.text));
    if (d.warn) Warn(kMsgInvalidDate);
}

void TFensterEingabeFenster::LeaveMoney(QLineEdit* box) {
    if (box->isReadOnly()) return;
    if (box->objectName() == QLatin1String("EingabeKaufpreis")) {
        box->setText(ToQt(MoneyTextOnLeave(FromQt(box->text()))));
        return;
    }
    ArticleForm f;
    for (const char* n : {"EingabePreis", "EingabeKaufpreis", "EingabeSchaetzwert"})
        f.texts[n] = FromQt(ControlText(QString::fromLatin1(n)));
    LeaveCatalogueValue(f, mode_);
    for (const auto& [n, t] : f.texts) SetControlText(ToQt(n), ToQt(t));
}

void TFensterEingabeFenster::PickDate(QLineEdit* box) {
    std::string text = FromQt(box->text());
    std::optional<double> chosen =
        hooks_.pickDate ? hooks_.pickDate(text) : TDateform::Pick(this, text, ctx_.locale.shortDateFormat, Today());
    if (chosen) box->setText(ToQt(FormatDate(*chosen, ctx_.locale.shortDateFormat)));
}

void TFensterEingabeFenster::WishModelClicked(bool checked) {
    quantity_.SetText(FromQt(stueck_->text()));
    quantity_.SetWishModel(checked);
    MirrorQuantity();
}

void TFensterEingabeFenster::LieferbarClicked() {
    if (IsTemplateMode(mode_)) return;
    const TKategorie* k = ChosenCategory();
    const bool visible = k && LieferbarBisVisible(*k, lieferbar_->isChecked());
    Control(QStringLiteral("EingabeLieferbarBis"))->setVisible(visible);
    Control(QStringLiteral("EingabeLieferbarBisText"))->setVisible(visible);
}

void TFensterEingabeFenster::CategoryPicked(int index) {
    if (!work_ || index + 1 == categoryNumber_) return;
    categoryNumber_ = index + 1;
    categoryChanged_ = true;
    ReadControls();
    done(kCategorySwitch);
    LayOut();
    work_->Kategorie = categoryNumber_;
}

void TFensterEingabeFenster::PageChanged(int index) {
    if (work_ && lastPage_ >= 0 && lastPage_ < 3) {
        static constexpr unsigned kPages[] = {kPageDaten, kPageWeitere, kPageErsatzteile};
        ReadArticleForm(CollectForm(), FormOptions(ChosenCategory()), kategoriewahl_->currentIndex(), *work_,
                        kPages[lastPage_]);
    }
    QWidget* page = tabs_->widget(index);
    lastPage_ = PageIndex(page);
    if (lastPage_ < 0) return;
    PlaceNextTab(index);
    if (isVisible()) FocusFirstField(lastPage_);
}

void TFensterEingabeFenster::PlaceNextTab(int index) {
    // The one-pixel button follows the page's last field, or the buttons on the last page.
    const int page = PageIndex(tabs_->widget(index));
    if (page < 0) return;
    if (index == tabs_->count() - 1) {
        nextTab_->setParent(buttonRow_);
        nextTab_->move(0, 0);
        nextTab_->show();
        QWidget::setTabOrder(abbruch_, nextTab_);
    } else {
        nextTab_->setParent(tabs_->widget(index));
        nextTab_->move(0, 0);
        nextTab_->show();
        if (!pageFocus_[page].isEmpty()) QWidget::setTabOrder(pageFocus_[page].back(), nextTab_);
    }
}

void TFensterEingabeFenster::NextTabFocused() {
    if (!isVisible()) return;
    int next = (tabs_->currentIndex() + 1) % tabs_->count();
    tabs_->setCurrentIndex(next);
}

void TFensterEingabeFenster::OkClicked() {
    // OK by the Enter key leaves no box: the box with the focus is left here.
    QWidget* focus = QApplication::focusWidget();
    if (focus == Control(QStringLiteral("EingabeDatum")) || focus == Control(QStringLiteral("EingabeWartung")))
        LeaveDate(static_cast<QLineEdit*>(focus));
    else if (focus == Control(QStringLiteral("EingabePreis")) || focus == Control(QStringLiteral("EingabeKaufpreis")))
        LeaveMoney(static_cast<QLineEdit*>(focus));
    if (!LeaveQuantity()) {
        stueck_->setFocus();
        return;
    }
    if (hooks_.leaveManufacturer && !hooks_.leaveManufacturer()) return;
    if (hooks_.clearStatus) hooks_.clearStatus();
    accepted_ = true;
    ReadControls();
    done(QDialog::Accepted);
}

void TFensterEingabeFenster::NextClicked() {
    next_ = true; // OK below leaves the manufacturer box
    OkClicked();
    if (!accepted_) next_ = false;
}

void TFensterEingabeFenster::CancelClicked() {
    if (hooks_.clearStatus) hooks_.clearStatus();
    accepted_ = false;
    done(QDialog::Rejected);
}

void TFensterEingabeFenster::TextClicked() {
    ReadControls();
    if (hooks_.editText && work_) hooks_.editText(*work_);
}

void TFensterEingabeFenster::Warn(const std::string& text, bool error) {
    leaving_ = true;
    QtPrompter fallback(this);
    Prompter& p = ctx_.prompter ? *ctx_.prompter : fallback;
    p.Tell(text, error ? MessageKind::Error : MessageKind::Warning);
    leaving_ = false;
}

} // namespace kv
