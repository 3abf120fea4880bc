#pragma once
// JPEG pictures of articles, decoded with libjpeg-turbo into a plain RGB image.
#include <string_view>

#include "core/article/RgbImage.h"

namespace kv {

// Throws EPictureError for data that is no readable JPEG or a picture larger than the limit
// (8192 x 8192); the size is checked before any pixel memory is taken.
RgbImage DecodeJpeg(std::string_view data);

} // namespace kv
