#pragma once
// Reader of PCX pictures with 256 colours (8 bits, 1 plane) or 16 colours (1 bit, 4 planes).
// Every size in the header is checked against the bytes that follow before anything is
// allocated; a file that is no such picture, is cut short or claims an impossible size throws
// EPictureError, so the caller can try another reader or show that the picture is missing.
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/article/PictureBudget.h"
#include "core/article/RgbImage.h"

namespace kv {

class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TPCXBitmap {
public:
    // The largest picture accepted, in pixels: the budget of every decoded picture (128 MB).
    static constexpr std::size_t kMaxPixels = kMaxPicturePixels;
    static constexpr std::size_t kHeaderSize = 128;
    static constexpr std::size_t kPaletteBlockSize = 769; // marker 12, then 256 RGB triples

    // Decodes the bytes of a whole PCX file. A 256-colour file without the palette block at its
    // end gets a grey scale.
    static RgbImage Decode(std::string_view file);
};

} // namespace kv
