/*
 * Draws printouts on a QPrinter through one QPainter whose coordinates are tenths of a millimetre.
 * Begin opens the painter and NewPage moves to the next sheet, and both call SetUpPage so that
 * every page starts with the same transform, pen and current font. Layouts refer to pictures by
 * numbers from a list. Fonts are sized from a per-family cache of cell height per pixel. Aborted
 * polls for cancellation and sets a flag that stays set, and the destructor uses that flag to
 * abort the job instead of finishing it.
 */
#include "ui/platform/QtPrintCanvas.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <cmath>

#include "ui/platform/QtText.h"

namespace kv {

QtPrintCanvas::QtPrintCanvas(QPrinter& printer) : printer_(printer) {}

// A painter that is still active means End was never reached; an aborted job is discarded before
// the painter closes.
QtPrintCanvas::~QtPrintCanvas() {
    if (painter_.isActive()) {
        if (aborted_) printer_.abort();
        painter_.end();
    }
}

int QtPrintCanvas::AddPicture(const QImage& image) {
    pictures_.push_back(image);
    // Numbers start at 1, so the first picture added is 1; DropPicture only empties a slot, so
    // numbers never shift.
    return static_cast<int>(pictures_.size());
}

void QtPrintCanvas::DropPicture(int picture) {
    // Numbers out of range are ignored; the emptied slot stays so later numbers keep their place.
    if (picture >= 1 && static_cast<std::size_t>(picture) <= pictures_.size())
        pictures_[static_cast<std::size_t>(picture) - 1] = QImage();
}

bool QtPrintCanvas::Begin(const std::string& title) {
    printer_.setDocName(ToQt(title));
    if (!painter_.begin(&printer_)) return false;
    if (printer_.printerState() == QPrinter::Error) return false;
    SetUpPage();
    return true;
}

bool QtPrintCanvas::NewPage() {
    if (!printer_.newPage() || printer_.printerState() == QPrinter::Error) return false;
    SetUpPage();
    return true;
}

bool QtPrintCanvas::End() {
    if (!painter_.isActive()) return false;
    const bool ok = painter_.end();
    // Also fails when the printer reports an error or an abort once the painter has closed.
    return ok && printer_.printerState() != QPrinter::Error && printer_.printerState() != QPrinter::Aborted;
}

bool QtPrintCanvas::Aborted() {
    // The callback is asked only until it first answers true; after that the flag stays set.
    if (!aborted_ && cancelled_ && cancelled_()) aborted_ = true;
    if (printer_.printerState() == QPrinter::Aborted || printer_.printerState() == QPrinter::Error)
        aborted_ = true;
    return aborted_;
}

void QtPrintCanvas::SetUpPage() {
    painter_.resetTransform();
    // Resolution is dots per inch, and an inch is 254 tenths of a millimetre: at 600 dpi each unit
    // is 600 / 254 ≈ 2.36 device dots.
    const double scale = printer_.resolution() / 254.0;
    painter_.scale(scale, scale);
    // Applied after scaling, so 150 units is a 15 mm margin.
    painter_.translate(150, 150);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setPen(QPen(Qt::black));
    painter_.setFont(font_);
}

int QtPrintCanvas::PageWidth() const {
    // The paint rectangle in millimetres times 10: an area 200 mm wide gives 2000 units.
    return static_cast<int>(
        std::lround(printer_.pageLayout().paintRect(QPageLayout::Millimeter).width() * 10.0));
}

int QtPrintCanvas::PageHeight() const {
    return static_cast<int>(
        std::lround(printer_.pageLayout().paintRect(QPageLayout::Millimeter).height() * 10.0));
}

int QtPrintCanvas::PixelSizeFor(const QString& name, int height) {
    // Each family is measured once, at pixel size 1000 for precision, and the ratio of cell height
    // to pixel size is cached.
    auto it = cellPerPixel_.find(name);
    if (it == cellPerPixel_.end()) {
        QFont probe(name);
        probe.setPixelSize(1000);
        probe.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF m(probe);
        // A family with no measurable height gets ratio 1, so its pixel size equals the cell
        // height asked for.
        it = cellPerPixel_.insert(name, m.height() > 0 ? m.height() / 1000.0 : 1.0);
    }
    // Example: cell height 40 with ratio 1.2 gives lround(33.3) = 33; the result is never below 1.
    return std::max(1, static_cast<int>(std::lround(height / *it)));
}

void QtPrintCanvas::SetFont(const PrintFont& f) {
    const QString name = ToQt(f.name);
    QFont font(name);
    font.setPixelSize(PixelSizeFor(name, f.height));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font_ = font;
    // Kept so that Text can turn a top coordinate into a baseline.
    ascent_ = QFontMetricsF(font_).ascent();
    // Before Begin only font_ is stored; SetUpPage applies it to each page.
    if (painter_.isActive()) painter_.setFont(font_);
}

int QtPrintCanvas::TextWidth(std::string_view text) {
    // Rounded up so that a width measured for layout is never smaller than the drawn text.
    return static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(ToQt(text))));
}

void QtPrintCanvas::Text(int x, int y, std::string_view text) {
    if (!painter_.isActive()) return;
    // y is the top of the text cell, while drawText places the baseline, hence the added ascent.
    painter_.drawText(QPointF(x, y + ascent_), ToQt(text));
}

void QtPrintCanvas::Line(int x1, int y1, int x2, int y2, int penWidth) {
    if (!painter_.isActive()) return;
    painter_.setPen(QPen(Qt::black, std::max(1, penWidth)));
    painter_.drawLine(x1, y1, x2, y2);
}

void QtPrintCanvas::FillRect(int x, int y, int width, int height) {
    if (!painter_.isActive() || width <= 0 || height <= 0) return;
    // Exact edges in the painter's units, so that the modules of a row and the rows of a QR code
    // meet without seams or overlaps.
    painter_.fillRect(QRectF(x, y, width, height), Qt::black);
}

void QtPrintCanvas::Picture(int picture, int x, int y, int width, int height) {
    if (!painter_.isActive() || picture < 1 || static_cast<std::size_t>(picture) > pictures_.size()) return;
    // The image is scaled into the given rectangle; a dropped picture is a null image.
    painter_.drawImage(QRect(x, y, width, height), pictures_[static_cast<std::size_t>(picture) - 1]);
}

} // namespace kv
