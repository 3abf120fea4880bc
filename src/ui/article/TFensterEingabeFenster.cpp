/*
 * A modal dialog that edits one article record, or a template for search, filter or bulk change,
 * on tab pages built by EditWindowControls (`c_`). LoadArticle copies the record into `work_`,
 * lays out the fields for the chosen category and fills them through ShowArticleForm. CollectForm
 * and ReadArticleForm read the controls back into `work_` when a data page is left, on Text and on
 * OK. SetMode and ApplyShowingState decide which pages and controls exist; showEvent resets the
 * per-showing state, sizes and places the window and takes the snapshot that HasChanges compares
 * with. Focus filters repair dates, money and quantities as their boxes are left; OkClicked
 * repeats those repairs, may ask for an inventory number of the article's own, then accepts.
 */
#include "ui/article/TFensterEingabeFenster.h"

#include <QAbstractItemView>
#include <QAction>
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
#include <limits>

#include "core/article/DateInput.h"
#include "core/companion/Loans.h"
#include "core/platform/Prompter.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Ascii.h"
#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"
#include "core/text/NumberFormat.h"
#include "ui/article/DecoderPage.h"
#include "ui/article/EditWindowControls.h"
#include "ui/article/EditWindowLookups.h"
#include "ui/dialogs/TDateform.h"
#include "ui/platform/PopupClicks.h"
#include "ui/platform/QtPrompter.h"
#include "ui/platform/QtText.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

