#include "core/printing/BoxLabels.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

#include "core/printing/PrintText.h"

namespace kv {

namespace {

constexpr int kPaperInset = 150;   // the canvas's origin from the paper's corner
constexpr int kQrEdge = 10;        // the code's square from the label's edges
constexpr int kQuietModules = 4;   // the light margin a reader needs around the code
constexpr int kSmallestModule = 3; // 0.3 mm: smaller modules do not scan reliably
constexpr int kMaxCells = 100;     // columns or rows of a sheet at most
constexpr std::string_view kPathSeparator = " / ";

// Control characters (a line break pasted into a name) are printed as spaces.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    return out;
}

std::string CountLine(int count) {
    if (count == 1) return "1 article";
    return std::to_string(std::max(0, count)) + " articles";
}

class LabelPrinter {
public:
    explicit LabelPrinter(PrintCanvas& canvas) : c_(canvas) {}

    // The label in the rectangle given in canvas units.
    void Draw(const BoxLabel& label, int x, int y, int w, int h) {
        // Printers leave a few millimetres at the paper's edges unprinted, and sheets of labels
        // often reach the edges: the texts keep about 4 mm off the label's edges (the code's quiet
        // zone does the same for its modules).
        const int pad = std::clamp(std::min(w, h) / 9, 20, 50);
        const int textLeft = x + pad;
        int textRight = x + w - pad;
        if (const QrMatrix qr = QrModules(label.qrText); !qr.empty()) {
            const QrPlacement at = PlaceQrCode(w, h, qr.size());
            if (at.side > 0) {
                DrawCode(qr, x + at.x, y + at.y, at.module);
                textRight = x + at.x; // the quiet zone keeps the texts off the code
            }
        }
        const int width = textRight - textLeft;
        if (width <= 0) return;
        const int bottom = y + h - pad;
        const int pathFont = std::clamp(h / 9, 28, 56);
        const int bodyFont = std::clamp(h / 12, 24, 40);
        int ty = y + pad;
        if (ty + pathFont > bottom) return;
        Font(pathFont, true);
        Text(textLeft, ty, FitPlacePath(c_, Printable(label.path), width));
        ty += pathFont + pathFont / 4;
        Font(bodyFont, false);
        if (ty + bodyFont > bottom) return;
        Text(textLeft, ty, CountLine(label.count));
        ty += bodyFont + bodyFont / 4;
        for (const std::string& line : label.lines) {
            if (ty + bodyFont > bottom) break;
            Text(textLeft, ty, FitWithEllipsis(c_, Printable(line), width));
            ty += bodyFont;
        }
    }

private:
    void Font(int height, bool bold) {
        PrintFont f;
        f.height = height;
        f.bold = bold;
        c_.SetFont(f);
    }

    void Text(int x, int y, const std::string& text) {
        if (!text.empty()) c_.Text(x, y, text);
    }

    // The dark modules inside the quiet zone, a run of them in a row as one rectangle.
    void DrawCode(const QrMatrix& qr, int x, int y, int module) {
        const int origin = kQuietModules * module;
        for (std::size_t r = 0; r < qr.size(); ++r) {
            const std::vector<bool>& row = qr[r];
            for (std::size_t col = 0; col < row.size();) {
                if (!row[col]) {
                    ++col;
                    continue;
                }
                const std::size_t begin = col;
                while (col < row.size() && row[col]) ++col;
                c_.FillRect(x + origin + static_cast<int>(begin) * module,
                            y + origin + static_cast<int>(r) * module, static_cast<int>(col - begin) * module,
                            module);
            }
        }
    }

    PrintCanvas& c_;
};

} // namespace

const std::vector<LabelLayout>& LabelLayouts() {
    // name, paper, columns, rows, label size, top, left, pitch
    static const std::vector<LabelLayout> layouts = {
        {"3x8-70x37", 2100, 2970, 3, 8, 700, 370, 5, 0, 700, 370},
        {"3x8-70x36", 2100, 2970, 3, 8, 700, 360, 45, 0, 700, 360},
        {"3x7-70x42.3", 2100, 2970, 3, 7, 700, 423, 4, 0, 700, 423},
        {"2x8-105x37", 2100, 2970, 2, 8, 1050, 370, 5, 0, 1050, 370},
        {"2x7-99.1x38.1", 2100, 2970, 2, 7, 991, 381, 152, 47, 1016, 381},
        {"2x5-105x57", 2100, 2970, 2, 5, 1050, 570, 60, 0, 1050, 570},
        {"2x4-105x74", 2100, 2970, 2, 4, 1050, 740, 5, 0, 1050, 740},
    };
    return layouts;
}

const LabelLayout* FindLabelLayout(std::string_view name) {
    for (const LabelLayout& l : LabelLayouts())
        if (l.name == name) return &l;
    return nullptr;
}

