/*
 * Lets the user pick a label sheet layout and the first free label of a partly used sheet, shows
 * the choice on a miniature sheet, and prints the box labels or saves them as a PDF. The combo box
 * holds layout names, and Layout resolves the current one. Each change of layout or start position
 * updates the LabelSheetPreview, and a click on the preview sets the start position back through
 * the spin box. Printout bundles a drawing step and a printer setup into a PrintLayout for the
 * PrintRunner. The labels sit in a shared constant vector, so the drawing step holds them without
 * a copy.
 */
#include "ui/printing/BoxLabelsDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/settings/LocaleApplier.h"

namespace kv {

namespace {

// A length in 0.1 mm as millimetres in the system's number format: "70", "42,3".
QString Millimetres(int tenths) {
    // A decimal place only when needed: 700 gives "70", and 423 gives "42.3" or "42,3" depending
    // on the locale.
    return QLocale().toString(tenths / 10.0, 'f', tenths % 10 == 0 ? 0 : 1);
}

// "70 x 37 mm (3 x 8)": the label's size first, as the packets of label sheets say it.
QString LayoutTitle(const LabelLayout& l) {
    // The two-string arg fills %1 and %2, and the next two calls fill %3 and %4: 700, 370, 3 and 8
    // give "70 × 37 mm (3 × 8)".
    return QStringLiteral("%1 \u00D7 %2 mm (%3 \u00D7 %4)")
        .arg(Millimetres(l.labelWidth), Millimetres(l.labelHeight))
        .arg(l.columns)
        .arg(l.rows);
}

} // namespace

// --- the sheet in miniature ----------------------------------------------------------------------

LabelSheetPreview::LabelSheetPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SheetPreview"));
    setMinimumSize(120, 170);
    setCursor(Qt::PointingHandCursor);
}

QSize LabelSheetPreview::sizeHint() const {
    return {150, 212};
}

void LabelSheetPreview::SetSheet(const LabelLayout& layout, int startPosition, std::size_t labels) {
    layout_ = layout;
    start_ = startPosition;
    labels_ = labels;
    update();
}

QRectF LabelSheetPreview::Paper() const {
    // A layout without a paper size draws nothing and has no cells.
    if (layout_.paperWidth <= 0 || layout_.paperHeight <= 0) return {};
    const QRectF room = QRectF(rect()).adjusted(2, 2, -2, -2);
    // The smaller scale keeps the paper's shape: a 150 × 212 widget has 146 × 208 of room, so a
    // 2100 × 2970 sheet gets min(0.0695, 0.0700) and is 146 × 206.5 pixels, centred.
    const double scale = std::min(room.width() / layout_.paperWidth, room.height() / layout_.paperHeight);
    const QSizeF size(layout_.paperWidth * scale, layout_.paperHeight * scale);
    return {room.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

QRectF LabelSheetPreview::Cell(int position) const {
    const QRectF paper = Paper();
    // Positions start at 1, as in the spin box; LabelCellFor gives the cell in 0.1 mm, and it is
    // scaled like the paper.
    if (paper.isEmpty() || !IsUsable(layout_)) return {};
    const LabelCell c = LabelCellFor(layout_, position, 0);
    const double scale = paper.width() / layout_.paperWidth;
    return {paper.left() + c.x * scale, paper.top() + c.y * scale, c.width * scale, c.height * scale};
}

void LabelSheetPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF paper = Paper();
    if (paper.isEmpty()) return;
    p.fillRect(paper, Qt::white);
    p.setPen(QPen(palette().color(QPalette::Mid), 0));
    p.drawRect(paper);
    if (!IsUsable(layout_)) return;
    const int perSheet = layout_.PerSheet();
    // Widened so that the comparison with the label count below loses nothing.
    const auto printed = static_cast<long long>(labels_);
    for (int position = 1; position <= perSheet; ++position) {
        // Inset by half a pixel so that the one-pixel outline falls inside the cell.
        const QRectF cell = Cell(position).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(palette().color(QPalette::Dark), 0));
        // Example: start 5 with 3 labels crosses out positions 1 to 4 and highlights 5, 6 and 7;
        // labels beyond this sheet are not shown.
        if (position < start_) {
            // Used already: crossed out.
            p.fillRect(cell, palette().color(QPalette::Window));
            p.drawLine(cell.topLeft(), cell.bottomRight());
            p.drawLine(cell.topRight(), cell.bottomLeft());
        } else if (position - start_ < printed) {
            p.fillRect(cell, palette().color(QPalette::Highlight));
        }
        // Every cell gets an outline, whether used, to be printed or empty.
        p.drawRect(cell);
    }
}

void LabelSheetPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !IsUsable(layout_)) return;
    for (int position = 1; position <= layout_.PerSheet(); ++position)
        if (Cell(position).contains(event->position())) {
            emit PositionClicked(position);
            return;
        }
}

// --- the dialog ----------------------------------------------------------------------------------

