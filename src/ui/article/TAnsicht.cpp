/*
 * Shows one article record as read-only caption/value labels on three tab pages, with a memo for
 * the article text, a thumbnail that turns through the article's pictures, buttons that open the
 * picture windows, and print, preview and PDF actions. Labels are found by object name: each value
 * label carries a detail pair's label, and its caption label carries the same name plus 'T'.
 * ShowArticle, SheetInput and the language file all depend on that naming. Callers set the
 * currency and switches, the pictures and the picture windows, and view or text mode before
 * ShowArticle; showEvent then resets the step flags, sizes and places the window and shows the
 * first readable picture. Pictures are loaded on first use and cached per list slot, and done()
 * stores the window positions on every way out.
 */
#include "ui/article/TAnsicht.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/article/ArticlePrintout.h"
#include "core/article/DetailTexts.h"
#include "core/article/PairCaptions.h"
#include "core/article/TPCXBitmap.h"
#include "core/platform/Prompter.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "ui/article/PictureLoader.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/printing/PrintRunner.h"
#include "ui/settings/LocaleApplier.h"
#include "ui/subsidiary/TAddressformular.h"

namespace kv {

namespace {

// Fixed box into which every picture is fitted; both thumbnail labels show the same pixmap of this
// size.
constexpr int kThumbWidth = 239;
constexpr int kThumbHeight = 104;
// Designed client size; the constructor adds the menu bar's height to the height.
constexpr int kClientWidth = 702;
constexpr int kClientHeight = 534;
// Starting memo height; FitToScreen takes it down in steps of 10 pixels.
constexpr int kMemoHeight = 90;

// Converts UTF-8 literals so the umlauts in the German captions survive.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TAnsicht::TAnsicht(Settings& settings, const LocaleFormats& locale, Prompter& prompter, Shell& shell,
                   QWidget* parent, const QString& languageFile)
    : QDialog(parent), settings_(settings), locale_(locale), prompter_(prompter), shell_(shell),
      ownChooser_(this) {
    // The dialog's own chooser serves until SetFileChooser hands in another one.
    chooser_ = &ownChooser_;
    setObjectName(QStringLiteral("Ansicht"));
    setWindowTitle(U("Übersicht über Artikel"));
    setSizeGripEnabled(true);

    // The client sits in a scroll area, so every panel stays reachable on a screen smaller than
    // the designed size. BuildButtonsAndMenu installs the menu bar on layout(), so this outer
    // layout must exist before it runs.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("AnsichtScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    outer->addWidget(scroll_);

    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("AnsichtClient"));
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(6, 4, 6, 6);
    pages_ = new QTabWidget(client);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(BuildGeneralPage(), U("Allgemeine Daten"));
    pages_->addTab(BuildMorePage(), U("Weitere Daten"));
    pages_->addTab(BuildSparePartsPage(), U("Ersatzteilliste"));
    v->addWidget(pages_, 1);

