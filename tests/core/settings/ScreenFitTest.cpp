/*
 * Checks how stored window rectangles are brought back onto the attached screens, how a window is
 * centred on a screen, and how large the first window is. Each test is a table of inputs and the
 * rectangle that FitOnScreen, CentreOnScreen or FirstWindowSize must return.
 */
#include "core/settings/ScreenFit.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kv;

// The rectangle goes to the screen it overlaps most, or to the first screen if it overlaps none.
// It is then shifted inside that screen and shrunk to the screen's size. For {1000, 700, 640, 491}
// on 1280×800, x becomes 1280 − 640 = 640 and y becomes 800 − 491 = 309. With an empty screen list
// the rectangle comes back unchanged.
TEST(ScreenFitTest, StoredRectanglesComeBackWhollyOnAScreen) {
    const std::vector<ScreenRect> screens = {{0, 0, 1280, 800}, {1280, 0, 1024, 768}};
    struct Case {
        const char* what;
        ScreenRect stored, expected;
    } cases[] = {
        {"inside stays", {100, 50, 800, 600}, {100, 50, 800, 600}},
        {"title bar above the top edge", {1, -40, 640, 491}, {1, 0, 640, 491}},
        {"far left", {-500, 10, 640, 491}, {0, 10, 640, 491}},
        {"over the bottom right corner", {1000, 700, 640, 491}, {640, 309, 640, 491}},
        {"larger than the screen", {-10, -10, 2000, 1000}, {0, 0, 1280, 800}},
        {"mostly on the second screen", {1200, 100, 600, 400}, {1280, 100, 600, 400}},
        {"on a screen since removed", {5000, 3000, 640, 491}, {640, 309, 640, 491}},
        {"reaching below the second screen", {1300, 700, 400, 300}, {1300, 468, 400, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitOnScreen(c.stored, screens), c.expected) << c.what;
    EXPECT_EQ(FitOnScreen({-5, -5, 10, 10}, {}), (ScreenRect{-5, -5, 10, 10}));
}

// The width is clamped to the screen's 1280 and x to the screen's left edge of 100. The height is
// kept and y = (800 − 640) / 2 = 80.
TEST(ScreenFitTest, CentresAndNeverExceedsTheScreen) {
    EXPECT_EQ(CentreOnScreen(1024, 640, {0, 0, 1280, 800}), (ScreenRect{128, 80, 1024, 640}));
    EXPECT_EQ(CentreOnScreen(3000, 640, {100, 0, 1280, 800}), (ScreenRect{100, 80, 1280, 640}));
}

// The size is the screen less 16 px in width and 48 px in height, capped at 1280×800, so a
// 1280×800 screen gives 1264×752. It never goes below 200×150, even on a 100×100 screen.
TEST(ScreenFitTest, FirstWindowIsUpTo1280By800WithRoomForItsFrame) {
    struct Case {
        int screenWidth, screenHeight, width, height;
    } cases[] = {
        {1920, 1080, 1280, 800}, {1400, 900, 1280, 800}, {1280, 800, 1264, 752},
        {1024, 768, 1008, 720},  {800, 600, 784, 552},   {100, 100, 200, 150}, // never below a usable window
    };
    for (const Case& c : cases) {
        const ScreenRect r = FirstWindowSize(c.screenWidth, c.screenHeight);
        EXPECT_EQ(r.width, c.width) << c.screenWidth;
        EXPECT_EQ(r.height, c.height) << c.screenHeight;
    }
}
