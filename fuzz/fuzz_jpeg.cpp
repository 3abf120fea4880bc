// The JPEG decoder on arbitrary bytes: a picture or EPictureError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kv::RgbImage img = kv::DecodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size));
        if (img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
            __builtin_trap();
    } catch (const kv::EPictureError&) {
    }
    return 0;
}