    memo_ = new QPlainTextEdit(client);
    memo_->setObjectName(QStringLiteral("AnsichtText"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setTabChangesFocus(true);
    memo_->setFixedHeight(kMemoHeight);
    v->addWidget(memo_);

    v->addLayout(BuildButtonsAndMenu());
    // Set only after all children are added, so the scroll area sees the client's full size hint.
    scroll_->setWidget(client);

    // Every 500 ms, while neither picture window is visible, their positions are written into the
    // settings.
    kontrollTimer_ = new QTimer(this);
    kontrollTimer_->setObjectName(QStringLiteral("KontrollTimer"));
    kontrollTimer_->setInterval(500);
    connect(kontrollTimer_, &QTimer::timeout, this, [this] {
        if (windows_ && !windows_->IsVisible(1) && !windows_->IsVisible(2))
            windows_->StorePositions(settings_.Positions);
    });
    kontrollTimer_->start();
    // The slideshow setting is read once, here; when it is on, the thumbnail turns every 5 s.
    slideshowTimer_ = new QTimer(this);
    slideshowTimer_->setObjectName(QStringLiteral("SlideshowTimer"));
    slideshowTimer_->setInterval(5000);
    connect(slideshowTimer_, &QTimer::timeout, this, &TAnsicht::AdvanceThumbnail);
    if (settings_.GraphikSlideshow) slideshowTimer_->start();

    // German designed texts, English ones from the language file; a missing file keeps German.
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
    // The menu bar sits above the scroll area in the outer layout, so its height is added to the
    // designed client height.
    resize(kClientWidth, kClientHeight + layout()->menuBar()->sizeHint().height());
}

TAnsicht::~TAnsicht() = default;

// --- building ------------------------------------------------------------------------------------

QWidget* TAnsicht::BuildPanel(const char* name, std::initializer_list<const char*> labels) {
    // Each name becomes a value label with that object name; a name with a caption also gets a
    // caption label named name+'T' in column 0, with the value in the stretching column 1.
    auto* panel = new QFrame;
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const char* value : labels) {
        // The captions are the printout's too; a label without one is its panel's heading.
        const std::optional<std::string_view> caption = PairCaption(value);
        auto* v = new QLabel(panel);
        v->setObjectName(QString::fromLatin1(value));
        // Plain text keeps record values containing '<' or '&' from being read as rich text.
        v->setTextFormat(Qt::PlainText);
        v->setTextInteractionFlags(Qt::NoTextInteraction);
        if (caption) {
            auto* c = new QLabel(ToQt(*caption), panel);
            c->setObjectName(QString::fromLatin1(value) + QLatin1Char('T'));
            grid->addWidget(c, row, 0, Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(v, row, 1, Qt::AlignLeft | Qt::AlignTop);
        } else {
            QFont f = v->font();
            f.setBold(true);
            v->setFont(f);
            grid->addWidget(v, row, 0, 1, 2);
        }
        ++row;
    }
    // A stretching empty row after the last one keeps the rows packed at the top of the panel.
    grid->setRowStretch(row, 1);
    return panel;
}

QLabel* TAnsicht::BuildThumbnail(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    // Clicks reach eventFilter through this dialog's filter and are matched there by object name.
    l->setFixedSize(kThumbWidth, kThumbHeight);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    return l;
}

QWidget* TAnsicht::BuildGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabAllgemein"));
    auto* g = new QGridLayout(page);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(4);
    // The page is a 2x2 grid of panels; the stamps label spans both columns in the third row.
    g->addWidget(BuildPanel("Grunddatenpanel", {"AnzBahngesellschaft", "AnzFirma", "AnzNummer",
                                                "AnzSammlernummer", "AnzBetriebsnr", "AnzArt", "AnzTendertyp",
                                                "AnzAchsfolge", "AAchsfolgeTender", "AnzFarbgebung"}),
                 0, 0);
    auto* right = new QVBoxLayout;
    auto* panel2 = new QFrame(page);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The frame around the thumbnail is filtered too, so a click on its border also turns the
    // picture.
    panel2->installEventFilter(this);
    auto* p2 = new QVBoxLayout(panel2);
    p2->setContentsMargins(2, 2, 2, 2);
    thumb1_ = BuildThumbnail("AnsichtFirmaBild");
    p2->addWidget(thumb1_, 0, Qt::AlignCenter);
    // The picture's place and caption, when there is something to say.
    thumbCaption_ = new QLabel(panel2);
    thumbCaption_->setObjectName(QStringLiteral("AnsichtBildUnterschrift"));
    thumbCaption_->setTextFormat(Qt::PlainText);
    thumbCaption_->setAlignment(Qt::AlignCenter);
    thumbCaption_->setFixedWidth(kThumbWidth);
    // Stays hidden until TurnThumbnail has a number or caption worth showing.
    thumbCaption_->hide();
    p2->addWidget(thumbCaption_, 0, Qt::AlignCenter);
    right->addWidget(panel2);
    right->addWidget(
        BuildPanel("Panel3", {"AnzStueck", "AnzPreis", "AnzGesamtPreis", "AnzSchaetzwert",
                              "AnzSchaetzwertGes", "AnzKaufpreis", "AnzKaufpreisGes", "AnzWertsteigerung"}),
        1);
    g->addLayout(right, 0, 1);
    g->addWidget(BuildPanel("Panel5", {"AnzKaufdatum", "AnzWartung", "AModellart", "ALieferbar", "AKatalog",
                                       "AnzLaenge", "AnzGLaenge", "ABreite", "AHoehe"}),
                 1, 0);
    g->addWidget(BuildPanel("Panel4", {"AnzGewicht", "AnzEpoche", "AnzZugnummer", "AnzDigi_Adresse",
                                       "AnzDigi_NEM", "AnzHaendler", "AnzLagerort", "AInventarnummer"}),
                 1, 1);
    auto* stamps = new QLabel(page);
    stamps->setObjectName(QStringLiteral("Anlagedatum"));
    stamps->setTextFormat(Qt::PlainText);
    g->addWidget(stamps, 2, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);

    // The addresses are links.
    for (const char* name : {"AnzFirma", "AnzHaendler"}) {
        // Both names must be among the panel labels built above, since l is used without a check.
        QLabel* l = page->findChild<QLabel*>(QString::fromLatin1(name));
        QFont f = l->font();
        f.setUnderline(true);
        if (std::string_view(name) == "AnzFirma") f.setBold(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        // eventFilter sends a click on AnzFirma to address list 0 and one on AnzHaendler to list
        // 1.
        l->installEventFilter(this);
    }
    return page;
}

QWidget* TAnsicht::BuildMorePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabWeiter"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);
    h->addWidget(BuildPanel("Panel9", {"AnzOVP", "AnzGealtert", "AnzIstRauchgenerator", "AnzIstBeleuchtung",
                                       "AAnzHaftreifen", "AKupplungsart", "AnzSeriennummer", "AAuflage",
                                       "AVerbesserungen", "AModellzustand", "AnzWappen", "AnzName",
                                       "ABahngesell_Ur", "ABetriebsnummer_Ur", "AnzLichtwechsel"}),
                 1);
    h->addWidget(BuildPanel("Panel7", {"ASignalbegriffe", "AVorsignalbegriffe", "AnzZusatz1", "AnzZusatz2",
                                       "AnzZusatz3", "AnzZusatz4", "AnzZusatz5", "AnzZusatz6", "AnzZusatz7",
                                       "AnzZusatz8", "AnzZusatz9", "AnzZusatz10", "AnzZusatz11"}),
                 1);
    return page;
}

QWidget* TAnsicht::BuildSparePartsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabErsatzteilliste"));
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);
    h->addWidget(BuildPanel("Panel6", {"AnzInnenbeleuchtung", "AnzErsatzbirne", "AnzSchlussbeleuchtung",
                                       "AnzErsatzbirneSchluss", "AnzMittelschleifer", "AnzErsatzmotor",
                                       "AnzHaftreifen", "AnzKohle", "AnzKupplung", "AnzDigitaldecoder",
                                       "AnzPlatine", "AnzGehaeuse", "AnzFahrgestell"}),
                 1);
    h->addWidget(BuildPanel("Panel1", {"AnzBodenplatte", "AnzGewichte", "AnzFenstereinsatz", "AnzKardanwelle",
                                       "AnzGetriebe", "AnzSchneckensatz", "AnzRadsatz",
                                       "AnzRadsatzHaftreifen", "AnzDrehgestell", "AnzKupplungskammer",
                                       "AnzStromabnehmer", "AnzRauchgenerator", "AnzReedkontakt"}),
                 1);
    auto* right = new QVBoxLayout;
    // Second thumbnail on this page; SetThumbnail gives it the same pixmap as the first.
    thumb2_ = BuildThumbnail("ABild2");
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("ABild2Panel"));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->installEventFilter(this);
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(2, 2, 2, 2);
    fl->addWidget(thumb2_, 0, Qt::AlignCenter);
    right->addWidget(frame);
    right->addWidget(BuildPanel("Panel8", {"AAngelegt", "AGeaendert", "AInventarnummer2"}));
    right->addStretch(1);
    h->addLayout(right);
    return page;
}

