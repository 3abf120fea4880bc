/*
 * Finds the screen a stored frame overlaps most, then shrinks and moves the frame onto it. It also
 * sizes and centres a window from a screen's size alone.
 */
#include "core/settings/ScreenFit.h"

#include <algorithm>

namespace kv {

namespace {

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min<long long>(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const long long h = std::min<long long>(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    // A negative width or height means the rectangles are apart, counted as zero overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

ScreenRect FitOnScreen(ScreenRect frame, std::span<const ScreenRect> screens) {
    if (screens.empty()) return frame;
    const ScreenRect* best = &screens.front();
    // Starting at zero keeps the first screen when nothing overlaps; on a tie the earlier screen
    // stays.
    long long most = 0;
    for (const ScreenRect& s : screens) {
        const long long o = Overlap(frame, s);
        if (o > most) {
            most = o;
            best = &s;
        }
    }
    const ScreenRect& s = *best;
    // The size is clamped before the position, so the upper bound below is never left of the
    // screen's edge.
    frame.width = std::clamp(frame.width, 1, std::max(1, s.width));
    frame.height = std::clamp(frame.height, 1, std::max(1, s.height));
    // Moved as little as possible: on a screen at 0 that is 1920 wide, a 400-wide frame at 1800
    // moves to 1520.
    frame.left = std::clamp(frame.left, s.left, s.left + s.width - frame.width);
    frame.top = std::clamp(frame.top, s.top, s.top + s.height - frame.height);
    return frame;
}

ScreenRect FirstWindowSize(int screenWidth, int screenHeight) {
    // Room for a window frame and its title bar.
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    // A 1366 x 768 screen gives 1280 x 720; a 1024 x 600 screen gives 1008 x 552.
    const int width = std::clamp(screenWidth - kFrameWidth, 200, 1280);
    const int height = std::clamp(screenHeight - kFrameHeight, 150, 800);
    return {0, 0, width, height};
}

ScreenRect CentreOnScreen(int width, int height, const ScreenRect& screen) {
    // Capped first, so centring never starts left of or above the screen: a width of 800 on a
    // screen at 0 that is 1920 wide starts at 560.
    width = std::min(width, screen.width);
    height = std::min(height, screen.height);
    return {screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2, width,
            height};
}

} // namespace kv
