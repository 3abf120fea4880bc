/*
 * Builds the insurance-inventory dialog: an owner line, two separate exclusive pairs of radio
 * buttons (which articles, which grouping), a minimum value and a pictures box, with a summary
 * line beneath. Build turns the current choices into an Inventory from the collection and the
 * start rows, and UpdateSummary runs it again when the article choice or the minimum changes,
 * showing the count and totals. Printout captures one Build result plus the print options in a
 * PrintLayout whose draw function may run more than once. The print and PDF buttons hand that
 * layout to the dialog's own PrintRunner.
 */
#include "ui/printing/InsuranceInventoryDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/text/MoneyFormat.h"
#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/platform/QtText.h"
#include "ui/publish/QtCataloguePictureReader.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

// Returns an empty QImage when the image is empty or its pixel count is not width times height (a
// 3 by 2 image must hold exactly 6 pixels); otherwise the stride of width*4 bytes reads each pixel
// as one 32-bit RGB32 value.
QImage ToQImage(const RgbImage& image) {
    if (image.IsEmpty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return {};
    // A QImage built over pixels.data() does not own that buffer, so copy() makes a deep copy that
    // stays valid after the RgbImage is gone.
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32)
        .copy();
}

// The dialog gets a PrintRunner of its own, so its printer settings stay apart from those of other
// printouts.
InsuranceInventoryDialog::InsuranceInventoryDialog(const Collection& c, InventoryDialogStart start,
                                                   Prompter& prompter, FileChooser& chooser, QWidget* parent,
                                                   const QString& languageFile)
    : QDialog(parent), c_(c), start_(std::move(start)), prompter_(prompter),
      runner_(std::make_unique<PrintRunner>(this, prompter, chooser)) {
    setObjectName(QStringLiteral("InsuranceInventoryDialog"));
    setWindowTitle(QString::fromUtf8("Inventar für die Versicherung"));

    owner_ = new QLineEdit(ToQt(start_.owner), this);
    owner_->setObjectName(QStringLiteral("Owner"));
    owner_->setMaxLength(200);
    view_ = new QRadioButton(QString::fromUtf8("Die &angezeigte Liste (%1 Artikel)"), this);
    view_->setObjectName(QStringLiteral("ArticlesOfView"));
    selection_ = new QRadioButton(QString::fromUtf8("Die aus&gewählten Artikel (%1)"), this);
    selection_->setObjectName(QStringLiteral("ArticlesSelected"));
    // With no selected rows the selection choice cannot be picked, and the view choice is checked
    // instead.
    selection_->setEnabled(!start_.selection.empty());
    byCategory_ = new QRadioButton(QString::fromUtf8("nach &Kategorie"), this);
    byCategory_->setObjectName(QStringLiteral("ByCategory"));
    byPlace_ = new QRadioButton(QString::fromUtf8("nach &Lagerort"), this);
    byPlace_->setObjectName(QStringLiteral("ByPlace"));
    // Two button groups make the article choice and the grouping choice exclusive each on its own,
    // although all four buttons share one parent.
    auto* articles = new QButtonGroup(this);
    articles->addButton(view_);
    articles->addButton(selection_);
    auto* grouping = new QButtonGroup(this);
    grouping->addButton(byCategory_);
    grouping->addButton(byPlace_);
    byCategory_->setChecked(true);
    (start_.selection.empty() ? view_ : selection_)->setChecked(true);
    minimum_ = new QDoubleSpinBox(this);
    minimum_->setObjectName(QStringLiteral("MinimumValue"));
    // Zero to a billion with two decimals; the value reaches BuildInventory as the minimum per
    // position.
    minimum_->setRange(0, 1e9);
    minimum_->setDecimals(2);
    pictures_ = new QCheckBox(QString::fromUtf8("Mit &Bildern"), this);
    pictures_->setObjectName(QStringLiteral("WithPictures"));
    pictures_->setChecked(true);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Summary"));
    summary_->setWordWrap(true);

    // Makes a named label whose buddy takes the focus when the label's ampersand shortcut is used.
    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto* which = new QVBoxLayout;
    which->addWidget(view_);
    which->addWidget(selection_);
    auto* form = new QFormLayout;
    form->addRow(label("LabelOwner", QString::fromUtf8("&Eigentümer:"), owner_), owner_);
    auto* whichLabel = new QLabel(QString::fromUtf8("Artikel:"), this);
    whichLabel->setObjectName(QStringLiteral("LabelArticles"));
    form->addRow(whichLabel, which);
    auto* by = new QHBoxLayout;
    by->addWidget(byCategory_);
    by->addWidget(byPlace_);
    by->addStretch(1);
    auto* byLabel = new QLabel(QString::fromUtf8("Gruppiert:"), this);
    byLabel->setObjectName(QStringLiteral("LabelGrouping"));
    form->addRow(byLabel, by);
    form->addRow(label("LabelMinimumValue", QString::fromUtf8("&Mindestwert je Position:"), minimum_),
                 minimum_);
    // An empty label text puts the checkbox in the field column.
    form->addRow(QString(), pictures_);

    print_ = new QPushButton(QStringLiteral("&Drucken..."), this);
    print_->setObjectName(QStringLiteral("PrintButton"));
    print_->setDefault(true);
    pdf_ = new QPushButton(QStringLiteral("Als &PDF speichern..."), this);
    pdf_->setObjectName(QStringLiteral("PdfButton"));
    auto* close = new QPushButton(QString::fromUtf8("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(pdf_);
    buttons->addWidget(close);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(summary_);
    v->addStretch(1);
    v->addLayout(buttons);

    // Only view_ is connected: in the exclusive group, picking the selection also toggles view_
    // off, so one signal covers both buttons.
    connect(view_, &QRadioButton::toggled, this, &InsuranceInventoryDialog::UpdateSummary);
    connect(minimum_, &QDoubleSpinBox::valueChanged, this, &InsuranceInventoryDialog::UpdateSummary);
    // Guarded gets the prompter through this getter; per the command boundary, an error escaping
    // PrintClick or PdfClick is told in a message box.
    auto prompterOf = [this]() -> Prompter& { return prompter_; };
    connect(print_, &QPushButton::clicked, this,
            Guarded(this, prompterOf, &InsuranceInventoryDialog::PrintClick));
    connect(pdf_, &QPushButton::clicked, this, Guarded(this, prompterOf, [this] { PdfClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
    // After the translation: these texts carry numbers.
    view_->setText(view_->text().arg(start_.view.size()));
    // The %1 placeholders stay in both texts until after TranslateWindow, and arg then fills in
    // the number of view rows and of selected rows.
    selection_->setText(selection_->text().arg(start_.selection.size()));
    // Fills the summary once for the starting choices; later changes reach it through the two
    // connections above.
    UpdateSummary();
}

InsuranceInventoryDialog::~InsuranceInventoryDialog() = default;

// simplified() trims the ends and collapses inner whitespace, so "  A   B " becomes "A B".
std::string InsuranceInventoryDialog::Owner() const {
    return FromQt(owner_->text().simplified());
}

Inventory InsuranceInventoryDialog::Build() const {
    // selection_ can only be checked when start_.selection has rows, so an empty selection never
    // reaches BuildInventory from here.
    const std::vector<ArticleView>& rows = selection_->isChecked() ? start_.selection : start_.view;
    return BuildInventory(c_, rows,
                          byPlace_->isChecked() ? InventoryGrouping::Place : InventoryGrouping::Category,
                          minimum_->value());
}

// Rebuilds the whole inventory just to read its totals, formatted as money in the start locale and
// the collection's currency.
void InsuranceInventoryDialog::UpdateSummary() {
    const Inventory inv = Build();
    const MoneyFormat money(start_.locale, c_.currency);
    summary_->setText(ToQt(std::to_string(inv.totals.articles) + " articles, replacement value " +
                           money.Format(inv.totals.replacement) + ", estimated value " +
                           money.Format(inv.totals.current)));
}

PrintLayout InsuranceInventoryDialog::Printout() const {
    // Build runs once here, so the printout keeps the choices as they stood at the click; the
    // inventory and options sit in shared pointers owned by the draw function, because the runner
    // may call draw repeatedly, as the preview does.
    auto inv = std::make_shared<const Inventory>(Build());
    auto options = std::make_shared<InventoryPrintOptions>();
    options->owner = Owner();
    options->today = start_.today;
    options->fileName = start_.fileName;
    options->locale = start_.locale;
    options->currency = c_.currency;
    options->pictureFolder = start_.pictureFolder;
    const bool withPictures = pictures_->isChecked();
    PrintLayout l;
    l.draw = [inv, options, withPictures](QtPrintCanvas& canvas) {
        // Each draw call works on its own copy of the options: the reader and the picture
        // callbacks below point to this call's stack and canvas, so they must not outlive the
        // call.
        InventoryPrintOptions o = *options;
        QtCataloguePictureReader reader;
        // Without pictures the reader and callbacks stay as the shared options hold them.
        if (withPictures) {
            o.reader = &reader;
            // Each picture is converted with ToQImage before the canvas takes it.
            o.addPicture = [&canvas](const RgbImage& image) { return canvas.AddPicture(ToQImage(image)); };
            o.dropPicture = [&canvas](int picture) { canvas.DropPicture(picture); };
        }
        return PrintInsuranceInventory(canvas, *inv, o);
    };
    l.orientation = QPageLayout::Portrait;
    // The runner turns the printer to portrait for this job and turns it back afterwards.
    l.forceOrientation = true;
    l.pdfName = "insurance-inventory.pdf";
    return l;
}

void InsuranceInventoryDialog::PrintClick() {
    runner_->PrintWithDialog(Printout());
}

// Returns nullopt when no file is chosen or the printout fails, else the path written.
std::optional<std::filesystem::path> InsuranceInventoryDialog::PdfClick() {
    return runner_->ExportPdf(Printout());
}

} // namespace kv
