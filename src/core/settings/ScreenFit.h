#pragma once
// Bringing a stored window rectangle back onto the screens: whatever a settings file holds (a
// screen since removed, a corner above the top edge, a size larger than today's screen), the
// window comes back wholly on one screen, title bar included, so it can always be reached.
#include <span>

namespace kv {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// `frame` (the outer rectangle, title bar and border included) shrunk to the screen where it is
// larger, then moved as little as possible to lie wholly on the screen it overlaps most (the
// first screen, the primary one, when it overlaps none). Without screens it is returned as is.
ScreenRect FitOnScreen(ScreenRect frame, std::span<const ScreenRect> screens);

// The main window's size at the very first start on a screen of that free size: 1280 x 800 where
// the screen has room for it and its frame, otherwise as much as there is room for.
ScreenRect FirstWindowSize(int screenWidth, int screenHeight);

// A `size` rectangle centred on `screen`.
ScreenRect CentreOnScreen(int width, int height, const ScreenRect& screen);

} // namespace kv
