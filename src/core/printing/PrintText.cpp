/*
 * Thin helpers over PrintCanvas. The job steps turn a false result from the canvas into
 * EPrintError. The text helpers place a text by its right end or by its centre. The fitting
 * helpers cut a text to a width by measuring its beginnings with the canvas's own TextWidth.
 * FitWithEllipsis and FitToColumn both build on FitToWidth.
 */
#include "core/printing/PrintText.h"

#include <algorithm>
#include <cmath>

namespace kv {

PageGeometry UsablePage(const PrintCanvas& canvas) {
    // 300 is 15 mm on each of two sides in 0.1 mm units; only the size shrinks, and the offset of
    // the area is left to the callers.
    return {canvas.PageWidth() - 300, canvas.PageHeight() - 300};
}

void BeginJob(PrintCanvas& canvas, const std::string& title) {
    if (!canvas.Begin(title)) throw EPrintError(kMsgPrintBegin);
}

void NextPage(PrintCanvas& canvas) {
    if (!canvas.NewPage()) throw EPrintError(kMsgPrintPage);
}

void EndJob(PrintCanvas& canvas) {
    if (!canvas.End()) throw EPrintError(kMsgPrintEnd);
}

void RightText(PrintCanvas& canvas, int x, int y, std::string_view text) {
    canvas.Text(x - canvas.TextWidth(text), y, text);
}

void UseFont(PrintCanvas& canvas, const std::string& name, int height, bool bold, bool italic) {
    PrintFont f;
    f.name = name;
    f.height = height;
    f.bold = bold;
    f.italic = italic;
    canvas.SetFont(f);
}

void CentredText(PrintCanvas& canvas, int x, int y, std::string_view text) {
    // Integer division: a text 101 wide starts 50 to the left of x.
    canvas.Text(x - canvas.TextWidth(text) / 2, y, text);
}

std::string FitToWidth(PrintCanvas& canvas, std::string_view text, int maxWidth) {
    // A maxWidth of zero or less means no limit, so the text is returned whole.
    if (maxWidth <= 0 || text.empty() || canvas.TextWidth(text) <= maxWidth) return std::string(text);
    // Widths grow with every character, so the longest fitting beginning is found by halving.
    std::size_t fits = 0, tooWide = text.size();
    // Invariant: the beginning of length `fits` is known to fit and that of `tooWide` is known not
    // to. Example: 10 characters of width 18 with maxWidth 100 try mid 5 (90, fits), then 7 (126,
    // too wide), then 6 (108, too wide), and give 5 characters.
    while (tooWide - fits > 1) {
        const std::size_t mid = fits + (tooWide - fits) / 2;
        if (canvas.TextWidth(text.substr(0, mid)) <= maxWidth)
            fits = mid;
        else
            tooWide = mid;
    }
    return std::string(text.substr(0, fits));
}

std::string FitToColumn(PrintCanvas& canvas, std::string_view text, int columnWidth) {
    if (columnWidth <= 0) return {};
    return FitToWidth(canvas, text, columnWidth);
}

std::string FitWithEllipsis(PrintCanvas& canvas, std::string_view text, int width) {
    if (width <= 0) return {};
    if (canvas.TextWidth(text) <= width) return std::string(text);
    // The head is first fitted to the width less the ellipsis; max(1, ...) keeps the limit
    // positive, so FitToWidth does not read it as no limit.
    std::string head = FitToWidth(canvas, text, std::max(1, width - canvas.TextWidth(kEllipsis)));
    // A font may set the pair of the last character and the ellipsis wider than the two alone.
    while (true) {
        while (!head.empty() && head.back() == ' ') head.pop_back();
        std::string cut = head + std::string(kEllipsis);
        if (canvas.TextWidth(cut) <= width) return cut;
        // When even the bare ellipsis is too wide, nothing is printed.
        if (head.empty()) return {};
        head.pop_back();
    }
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

} // namespace kv