// `c_` builds the controls from `*this` and must exist before anything below uses them; without
// settings `railwayList_` keeps its default.
TFensterEingabeFenster::TFensterEingabeFenster(EditWindowContext context, QWidget* parent)
    : QDialog(parent), ctx_(std::move(context)), c_(*this) {
    setObjectName(QStringLiteral("FensterEingabeFenster"));
    setWindowTitle(ToQt("Artikel"));
    setModal(true);
    if (ctx_.settings) railwayList_ = ctx_.settings->Kontinent == Bahnen::Europa ? 1 : 2;

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("Rollbereich"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(c_.tabs);
    main->addWidget(scroll_, 1);
    main->addWidget(c_.buttonRow);

    connect(c_.kategoriewahl, qOverload<int>(&QComboBox::activated), this,
            &TFensterEingabeFenster::CategoryPicked);
    // Both arrows first read the box into `quantity_`, so a number typed but not yet left is the
    // one stepped from, then write the result back.
    for (QToolButton* b : {c_.stueckUp, c_.stueckDown})
        connect(b, &QToolButton::clicked, this, [this, d = b == c_.stueckUp ? 1 : -1] {
            quantity_.SetText(FromQt(c_.stueck->text()));
            quantity_.Step(d);
            MirrorQuantity();
        });
    connect(c_.wunschmodell, &QCheckBox::clicked, this, &TFensterEingabeFenster::WishModelClicked);
    connect(c_.lieferbar, &QCheckBox::clicked, this, &TFensterEingabeFenster::LieferbarClicked);
    // Each calendar button is paired with the date box it fills.
    for (auto [picker, box] :
         {std::pair{"SelectKaufdatum", "EingabeDatum"}, std::pair{"SelectWartung", "EingabeWartung"}}) {
        auto* e = static_cast<QLineEdit*>(Control(QString::fromLatin1(box)));
        connect(static_cast<QToolButton*>(Control(QString::fromLatin1(picker))), &QToolButton::clicked, this,
                [this, e] { PickDate(e); });
    }
    // The event filter on these boxes drives the repairs in eventFilter; on the one-pixel NextTab
    // it turns the page when Tab reaches it.
    for (const char* n : {"EingabeStueck", "EingabeDigitaladresse", "EingabePreis", "EingabeKaufpreis",
                          "EingabeDatum", "EingabeWartung", "NextTab"})
        Control(QString::fromLatin1(n))->installEventFilter(this);
    connect(c_.hilfe, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(helpContext_);
    });
    connect(c_.textButton, &QPushButton::clicked, this, &TFensterEingabeFenster::TextClicked);
    connect(c_.naechster, &QPushButton::clicked, this, &TFensterEingabeFenster::NextClicked);
    connect(c_.ok, &QPushButton::clicked, this, &TFensterEingabeFenster::OkClicked);
    connect(c_.abbruch, &QPushButton::clicked, this, &TFensterEingabeFenster::CancelClicked);

    // The lookups are created after the controls they watch and are deleted before them in the
    // destructor.
    lookups_ = new EditWindowLookups(*this, ctx_, hooks_);
    // The strip below the picture fields, across the label and field columns; Tab reaches it
    // after the second picture field.
    strip_ = new PictureStrip(c_.pages[EditWindowControls::kDaten]);
    // The strip goes into a new row below the grid that holds the second picture's label, across
    // both columns.
    if (QWidget* label = Control(QStringLiteral("EingabeBild2Text")))
        if (auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout()))
            grid->addWidget(strip_, grid->rowCount(), 0, 1, 2);
    {
        // The tab chain goes from the second picture field through the strip's widgets in their
        // order.
        QWidget* before = Control(QStringLiteral("EingabeBild2"));
        for (QWidget* w : strip_->FocusChain()) {
            QWidget::setTabOrder(before, w);
            before = w;
        }
    }
    PictureStrip::Services services;
    services.chooser = ctx_.chooser;
    services.prompter = ctx_.prompter;
    services.settings = ctx_.settings;
    services.settingsChanged = [this] {
        if (hooks_.settingsChanged) hooks_.settingsChanged();
    };
    services.chooserTitle = [this] {
        auto* title = findChild<QAction*>(QStringLiteral("BildWahlDialog"));
        // The dialog title comes from the translated action when the window has one, otherwise a
        // German default.
        return title ? FromQt(title->text()) : std::string("Bild ausw\xE4hlen");
    };
    services.mayUseCompanion = [this] { return EnsureOwnNumber(); };
    strip_->SetServices(std::move(services));
    strip_->SetPictureFolder(ctx_.pictureFolder);
    // Typing in a picture field tells the strip; the strip's FieldsChanged writes its names back
    // into both fields.
    for (int field : {1, 2})
        if (auto* e = qobject_cast<QLineEdit*>(Control("EingabeBild" + QString::number(field))))
            connect(e, &QLineEdit::textChanged, strip_,
                    [this, field](const QString& text) { strip_->FieldChanged(field, FromQt(text)); });
    connect(strip_, &PictureStrip::FieldsChanged, this,
            [this](const std::string& bild1, const std::string& bild2) {
                SetControlText(QStringLiteral("EingabeBild1"), ToQt(bild1));
                SetControlText(QStringLiteral("EingabeBild2"), ToQt(bild2));
            });
    connect(strip_, &PictureStrip::Edited, this, [this] { touched_ = true; });
    // The page of loans and service; the last maintenance date follows its log.
    loanService_ = new LoanServicePage(c_.tabs);
    c_.tabs->addTab(loanService_, QStringLiteral("Loans and service"));
    connect(loanService_, &LoanServicePage::Edited, this, [this] { touched_ = true; });
    connect(loanService_, &LoanServicePage::NewestServiceDate, this, [this](const QString& iso) {
        // The newest service date arrives as ISO text and is shown in the locale's short date
        // format; text that is no ISO date changes nothing.
        if (const std::optional<double> d = IsoToDate(iso.toStdString()))
            SetControlText(QStringLiteral("EingabeWartung"),
                           ToQt(FormatDate(*d, ctx_.locale.shortDateFormat)));
    });
    // The page "Value" after the three data pages; a new valuation shows in the estimate field.
    valuations_ = new ValuationPage;
    // The page takes the locale and today's date for its formats; a new newest valuation is
    // written into the estimate field with two decimals.
    c_.tabs->insertTab(EditWindowControls::kSuchoptionen, valuations_, QStringLiteral("Value"));
    valuations_->SetFormats(ctx_.locale, Today());
    valuations_->SetMayUseCompanion([this] { return EnsureOwnNumber(); });
    connect(valuations_, &ValuationPage::NewestChanged, this, [this](double value) {
        SetControlText(QStringLiteral("EingabeSchaetzwert"), ToQt(FormatNumber(value, 2, ctx_.locale)));
    });
    connect(valuations_, &ValuationPage::Edited, this, [this] { touched_ = true; });
    // A click beside an open drop-down list closes it and lands where it was aimed.
    for (QComboBox* box : findChildren<QComboBox*>())
        PassClicksThroughPopup(box->view()->window(), box, [box] { box->hidePopup(); });
    // Another locomotive's address is named in the status line while it is typed.
    if (auto* address = qobject_cast<QLineEdit*>(Control(QStringLiteral("EingabeDigitaladresse"))))
        connect(address, &QLineEdit::textEdited, this, [this](const QString& text) {
            // Nothing is reported without a loaded article or in a template mode; the loaded
            // record is passed so the hook can tell it apart from the others.
            if (!hooks_.addressTyped || !work_ || IsTemplateMode(mode_)) return;
            hooks_.addressTyped(categoryNumber_, FromQt(text),
                                FromQt(ControlText(QStringLiteral("EingabeDecoder"))), loadedFrom_);
        });
    (void)TranslateWindow(*this);
    // The captions are saved after translation, so SetMode and ApplyShowingState can restore the
    // translated texts after "Filter Options", "Cut" or "Delete".
    suchoptionenCaption_ = c_.tabs->tabText(EditWindowControls::kSuchoptionen);
    okCaption_ = c_.ok->text();
    if (ctx_.settings && ctx_.settings->Measure == Laengen::Amerika)
        for (const char* n : {"EingabeLaengeAngabe", "EingabeBreiteAngabe", "EingabeHoeheAngabe"})
            SetControlText(QString::fromLatin1(n), QStringLiteral("lines"));
    SetControlText(
        QStringLiteral("EingabeSammlernummerText"),
        ToQt(CollectorNumberCaption(ctx_.settings ? ctx_.settings->Sammlerkatalog : std::string())));

    connect(c_.tabs, &QTabWidget::currentChanged, this, &TFensterEingabeFenster::PageChanged);
    // The decoder page exists before SetMode, which adds or removes it through ShowDecoderPage.
    decoder_ = new DecoderPage(c_.tabs);
    decoder_->hide();
    SetMode(EditMode::New);
    PlaceNextTab(0);
    SizeWindow();
}

// The lookups are deleted here, before QDialog's destructor deletes the child widgets they still
// listen to.
TFensterEingabeFenster::~TFensterEingabeFenster() {
    // The boxes still report while the dialog hides itself; the lookups go first.
    delete lookups_;
    lookups_ = nullptr;
}

