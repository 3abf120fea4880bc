#pragma once
// Labels for the storage places (a box, a shelf, a cupboard) on sheets of self-adhesive labels:
// each label carries the place's path in bold, how many articles it holds, the first lines of
// its content and a QR code on the right. The sheets are placed from the paper's own corner, so
// the canvas must print the whole sheet (its printable area is the paper, see PrintBoxLabels).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/PrintCanvas.h"

namespace kv {

inline constexpr const char* kBoxLabelsJobTitle = "KV Rolvenda - Box labels";

// One label. `path` and `lines` are Windows-1252 bytes like every printed text; `qrText` is
// UTF-8 (a URL or the path); an empty one prints no code.
struct BoxLabel {
    std::string path; // "Attic / Cupboard 2 / Box 14": the places from the outermost, joined by " / "
    int count = 0;    // articles in the place
    std::vector<std::string> lines; // the first lines of its content, "GR 10231 Tenderlok"
    std::string qrText;
};

// A sheet of labels, in 0.1 mm from the paper's top left corner.
struct LabelLayout {
    std::string name; // a stable key ("3x8-70x37") to find the layout by and remember it
    int paperWidth = 2100;
    int paperHeight = 2970;
    int columns = 0;
    int rows = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    int top = 0;    // the first row's top edge
    int left = 0;   // the first column's left edge
    int pitchX = 0; // from a label's left edge to the next one's in the row
    int pitchY = 0; // from a label's top edge to the one's below
    int PerSheet() const { return columns * rows; }
};

// The sheets offered, all A4: 3 x 8 labels of 70 x 37 mm first, then the others.
const std::vector<LabelLayout>& LabelLayouts();
// The layout of that key, or null.
const LabelLayout* FindLabelLayout(std::string_view name);
// True when the labels lie on the paper, side by side without overlapping, and there are at
// most 100 columns and rows.
bool IsUsable(const LabelLayout& layout);

// Where a label goes: the sheet (0 the first) and the label's rectangle on the paper.
struct LabelCell {
    std::size_t sheet = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// The cell of the label `index` (0 the first) of a printout that begins at the position
// `startPosition` of the first sheet (1 the top left label, counted along the rows). Positions
// outside the sheet count as 1. An unusable layout gives an empty cell.
LabelCell LabelCellFor(const LabelLayout& layout, int startPosition, std::size_t index);

// The modules of the QR code of `text` (error correction level M, bytes as they are), row by
// row, true for a dark module, without the quiet zone. An empty text, or one too long for any QR
// code, gives an empty matrix.
using QrMatrix = std::vector<std::vector<bool>>;
QrMatrix QrModules(std::string_view text);
// The most bytes a QR code of level M holds.
inline constexpr std::size_t kQrMaxBytes = 2331;

// Where a label's QR code goes, relative to the label's top left corner: the square of the code
// with its quiet zone of 4 modules, at the right edge 1 mm inside, as high as the label allows
// and at most two fifths of its width; every module a whole number of 0.1 mm. A code whose
// modules would come out smaller than 0.3 mm (too small to read) gets side 0 and is left out.
struct QrPlacement {
    int x = 0;
    int y = 0;
    int side = 0;   // with the quiet zone
    int module = 0; // a module's side
};
QrPlacement PlaceQrCode(int labelWidth, int labelHeight, std::size_t modules);

// The path cut to `width`: whole when it fits, else its outer places give way to an ellipsis
// ("... / Cupboard 2 / Box 14") and the innermost place is cut at its end when even it alone is
// too wide.
std::string FitPlacePath(PrintCanvas& canvas, std::string_view path, int width);

// Prints the labels from `startPosition` of the first sheet on (the used labels of a sheet are
// skipped), as many sheets as they need. The canvas's printable area must be the whole paper:
// its origin lies 15 mm right of and below the paper's corner. Returns the number of pages, 0
// when there was nothing to print (no labels, an unusable layout) or the job was cancelled.
// Throws EPrintError when the printer fails.
int PrintBoxLabels(PrintCanvas& canvas, const std::vector<BoxLabel>& labels, const LabelLayout& layout,
                   int startPosition);

} // namespace kv