QHBoxLayout* TAnsicht::BuildButtonsAndMenu() {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto button = [row](const char* name, const QString& text) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Enter goes only to ok_, which is made the default below.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    abbruch_ = button("Abbruch", QStringLiteral("Abbruch"));
    druckenOhne_ = button("ButtonDruckenOhneBild", QStringLiteral("o&hne Bild"));
    druckenMit_ = button("ButtonDruckenMitBild", QStringLiteral("&mit Bild"));
    row->addStretch(1);
    auto* label = new QLabel(QStringLiteral("Bilder anzeigen:"));
    label->setObjectName(QStringLiteral("LabelBilderAnzeigen"));
    row->addWidget(label);
    bild1_ = button("ZeigeBild1", QStringLiteral("Bild 1"));
    bild2_ = button("ZeigeBild2", QStringLiteral("Bild 2"));
    alle_ = button("ZeigeBildAlle", QStringLiteral("Alle"));
    keines_ = button("ZeigeBildKeins", QStringLiteral("Keines"));
    row->addStretch(1);
    prev_ = button("Prev", QStringLiteral("<"));
    ok_ = button("Ok", QStringLiteral("&Ok"));
    nextButton_ = button("Next", QStringLiteral(">"));
    for (QPushButton* b : {prev_, nextButton_})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<<<")) + 16);
    bild1_->setCheckable(true);
    bild2_->setCheckable(true);
    ok_->setDefault(true);
    // Print and step buttons stay hidden until SetViewMode.
    druckenOhne_->hide();
    druckenMit_->hide();
    prev_->hide();
    nextButton_->hide();

    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The flag tells a step to the next record apart from a plain Ok once the dialog has closed;
    // showEvent clears both flags on every showing.
    connect(nextButton_, &QPushButton::clicked, this, [this] {
        next_ = true;
        accept();
    });
    connect(prev_, &QPushButton::clicked, this, [this] {
        previous_ = true;
        accept();
    });
    connect(bild1_, &QPushButton::toggled, this, [this](bool down) { PictureButtonToggled(1, down); });
    connect(bild2_, &QPushButton::toggled, this, [this](bool down) { PictureButtonToggled(2, down); });
    // Checks only enabled, unchecked buttons, picture 1 before picture 2; each check fires
    // toggled, which opens that window, so the second window can be placed against the first.
    connect(alle_, &QPushButton::clicked, this, [this] {
        for (QPushButton* b : {bild1_, bild2_})
            if (b->isEnabled() && !b->isChecked()) b->setChecked(true);
    });
    connect(keines_, &QPushButton::clicked, this, [this] {
        // Unchecking fires toggled(false), which closes the window.
        bild1_->setChecked(false);
        bild2_->setChecked(false);
    });

    // Created without a layout slot; setMenuBar below puts it into the dialog's outer layout.
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("AnsichtMenu"));
    dateiMenu_ = bar->addMenu(QStringLiteral("Datei"));
    dateiMenu_->setObjectName(QStringLiteral("AnsichtMenuDatei"));
    dateiMenu_->menuAction()->setObjectName(QStringLiteral("AnsichtMenuDatei"));
    QAction* mit = dateiMenu_->addAction(QStringLiteral("&Drucken mit Bild"));
    mit->setObjectName(QStringLiteral("AnsichtMenuDruckenMitBild"));
    mit->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    QAction* ohne = dateiMenu_->addAction(QStringLiteral("Drucken o&hne Bild"));
    ohne->setObjectName(QStringLiteral("AnsichtMenuDruckenOhneBild"));
    QAction* vorschau = dateiMenu_->addAction(QStringLiteral("Druck&vorschau..."));
    vorschau->setObjectName(QStringLiteral("AnsichtMenuVorschau"));
    QAction* pdf = dateiMenu_->addAction(QStringLiteral("Als &PDF exportieren..."));
    pdf->setObjectName(QStringLiteral("AnsichtMenuPdf"));
    connect(mit, &QAction::triggered, this, [this] { PrintSheet(true); });
    connect(ohne, &QAction::triggered, this, [this] { PrintSheet(false); });
    connect(druckenMit_, &QPushButton::clicked, this, [this] { PrintSheet(true); });
    connect(druckenOhne_, &QPushButton::clicked, this, [this] { PrintSheet(false); });
    connect(vorschau, &QAction::triggered, this, &TAnsicht::PreviewSheet);
    connect(pdf, &QAction::triggered, this, &TAnsicht::ExportSheetPdf);
    dateiMenu_->addSeparator();
    QAction* ende = dateiMenu_->addAction(QStringLiteral("Ende"));
    ende->setObjectName(QStringLiteral("AnsichtMenuEnde"));
    // Esc rejects the dialog, the same as Abbruch.
    ende->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(ende, &QAction::triggered, this, &QDialog::reject);
    // Left and Right turn the thumbnail through the article's pictures (the memo keeps them
    // while the text is typed there).
    for (auto [name, key] :
         {std::pair{"AnsichtBildZurueck", Qt::Key_Left}, std::pair{"AnsichtBildWeiter", Qt::Key_Right}}) {
        auto* turn = new QAction(this);
        turn->setObjectName(QString::fromLatin1(name));
        turn->setShortcut(QKeySequence(key));
        // The shortcut works anywhere in the dialog, not only in the focused widget.
        turn->setShortcutContext(Qt::WindowShortcut);
        addAction(turn);
        // The structured binding is copied by an init-capture, because a binding cannot be
        // captured directly.
        connect(turn, &QAction::triggered, this, [this, key = key] {
            if (!viewMode_ && memo_->hasFocus()) return;
            if (key == Qt::Key_Left)
                StepThumbnailBack();
            else
                AdvanceThumbnail();
        });
    }
    // The menu and its bar entry are both disabled, so printing is only reachable after
    // SetViewMode.
    dateiMenu_->setEnabled(false);
    dateiMenu_->menuAction()->setEnabled(false);
    layout()->setMenuBar(bar);
    return row;
}