void TFensterEingabeFenster::SizeWindow() {
    QScreen* screenOf = QGuiApplication::primaryScreen();
    // Without a screen a 1280x1024 area is assumed.
    const QRect screen = screenOf ? screenOf->availableGeometry() : QRect(0, 0, 1280, 1024);
    setMaximumSize(screen.width() - 10, screen.height() - 25);
    layout()->activate();
    const QMargins m = layout()->contentsMargins();
    const QSize pages = LargestPagesSize();
    const int chrome = m.top() + m.bottom() + layout()->spacing() + c_.buttonRow->sizeHint().height();
    int width = pages.width() + 3;
    int height = pages.height() + chrome;
    // Pages too tall for the screen get a scroll bar: with 1000 pixels available and pages 1050
    // high, the height becomes 970 and the width gains 19 instead of 3.
    if (height > screen.height() - 30) {
        width = pages.width() + 19; // room for the scroll bar
        height = screen.height() - 30;
    }
    resize(std::min(width + m.left() + m.right(), screen.width() - 10), height);
}

QSize TFensterEingabeFenster::LargestPagesSize() {
    // The size does not change with the article: "bis:" of an article that is not available is
    // counted in while it is hidden, and within a session the window never shrinks, so a
    // category with wider fields sets the size for the next ones.
    static QSize sessionLargest;
    QWidget* until = Control(QStringLiteral("EingabeLieferbarBis"));
    QWidget* untilLabel = Control(QStringLiteral("EingabeLieferbarBisText"));
    const bool hidden = until->isHidden();
    const bool labelHidden = untilLabel->isHidden();
    // Both "until" controls are shown for the measurement and their layouts invalidated, so the
    // size hint counts them; afterwards their earlier visibility is restored and the layouts
    // invalidated again.
    until->setVisible(true);
    untilLabel->setVisible(true);
    for (QLayout* l : c_.tabs->findChildren<QLayout*>()) l->invalidate();
    const QSize measured = c_.tabs->sizeHint();
    until->setVisible(!hidden);
    untilLabel->setVisible(!labelHidden);
    for (QLayout* l : c_.tabs->findChildren<QLayout*>()) l->invalidate();
    sessionLargest = sessionLargest.expandedTo(measured);
    return sessionLargest;
}

// The combo box index is the category number minus one: number 3 selects the third entry; a number
// outside the list leaves the selection as it is.
void TFensterEingabeFenster::SetCategories(std::span<const TKategorie> categories) {
    categories_.assign(categories.begin(), categories.end());
    c_.kategoriewahl->clear();
    for (const TKategorie& k : categories_) c_.kategoriewahl->addItem(ToQt(k.Name));
    if (categoryNumber_ >= 1 && categoryNumber_ <= c_.kategoriewahl->count())
        c_.kategoriewahl->setCurrentIndex(categoryNumber_ - 1);
}

void TFensterEingabeFenster::SetCategoryNumber(int32_t number) {
    categoryNumber_ = number;
    if (number >= 1 && number <= c_.kategoriewahl->count()) c_.kategoriewahl->setCurrentIndex(number - 1);
}

void TFensterEingabeFenster::SetMode(EditMode mode, bool confirmCut) {
    mode_ = mode;
    confirmCut_ = confirmCut;
    // Search and filter templates get the search options page and lose the decoder and value
    // pages; other modes have the reverse.
    const bool tmpl = IsTemplateMode(mode);
    ShowDecoderPage(!tmpl);
    const int at = c_.tabs->indexOf(c_.pages[EditWindowControls::kSuchoptionen]);
    if (tmpl && at < 0) c_.tabs->addTab(c_.pages[EditWindowControls::kSuchoptionen], suchoptionenCaption_);
    if (!tmpl && at >= 0) c_.tabs->removeTab(at);
    if (tmpl) {
        int i = c_.tabs->indexOf(c_.pages[EditWindowControls::kSuchoptionen]);
        // Filter mode renames the options page, and only a search offers "Kategoriefrei".
        c_.tabs->setTabText(i, mode == EditMode::Filter ? QStringLiteral("Filter Options")
                                                        : suchoptionenCaption_);
        Control(QStringLiteral("Kategoriefrei"))->setVisible(mode == EditMode::Search);
    }
    // The options page is shown only while it is in the tabs and is the current page.
    c_.pages[EditWindowControls::kSuchoptionen]->setVisible(
        tmpl && c_.tabs->currentWidget() == c_.pages[EditWindowControls::kSuchoptionen]);
    ShowValuationPage(!tmpl);
}

void TFensterEingabeFenster::ShowValuationPage(bool show) {
    const int at = c_.tabs->indexOf(valuations_);
    if (!show && at >= 0) c_.tabs->removeTab(at);
    if (show && at < 0)
        c_.tabs->insertTab(EditWindowControls::kSuchoptionen, valuations_, QStringLiteral("Value"));
    // The value page is shown only while it is in the tabs and is the current page.
    valuations_->setVisible(show && c_.tabs->currentWidget() == valuations_);
}

std::vector<int64_t> TFensterEingabeFenster::TakeRemovedSnapshots() const {
    // Passes on the decoder page's Removed list.
    return decoder_->Removed();
}

void TFensterEingabeFenster::ShowDecoderPage(bool shown) {
    const int at = c_.tabs->indexOf(decoder_);
    if (shown && at < 0)
        c_.tabs->addTab(decoder_, QStringLiteral("Decoder")); // after Value and Loans and service
    if (!shown && at >= 0) c_.tabs->removeTab(at);
    decoder_->setVisible(shown && c_.tabs->currentWidget() == decoder_);
}

