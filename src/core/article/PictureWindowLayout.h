#pragma once
// Where the two picture windows appear, how large they are, and how a picture is fitted into
// them. Rectangles are in screen pixels; the windows' own sizes are their outer (frame) sizes
// where a placement needs them.
#include "core/settings/Settings.h"

namespace kv {

struct PictureBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PictureBox&) const = default;
};

struct PicturePoint {
    int left = 0, top = 0;
    bool operator==(const PicturePoint&) const = default;
};

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The smallest window with automatic size.
inline constexpr int kPictureWindowMinimum = 100;

// Where a picture of the given size is drawn in an image area: scaled down by the larger of the
// two ratios so it fits, never enlarged, centred. An empty area or picture gives an empty box.
PictureBox FitPicture(PictureSize picture, PictureSize area);

// With automatic size the window's image area takes the picture's size, but at least 100 x 100.
PictureSize AutoPictureWindowSize(PictureSize picture);

// Top-left corner of a picture window. `dataWindow` is the window the pictures belong to;
// `first` is the first picture window when the second one is placed beside it (null for the
// first window, and for a second one shown without the first); `own` is the placed window's outer
// size and `stored` its position of last time.
PicturePoint PlacePictureWindow(GraphikPosition option, const PictureBox& dataWindow, const PictureBox* first,
                                PictureSize own, PicturePoint stored);

} // namespace kv

namespace kv {

// When the pictures are shown ("Graphik_Auto"): the main window shows the selected article's
// pictures only with "always"; the detail view opens both windows when it is shown with "when an
// article's data are displayed" and with "always"; "on request" leaves it to the picture buttons.
inline bool PicturesFollowSelection(const Settings& s) {
    return s.GraphikAuto == GraphikZeige::Immer;
}
inline bool DetailViewOpensPictures(const Settings& s) {
    return s.GraphikAuto != GraphikZeige::Manuell;
}

} // namespace kv
