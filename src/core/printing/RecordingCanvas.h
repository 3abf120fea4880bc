#pragma once
// A print canvas that keeps everything drawn on it, for tests, benchmarks and the command-line
// tool. Every character is half the font height wide, so layouts can be checked by arithmetic.
// Failures and a cancel can be staged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/PrintCanvas.h"

namespace kv {

struct PrintOp {
    enum class Kind { Text, Line, Picture, Rect };
    Kind kind = Kind::Text;
    int page = 1;
    int x = 0, y = 0;
    int x2 = 0, y2 = 0; // lines: the end; pictures and rectangles: width and height
    int pen = 0;        // lines: pen width; pictures: the picture's number
    std::string text;
    PrintFont font;
};

class RecordingCanvas : public PrintCanvas {
public:
    // Printable area in 0.1 mm; A4 without margins by default.
    explicit RecordingCanvas(int pageWidth = 2100, int pageHeight = 2970)
        : width_(pageWidth), height_(pageHeight) {}

    bool Begin(const std::string& title) override;
    bool NewPage() override;
    bool End() override;
    bool Aborted() override;
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    void SetFont(const PrintFont& font) override { font_ = font; }
    int TextWidth(std::string_view text) override;
    void Text(int x, int y, std::string_view text) override;
    void Line(int x1, int y1, int x2, int y2, int penWidth) override;
    void FillRect(int x, int y, int width, int height) override;
    void Picture(int picture, int x, int y, int width, int height) override;

    // What was drawn.
    std::vector<PrintOp> ops;
    std::string title;
    int pages = 0; // pages started
    bool begun = false;
    bool ended = false;
    // Staged failures: Begin fails, the NewPage that would start page `failAtPage` fails, End fails.
    bool failBegin = false;
    int failAtPage = 0;
    bool failEnd = false;
    // Aborted() answers true once this many texts have been drawn (0: never).
    std::size_t abortAfterTexts = 0;
    // Keep only the count of texts, not the texts themselves (for long benchmarks).
    bool countOnly = false;
    std::size_t textCount = 0;

    // The texts drawn, in order, and helpers for tests.
    std::vector<const PrintOp*> Texts(int page = 0) const;
    const PrintOp* FindText(std::string_view text, int page = 0) const;
    bool HasTextContaining(std::string_view part, int page = 0) const;
    // The filled rectangles drawn, in order.
    std::vector<const PrintOp*> Rects(int page = 0) const;
    // The width of a text drawn, in the font it was drawn with.
    static int WidthOf(const PrintOp& op) { return static_cast<int>(op.text.size()) * (op.font.height / 2); }

private:
    int width_;
    int height_;
    PrintFont font_;
};

} // namespace kv