QLabel* TAnsicht::Value(const char* name) const {
    // The first descendant label with that object name, or null if there is none.
    return findChild<QLabel*>(QString::fromLatin1(name));
}

// --- modes and filling ---------------------------------------------------------------------------

void TAnsicht::SetCollection(const std::string& currency, const CollectionSwitches& switches) {
    currency_ = currency;
    switches_ = switches;
}

void TAnsicht::SetPictures(const std::string& bild1, const std::string& bild2,
                           const std::filesystem::path& folder) {
    // Always two slots, blanks kept, so index 0 and 1 stay Bild 1 and Bild 2; only non-empty names
    // go into the list.
    pictureNames_ = {bild1, bild2};
    pictureFolder_ = folder;
    PictureList pictures;
    for (const std::string& name : pictureNames_)
        if (!name.empty()) pictures.push_back({name, {}});
    SetPictureList(pictures);
}

void TAnsicht::SetPictureList(const PictureList& pictures) {
    // One empty cache slot per picture, filled by Picture on demand. lastThumbnail_ 0 makes the
    // next advance start at picture 1.
    list_ = pictures;
    pictures_.assign(list_.size(), std::nullopt);
    lastThumbnail_ = 0;
}

void TAnsicht::SetPictureWindows(std::unique_ptr<DetailPictureWindows> windows) {
    windows_ = std::move(windows);
}