// A bulk change has no decoder, options or value page, and its yes/no boxes mean "unchanged" when
// grey.
void TFensterEingabeFenster::SetBulk() {
    ShowDecoderPage(false);
    const int at = c_.tabs->indexOf(c_.pages[EditWindowControls::kSuchoptionen]);
    if (at >= 0) c_.tabs->removeTab(at);
    c_.pages[EditWindowControls::kSuchoptionen]->setVisible(false);
    ShowValuationPage(false); // valuations are kept one article at a time
    // An inventory number names one article: it is never written to many.
    Control(QStringLiteral("EingabeInventarnummer"))->setEnabled(false);
    SetControlText(
        QStringLiteral("HinweisGrau"),
        QStringLiteral("Note: empty boxes and \"grey\" check boxes leave every article as it is."));
}

void TFensterEingabeFenster::SetExtraCaptions(const std::array<std::string, kExtraFieldCount>& captions) {
    for (int n = 0; n < kExtraFieldCount; ++n)
        SetControlText("EingabeZusatz" + QString::number(n + 1) + "Text", ToQt(captions[n]));
}

const TKategorie* TFensterEingabeFenster::ChosenCategory() const {
    // Null when nothing is selected or the selection lies outside the copied categories.
    int i = c_.kategoriewahl->currentIndex();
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
    // `loadedFrom_` points at the caller's record: EnsureOwnNumber skips it when looking for a
    // duplicate number and the address hook receives it, so the record must outlive the edit.
    loadedFrom_ = &record;
    work_ = std::make_unique<TDaten>();
    work_->EnsureText();
    // The copy gets its own text, and the text's back pointer is set to the copy after Assign.
    work_->Assign(record);
    work_->Text->Artikel = work_.get();
    LayOut();
    const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
    ApplyForm(ShowArticleForm(*work_, FormOptions(k), defaultsApplied_), false);
    // The record's two pictures until the caller gives the whole list.
    PictureList pictures;
    // Only names that are not blank become pictures in the strip's starting list.
    for (const CompactString* p : {&work_->Bild1, &work_->Bild2})
        if (!Trim(p->view()).empty()) pictures.push_back({p->str(), {}});
    strip_->Load(pictures, work_->Bild1.str(), work_->Bild2.str());
    loanService_->Clear(); // the article's rows come with LoadLoanService
    LoadValuations({});    // until the caller gives the article's
    decoder_->Load(ctx_.collection, &record);
    // With the snapshot reset, the next showEvent takes a new one once the fields are filled.
    shownForm_.reset(); // taken when the window shows it
    touched_ = false;
}

void TFensterEingabeFenster::LoadValuations(const ValuationList& valuations) {
    // The page's sources are learned from the collection for the current year.
    if (ctx_.collection) valuations_->SetSources(LearnedSources(*ctx_.collection, DecodeDate(Today()).year));
    valuations_->Load(valuations);
    ValuationsShown();
}

void TFensterEingabeFenster::ValuationsShown() {
    if (!work_) return;
    auto money = [this](const char* name) {
        return ReadMoneyInput(FromQt(ControlText(QString::fromLatin1(name))), ctx_.locale);
    };
    const std::optional<double> bought =
        ParseDate(FromQt(ControlText(QStringLiteral("EingabeDatum"))), ctx_.locale.shortDateFormat);
    // The purchase date counts as 0 when it cannot be parsed.
    valuations_->SetPrices(money("EingabeKaufpreis"), bought ? *bought : 0, money("EingabePreis"));
}

bool TFensterEingabeFenster::ValuationsReady() {
    // True in template modes and when the page has no list to give; a table problem switches to
    // the page, warns and gives false; a non-empty list needs the article's own number.
    if (IsTemplateMode(mode_) || !valuations_->TakeList()) return true;
    const ValuationPage::Read r = valuations_->ReadTable();
    if (!r.problem.empty()) {
        c_.tabs->setCurrentWidget(valuations_);
        Warn(r.problem);
        return false;
    }
    return r.list.empty() || EnsureOwnNumber();
}

void TFensterEingabeFenster::LoadPictures(const PictureList& pictures) {
    if (work_)
        strip_->Load(pictures, work_->Bild1.str(), work_->Bild2.str());
    else
        strip_->Load(pictures, "", "");
}

void TFensterEingabeFenster::LayOut() {
    if (!work_) return;
    // An article with a category but no selection in the combo box gets the first entry.
    if (work_->Kategorie > 0 && c_.kategoriewahl->currentIndex() < 0 && c_.kategoriewahl->count() > 0)
        c_.kategoriewahl->setCurrentIndex(0);
    const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
    static const TKategorie kAllFields;
    // A category number without a category object is laid out with a default-constructed category.
    if (work_->Kategorie > 0 && k == nullptr) k = &kAllFields;
    const EditLayout layout = LayOutEditWindow(k, ctx_.switches, c_.lieferbar->checkState() == Qt::Checked);
    for (const auto& [name, visible] : layout.visibility)
        if (QWidget* w = Control(ToQt(name))) w->setVisible(visible);
    if (layout.templateLayout) {
        // A template layout unchecks the original packaging box and checks "ignore condition".
        if (auto* ovp = qobject_cast<QCheckBox*>(Control(QStringLiteral("EingabeOriginalverpackung"))))
            ovp->setCheckState(Qt::Unchecked);
        c_.zustIgnorieren->setChecked(true);
    }
    if (layout.numberBox) c_.nummer->setFixedWidth(layout.numberBox->width);
    if (layout.tenderCaption)
        SetControlText(QStringLiteral("EingabeTendertypText"), ToQt(*layout.tenderCaption));
    if (layout.extraCaptions) SetExtraCaptions(*layout.extraCaptions);
}

