/*
 * Checks how box labels print onto A4 sheets: the table of sheet layouts in tenths of a
 * millimetre, the cell each label gets from a start position, and what PrintBoxLabels draws on a
 * RecordingCanvas, which records texts and rectangles per page. Label cells are in paper
 * coordinates, while the canvas origin lies kInset further in, so the tests subtract kInset before
 * comparing cells with recorded operations. Further tests cover shortening texts with an ellipsis,
 * building and placing the QR module matrix, and how printing reacts to unusable layouts, no
 * labels, cancelling and a failing printer.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/printing/BoxLabels.h"
#include "core/printing/PrintText.h"
#include "core/printing/RecordingCanvas.h"

namespace kv {
namespace {

// The canvas's origin lies 15 mm inside the paper's corner.
constexpr int kInset = 150;

// Throws for an unknown name, so the test fails instead of dereferencing a null pointer.
const LabelLayout& Layout(std::string_view name) {
    const LabelLayout* l = FindLabelLayout(name);
    if (!l) throw std::runtime_error("no layout " + std::string(name));
    return *l;
}

// Defaults to two articles, no content lines and no QR text.
BoxLabel Label(std::string path, int count = 2, std::vector<std::string> lines = {}, std::string qr = {}) {
    return {std::move(path), count, std::move(lines), std::move(qr)};
}

// True when the 7 x 7 modules from (row, col) are a finder pattern: a dark ring, a light ring and
// a dark 3 x 3 core.
bool FinderAt(const QrMatrix& m, std::size_t row, std::size_t col) {
    // ring is the module's distance from the nearest edge of the 7 x 7 block. Ring 0 and the core
    // rings 2 and 3 must be dark and ring 1 light; for r = 1, c = 3 the ring is min(1, 3, 5, 3) =
    // 1. The caller must keep row + 6 and col + 6 inside the matrix.
    for (std::size_t r = 0; r < 7; ++r)
        for (std::size_t c = 0; c < 7; ++c) {
            const std::size_t ring = std::min(std::min(r, c), std::min(6 - r, 6 - c));
            if (m[row + r][col + c] != (ring != 1)) return false;
        }
    return true;
}

// Used to check that the printed rectangles cover exactly the dark area.
std::size_t DarkModules(const QrMatrix& m) {
    std::size_t n = 0;
    for (const auto& row : m)
        for (bool dark : row) n += dark ? 1 : 0;
    return n;
}

// 2100 by 2970 tenths of a millimetre is A4. Names must be unique because layouts are looked up by
// name.
TEST(BoxLabels, SheetLayoutsLieOnA4) {
    std::set<std::string> names;
    for (const LabelLayout& l : LabelLayouts()) {
        EXPECT_TRUE(IsUsable(l)) << l.name;
        EXPECT_EQ(l.paperWidth, 2100) << l.name;
        EXPECT_EQ(l.paperHeight, 2970) << l.name;
        EXPECT_TRUE(names.insert(l.name).second) << "twice: " << l.name;
    }
    EXPECT_EQ(LabelLayouts().front().name, "3x8-70x37");
    EXPECT_EQ(Layout("3x8-70x37").PerSheet(), 24);
    // 700 by 370 is the 70 x 37 mm label in the layout's name.
    EXPECT_EQ(Layout("3x8-70x37").labelWidth, 700);
    EXPECT_EQ(Layout("3x8-70x37").labelHeight, 370);
    EXPECT_EQ(Layout("2x4-105x74").PerSheet(), 8);
    EXPECT_EQ(Layout("2x4-105x74").labelWidth, 1050);
    EXPECT_EQ(Layout("2x4-105x74").labelHeight, 740);
    EXPECT_EQ(FindLabelLayout("4x4-nothing"), nullptr);
}

// Each case breaks one rule of a usable layout. Two 1050-wide columns already fill the 2100 width,
// so any left offset overflows. Four 740-high rows from top 300 end at 3260, past 2970. A pitch of
// 2000000000 must be refused rather than overflow the sheet height.
TEST(BoxLabels, RefusesLayoutsThatDoNotFitThePaper) {
    const LabelLayout good = Layout("2x4-105x74");
    struct Case {
        const char* what;
        void (*change)(LabelLayout&);
    };
    const Case cases[] = {
        {"no columns", [](LabelLayout& l) { l.columns = 0; }},
        {"negative rows", [](LabelLayout& l) { l.rows = -3; }},
        {"too many columns", [](LabelLayout& l) { l.columns = 101; }},
        {"labels overlap", [](LabelLayout& l) { l.pitchX = l.labelWidth - 1; }},
        {"rows overlap", [](LabelLayout& l) { l.pitchY = 0; }},
        {"past the right edge", [](LabelLayout& l) { l.left = 1; }},
        {"past the bottom", [](LabelLayout& l) { l.top = 300; }},
        {"above the paper", [](LabelLayout& l) { l.top = -1; }},
        {"no label", [](LabelLayout& l) { l.labelHeight = 0; }},
        {"huge pitch", [](LabelLayout& l) { l.pitchY = 2000000000; }},
    };
    EXPECT_TRUE(IsUsable(good));
    for (const Case& k : cases) {
        LabelLayout l = good;
        k.change(l);
        EXPECT_FALSE(IsUsable(l)) << k.what;
        RecordingCanvas c;
        // An unusable layout prints nothing, never begins a print job and yields a cell of zero
        // width.
        EXPECT_EQ(PrintBoxLabels(c, {Label("Box 1")}, l, 1), 0) << k.what;
        EXPECT_FALSE(c.begun) << k.what;
        EXPECT_EQ(LabelCellFor(l, 1, 5).width, 0) << k.what;
    }
}

// Positions count from 1, row by row. On 3x8-70x37 the top margin is 5, so start 5 is row 1,
// column 1: x 700, y 5 + 370 = 375. A start outside 1..PerSheet acts as 1. On 2x4-105x74, start 8
// with label 16 reaches position 24, which is sheet index 2, row 3, column 1: x 1050, y 5 + 3 ×
// 740 = 2225. On 2x7 the second column starts at the left margin 47 plus one pitch of 1016.
TEST(BoxLabels, LabelsFillTheSheetRowByRowFromTheStartPosition) {
    struct Case {
        const char* layout;
        int start;
        std::size_t index;
        std::size_t sheet;
        int x, y;
    };
    const Case cases[] = {
        {"3x8-70x37", 1, 0, 0, 0, 5},
        {"3x8-70x37", 1, 2, 0, 1400, 5},
        {"3x8-70x37", 1, 4, 0, 700, 375},
        {"3x8-70x37", 1, 23, 0, 1400, 2595},
        {"3x8-70x37", 1, 24, 1, 0, 5},
        {"3x8-70x37", 5, 0, 0, 700, 375},
        {"3x8-70x37", 24, 0, 0, 1400, 2595},
        {"3x8-70x37", 24, 1, 1, 0, 5},
        {"3x8-70x37", 0, 0, 0, 0, 5},  // before the first position: the first
        {"3x8-70x37", 25, 0, 0, 0, 5}, // past the sheet: the first
        {"2x4-105x74", 1, 1, 0, 1050, 5},
        {"2x4-105x74", 3, 0, 0, 0, 745},
        {"2x4-105x74", 3, 5, 0, 1050, 2225},
        {"2x4-105x74", 3, 6, 1, 0, 5},
        {"2x4-105x74", 8, 16, 2, 1050, 2225},
        {"2x7-99.1x38.1", 2, 0, 0, 47 + 1016, 152}, // a gap between the columns
    };
    for (const Case& k : cases) {
        const LabelCell cell = LabelCellFor(Layout(k.layout), k.start, k.index);
        EXPECT_EQ(cell.sheet, k.sheet) << k.layout << " start " << k.start << " label " << k.index;
        EXPECT_EQ(cell.x, k.x) << k.layout << " start " << k.start << " label " << k.index;
        EXPECT_EQ(cell.y, k.y) << k.layout << " start " << k.start << " label " << k.index;
        EXPECT_EQ(cell.width, Layout(k.layout).labelWidth);
        EXPECT_EQ(cell.height, Layout(k.layout).labelHeight);
    }
}

TEST(BoxLabels, PrintsEachLabelInItsCellAndStartsANewSheetWhenOneIsFull) {
    for (const char* name : {"3x8-70x37", "2x4-105x74"}) {
        const LabelLayout& layout = Layout(name);
        std::vector<BoxLabel> labels;
        const int count = layout.PerSheet() + 2;
        for (int i = 0; i < count; ++i)
            labels.push_back(Label("Box " + std::to_string(i + 1), i, {"GR 10231 Tenderlok"},
                                   "https://example.org/places/" + std::to_string(i + 1)));
        const int start = 3; // two labels of the first sheet are used: four go onto the second
        RecordingCanvas c;
        // The return value is the number of sheets printed.
        ASSERT_EQ(PrintBoxLabels(c, labels, layout, start), 2) << name;
        EXPECT_TRUE(c.ended);
        EXPECT_EQ(c.title, kBoxLabelsJobTitle);
        for (int i = 0; i < count; ++i) {
            const LabelCell cell = LabelCellFor(layout, start, static_cast<std::size_t>(i));
            const int page = static_cast<int>(cell.sheet) + 1;
            EXPECT_EQ(page, i < layout.PerSheet() - 2 ? 1 : 2) << name << " label " << i;
            // Subtracting kInset turns the cell's paper coordinates into the canvas coordinates of
            // the recorded operations.
            const int left = cell.x - kInset, top = cell.y - kInset;
            const PrintOp* path = c.FindText("Box " + std::to_string(i + 1), page);
            ASSERT_NE(path, nullptr) << name << " label " << i;
            EXPECT_TRUE(path->font.bold);
            // Texts begin 3 to 6 mm inside the label's top left corner: clear of a printer's
            // unprinted edge where the sheet reaches the paper's edge, without wasting the label.
            EXPECT_GE(path->x, left + 30);
            EXPECT_LE(path->x, left + 60);
            EXPECT_GE(path->y, top + 30);
            EXPECT_LE(path->y, top + 60);
            // Label i carries i articles, so label 1 checks the singular.
            EXPECT_TRUE(c.FindText(i == 1 ? "1 article" : std::to_string(i) + " articles", page));

            // The code's modules lie in the square at the label's right, inside its quiet zone, and
            // cover exactly the dark modules of the code.
            const QrMatrix qr = QrModules("https://example.org/places/" + std::to_string(i + 1));
            const QrPlacement at = PlaceQrCode(cell.width, cell.height, qr.size());
            ASSERT_GT(at.side, 0) << name;
            // PlaceQrCode gives the square's offset, side and module size within the cell. The
            // modules start four modules in from the square's corner, leaving the quiet zone.
            const int codeLeft = left + at.x + 4 * at.module, codeTop = top + at.y + 4 * at.module;
            const int codeSize = static_cast<int>(qr.size()) * at.module;
            long long area = 0;
            for (const PrintOp* r : c.Rects(page)) {
                if (r->x < left || r->x >= left + cell.width || r->y < top || r->y >= top + cell.height)
                    continue; // another label's
                EXPECT_GE(r->x, codeLeft);
                EXPECT_GE(r->y, codeTop);
                EXPECT_LE(r->x + r->x2, codeLeft + codeSize);
                EXPECT_LE(r->y + r->y2, codeTop + codeSize);
                area += static_cast<long long>(r->x2) * r->y2;
            }
            // The rectangles' summed area must equal the number of dark modules times the module
            // side squared.
            EXPECT_EQ(area, static_cast<long long>(DarkModules(qr)) * at.module * at.module) << name << i;
            // The square stays on the label and the texts stay left of it.
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x + at.side, cell.width);
            EXPECT_LE(at.y + at.side, cell.height);
            for (const PrintOp* t : c.Texts(page)) {
                if (t->x >= left && t->x < left + cell.width && t->y >= top && t->y < top + cell.height) {
                    // Every text on this label must end at or before the code square's left side.
                    EXPECT_LE(t->x + RecordingCanvas::WidthOf(*t), left + at.x) << t->text;
                }
            }
        }
    }
}

TEST(BoxLabels, DrawsARunOfDarkModulesAsOneRectangle) {
    RecordingCanvas c;
    const std::string text = "Attic / Box 14";
    ASSERT_EQ(PrintBoxLabels(c, {Label("Box 14", 1, {}, text)}, Layout("2x4-105x74"), 1), 1);
    const QrMatrix qr = QrModules(text);
    std::size_t runs = 0;
    for (const auto& row : qr)
        for (std::size_t col = 0; col < row.size(); ++col) runs += row[col] && (col == 0 || !row[col - 1]);
    EXPECT_EQ(c.Rects().size(), runs);
}

TEST(BoxLabels, ShowsAsManyContentLinesAsFitTheLabel) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 50; ++i) lines.push_back("line " + std::to_string(i));
    for (const char* name : {"3x8-70x37", "2x4-105x74"}) {
        const LabelLayout& layout = Layout(name);
        RecordingCanvas c;
        // 50 lines are far more than either label holds.
        ASSERT_EQ(PrintBoxLabels(c, {Label("Box", 50, lines, "Box")}, layout, 1), 1);
        const LabelCell cell = LabelCellFor(layout, 1, 0);
        std::size_t shown = 0;
        int lowest = 0;
        for (const PrintOp* t : c.Texts()) {
            // No text may reach below the label's bottom edge in canvas coordinates.
            EXPECT_LE(t->y + t->font.height, cell.y + cell.height - kInset) << name << ": " << t->text;
            if (t->text.rfind("line ", 0) == 0) {
                EXPECT_EQ(t->text, lines[shown]) << name; // in their order, none left out
                ++shown;
                lowest = std::max(lowest, t->y + t->font.height);
            }
        }
        EXPECT_GE(shown, 5u) << name;
        EXPECT_LT(shown, lines.size()) << name;
        // One more line would not fit above the bottom margin (at most 5 mm).
        EXPECT_GT(lowest + c.Texts().back()->font.height, cell.y + cell.height - kInset - 50) << name;
    }
    // The 37 mm label in numbers: 4 mm margins, the path, the count and six lines.
    RecordingCanvas c;
    PrintBoxLabels(c, {Label("Box", 50, lines, "Box")}, Layout("3x8-70x37"), 1);
    // Two texts for the path and the count, plus six content lines.
    EXPECT_EQ(c.Texts().size(), 2u + 6u);
}

TEST(BoxLabels, CutsLongTextsWithAnEllipsis) {
    const std::string cut = std::string(kEllipsis);
    RecordingCanvas c;
    // Font height 20 makes each character 10 units wide on the recording canvas, so the
    // 27-character path needs exactly 270.
    c.SetFont({"Arial", 20, false, false}); // 10 units a character
    struct Case {
        const char* path;
        int width;
        std::string fitted;
    };
    const Case cases[] = {
        {"Attic / Cupboard 2 / Box 14", 270, "Attic / Cupboard 2 / Box 14"},
        {"Attic / Cupboard 2 / Box 14", 269, cut + " / Cupboard 2 / Box 14"},
        {"Attic / Cupboard 2 / Box 14", 229, cut + " / Box 14"},
        {"Attic / Cupboard 2 / Box 14", 99, "Box 14"},
        {"Attic / Cupboard 2 / Box 14", 50, "Box" + cut}, // no space before the ellipsis
        {"Attic / Cupboard 2 / Box 14", 9, ""},
        {"Attic / Cupboard 2 / Box 14", 0, ""},
        {"Werkstattregal", 100, "Werkstatt" + cut},
        {"Werkstattregal", 10, cut},
        {"K\xFC"
         "che / Schrank",
         150,
         "K\xFC"
         "che / Schrank"}, // Windows-1252: one byte a character
        {"K\xFC"
         "che / Schrank",
         110, cut + " / Schrank"},
    };
    // Leading places are dropped at " / " boundaries, with the ellipsis standing in for them,
    // while the last place is kept. When even that does not fit, the last place stands alone, then
    // is cut at its end; below the narrowest text, nothing is shown.
    for (const Case& k : cases)
        EXPECT_EQ(FitPlacePath(c, k.path, k.width), k.fitted) << k.path << " " << k.width;

    // A path of a hundred thousand places is cut without measuring every tail.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "Box / ";
    deep += "Last";
    // Only the tail that fits survives: the ellipsis, then " / Box / Box / Last".
    EXPECT_EQ(FitPlacePath(c, deep, 200), cut + " / Box / Box / Last");

    // On the label: the path in bold within the text column, content lines cut at their end.
    RecordingCanvas sheet;
    const std::string longPath = "Dachboden / Schrank am Fenster links / Fach oben / Kiste 14";
    const std::string longLine = "GR 10231 Tenderlok mit sehr langem Namen, Epoche III, Wannentender";
    PrintBoxLabels(sheet, {Label(longPath, 3, {longLine}, "x")}, Layout("3x8-70x37"), 1);
    const auto texts = sheet.Texts();
    // The three texts are the path, the article count and the one content line.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, cut + " / Kiste 14");
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_TRUE(texts[2]->text.ends_with(cut)) << texts[2]->text;
    EXPECT_EQ(texts[2]->text.substr(0, 8), "GR 10231");
}

TEST(BoxLabels, ControlCharactersPrintAsSpaces) {
    RecordingCanvas c;
    // A newline and a tab each become a single space, and a count of 0 takes the plural.
    PrintBoxLabels(c, {Label("Box\n14", 0, {"a\tb"})}, Layout("2x4-105x74"), 1);
    EXPECT_TRUE(c.FindText("Box 14"));
    EXPECT_TRUE(c.FindText("0 articles"));
    EXPECT_TRUE(c.FindText("a b"));
}

// Sizes follow the QR versions: 21 modules for version 1, four more for each further version, so
// 29 for version 3 and 177 for version 40.
TEST(BoxLabels, QrCodeOfAShortTextHasItsThreeFinderPatterns) {
    struct Case {
        std::string text;
        std::size_t size;
    };
    const Case cases[] = {
        {"Attic / Box 14", 21},                // version 1 holds 14 bytes at level M
        {"https://example.org/places/14", 29}, // version 3
        {std::string("a\0b", 3), 21},          // bytes as they are
        {std::string(kQrMaxBytes, 'x'), 177},  // version 40, the largest
    };
    for (const Case& k : cases) {
        const QrMatrix m = QrModules(k.text);
        ASSERT_EQ(m.size(), k.size) << k.text.size() << " bytes";
        for (const auto& row : m) ASSERT_EQ(row.size(), k.size);
        // far is the first row or column of a finder pattern at the far edge; the fourth corner
        // has none.
        const std::size_t far = k.size - 7;
        EXPECT_TRUE(FinderAt(m, 0, 0));
        EXPECT_TRUE(FinderAt(m, 0, far));
        EXPECT_TRUE(FinderAt(m, far, 0));
        EXPECT_FALSE(FinderAt(m, far, far));
        // The separators around the finder patterns are light, the timing pattern alternates.
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_FALSE(m[7][i]);
            EXPECT_FALSE(m[i][7]);
            // Row 7 from column far − 1 to far + 6 is the separator under the top-right finder
            // pattern.
            EXPECT_FALSE(m[7][far - 1 + i]);
        }
        // Between the separators, the timing pattern in row 6 is dark on even columns.
        for (std::size_t i = 8; i < far - 1; ++i) EXPECT_EQ(m[6][i], i % 2 == 0) << i;
    }
}

TEST(BoxLabels, TextTooLongForAQrCodeGivesNoneAndTheLabelPrintsWithoutIt) {
    // Too many bytes, even ten million, and empty text give an empty matrix instead of a code.
    EXPECT_TRUE(QrModules(std::string(kQrMaxBytes + 1, 'x')).empty());
    EXPECT_TRUE(QrModules(std::string(10'000'000, 'x')).empty());
    EXPECT_TRUE(QrModules("").empty());

    RecordingCanvas c;
    const LabelLayout& layout = Layout("3x8-70x37");
    const std::string line(200, 'w');
    ASSERT_EQ(PrintBoxLabels(c, {Label("Box", 1, {line}, std::string(kQrMaxBytes + 1, 'x'))}, layout, 1), 1);
    // Without a code no rectangle is drawn, and the label still prints its texts.
    EXPECT_TRUE(c.Rects().empty());
    EXPECT_TRUE(c.FindText("1 article"));
    // Without a code the texts take the label's whole width (less its margins).
    const PrintOp* cutLine = c.Texts().back();
    // This label starts at paper x 0, so its right edge lies at labelWidth − kInset on the canvas.
    // The cut line must end within 6 mm of that edge.
    EXPECT_GT(cutLine->x + RecordingCanvas::WidthOf(*cutLine), layout.labelWidth - kInset - 60);
    EXPECT_LE(cutLine->x + RecordingCanvas::WidthOf(*cutLine), layout.labelWidth - kInset);
}

TEST(BoxLabels, CodeTooFineForTheLabelIsLeftOut) {
    // Fewer modules give larger ones: 21 modules on a 70 x 37 mm cell get modules wider than 5
    // units.
    EXPECT_GT(PlaceQrCode(700, 370, 21).module, 5);
    EXPECT_EQ(PlaceQrCode(700, 370, 177).side, 0); // 0.15 mm modules would not scan
    // No modules, or a negative cell, give no placement.
    EXPECT_EQ(PlaceQrCode(1050, 740, 0).side, 0);
    EXPECT_EQ(PlaceQrCode(-5, -5, 21).side, 0);
    RecordingCanvas c;
    // A code of the largest size is left out on the small label, but the text still prints.
    PrintBoxLabels(c, {Label("Box", 1, {}, std::string(kQrMaxBytes, 'x'))}, Layout("3x8-70x37"), 1);
    EXPECT_TRUE(c.Rects().empty());
    EXPECT_TRUE(c.FindText("Box"));
}

TEST(BoxLabels, NoLabelsPrintNothing) {
    RecordingCanvas c;
    // Zero labels means no job, no operations and no pages.
    EXPECT_EQ(PrintBoxLabels(c, {}, Layout("3x8-70x37"), 1), 0);
    EXPECT_FALSE(c.begun);
    EXPECT_TRUE(c.ops.empty());
    EXPECT_EQ(c.pages, 0);
}

TEST(BoxLabels, StopsWhenCancelledAndReportsAFailingPrinter) {
    std::vector<BoxLabel> labels(30, Label("Box"));
    RecordingCanvas cancelled;
    // The canvas aborts after four texts. Printing then returns 0 sheets, never ends the job and
    // records at most six texts.
    cancelled.abortAfterTexts = 4;
    EXPECT_EQ(PrintBoxLabels(cancelled, labels, Layout("2x4-105x74"), 1), 0);
    EXPECT_FALSE(cancelled.ended);
    EXPECT_LE(cancelled.Texts().size(), 6u);

    RecordingCanvas noSecondSheet;
    noSecondSheet.failAtPage = 2;
    // A failure to begin the second sheet, or the job itself, surfaces as EPrintError.
    EXPECT_THROW(PrintBoxLabels(noSecondSheet, labels, Layout("2x4-105x74"), 1), EPrintError);
    RecordingCanvas noStart;
    noStart.failBegin = true;
    EXPECT_THROW(PrintBoxLabels(noStart, labels, Layout("2x4-105x74"), 1), EPrintError);
}

} // namespace
} // namespace kv