void TAnsicht::SetViewMode() {
    // Nothing switches back here; only SetTextMode clears viewMode_.
    viewMode_ = true;
    prev_->show();
    nextButton_->show();
    abbruch_->hide();
    dateiMenu_->setEnabled(true);
    dateiMenu_->menuAction()->setEnabled(true);
    druckenOhne_->show();
    druckenMit_->show();
    memo_->setReadOnly(true);
}

// The memo becomes editable, with CRLF turned into LF for Qt; Text() turns it back, so "a\r\nb"
// reads as "a\nb" in the memo and returns as "a\r\nb".
void TAnsicht::SetTextMode(const std::string& text) {
    viewMode_ = false;
    memo_->setReadOnly(false);
    QString t = ToQt(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(t);
}

std::string TAnsicht::Text() const {
    QString t = memo_->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQt(t);
}

void TAnsicht::ShowArticle(const TDaten& a, const TKategorie& k, const TAddressLists& addresses,
                           const THilfsDBLists& lookups) {
    // Kept for AddressClicked, so the address lists must outlive this article's showing.
    addresses_ = &addresses;
    const MoneyFormat money(locale_, currency_);
    const DetailSources sources{k, settings_, locale_, money, switches_, &addresses, &lookups};
    pairs_ = DetailPairs(a, sources);
    categoryName_ = k.Name;
    // Pairs whose label no widget carries are skipped; visibility is applied to both the value
    // label and its caption label.
    for (const DetailPair& p : pairs_) {
        QLabel* value = findChild<QLabel*>(QString::fromStdString(p.label));
        if (!value) continue;
        value->setText(ToQt(p.text));
        value->setVisible(p.visible);
        if (QLabel* caption = findChild<QLabel*>(QString::fromStdString(p.label) + QLatin1Char('T')))
            caption->setVisible(p.visible);
    }
    // The captions vary with the category and settings; extras[i] goes to "AnzZusatz(i+1)T", so
    // extras[0] lands on AnzZusatz1T.
    const DetailCaptions captions = DetailCaptionsFor(k, settings_);
    Value("AnzTendertypT")->setText(ToQt(captions.tender));
    Value("AnzSammlernummerT")->setText(ToQt(captions.collector));
    for (std::size_t i = 0; i < captions.extras.size(); ++i)
        Value(("AnzZusatz" + std::to_string(i + 1) + "T").c_str())->setText(ToQt(captions.extras[i]));

    QLabel* increase = Value("AnzWertsteigerung");
    // The palette starts from the parent's, so a previous article's red does not carry over when
    // the increase is not red.
    QPalette pal = increase->parentWidget()->palette();
    if (IncreaseInValueText(a.Preis, a.Kaufpreis, locale_).red) pal.setColor(QPalette::WindowText, Qt::red);
    increase->setPalette(pal);

    caption_ = ToQt(DetailCaption(a, k));
    setWindowTitle(caption_);
    // In text mode the editable memo keeps the text from SetTextMode; otherwise the record's own
    // text replaces it.
    if (viewMode_ || memo_->isReadOnly()) {
        QString text = ToQt(a.TextOrEmpty());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memo_->setPlainText(text);
    }

    // Unchecking fires toggled and closes any picture window left open from the previous article.
    // A button is enabled only when its picture is named, and the thumbnail stays blank until
    // showEvent turns it.
    bild1_->setChecked(false);
    bild2_->setChecked(false);
    bild1_->setEnabled(!pictureNames_[0].empty());
    bild2_->setEnabled(!pictureNames_[1].empty());
    alle_->setEnabled(bild1_->isEnabled() || bild2_->isEnabled());
    keines_->setEnabled(alle_->isEnabled());
    lastThumbnail_ = 0;
    SetThumbnail(nullptr);
    thumbCaption_->hide();
}

// --- thumbnail and pictures ----------------------------------------------------------------------

const QImage* TAnsicht::Picture(int which) {
    // Index is 1-based. A picture is loaded on its first request, and a failure is cached as a
    // null image, so each file is tried once per SetPictureList. Returns null when the index is
    // out of range, the name is empty or the load failed.
    if (which < 1 || which > static_cast<int>(list_.size())) return nullptr;
    std::optional<QImage>& slot = pictures_[static_cast<std::size_t>(which - 1)];
    if (!slot) {
        QImage image;
        const std::string& name = list_[static_cast<std::size_t>(which - 1)].file;
        if (!name.empty()) {
            try {
                image = LoadPicture(name, pictureFolder_);
            } catch (const std::exception&) {
                image = QImage(); // an unreadable picture is simply not shown
            }
        }
        slot = image;
    }
    return slot->isNull() ? nullptr : &*slot;
}

void TAnsicht::SetThumbnail(const QImage* image, bool unreadable) {
    // Clears the shown index; TurnThumbnail sets it again only after this call.
    thumbnail_.reset();
    QPixmap box(kThumbWidth, kThumbHeight);
    box.fill(palette().color(QPalette::Window));
    if (image) {
        // The picture is scaled to the rectangle FitPictureIntoBox gives inside the box, over the
        // window background colour.
        const PictureRect r = FitPictureIntoBox(image->width(), image->height(), kThumbWidth, kThumbHeight);
        QPainter p(&box);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(r.x, r.y, r.width, r.height), *image);
    } else if (unreadable) {
        // Pictures are named but none could be read: the box says so, as the picture windows do.
        QPainter p(&box);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(4, 4, kThumbWidth - 8, kThumbHeight - 8), Qt::AlignCenter | Qt::TextWordWrap,
                   ToQt(kMsgPictureNotFound));
    }
    thumb1_->setPixmap(box);
    thumb2_->setPixmap(box);
}