void TFensterEingabeFenster::ApplyForm(const ArticleForm& form, bool onlyFirstPage) {
    // With `onlyFirstPage`, only the fields on page 0 are written.
    auto wanted = [&](const QString& name) { return !onlyFirstPage || c_.PageOf(name) == 0; };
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
        c_.zustand->setExclusive(false);
        for (QAbstractButton* b : c_.zustand->buttons())
            b->setChecked(b->property("tag").toInt() == form.zustand);
        c_.zustand->setExclusive(true);
    }
    if (form.withQuantity) {
        quantity_.Show(form.stueck);
        MirrorQuantity();
    } else {
        c_.upDown->hide();
    }
    // Runs after the check boxes are set, so the "until" box follows the new "available" state.
    LieferbarClicked(); // the "until" box follows the box just set
}

ArticleForm TFensterEingabeFenster::CollectForm() const {
    ArticleForm f;
    for (auto it = c_.Fields().cbegin(); it != c_.Fields().cend(); ++it) {
        QWidget* w = Control(it.key());
        std::string name = FromQt(it.key());
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            // The category combo box is left out; the category travels as its index to
            // ReadArticleForm.
            if (w != c_.kategoriewahl) f.texts[name] = FromQt(ControlText(it.key()));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            f.checks[name] = c->checkState() == Qt::Checked            ? CheckState::Checked
                             : c->checkState() == Qt::PartiallyChecked ? CheckState::Grey
                                                                       : CheckState::Clear;
        }
    }
    // Without a checked button the working copy's value is kept, so a condition no button stands
    // for survives a save.
    f.zustand = work_ ? work_->Zustand : 0;
    if (QAbstractButton* b = c_.zustand->checkedButton()) f.zustand = b->property("tag").toInt();
    return f;
}

void TFensterEingabeFenster::ReadControls() {
    if (!work_) return;
    ReadArticleForm(CollectForm(), FormOptions(ChosenCategory()), c_.kategoriewahl->currentIndex(), *work_);
}

TDaten& TFensterEingabeFenster::TakeArticle() {
    if (!work_) work_ = std::make_unique<TDaten>();
    // A template drops the text, so it never takes part in the search.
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
    // Restoring a minimised window is no new showing: nothing typed may be replaced.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Per-showing results are reset here, so a later showing never reports an earlier one's
    // category change, "next" or acceptance.
    if (hooks_.showing) hooks_.showing();
    categoryChanged_ = false;
    next_ = false;
    accepted_ = false;
    leftForButton_ = nullptr;
    ApplyShowingState();
    for (const char* n : {"Currency1Text", "Currency2Text", "EingabeSchaetzwertCurrency"})
        SetControlText(QString::fromLatin1(n), ToQt(ctx_.currency));
    c_.tabs->setCurrentIndex(0);
    lastPage_ = 0;
    PlaceNextTab(0);
    SizeWindow();
    // Where the user left it last time; centred over the main window until then.
    const WindowPositions unplaced;
    // Default-constructed positions mean the window was never placed: any difference in left or
    // top uses the stored place.
    if (ctx_.settings && (ctx_.settings->Positions.EingabeLinks != unplaced.EingabeLinks ||
                          ctx_.settings->Positions.EingabeOben != unplaced.EingabeOben))
        PlaceWindow(*this, {ctx_.settings->Positions.EingabeLinks, ctx_.settings->Positions.EingabeOben},
                    size());
    else
        CentreWindow(*this, parentWidget() ? parentWidget()->window() : nullptr, size());
    if (work_ && (mode_ == EditMode::Change || mode_ == EditMode::Confirm)) {
        const TKategorie* k = work_->Kategorie > 0 ? ChosenCategory() : nullptr;
        bool applied = true;
        // In change and confirm modes the first page is filled again from the working copy each
        // time the window is shown.
        ApplyForm(ShowArticleForm(*work_, FormOptions(k), applied), true);
    }
    if (lookups_) lookups_->Showing();
    QDialog::showEvent(event);
    // The snapshot is taken after showing and only once per LoadArticle, since LoadArticle resets
    // it.
    if (!shownForm_) shownForm_ = CollectForm();
    // A confirmation puts the focus on "Abbruch", so a key press goes to the button that deletes
    // nothing.
    if (mode_ == EditMode::Confirm)
        c_.abbruch->setFocus(Qt::OtherFocusReason);
    else
        FocusFirstField(0);
}

