#include "core/article/JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "core/article/PictureBudget.h"
#include "core/article/TPCXBitmap.h"

namespace kv {

namespace {
constexpr int kMaxSide = 8192;
// Even a picture of one colour costs at least one bit per 8x8 block of each colour component
// (its DC code); twice that rate is the most a file may claim, anything more is a lying header.
constexpr std::size_t kMaxPixelsPerByte = 1024;

struct HandleCloser {
    void operator()(void* h) const { tjDestroy(static_cast<tjhandle>(h)); }
};
} // namespace

namespace {

void Decode(std::string_view data, int minSide,
            const std::function<unsigned char*(int width, int height, std::size_t& stride)>& rows) {
    if (data.size() < 4 || data.size() > (1u << 30)) throw EPictureError("no JPEG picture");
    std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    if (!handle) throw EPictureError("JPEG decoder not available");
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    auto size = static_cast<unsigned long>(data.size());
    if (tjDecompressHeader3(static_cast<tjhandle>(handle.get()), bytes, size, &width, &height, &subsampling,
                            &colourspace) != 0)
        throw EPictureError("no JPEG picture");
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        !PictureFits(static_cast<std::size_t>(width), static_cast<std::size_t>(height), data.size(),
                     kMaxPixelsPerByte))
        throw EPictureError("JPEG picture too large");
    // The smallest scale that keeps `minSide` pixels on the longer side (0: the whole picture).
    if (minSide > 0) {
        int count = 0;
        const tjscalingfactor* factors = tjGetScalingFactors(&count);
        const int longer = std::max(width, height);
        int bestW = width, bestH = height, best = longer;
        for (int i = 0; factors && i < count; ++i) {
            const int side = TJSCALED(longer, factors[i]);
            if (side >= minSide && side < best) {
                best = side;
                bestW = TJSCALED(width, factors[i]);
                bestH = TJSCALED(height, factors[i]);
            }
        }
        width = bestW;
        height = bestH;
    }
    std::size_t stride = 0;
    unsigned char* out = rows(width, height, stride);
    if (!out || stride < static_cast<std::size_t>(width) * 4)
        throw EPictureError("no memory for the picture");
    // 0xffRRGGBB is B, G, R, A in memory on a little-endian machine and A, R, G, B on a big-endian
    // one; the decoder sets the alpha byte.
    const int format = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
    if (tjDecompress2(static_cast<tjhandle>(handle.get()), bytes, size, out, width, static_cast<int>(stride),
                      height, format, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(static_cast<tjhandle>(handle.get())) == TJERR_FATAL)
        throw EPictureError("damaged JPEG picture");
}

} // namespace

void DecodeJpegInto(std::string_view data,
                    const std::function<unsigned char*(int width, int height, std::size_t& stride)>& rows) {
    Decode(data, 0, rows);
}

RgbImage DecodeJpegAtLeast(std::string_view data, int minSide) {
    RgbImage img;
    Decode(data, std::max(1, minSide), [&img](int width, int height, std::size_t& stride) {
        img.width = width;
        img.height = height;
        img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        stride = static_cast<std::size_t>(width) * 4;
        return reinterpret_cast<unsigned char*>(img.pixels.data());
    });
    return img;
}

RgbImage DecodeJpeg(std::string_view data) {
    RgbImage img;
    DecodeJpegInto(data, [&img](int width, int height, std::size_t& stride) {
        img.width = width;
        img.height = height;
        img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        stride = static_cast<std::size_t>(width) * 4;
        return reinterpret_cast<unsigned char*>(img.pixels.data());
    });
    return img;
}

} // namespace kv