void TAnsicht::AdvanceThumbnail() {
    TurnThumbnail(lastThumbnail_ + 1, 1);
}

void TAnsicht::StepThumbnailBack() {
    TurnThumbnail(lastThumbnail_ - 1, -1);
}

void TAnsicht::TurnThumbnail(int from, int direction) {
    // Steps from `from` in `direction`, wrapping, and tries each picture at most once. With 3
    // pictures and lastThumbnail_ 3, advancing gives ((4-1)%3+3)%3+1 = 1. Stepping back from 1
    // gives ((0-1)%3+3)%3+1 = 3. With no pictures the loop never runs, so there is no modulo by
    // zero.
    const int n = static_cast<int>(list_.size());
    std::optional<int> shown;
    // The first one that can be read, going round once; with two pictures this is the other one,
    // then the same again, as before.
    for (int tries = 0; tries < n && !shown; ++tries) {
        const int which = ((from - 1 + direction * tries) % n + n) % n + 1;
        if (Picture(which)) shown = which;
    }
    thumbCaption_->hide();
    if (!shown) {
        // The "not found" text appears only when there are pictures; an article without any gets a
        // blank box.
        SetThumbnail(nullptr, n > 0);
        return;
    }
    lastThumbnail_ = *shown;
    SetThumbnail(Picture(*shown));
    // Set after SetThumbnail, which clears it.
    thumbnail_ = shown;
    const ArticlePicture& p = list_[static_cast<std::size_t>(*shown - 1)];
    // For example "2/3: Front view"; the label shows it elided to the box width, and the tooltips
    // show it in full. It is visible only with a caption or with more than two pictures.
    QString line = QStringLiteral("%1/%2").arg(*shown).arg(n);
    if (!p.caption.empty()) line += QStringLiteral(": ") + QString::fromStdString(p.caption);
    thumbCaption_->setText(thumbCaption_->fontMetrics().elidedText(line, Qt::ElideRight, kThumbWidth));
    thumbCaption_->setToolTip(line);
    thumb1_->setToolTip(line);
    thumb2_->setToolTip(line);
    thumbCaption_->setVisible(!p.caption.empty() || n > 2);
}

QString TAnsicht::ThumbnailCaption() const {
    // Gives the full line from the tooltip, not the elided text, and an empty string while the
    // caption is hidden.
    return thumbCaption_->isHidden() ? QString() : thumbCaption_->toolTip();
}

void TAnsicht::PictureButtonToggled(int which, bool down) {
    QPushButton* button = which == 1 ? bild1_ : bild2_;
    // Releasing the button closes the window; opening needs the picture windows to be set.
    if (!down) {
        if (windows_) windows_->Close(which);
        return;
    }
    if (!windows_) return;
    // The record's picture in its window, which steps through the whole list from there.
    const std::string& name = pictureNames_[static_cast<std::size_t>(which - 1)];
    // The record's picture is looked up by file name in the list. When it is found, the window can
    // step through the whole list from there; otherwise it shows the name alone.
    std::size_t at = 0;
    while (at < list_.size() && list_[at].file != name) ++at;
    const bool shown = at < list_.size() && !name.empty()
                           ? windows_->ShowOf(which, list_, at, pictureFolder_, caption_, *this)
                           : windows_->Show(which, name, pictureFolder_, caption_, *this);
    if (!shown) {
        // Signals are blocked, so unchecking does not call Close for a window that never opened.
        // The button is then disabled for this article.
        QSignalBlocker block(button);
        button->setChecked(false);
        button->setEnabled(false);
        return;
    }
    // The second window is placed against the first: it moves with a new first picture.
    if (which == 1 && bild2_->isChecked() && windows_->IsVisible(2)) PictureButtonToggled(2, true);
}