void TFensterEingabeFenster::FocusFirstField(int page) {
    // Picks the first field of the page that is visible within the current page, enabled and
    // focusable; with none, the focus stays where it is.
    for (QWidget* w : c_.PageFields(page))
        if (w->isVisibleTo(c_.tabs->widget(c_.tabs->currentIndex())) && w->isEnabled() &&
            w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TFensterEingabeFenster::ApplyShowingState() {
    const bool tmpl = IsTemplateMode(mode_);
    const bool confirm = mode_ == EditMode::Confirm;
    c_.ok->setText(confirm ? QString::fromLatin1(confirmCut_ ? "Cut" : "Delete") : okCaption_);
    c_.ok->setEnabled(true);
    // Enter must never delete: a confirmation defaults to the safe button.
    c_.ok->setDefault(!confirm);
    c_.abbruch->setDefault(confirm);
    c_.kategoriewahl->setEnabled(!confirm);
    c_.textButton->setEnabled(!confirm);
    c_.textButton->setVisible(!tmpl);
    c_.naechster->setEnabled(!confirm);
    c_.naechster->setVisible(!tmpl);
    // A confirmation only shows the article.
    for (auto it = c_.Fields().cbegin(); it != c_.Fields().cend(); ++it) {
        QWidget* w = Control(it.key());
        if (w == c_.kategoriewahl || it.value() == 3) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(confirm);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEnabled(!confirm);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setEnabled(!confirm);
    }
    c_.upDown->setEnabled(!confirm);
    for (const char* n : {"SelectKaufdatum", "SelectWartung"})
        Control(QString::fromLatin1(n))->setEnabled(!confirm);

    // Templates make every yes/no box tristate and start it grey; outside templates a grey box
    // becomes unchecked.
    for (std::string_view n : YesNoBoxes()) {
        auto* c = qobject_cast<QCheckBox*>(Control(ToQt(n)));
        c->setTristate(tmpl);
        if (tmpl)
            c->setCheckState(Qt::PartiallyChecked);
        else if (c->checkState() == Qt::PartiallyChecked)
            c->setCheckState(Qt::Unchecked);
    }
    Control(QStringLiteral("HinweisGrau"))->setVisible(tmpl);
    // A template looks for picture names in the fields; it has no list of pictures.
    strip_->setVisible(!tmpl);
    strip_->SetReadOnly(confirm);
    // The page of loans and service follows the three data pages; a template has none.
    if (const int at = c_.tabs->indexOf(loanService_); tmpl && at >= 0)
        c_.tabs->removeTab(at);
    else if (!tmpl && at < 0)
        c_.tabs->insertTab(c_.tabs->indexOf(valuations_) >= 0 ? c_.tabs->indexOf(valuations_) + 1
                                                              : EditWindowControls::kErsatzteile + 1,
                           loanService_, QStringLiteral("Loans and service"));
    loanService_->setEnabled(!confirm);
    valuations_->SetReadOnly(confirm);
    c_.wunschmodell->setVisible(!tmpl);
    if (tmpl)
        SetControlText(QStringLiteral("EingabeTendertypText"), QString::fromLatin1(kTenderCollectorCaption));
}

void TFensterEingabeFenster::done(int r) {
    // While a picture search runs the window stays open; its result needs the window.
    if (lookups_ && lookups_->SearchRunning() && r != kCategorySwitch) return;
    // Pictures the searches downloaded and the article does not keep are removed again.
    if (lookups_ && r != kCategorySwitch) lookups_->EditEnds(r == QDialog::Accepted);
    // So are pictures pasted into the strip.
    if (strip_ && r != kCategorySwitch) strip_->EditEnds(r == QDialog::Accepted);
    // The position is stored only while the window is visible.
    if (ctx_.settings && isVisible()) {
        ctx_.settings->Positions.EingabeLinks = pos().x();
        ctx_.settings->Positions.EingabeOben = pos().y();
    }
    QDialog::done(r);
}

bool TFensterEingabeFenster::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Tab reaching the one-pixel button turns to the next data page.
        if (watched == c_.nextTab) {
            NextTabFocused();
            return false;
        }
        if (watched == c_.stueck || watched == Control(QStringLiteral("EingabeDigitaladresse")))
            EnterQuantity();
        else if (watched != c_.nextTab)
            leftForButton_ = nullptr; // the box will be left again
    } else if (event->type() == QEvent::FocusOut && !leaving_) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Leaving for the OK or next button: the button runs the same check itself; leaving for
        // "Abbruch" checks nothing, as everything typed is discarded.
        QWidget* to = QApplication::focusWidget();
        const bool toOk = to == c_.ok || to == c_.naechster || to == c_.abbruch;
        // Opening a drop-down list or switching to another application is no leaving of the box.
        if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason) return false;
        const bool date = watched == Control(QStringLiteral("EingabeDatum")) ||
                          watched == Control(QStringLiteral("EingabeWartung"));
        const bool money = watched == Control(QStringLiteral("EingabePreis")) ||
                           watched == Control(QStringLiteral("EingabeKaufpreis"));
        // Leaving a date or money box for a button only records the box; OkClicked repairs it, and
        // Cancel discards it.
        if (toOk && (date || money))
            leftForButton_ = static_cast<QWidget*>(watched);
        else if ((watched == c_.stueck || watched == Control(QStringLiteral("EingabeDigitaladresse"))) &&
                 !toOk)
            LeaveQuantity();
        else if (date)
            LeaveDate(static_cast<QLineEdit*>(watched));
        else if (money)
            LeaveMoney(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void TFensterEingabeFenster::MirrorQuantity() {
    // The text is set only when it differs, so an unchanged box keeps its cursor.
    if (c_.stueck->text() != ToQt(quantity_.Text())) c_.stueck->setText(ToQt(quantity_.Text()));
    c_.wunschmodell->setChecked(quantity_.IsWishModel());
}

void TFensterEingabeFenster::EnterQuantity() {
    quantity_.SetText(FromQt(c_.stueck->text()));
    quantity_.Enter();
}

bool TFensterEingabeFenster::LeaveQuantity() {
    // A read-only quantity box always passes.
    if (c_.stueck->isReadOnly()) return true;
    quantity_.SetText(FromQt(c_.stueck->text()));
    QuantityBox::LeaveResult r = quantity_.Leave(IsTemplateMode(mode_));
    if (r.warnNegative) Warn(kMsgNegativeQuantity);
    c_.stueck->setText(ToQt(quantity_.Text()));
    // On an error the box already shows the repaired text and the caller puts the focus back.
    if (r.error) {
        Warn(*r.error, true);
        return false;
    }
    if (!IsTemplateMode(mode_)) c_.wunschmodell->setChecked(quantity_.IsWishModel());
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
    // The purchase price is formatted on its own; the catalogue price is rewritten by
    // LeaveCatalogueValue together with the purchase price and the estimate, any of which it may
    // change.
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
    // A hook replaces the date dialog; when nothing is chosen the box keeps its text.
    std::optional<double> chosen = hooks_.pickDate
                                       ? hooks_.pickDate(text)
                                       : TDateform::Pick(this, text, ctx_.locale.shortDateFormat, Today());
    if (chosen) box->setText(ToQt(FormatDate(*chosen, ctx_.locale.shortDateFormat)));
}

void TFensterEingabeFenster::WishModelClicked(bool checked) {
    quantity_.SetText(FromQt(c_.stueck->text()));
    quantity_.SetWishModel(checked);
    MirrorQuantity();
}

void TFensterEingabeFenster::LieferbarClicked() {
    if (IsTemplateMode(mode_)) return;
    const TKategorie* k = ChosenCategory();
    const bool visible = k && LieferbarBisVisible(*k, c_.lieferbar->isChecked());
    Control(QStringLiteral("EingabeLieferbarBis"))->setVisible(visible);
    Control(QStringLiteral("EingabeLieferbarBisText"))->setVisible(visible);
}

void TFensterEingabeFenster::CategoryPicked(int index) {
    // Choosing the category already set does nothing.
    if (!work_ || index + 1 == categoryNumber_) return;
    categoryNumber_ = index + 1;
    categoryChanged_ = true;
    touched_ = true;
    // The controls are read before the dialog ends with kCategorySwitch, so what was typed goes
    // into the working copy; the layout and the category number follow.
    ReadControls();
    done(kCategorySwitch);
    LayOut();
    work_->Kategorie = categoryNumber_;
}

void TFensterEingabeFenster::PageChanged(int index) {
    // Only the data page just left is read, chosen by its flag in `kPages`.
    if (work_ && lastPage_ >= 0 && lastPage_ < 3) {
        static constexpr unsigned kPages[] = {kPageDaten, kPageWeitere, kPageErsatzteile};
        ReadArticleForm(CollectForm(), FormOptions(ChosenCategory()), c_.kategoriewahl->currentIndex(),
                        *work_, kPages[lastPage_]);
    }
    QWidget* page = c_.tabs->widget(index);
    if (page == valuations_) ValuationsShown();
    lastPage_ = c_.PageIndex(page);
    // Pages after the data pages have no index among them and get no Tab button.
    if (lastPage_ < 0) return;
    PlaceNextTab(index);
    if (isVisible()) FocusFirstField(lastPage_);
}

void TFensterEingabeFenster::PlaceNextTab(int index) {
    // The one-pixel button follows the page's last field, or the buttons on the last page.
    const int page = c_.PageIndex(c_.tabs->widget(index));
    if (page < 0) return;
    // Tab runs through the data pages; the pages after them (Value) are reached by their tabs.
    if (index == LastDataTab()) {
        c_.nextTab->setParent(c_.buttonRow);
        c_.nextTab->move(0, 0);
        c_.nextTab->show();
        QWidget::setTabOrder(c_.abbruch, c_.nextTab);
    } else {
        c_.nextTab->setParent(c_.tabs->widget(index));
        c_.nextTab->move(0, 0);
        c_.nextTab->show();
        if (!c_.PageFields(page).isEmpty()) QWidget::setTabOrder(c_.PageFields(page).back(), c_.nextTab);
    }
}

int TFensterEingabeFenster::LastDataTab() const {
    for (int i = c_.tabs->count() - 1; i >= 0; --i)
        if (c_.PageIndex(c_.tabs->widget(i)) >= 0) return i;
    return -1;
}

void TFensterEingabeFenster::NextTabFocused() {
    if (!isVisible()) return;
    const int current = c_.tabs->currentIndex();
    int next = current;
    // Steps past pages that are not data pages: with Daten, Weitere, Ersatzteile, Value, Loans and
    // Decoder open, Tab on Ersatzteile goes 3, 4, 5 and stops at 0, Daten.
    do next = (next + 1) % c_.tabs->count();
    while (next != current && c_.PageIndex(c_.tabs->widget(next)) < 0);
    c_.tabs->setCurrentIndex(next);
}

void TFensterEingabeFenster::OkClicked() {
    // OK by the Enter key leaves no box: the box with the focus is left here, and so is the box
    // that was left for the button.
    QWidget* focus = QApplication::focusWidget();
    // When OK was pressed with the mouse or Tab, the box left for the button is the one to repair.
    if (focus == c_.ok || focus == c_.naechster) focus = leftForButton_;
    leftForButton_ = nullptr;
    if (focus == Control(QStringLiteral("EingabeDatum")) ||
        focus == Control(QStringLiteral("EingabeWartung")))
        LeaveDate(static_cast<QLineEdit*>(focus));
    else if (focus == Control(QStringLiteral("EingabePreis")) ||
             focus == Control(QStringLiteral("EingabeKaufpreis")))
        LeaveMoney(static_cast<QLineEdit*>(focus));
    // A date box that was not left since it was typed in (the mouse let go beside a button) is
    // repaired as well, so that a typed date is never read as no date unnoticed.
    for (const char* n : {"EingabeDatum", "EingabeWartung"}) {
        auto* box = static_cast<QLineEdit*>(Control(QString::fromLatin1(n)));
        // A date box that does not parse is repaired even if the focus never left it.
        if (box != focus && !ParseDate(FromQt(box->text()), ctx_.locale.shortDateFormat)) LeaveDate(box);
    }
    if (!LeaveQuantity()) {
        c_.stueck->setFocus();
        return;
    }
    // A hook replaces the lookups' manufacturer check; either one can stop the OK.
    if (hooks_.leaveManufacturer ? !hooks_.leaveManufacturer() : (lookups_ && !lookups_->LeaveForOk()))
        return;
    // Captions and more than two pictures need a number of the article's own.
    if (const std::optional<PictureList> pictures = strip_->TakeList();
        pictures && NeedsCompanion(*pictures) && !EnsureOwnNumber())
        return;
    if (!ValuationsReady()) return;
    if (hooks_.clearStatus) hooks_.clearStatus();
    accepted_ = true;
    // The controls are read only after every check has passed.
    ReadControls();
    done(QDialog::Accepted);
}

void TFensterEingabeFenster::NextClicked() {
    next_ = true; // OK below leaves the manufacturer box
    OkClicked();
    // A refused OK clears `next_` again, so only an accepted "next" is reported.
    if (!accepted_) next_ = false;
}

void TFensterEingabeFenster::reject() {
    // Escape and the close box run through Cancel, so a changed article asks before it is
    // discarded.
    CancelClicked();
}

bool TFensterEingabeFenster::HasChanges() const {
    // `touched_` covers the pages whose changes CollectForm does not see; otherwise the fields are
    // compared with the snapshot.
    return touched_ || (shownForm_ && !(CollectForm() == *shownForm_));
}

bool TFensterEingabeFenster::MayDiscardChanges() {
    // Only new and changed articles ask; templates and confirmations close without a question.
    if ((mode_ != EditMode::New && mode_ != EditMode::Change) || !HasChanges()) return true;
    leaving_ = true;
    QtPrompter fallback(this);
    Prompter& p = ctx_.prompter ? *ctx_.prompter : fallback;
    const bool discard = p.Ask(kMsgDiscardChanges, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    leaving_ = false;
    return discard;
}

void TFensterEingabeFenster::CancelClicked() {
    if (!MayDiscardChanges()) return;
    leftForButton_ = nullptr;
    if (hooks_.clearStatus) hooks_.clearStatus();
    accepted_ = false;
    done(QDialog::Rejected);
}

void TFensterEingabeFenster::TextClicked() {
    ReadControls();
    if (!hooks_.editText || !work_) return;
    const std::string before(work_->TextOrEmpty());
    if (hooks_.editText(*work_) && before != work_->TextOrEmpty()) touched_ = true;
}

bool TFensterEingabeFenster::EnsureOwnNumber() {
    const Collection* c = ctx_.collection;
    if (!c || IsTemplateMode(mode_)) return true;
    auto held = [&](std::string_view number) {
        // The number is looked for in every article but the loaded record.
        for (ArticleHandle a = c->articles.First(); a; a = a->Naechster)
            if (a != loadedFrom_ && a->Inventarnummer.view() == number) return true;
        return false;
    };
    const std::string number = FromQt(ControlText(QStringLiteral("EingabeInventarnummer")));
    if (!number.empty() && !held(number)) return true;
    const int64_t next = static_cast<int64_t>(c->highestItemNumber) + 1;
    const std::string offered = std::to_string(next);
    leaving_ = true;
    QtPrompter fallback(this);
    Prompter& p = ctx_.prompter ? *ctx_.prompter : fallback;
    bool given = false;
    // The offer is the highest number plus one: with 41 it is 42, unless an article already holds
    // 42 or the number would exceed int32; then only a warning is shown and the result is false.
    if (next > std::numeric_limits<int32_t>::max() || held(offered)) {
        p.Tell(kMsgPicturesNeedOwnNumber, MessageKind::Warning);
    } else {
        std::string question = kAskGiveNextFreeNumber;
        // The offered number takes the place of the "%1" in the question.
        question.replace(question.find("%1"), 2, offered);
        given = p.Ask(question, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
        if (given) SetControlText(QStringLiteral("EingabeInventarnummer"), ToQt(offered));
    }
    leaving_ = false;
    return given;
}

void TFensterEingabeFenster::Warn(const std::string& text, bool error) {
    // As in MayDiscardChanges, `leaving_` keeps the message's focus change from starting another
    // check.
    leaving_ = true;
    QtPrompter fallback(this);
    Prompter& p = ctx_.prompter ? *ctx_.prompter : fallback;
    p.Tell(text, error ? MessageKind::Error : MessageKind::Warning);
    leaving_ = false;
}

} // namespace kv
