#include "core/article/JpegDecoder.h"

#include <turbojpeg.h>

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

RgbImage DecodeJpeg(std::string_view data) {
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
        !PictureFits(static_cast<std::size_t>(width), static_cast<std::size_t>(height), data.size(), kMaxPixelsPerByte))
        throw EPictureError("JPEG picture too large");
    // Decoded straight into the image's pixels: 0xffRRGGBB is B, G, R, X in memory on a
    // little-endian machine and X, R, G, B on a big-endian one; X is set afterwards.
    RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int format = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
    if (tjDecompress2(static_cast<tjhandle>(handle.get()), bytes, size, reinterpret_cast<unsigned char*>(img.pixels.data()),
                      width, 0, height, format, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(static_cast<tjhandle>(handle.get())) == TJERR_FATAL)
        throw EPictureError("damaged JPEG picture");
    for (uint32_t& p : img.pixels) p |= 0xff000000u;
    return img;
}

} // namespace kv
