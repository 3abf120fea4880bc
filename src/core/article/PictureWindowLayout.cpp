/*
 * Computes the geometry of the picture windows. FitPicture scales and centres a picture inside an
 * image area. AutoPictureWindowSize enforces a minimum window size. PlacePictureWindow picks a
 * corner relative to the data window and, when one is given, the first picture window, and
 * otherwise falls back to the stored position.
 */
#include "core/article/PictureWindowLayout.h"

#include <algorithm>

namespace kv {

PictureBox FitPicture(PictureSize picture, PictureSize area) {
    if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) return {};
    const double widthRatio = picture.width > area.width ? double(picture.width) / area.width : 1.0;
    const double heightRatio = picture.height > area.height ? double(picture.height) / area.height : 1.0;
    // For example, a 2000 x 1000 picture in a 400 x 300 area has ratios 5 and 3.33. Dividing by 5
    // gives 400 x 200, centred at (0, 50).
    const double factor = std::max(widthRatio, heightRatio);
    // The small addition keeps an exact quotient (2000 / 5) from truncating one pixel short.
    const int width = std::clamp(static_cast<int>(picture.width / factor + 1e-9), 1, area.width);
    // The lower bound of 1 keeps a very thin picture at least one pixel high or wide.
    const int height = std::clamp(static_cast<int>(picture.height / factor + 1e-9), 1, area.height);
    return {(area.width - width) / 2, (area.height - height) / 2, width, height};
}

PictureSize AutoPictureWindowSize(PictureSize picture) {
    return {std::max(picture.width, kPictureWindowMinimum), std::max(picture.height, kPictureWindowMinimum)};
}

PicturePoint PlacePictureWindow(GraphikPosition option, const PictureBox& d, const PictureBox* f,
                                PictureSize own, PicturePoint stored) {
    switch (option) {
    case GraphikPosition::Rechts:
        // With a first window, the second one goes below it at its left edge; without one, the
        // window sits to the right of the data window.
        if (f) return {f->left, f->top + f->height};
        return {d.left + d.width, d.top};
    case GraphikPosition::Unten:
        if (f) return {f->left + f->width, f->top};
        return {d.left, d.top + d.height};
    case GraphikPosition::ObenLinks:
        // The second window starts one pixel below the first window's height, counting from the
        // top of the screen.
        if (f) return {1, f->height + 1};
        return {1, 1};
    case GraphikPosition::Oben:
        return {f ? f->left + f->width : d.left, d.top - own.height};
    case GraphikPosition::Links:
        return {d.left - own.width, f ? f->top + f->height : d.top};
    case GraphikPosition::Frei:
        break;
    }
    // Frei, and any value not listed, reuses the position from last time.
    return stored;
}

} // namespace kv
