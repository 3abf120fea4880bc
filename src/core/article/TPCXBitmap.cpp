#include "core/article/TPCXBitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv {
namespace {

constexpr const char* kMsgNoPcx = "The file is no PCX picture with 16 or 256 colours.";
constexpr const char* kMsgBadSize = "The PCX picture has an impossible size.";
constexpr const char* kMsgShort = "The PCX picture ends before its last line.";

uint8_t Byte(std::string_view b, std::size_t at) {
    return static_cast<uint8_t>(b[at]);
}
unsigned Word(std::string_view b, std::size_t at) {
    return Byte(b, at) | (unsigned{Byte(b, at + 1)} << 8);
}

// Run-length coded bytes: a byte of 192 or more is a count (byte - 192) for the byte after it;
// a smaller byte stands for itself. A run may go on into the next line.
class RunLengthReader {
public:
    explicit RunLengthReader(std::string_view data) : data_(data) {}

    // Fills `out` completely or throws when the data end first.
    void Read(uint8_t* out, std::size_t n) {
        std::size_t filled = 0;
        while (filled < n) {
            if (runLeft_ > 0) {
                std::size_t take = runLeft_ < n - filled ? runLeft_ : n - filled;
                for (std::size_t i = 0; i < take; ++i) out[filled + i] = runByte_;
                filled += take;
                runLeft_ -= take;
                continue;
            }
            if (pos_ >= data_.size()) throw EPictureError(kMsgShort);
            uint8_t b = Byte(data_, pos_++);
            if (b >= 192) {
                if (pos_ >= data_.size()) throw EPictureError(kMsgShort);
                runByte_ = Byte(data_, pos_++);
                runLeft_ = b - 192u;
            } else {
                out[filled++] = b;
            }
        }
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t runLeft_ = 0;
    uint8_t runByte_ = 0;
};

} // namespace

RgbImage TPCXBitmap::Decode(std::string_view file) {
    if (file.size() < kHeaderSize || Byte(file, 0) != 10) throw EPictureError(kMsgNoPcx);
    const unsigned bitsPerPixel = Byte(file, 3);
    const unsigned planes = Byte(file, 65);
    const bool is256 = bitsPerPixel == 8 && planes == 1;
    const bool is16 = bitsPerPixel == 1 && planes == 4;
    if (!is256 && !is16) throw EPictureError(kMsgNoPcx);

    const unsigned xMin = Word(file, 4), yMin = Word(file, 6), xMax = Word(file, 8), yMax = Word(file, 10);
    const std::size_t bytesPerLine = Word(file, 66);
    if (xMax < xMin || yMax < yMin) throw EPictureError(kMsgBadSize);
    const std::size_t width = xMax - xMin + 1;
    const std::size_t height = yMax - yMin + 1;
    if (width * height > kMaxPixels) throw EPictureError(kMsgBadSize);
    // A line per plane must hold the picture's width.
    if (is256 ? bytesPerLine < width : bytesPerLine * 8 < width) throw EPictureError(kMsgBadSize);

    // Every two coded bytes give at most 63 pixels' bytes: a file too short for the lines it
    // claims is refused before anything is allocated.
    const std::string_view data = file.substr(kHeaderSize);
    const std::size_t lineBytes = bytesPerLine * planes;
    if (lineBytes * height > data.size() * 32) throw EPictureError(kMsgShort);

    std::array<uint32_t, 256> palette{};
    if (is256) {
        const bool hasBlock = file.size() >= kHeaderSize + kPaletteBlockSize &&
                              Byte(file, file.size() - kPaletteBlockSize) == 12;
        for (unsigned i = 0; i < 256; ++i) {
            if (hasBlock) {
                std::size_t at = file.size() - kPaletteBlockSize + 1 + 3 * i;
                palette[i] = Rgb(Byte(file, at), Byte(file, at + 1), Byte(file, at + 2));
            } else {
                palette[i] = Rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
            }
        }
    } else {
        for (unsigned i = 0; i < 16; ++i)
            palette[i] = Rgb(Byte(file, 16 + 3 * i), Byte(file, 17 + 3 * i), Byte(file, 18 + 3 * i));
    }

    RgbImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(width * height);
    std::vector<uint8_t> line(lineBytes);
    RunLengthReader reader(data);
    for (std::size_t y = 0; y < height; ++y) {
        reader.Read(line.data(), lineBytes);
        uint32_t* row = image.pixels.data() + y * width;
        if (is256) {
            for (std::size_t x = 0; x < width; ++x) row[x] = palette[line[x]];
        } else {
            // The four planes follow one another; plane 0 gives the lowest bit of the colour.
            for (std::size_t x = 0; x < width; ++x) {
                unsigned colour = 0;
                for (unsigned p = 0; p < 4; ++p) {
                    unsigned bit = (line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1u;
                    colour |= bit << p;
                }
                row[x] = palette[colour];
            }
        }
    }
    return image;
}

} // namespace kv
