#pragma once
// JPEG pictures of articles, decoded with libjpeg-turbo into a plain RGB image.
#include <cstddef>
#include <functional>
#include <string_view>

#include "core/article/RgbImage.h"

namespace kv {

// Throws EPictureError for data that is no readable JPEG or a picture larger than the limit
// (8192 x 8192); the size is checked before any pixel memory is taken.
RgbImage DecodeJpeg(std::string_view data);

// As DecodeJpeg, into memory the caller provides once the size is known and checked:
// `rows(width, height, stride)` gives `height` rows of `stride` bytes, 4 bytes per pixel in the
// order of a 0xffRRGGBB value in memory (the alpha byte is set), or nullptr when there is no memory
// (then EPictureError). So the picture is held once, in the caller's image.
void DecodeJpegInto(std::string_view data,
                    const std::function<unsigned char*(int width, int height, std::size_t& stride)>& rows);

// As DecodeJpeg, at the smallest of the decoder's own scales (1/8, 1/4, 3/8, ... 1) whose longer
// side still has at least `minSide` pixels: a small copy costs a fraction of the whole picture.
RgbImage DecodeJpegAtLeast(std::string_view data, int minSide);

} // namespace kv
