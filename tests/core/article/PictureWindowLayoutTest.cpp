// Picture windows: fitting a picture, automatic size, and the six placements.
#include <gtest/gtest.h>

#include "core/article/PictureWindowLayout.h"

namespace kv {
namespace {

TEST(PictureFit, ScalesDownByTheLargerRatioNeverUpAndCentres) {
    struct Case {
        PictureSize picture, area;
        PictureBox drawn;
    } cases[] = {
        {{2000, 500}, {400, 300}, {0, 100, 400, 100}}, // wide: centred vertically
        {{300, 900}, {400, 300}, {150, 0, 100, 300}},  // tall: centred horizontally
        {{800, 600}, {400, 300}, {0, 0, 400, 300}},    // same aspect: fills the area
        {{50, 40}, {400, 300}, {175, 130, 50, 40}},    // small: never enlarged
        {{1000, 10}, {300, 300}, {0, 148, 300, 3}},    // a quotient that is not exact
        {{1000, 1}, {300, 300}, {0, 149, 300, 1}},     // a line never vanishes
        {{400, 300}, {0, 300}, {}},                    // no area: nothing drawn
        {{0, 0}, {400, 300}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.picture, c.area), c.drawn) << c.picture.width << "x" << c.picture.height;
}

TEST(PictureFit, AutomaticSizeIsThePictureButAtLeast100) {
    EXPECT_EQ(AutoPictureWindowSize({50, 40}), (PictureSize{100, 100}));
    EXPECT_EQ(AutoPictureWindowSize({50, 480}), (PictureSize{100, 480}));
    EXPECT_EQ(AutoPictureWindowSize({640, 480}), (PictureSize{640, 480}));
}

TEST(PicturePlacement, EachOptionForTheFirstAndTheSecondWindow) {
    const PictureBox data{100, 50, 600, 400};
    const PictureBox first{700, 50, 300, 200};
    const PictureSize own{250, 180};
    const PicturePoint stored{33, 44};
    struct Case {
        GraphikPosition option;
        PicturePoint firstAt, secondAt;
    } cases[] = {
        {GraphikPosition::Rechts, {700, 50}, {700, 250}},   // right of the data, second below the first
        {GraphikPosition::Unten, {100, 450}, {1000, 50}},   // below the data, second beside the first
        {GraphikPosition::ObenLinks, {1, 1}, {1, 201}},     // screen corner, second below
        {GraphikPosition::Oben, {100, -130}, {1000, -130}}, // above the data by the window's height
        {GraphikPosition::Links, {-150, 50}, {-150, 250}},  // left of the data by the window's width
        {GraphikPosition::Frei, {33, 44}, {33, 44}},        // where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        EXPECT_EQ(PlacePictureWindow(c.option, data, nullptr, own, stored), c.firstAt);
        EXPECT_EQ(PlacePictureWindow(c.option, data, &first, own, stored), c.secondAt);
    }
}

} // namespace
} // namespace kv