bool IsUsable(const LabelLayout& l) {
    if (l.columns < 1 || l.rows < 1 || l.columns > kMaxCells || l.rows > kMaxCells) return false;
    if (l.paperWidth <= 0 || l.paperHeight <= 0 || l.paperWidth > 100000 || l.paperHeight > 100000)
        return false;
    if (l.labelWidth <= 0 || l.labelHeight <= 0 || l.top < 0 || l.left < 0) return false;
    if (l.pitchX < l.labelWidth || l.pitchY < l.labelHeight) return false;
    // Within the limits above these sums stay far below the range of int.
    const long long right = l.left + static_cast<long long>(l.columns - 1) * l.pitchX + l.labelWidth;
    const long long bottom = l.top + static_cast<long long>(l.rows - 1) * l.pitchY + l.labelHeight;
    return right <= l.paperWidth && bottom <= l.paperHeight;
}

LabelCell LabelCellFor(const LabelLayout& layout, int startPosition, std::size_t index) {
    if (!IsUsable(layout)) return {};
    const auto perSheet = static_cast<std::size_t>(layout.PerSheet());
    const auto columns = static_cast<std::size_t>(layout.columns);
    const std::size_t start = startPosition >= 1 && static_cast<std::size_t>(startPosition) <= perSheet
                                  ? static_cast<std::size_t>(startPosition) - 1
                                  : 0;
    const std::size_t position = start + index;
    const std::size_t onSheet = position % perSheet;
    LabelCell cell;
    cell.sheet = position / perSheet;
    cell.x = layout.left + static_cast<int>(onSheet % columns) * layout.pitchX;
    cell.y = layout.top + static_cast<int>(onSheet / columns) * layout.pitchY;
    cell.width = layout.labelWidth;
    cell.height = layout.labelHeight;
    return cell;
}

QrMatrix QrModules(std::string_view text) {
    if (text.empty() || text.size() > kQrMaxBytes) return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
                          0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0) return {};
    const auto n = static_cast<std::size_t>(code->width);
    QrMatrix m(n, std::vector<bool>(n));
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) m[r][c] = (code->data[r * n + c] & 1) != 0;
    return m;
}

QrPlacement PlaceQrCode(int labelWidth, int labelHeight, std::size_t modules) {
    QrPlacement p;
    if (modules == 0 || modules > 1000) return p;
    const int span = static_cast<int>(modules) + 2 * kQuietModules;
    const int room = std::min(labelHeight - 2 * kQrEdge, labelWidth * 2 / 5);
    const int module = room / span;
    if (module < kSmallestModule) return p;
    p.module = module;
    p.side = module * span;
    p.x = labelWidth - kQrEdge - p.side;
    p.y = (labelHeight - p.side) / 2;
    return p;
}

std::string FitPlacePath(PrintCanvas& canvas, std::string_view path, int width) {
    if (width <= 0) return {};
    if (canvas.TextWidth(path) <= width) return std::string(path);
    // The innermost places matter most on a box: the outer ones give way first. A shorter tail is
    // never wider, so the longest one that fits is found by halving (a path may be long).
    std::vector<std::size_t> tails; // where the places after the first begin
    for (std::size_t at = path.find(kPathSeparator); at != std::string_view::npos;
         at = path.find(kPathSeparator, at + kPathSeparator.size()))
        tails.push_back(at + kPathSeparator.size());
    auto shortened = [&](std::size_t k) {
        return std::string(kEllipsis) + std::string(kPathSeparator) + std::string(path.substr(tails[k]));
    };
    std::size_t lo = 0, hi = tails.size(); // the first tail that fits lies in [lo, hi]; hi: none
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (canvas.TextWidth(shortened(mid)) <= width)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo < tails.size()) return shortened(lo);
    const std::size_t last = path.rfind(kPathSeparator);
    const std::string_view innermost =
        last == std::string_view::npos ? path : path.substr(last + kPathSeparator.size());
    return FitWithEllipsis(canvas, innermost, width);
}

int PrintBoxLabels(PrintCanvas& canvas, const std::vector<BoxLabel>& labels, const LabelLayout& layout,
                   int startPosition) {
    if (labels.empty() || !IsUsable(layout)) return 0;
    BeginJob(canvas, kBoxLabelsJobTitle);
    LabelPrinter printer(canvas);
    std::size_t sheet = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (canvas.Aborted()) return 0;
        const LabelCell cell = LabelCellFor(layout, startPosition, i);
        while (sheet < cell.sheet) {
            NextPage(canvas);
            ++sheet;
        }
        printer.Draw(labels[i], cell.x - kPaperInset, cell.y - kPaperInset, cell.width, cell.height);
    }
    EndJob(canvas);
    return static_cast<int>(sheet) + 1;
}

} // namespace kv