BoxLabelsDialog::BoxLabelsDialog(std::vector<BoxLabel> labels, Prompter& prompter, FileChooser& chooser,
                                 QWidget* parent, const QString& languageFile)
    : QDialog(parent), labels_(std::make_shared<const std::vector<BoxLabel>>(std::move(labels))),
      prompter_(prompter), runner_(std::make_unique<PrintRunner>(this, prompter, chooser)) {
    setObjectName(QStringLiteral("BoxLabelsDialog"));
    setWindowTitle(QString::fromUtf8("Etiketten für Lagerorte"));

    layoutChoice_ = new QComboBox(this);
    layoutChoice_->setObjectName(QStringLiteral("LayoutChoice"));
    // The item data is the layout's name, which Layout() looks up again.
    for (const LabelLayout& l : LabelLayouts())
        layoutChoice_->addItem(LayoutTitle(l), QString::fromStdString(l.name));
    start_ = new QSpinBox(this);
    start_->setObjectName(QStringLiteral("StartPosition"));
    // The range first fits the first layout; LayoutChosen sets it for the layout chosen.
    start_->setRange(1, LabelLayouts().front().PerSheet());

    auto* layoutLabel = new QLabel(QStringLiteral("&Etikettenbogen:"), this);
    layoutLabel->setObjectName(QStringLiteral("LabelLayoutChoice"));
    layoutLabel->setBuddy(layoutChoice_);
    auto* startLabel = new QLabel(QStringLiteral("&Beginnen bei Etikett:"), this);
    startLabel->setObjectName(QStringLiteral("LabelStartPosition"));
    startLabel->setBuddy(start_);
    auto* hint = new QLabel(QString::fromUtf8("Bereits benutzte Etiketten eines angebrochenen Bogens werden "
                                              "übersprungen. Gezählt wird zeilenweise von links oben; ein "
                                              "Klick in das Bild wählt das Etikett."),
                            this);
    hint->setObjectName(QStringLiteral("Hinweis"));
    hint->setWordWrap(true);
    preview_ = new LabelSheetPreview(this);

    auto* form = new QFormLayout;
    form->addRow(layoutLabel, layoutChoice_);
    form->addRow(startLabel, start_);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(hint);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(preview_);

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
    v->addLayout(top, 1);
    v->addLayout(buttons);

    connect(layoutChoice_, &QComboBox::currentIndexChanged, this, &BoxLabelsDialog::LayoutChosen);
    connect(start_, &QSpinBox::valueChanged, this, &BoxLabelsDialog::UpdatePreview);
    // A click sets the spin box, whose valueChanged then redraws the preview.
    connect(preview_, &LabelSheetPreview::PositionClicked, start_, &QSpinBox::setValue);
    auto prompterOf = [this]() -> Prompter& { return prompter_; };
    // Both output handlers run through Guarded with this dialog's prompter.
    connect(print_, &QPushButton::clicked, this, Guarded(this, prompterOf, &BoxLabelsDialog::PrintClick));
    connect(pdf_, &QPushButton::clicked, this, Guarded(this, prompterOf, [this] { PdfClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing to print: the dialog still shows the sheets, but offers no printout.
    print_->setEnabled(!labels_->empty());
    pdf_->setEnabled(!labels_->empty());
    // Called once by hand: the items were added before the connection above, so the first choice
    // sent it no signal.
    LayoutChosen();
    (void)TranslateWindow(*this, languageFile.isEmpty() ? DefaultLanguageFile() : languageFile);
}

BoxLabelsDialog::~BoxLabelsDialog() = default;

const LabelLayout& BoxLabelsDialog::Layout() const {
    const std::string name = layoutChoice_->currentData().toString().toStdString();
    const LabelLayout* l = FindLabelLayout(name);
    // A name that is not found falls back to the first layout.
    return l ? *l : LabelLayouts().front();
}

int BoxLabelsDialog::StartPosition() const {
    return start_->value();
}

void BoxLabelsDialog::LayoutChosen() {
    // QSpinBox clamps a value above the new maximum: a start of 20 becomes 8 when the new layout
    // has 8 labels per sheet.
    start_->setMaximum(Layout().PerSheet());
    UpdatePreview();
}

void BoxLabelsDialog::UpdatePreview() {
    preview_->SetSheet(Layout(), StartPosition(), labels_->size());
}

PrintLayout BoxLabelsDialog::Printout() const {
    // Layout and start are copied now, so the printout keeps the choice made when the button was
    // clicked.
    const LabelLayout layout = Layout();
    const int start = StartPosition();
    PrintLayout l;
    // The shared pointer keeps the labels alive for as long as the closure is held.
    l.draw = [labels = labels_, layout, start](QtPrintCanvas& canvas) {
        return PrintBoxLabels(canvas, *labels, layout, start);
    };
    // The sheets are placed from the paper's corner: the printer takes the sheet's paper and
    // prints on the whole of it, whatever it had before (it is this dialog's own printer).
    l.prepare = [layout](QPrinter& printer) {
        // Tenths of a millimetre become millimetres, so 2100 × 2970 gives 210 × 297 mm; FuzzyMatch
        // lets a size close to a standard one count as that standard size.
        const QPageSize paper(QSizeF(layout.paperWidth / 10.0, layout.paperHeight / 10.0),
                              QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        printer.setPageSize(paper);
        // A full page puts (0, 0) at the paper's corner instead of at the corner of the printable
        // area.
        printer.setFullPage(true);
    };
    l.orientation = QPageLayout::Portrait;
    l.forceOrientation = true;
    l.pdfName = "labels.pdf";
    return l;
}

void BoxLabelsDialog::PrintClick() {
    // Each click builds a new Printout from the current choices.
    runner_->PrintWithDialog(Printout());
}

std::optional<std::filesystem::path> BoxLabelsDialog::PdfClick() {
    return runner_->ExportPdf(Printout());
}

} // namespace kv
