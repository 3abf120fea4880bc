#pragma once
// Placing texts on a print canvas, and what every printout shares: the page geometry, the
// printer errors and the rounding of the layouts.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/platform/PrintCanvas.h"

namespace kv {

inline constexpr const char* kPrintProgramName = "KV Rolvenda 4.0.0";

// A printer that failed: the text says which step.
class EPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* kMsgPrintBegin = "The printer could not start the print job.";
inline constexpr const char* kMsgPrintPage = "The printer could not start a new page.";
inline constexpr const char* kMsgPrintEnd = "The printer could not finish the print job.";

// Usable width and height of a page: the printable area less 15 mm on every side.
struct PageGeometry {
    int width = 0;
    int height = 0;
};
PageGeometry UsablePage(const PrintCanvas& canvas);

// The job's steps, throwing EPrintError when the printer fails.
void BeginJob(PrintCanvas& canvas, const std::string& title);
void NextPage(PrintCanvas& canvas);
void EndJob(PrintCanvas& canvas);

// Selects the font `name` at `height` (0.1 mm) with the given style.
void UseFont(PrintCanvas& canvas, const std::string& name, int height, bool bold, bool italic);
// The text ends at x.
void RightText(PrintCanvas& canvas, int x, int y, std::string_view text);
// The text is centred on x (half its width, rounded toward zero, to the left).
void CentredText(PrintCanvas& canvas, int x, int y, std::string_view text);
// The longest beginning of `text` that is at most `maxWidth` wide. Without a limit (0 or less
// means none) the text stays whole. A column too narrow for even one character gets nothing, so
// that no text runs over its neighbours.
std::string FitToWidth(PrintCanvas& canvas, std::string_view text, int maxWidth);
// The same for a column: a column of zero or negative width prints nothing.
std::string FitToColumn(PrintCanvas& canvas, std::string_view text, int columnWidth);

// The ellipsis of Windows-1252.
inline constexpr std::string_view kEllipsis = "\x85";
// The text when it fits `width`; otherwise its longest beginning (without the spaces it ends in)
// followed by an ellipsis, so that a reader sees something was cut. A width of zero or less,
// or one too narrow even for the ellipsis, gives nothing.
std::string FitWithEllipsis(PrintCanvas& canvas, std::string_view text, int width);

// Rounding to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

} // namespace kv
