#pragma once
// A decoded picture: rows top first, one 0xffRRGGBB value per pixel (the layout of a 32-bit RGB
// image with an opaque alpha byte).
#include <cstdint>
#include <vector>

namespace kv {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // width * height values

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    uint32_t Pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

inline constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xff000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}

} // namespace kv
