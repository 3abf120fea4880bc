#include "core/article/JpegDecoder.h"

#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "core/article/TPCXBitmap.h"

namespace kv {

namespace {
constexpr int kMaxSide = 8192;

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
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) throw EPictureError("JPEG picture too large");
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (tjDecompress2(static_cast<tjhandle>(handle.get()), bytes, size, rgb.data(), width, 0, height, TJPF_RGB,
                      TJFLAG_ACCURATEDCT) != 0 &&
        tjGetErrorCode(static_cast<tjhandle>(handle.get())) == TJERR_FATAL)
        throw EPictureError("damaged JPEG picture");
    RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = Rgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return img;
}

} // namespace kv
