/*
 * Tests the text placement helpers against a RecordingCanvas whose size-20 font measures 10 units
 * a character, so every expected position and cut can be worked by hand. The tests cover
 * right-aligned and centred placement, cutting to a width with and without an ellipsis, rounding
 * of halves to even, and the usable area of an A4 page.
 */
#include <gtest/gtest.h>

#include "core/printing/PrintText.h"
#include "core/printing/RecordingCanvas.h"

namespace kv {
namespace {

TEST(PrintText, PlacesTextsRightAlignedAndCentred) {
    RecordingCanvas c;
    c.SetFont({"Arial", 20, false, false}); // 10 units a character
    // The text ends at x 500: "abc" is 30 wide, so it starts at 470.
    RightText(c, 500, 7, "abc");
    CentredText(c, 500, 9, "abcde"); // half of 50 is 25
    CentredText(c, 500, 9, "a");     // half of 10 is 5
    ASSERT_EQ(c.ops.size(), 3u);
    EXPECT_EQ(c.ops[0].x, 470);
    EXPECT_EQ(c.ops[0].y, 7);
    EXPECT_EQ(c.ops[1].x, 475);
    EXPECT_EQ(c.ops[2].x, 495);
}

TEST(PrintText, FitsTextsToAWidth) {
    RecordingCanvas c;
    c.SetFont({"Arial", 20, false, false});
    struct Case {
        const char* text;
        int width;
        const char* fitted;
    };
    // The longest prefix that fits is kept. A width of 59 holds 5 characters (50 units), a width
    // of 9 holds none, and a width of 0 cuts nothing.
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},
        {"abcdef", 59, "abcde"},
        {"abcdef", 10, "a"},
        {"abcdef", 9, ""},
        {"abcdef", 0, "abcdef"}, // no limit
        {"", 5, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FitToWidth(c, k.text, k.width), k.fitted) << k.text << " " << k.width;
    // Unlike FitToWidth, a zero or negative width gives an empty text, and a width of 25 holds two
    // characters (20 units).
    EXPECT_EQ(FitToColumn(c, "abc", 0), "");
    EXPECT_EQ(FitToColumn(c, "abc", -20), "");
    EXPECT_EQ(FitToColumn(c, "abc", 25), "ab");
}

TEST(PrintText, CutsTextsWithAnEllipsis) {
    RecordingCanvas c;
    c.SetFont({"Arial", 20, false, false}); // 10 units a character, the ellipsis too
    const std::string e(kEllipsis);
    struct Case {
        const char* text;
        int width;
        std::string fitted;
    };
    // The ellipsis is 10 wide. At 59, four characters plus the ellipsis make 50, while five would
    // make 60. At 50, "abc " plus the ellipsis would fit, but the trailing space is dropped.
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},   // fits
        {"abcdef", 59, "abcd" + e}, // the ellipsis takes the place of two characters
        {"abc def", 50, "abc" + e}, // no space before the ellipsis
        {"abcdef", 10, e},          {"abcdef", 9, ""}, {"abcdef", 0, ""}, {"abcdef", -5, ""}, {"", 5, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FitWithEllipsis(c, k.text, k.width), k.fitted) << k.text << " " << k.width;
}

TEST(PrintText, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(40.0), 40);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(12.6), 13);
}

// The page is 2100 by 2970 units, and 300 units taken from each dimension leave 1800 by 2670. That
// makes 150 units, or 15 mm, on each side.
TEST(PrintText, UsablePageLeavesFifteenMillimetresOnEverySide) {
    const RecordingCanvas a4;
    EXPECT_EQ(UsablePage(a4).width, 1800);
    EXPECT_EQ(UsablePage(a4).height, 2670);
}

} // namespace
} // namespace kv