// --- showing, events, closing --------------------------------------------------------------------

void TAnsicht::showEvent(QShowEvent* event) {
    // Cleared on each showing, so only a step pressed during this showing counts.
    next_ = false;
    previous_ = false;
    // At least the designed size, more when this article's texts in this font need it.
    const QSize content = scroll_->widget()->sizeHint();
    const int menu = layout()->menuBar()->sizeHint().height();
    // The window only grows to fit its content, and not at all once FitToScreen has given it the
    // whole screen.
    if (!screenFitted_ && (content.width() > width() || content.height() + menu > height()))
        resize(std::max(width(), content.width()), std::max(height(), content.height() + menu));
    PlaceWindow(*this, {settings_.Positions.AnzeigeLinks, settings_.Positions.AnzeigeOben}, size());
    QDialog::showEvent(event);
    // The windows are closed first, so that Alle reopens them for this article.
    if (settings_.GraphikAuto == GraphikZeige::Automatisch || settings_.GraphikAuto == GraphikZeige::Immer) {
        if (windows_) {
            windows_->Close(1);
            windows_->Close(2);
        }
        alle_->click();
    }
    if (viewMode_) {
        ok_->setFocus();
    } else {
        // In text mode Tab is typed into the memo instead of moving the focus.
        memo_->setTabChangesFocus(false);
        memo_->setFocus();
    }
    // lastThumbnail_ is 0 after ShowArticle, so this shows picture 1 or the first readable one.
    AdvanceThumbnail();
    // Runs after the base showEvent, so frameGeometry includes the window frame.
    FitToScreen();
}

void TAnsicht::FitToScreen() {
    // FitDetailViewToScreen chooses the memo steps and whether to widen. Each step takes 10 pixels
    // off both the memo and the window, so 3 steps remove 30 pixels. Widening moves the window to
    // (1,1) and makes it screen-sized less 30 pixels in height, and screenFitted_ then stops
    // showEvent from growing it.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect screen = s->geometry();
    const QRect frame = frameGeometry();
    const DetailScreenFit fit = FitDetailViewToScreen(frame.width(), frame.height(), memo_->height(),
                                                      screen.width(), screen.height(), screenFitted_);
    if (fit.memoSteps > 0) {
        memo_->setFixedHeight(memo_->height() - 10 * fit.memoSteps);
        resize(width(), height() - 10 * fit.memoSteps);
    }
    if (fit.widen) {
        screenFitted_ = true;
        move(1, 1);
        resize(screen.width(), screen.height() - 30);
    }
}

