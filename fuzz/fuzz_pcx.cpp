// Fuzz target for the PCX reader. Whatever the bytes, decoding may only succeed with a picture
// whose pixel count matches its size, or throw the reader's own error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/article/TPCXBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        kv::RgbImage image = kv::TPCXBitmap::Decode(bytes);
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() !=
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
            std::fprintf(stderr, "fuzz_pcx: picture size does not match its pixels\n");
            std::abort();
        }
    } catch (const kv::EPictureError&) {
    }
    return 0;
}
