#pragma once
// The printed page as the print layouts see it: logical units of 0.1 mm, x to the right and y
// downwards, with (0, 0) 15 mm right of and below the printable area's top left corner on every
// page. Texts are Windows-1252 bytes and are drawn with their top at y.
#include <string>
#include <string_view>

namespace kv {

struct PrintFont {
    std::string name = "Arial";
    int height = 32; // cell height of a line of text in 0.1 mm
    bool bold = false;
    bool italic = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    // Starts the job under `title`; false when the printer refused it.
    virtual bool Begin(const std::string& title) = 0;
    // Ends the current page and starts the next one; false when the printer failed.
    virtual bool NewPage() = 0;
    // Ends the job; false when the printer failed to finish it.
    virtual bool End() = 0;
    // The user (or the printer) cancelled the job; the layout stops as soon as it sees it.
    virtual bool Aborted() = 0;

    // Size of the printable area in 0.1 mm.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    virtual void SetFont(const PrintFont& font) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual void Text(int x, int y, std::string_view text) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, int penWidth) = 0;
    // A black rectangle, filled to its edges with no outline (the modules of a QR code).
    virtual void FillRect(int x, int y, int width, int height) = 0;
    // A picture the caller registered under `picture`, stretched to the rectangle.
    virtual void Picture(int picture, int x, int y, int width, int height) = 0;
};

} // namespace kv
