// The Exif orientation reader of the web catalogue's pictures on arbitrary bytes: 1..8, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/publish/CataloguePictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int o = kv::JpegOrientation(std::string_view(reinterpret_cast<const char*>(data), size));
    if (o < 1 || o > 8) __builtin_trap();
    return 0;
}
