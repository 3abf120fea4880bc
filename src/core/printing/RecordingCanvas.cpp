/*
 * Records each drawing call as a PrintOp tagged with the current page number, and stages the
 * printer's side. Begin sets the page count to 1 and NewPage increments it. Each step can be made
 * to fail through the public flags. Text widths are the byte count times half the font height, so
 * layouts can be checked by arithmetic. The query helpers filter the recorded ops by kind and
 * page, with page 0 meaning every page.
 */
#include "core/printing/RecordingCanvas.h"

namespace kv {

bool RecordingCanvas::Begin(const std::string& t) {
    if (failBegin) return false;
    title = t;
    begun = true;
    pages = 1;
    return true;
}

bool RecordingCanvas::NewPage() {
    // failAtPage names the page that would be started: a value of 3 lets the move to page 2
    // succeed, fails the move to page 3 and leaves pages at 2.
    if (failAtPage == pages + 1) return false;
    ++pages;
    return true;
}

bool RecordingCanvas::End() {
    if (failEnd) return false;
    ended = true;
    return true;
}

bool RecordingCanvas::Aborted() {
    // Counts texts drawn, not texts kept, so a cancel can also be staged in a countOnly run.
    return abortAfterTexts > 0 && textCount >= abortAfterTexts;
}

int RecordingCanvas::TextWidth(std::string_view text) {
    // Byte count times half the height, rounded down: at height 36 each byte is 18 wide, so "Date"
    // is 72 wide.
    return static_cast<int>(text.size()) * (font_.height / 2);
}

void RecordingCanvas::Text(int x, int y, std::string_view text) {
    // Counted before the countOnly check, so textCount grows in both modes.
    ++textCount;
    if (countOnly) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Text;
    op.page = pages;
    op.x = x;
    op.y = y;
    // The text is copied because the view need not outlive the call.
    op.text = std::string(text);
    op.font = font_;
    ops.push_back(std::move(op));
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2, int penWidth) {
    if (countOnly) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Line;
    op.page = pages;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.pen = penWidth;
    ops.push_back(std::move(op));
}

void RecordingCanvas::FillRect(int x, int y, int width, int height) {
    if (countOnly) return;
    PrintOp op;
    op.kind = PrintOp::Kind::Rect;
    op.page = pages;
    op.x = x;
    op.y = y;
    // For rectangles, x2 and y2 hold the width and height, not the far corner.
    op.x2 = width;
    op.y2 = height;
    ops.push_back(std::move(op));
}

void RecordingCanvas::Picture(int picture, int x, int y, int width, int height) {
    PrintOp op;
    op.kind = PrintOp::Kind::Picture;
    op.page = pages;
    op.x = x;
    op.y = y;
    op.x2 = width;
    op.y2 = height;
    // The picture's number is kept in pen.
    op.pen = picture;
    ops.push_back(std::move(op));
}

std::vector<const PrintOp*> RecordingCanvas::Texts(int page) const {
    std::vector<const PrintOp*> out;
    for (const PrintOp& op : ops)
        if (op.kind == PrintOp::Kind::Text && (page == 0 || op.page == page)) out.push_back(&op);
    return out;
}

std::vector<const PrintOp*> RecordingCanvas::Rects(int page) const {
    std::vector<const PrintOp*> out;
    for (const PrintOp& op : ops)
        if (op.kind == PrintOp::Kind::Rect && (page == 0 || op.page == page)) out.push_back(&op);
    return out;
}

const PrintOp* RecordingCanvas::FindText(std::string_view text, int page) const {
    for (const PrintOp& op : ops)
        if (op.kind == PrintOp::Kind::Text && op.text == text && (page == 0 || op.page == page)) return &op;
    return nullptr;
}

bool RecordingCanvas::HasTextContaining(std::string_view part, int page) const {
    for (const PrintOp& op : ops)
        if (op.kind == PrintOp::Kind::Text && op.text.find(part) != std::string::npos &&
            (page == 0 || op.page == page))
            return true;
    return false;
}

} // namespace kv