bool TAnsicht::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release is handled; returning true consumes it so the label gets no
    // further handling.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = watched->objectName();
        if (name == QLatin1String("AnsichtFirmaBild") || name == QLatin1String("ABild2") ||
            name == QLatin1String("Panel2") || name == QLatin1String("ABild2Panel")) {
            AdvanceThumbnail();
            return true;
        }
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && (name == QLatin1String("AnzFirma") || name == QLatin1String("AnzHaendler"))) {
            AddressClicked(name == QLatin1String("AnzFirma") ? 0 : 1, label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAnsicht::AddressClicked(int list, const QLabel* label) {
    // An unknown list index or display name gives an information message. The form edits a copy,
    // not the list entry itself, and any exception it throws is reported as an error.
    if (!addresses_) return;
    const std::string name = FromQt(label->text());
    if (list >= addresses_->Count() || !addresses_->Items(list).ContainsAnzeigename(name)) {
        prompter_.Tell(NoAddressMessage(name), MessageKind::Information);
        return;
    }
    try {
        TAddress copy;
        copy.Assign(addresses_->Items(list).FindByAnzeigename(name));
        TAddressformular::Edit(copy, prompter_, shell_, this, 0, true);
    } catch (const std::exception& e) {
        prompter_.Tell(e.what(), MessageKind::Error);
    }
}

void TAnsicht::StorePositions() {
    // The picture windows' positions go first, then the dialog's own top-left corner.
    if (windows_) windows_->StorePositions(settings_.Positions);
    settings_.Positions.AnzeigeLinks = x();
    settings_.Positions.AnzeigeOben = y();
}

// --- printout ------------------------------------------------------------------------------------

void TAnsicht::SetFileChooser(FileChooser* chooser) {
    // Null restores the dialog's own chooser. The runner is dropped because it was built with the
    // old chooser, and the next print builds a new one.
    chooser_ = chooser ? chooser : &ownChooser_;
    runner_.reset();
}

ArticleSheetInput TAnsicht::SheetInput(bool withPictures, QtPrintCanvas* canvas) {
    ArticleSheetInput in;
    // The captions as the view shows them (the language file may have replaced them).
    in.pairs = ArticleSheetPairs(pairs_, DetailCaptions{}, [this](std::string_view label) {
        const QLabel* caption = findChild<QLabel*>(
            QString::fromLatin1(label.data(), static_cast<int>(label.size())) + QLatin1Char('T'));
        return caption ? FromQt(caption->text()) : std::string();
    });
    in.caption = FromQt(caption_);
    in.categoryName = categoryName_;
    in.number = FromQt(Value("AnzNummer")->text());
    in.today = FormatDate(Today(), locale_.shortDateFormat);
    in.text = Text();
    in.fontUnit = settings_.DruckerSchrift;
    if (settings_.Bildschrift) in.fontName = FromQt(memo_->font().family());
    in.withPictures = withPictures;
    in.picturesOnTop = settings_.DruckGraphikOben;
    in.maxPictureHeight = settings_.MaxGrafikHoehe;
    // The record's two in their columns, then the rest of the list; each with its caption.
    auto fill = [&](SheetPicture& p, std::size_t at) {
        // Without withPictures or a canvas only the name flag and the Cp1252 caption are set, and
        // no image is loaded.
        p.named = true;
        p.caption = Utf8ToCp1252(list_[at].caption);
        if (!withPictures || !canvas) return;
        if (const QImage* image = Picture(static_cast<int>(at) + 1)) {
            p.id = canvas->AddPicture(*image);
            p.width = image->width();
            p.height = image->height();
        }
    };
    // The record's names are matched in order against the front of the list. With names
    // {"a.jpg",""} and list [a.jpg, b.jpg], pictures[0] takes list[0], next becomes 1, pictures[1]
    // stays empty, and b.jpg goes to morePictures.
    std::size_t next = 0; // the first place of the list after the record's pictures
    for (int which = 1; which <= 2; ++which) {
        SheetPicture& p = in.pictures[static_cast<std::size_t>(which - 1)];
        const std::string& name = pictureNames_[static_cast<std::size_t>(which - 1)];
        if (name.empty()) continue;
        if (next < list_.size() && list_[next].file == name)
            fill(p, next++);
        else
            p.named = true; // a name of blanks: named, but no picture
    }
    for (std::size_t at = next; at < list_.size(); ++at) fill(in.morePictures.emplace_back(), at);
    return in;
}

namespace {
PrintLayout SheetLayout(TAnsicht& view, bool withPictures) {
    PrintLayout l;
    // The view is captured by reference and the input is built only when the runner draws. It
    // reflects the view at that moment, and the view must outlive the layout's use.
    l.draw = [&view, withPictures](QtPrintCanvas& canvas) {
        const ArticleSheetInput in = view.SheetInput(withPictures, &canvas);
        return PrintArticleSheet(canvas, in);
    };
    l.orientation = QPageLayout::Portrait;
    l.forceOrientation = true;
    l.pdfName = "article.pdf";
    return l;
}
} // namespace

void TAnsicht::PrintSheet(bool withPictures) {
    // Printing does nothing outside view mode. The runner is created on first use with the current
    // chooser and then kept.
    if (!viewMode_) return;
    if (!runner_) runner_ = std::make_unique<PrintRunner>(this, prompter_, *chooser_);
    runner_->PrintWithDialog(SheetLayout(*this, withPictures));
}

void TAnsicht::PreviewSheet() {
    if (!viewMode_) return;
    if (!runner_) runner_ = std::make_unique<PrintRunner>(this, prompter_, *chooser_);
    runner_->Preview(SheetLayout(*this, true));
}

void TAnsicht::ExportSheetPdf() {
    if (!viewMode_) return;
    if (!runner_) runner_ = std::make_unique<PrintRunner>(this, prompter_, *chooser_);
    runner_->ExportPdf(SheetLayout(*this, true));
}

bool TAnsicht::PrintSheetToPdf(const std::filesystem::path& target, bool withPictures) {
    // Unlike the menu actions, this has no view-mode check; it returns whatever the runner
    // reports.
    if (!runner_) runner_ = std::make_unique<PrintRunner>(this, prompter_, *chooser_);
    return runner_->PrintToPdf(SheetLayout(*this, withPictures), target);
}

void TAnsicht::done(int result) {
    // Runs on every close path (Ok, Abbruch, Esc, Ende and the steps), so positions are always
    // stored.
    StorePositions();
    QDialog::done(result);
}

} // namespace kv
