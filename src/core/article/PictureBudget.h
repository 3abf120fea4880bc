#pragma once
// How much memory a decoded picture may take. A file's header can claim any size; a picture is
// only decoded when the claimed size fits both this budget and what the file's bytes can hold,
// so a tiny file never makes a decoder take hundreds of megabytes.
#include <cstddef>
#include <cstdint>

namespace kv {

// The decoded picture (4 bytes per pixel) may take at most this much.
inline constexpr std::size_t kPictureMemoryBudget = std::size_t{128} << 20;
inline constexpr std::size_t kMaxPicturePixels = kPictureMemoryBudget / 4;

// True when `width` x `height` pixels fit the budget and at most `pixelsPerByte` pixels come from
// each byte of a file of `fileSize` bytes.
inline bool PictureFits(std::size_t width, std::size_t height, std::size_t fileSize,
                        std::size_t pixelsPerByte) {
    if (width == 0 || height == 0 || width > kMaxPicturePixels || height > kMaxPicturePixels) return false;
    const std::uint64_t pixels = std::uint64_t{width} * height;
    return pixels <= kMaxPicturePixels && pixels / pixelsPerByte <= fileSize;
}

} // namespace kv
