/*
 * Prepares article pictures for the catalogue: it reads a JPEG or PCX file under a size limit,
 * reads a JPEG's Exif orientation from its raw bytes, turns decoded pixels upright, shrinks them
 * by box averaging to fit a longest side and encodes them as JPEG with libjpeg-turbo.
 * JpegOrientation works on the file's bytes, while Upright, ScaledToFit and EncodeJpeg each take
 * an RgbImage of packed pixels, so the orientation has to be read from the same bytes that were
 * decoded. Every malformed or unknown orientation comes out as 1, which Upright leaves unchanged.
 */
#include "core/publish/CataloguePictures.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"
#include "core/fileformat/CollectionFile.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {

// Reads 16- and 32-bit unsigned numbers at byte offsets in the byte order chosen at construction;
// U16 and U32 do not check bounds, so callers test Has first.
class Bytes {
public:
    Bytes(std::string_view b, bool bigEndian) : b_(b), big_(bigEndian) {}
    // Written as n <= size - at after at <= size, so a huge offset from the file cannot overflow
    // the sum at + n.
    bool Has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    uint32_t U16(std::size_t at) const {
        const auto x = static_cast<unsigned char>(b_[at]), y = static_cast<unsigned char>(b_[at + 1]);
        return big_ ? (x << 8 | y) : (y << 8 | x);
    }
    uint32_t U32(std::size_t at) const {
        return big_ ? (U16(at) << 16 | U16(at + 2)) : (U16(at + 2) << 16 | U16(at));
    }

private:
    std::string_view b_;
    bool big_;
};

// The orientation tag of the first picture directory of an Exif block (after "Exif\0\0").
int OrientationInTiff(std::string_view tiff) {
    if (tiff.size() < 8) return 1;
    const bool big = tiff.substr(0, 2) == "MM";
    if (!big && tiff.substr(0, 2) != "II") return 1;
    const Bytes b(tiff, big);
    if (b.U16(2) != 42) return 1;
    // The directory offset counts from the start of the TIFF header ("II" or "MM"), not from the
    // JPEG; any offset past the end falls to the Has check and gives 1.
    const std::size_t ifd = b.U32(4);
    if (!b.Has(ifd, 2)) return 1;
    const std::size_t count = b.U16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // Each directory entry is 12 bytes after the 2-byte count: tag, type, count and a 4-byte
        // value field.
        const std::size_t entry = ifd + 2 + i * 12;
        if (!b.Has(entry, 12)) return 1;
        if (b.U16(entry) != 0x0112) continue;
        if (b.U16(entry + 2) != 3) return 1; // SHORT
        // A SHORT value sits in the first two bytes of the value field, in either byte order, so
        // it is read at entry + 8.
        const uint32_t o = b.U16(entry + 8);
        return o >= 1 && o <= 8 ? static_cast<int>(o) : 1;
    }
    return 1;
}

} // namespace

int JpegOrientation(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return 1;
    const Bytes b(bytes, true);
    std::size_t at = 2;
    // Walks the segments from just after the start marker; a byte that is not 0xFF where a marker
    // should be ends the search with 1.
    while (b.Has(at, 4)) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return 1;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1; // picture data: no Exif block before it
        // The segment length counts its own two bytes, so the body is length - 2 bytes from at + 4
        // and the next marker lies at at + 2 + length.
        const std::size_t length = b.U16(at + 2);
        if (length < 2 || !b.Has(at + 2, length)) return 1;
        const std::string_view body = bytes.substr(at + 4, length - 2);
        if (marker == 0xE1 && body.size() > 6 && body.substr(0, 6) == std::string_view("Exif\0\0", 6))
            return OrientationInTiff(body.substr(6));
        at += 2 + length;
    }
    return 1;
}

RgbImage Upright(const RgbImage& img, int o) {
    if (o <= 1 || o > 8 || img.IsEmpty()) return img;
    const int w = img.width, h = img.height;
    // Orientations 5 to 8 turn the picture by a quarter, so width and height trade places; the
    // pixel count stays w * h, which is why resizing to the source's size fits.
    const bool swap = o >= 5;
    RgbImage out;
    out.width = swap ? h : w;
    out.height = swap ? w : h;
    out.pixels.resize(img.pixels.size());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Each output pixel pulls from its source coordinates. For orientation 6 with w = 4, h
            // = 3 the output is 3 wide and 4 high, and its top-left pixel (0, 0) takes the
            // source's (0, 2), its bottom-left one.
            int sx = x, sy = y;
            switch (o) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y, sy = x;
                break;
            case 6:
                sx = y, sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y, sy = x;
                break;
            default:
                break;
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x)] = img.Pixel(sx, sy);
        }
    return out;
}

RgbImage ScaledToFit(const RgbImage& img, int maxSide) {
    if (img.IsEmpty() || maxSide <= 0 || (img.width <= maxSide && img.height <= maxSide)) return img;
    // The larger ratio makes the longer side exactly maxSide. For 4000 x 3000 and 1000 the factor
    // is 4, giving 1000 x 750.
    const double factor =
        std::max(static_cast<double>(img.width) / maxSide, static_cast<double>(img.height) / maxSide);
    RgbImage out;
    out.width = std::max(1, static_cast<int>(img.width / factor));
    out.height = std::max(1, static_cast<int>(img.height / factor));
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // The source columns and rows each new pixel covers.
    auto span = [](int i, int from, int to) {
        // Output index i covers source [i * from / to, (i + 1) * from / to), at least one pixel
        // wide and clipped to from. For 3000 rows into 750, row 0 covers rows 0 to 3.
        const int a = static_cast<int>(static_cast<long long>(i) * from / to);
        const int b = std::max(a + 1, static_cast<int>(static_cast<long long>(i + 1) * from / to));
        return std::pair{a, std::min(b, from)};
    };
    // Rows first into a buffer of sums per channel, then the columns.
    std::vector<uint32_t> rowSums(static_cast<std::size_t>(img.width) * 3);
    for (int y = 0; y < out.height; ++y) {
        const auto [y0, y1] = span(y, img.height, out.height);
        std::fill(rowSums.begin(), rowSums.end(), 0u);
        for (int sy = y0; sy < y1; ++sy)
            for (int sx = 0; sx < img.width; ++sx) {
                const uint32_t p = img.Pixel(sx, sy);
                uint32_t* s = &rowSums[static_cast<std::size_t>(sx) * 3];
                s[0] += (p >> 16) & 0xFF;
                s[1] += (p >> 8) & 0xFF;
                s[2] += p & 0xFF;
            }
        for (int x = 0; x < out.width; ++x) {
            const auto [x0, x1] = span(x, img.width, out.width);
            uint64_t r = 0, g = 0, b = 0;
            for (int sx = x0; sx < x1; ++sx) {
                const uint32_t* s = &rowSums[static_cast<std::size_t>(sx) * 3];
                r += s[0], g += s[1], b += s[2];
            }
            // Dividing by the box's pixel count with n / 2 added rounds the average to the nearest
            // value instead of down.
            const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x)] =
                Rgb(static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                    static_cast<uint8_t>((b + n / 2) / n));
        }
    }
    return out;
}

std::string EncodeJpeg(const RgbImage& img, int quality) {
    if (img.IsEmpty()) throw EPictureError("no picture to write");
    struct Closer {
        void operator()(void* h) const { tjDestroy(static_cast<tjhandle>(h)); }
    };
    std::unique_ptr<void, Closer> handle(tjInitCompress());
    if (!handle) throw EPictureError("JPEG encoder not available");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A pixel is a 32-bit value with red in bits 16 to 23, so in memory it reads B, G, R, X on
    // little-endian machines and X, R, G, B on big-endian ones. The pitch of 0 lets the library
    // take width times the pixel size.
    const int format = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
    const int rc = tjCompress2(static_cast<tjhandle>(handle.get()),
                               reinterpret_cast<const unsigned char*>(img.pixels.data()), img.width, 0,
                               img.height, format, &buffer, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    // Owning the buffer before the result is checked means tjFree also runs when the throw below
    // happens.
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(buffer,
                                                                   [](unsigned char* p) { tjFree(p); });
    if (rc != 0 || !buffer) throw EPictureError("the JPEG picture could not be written");
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::string ReadPictureFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Checking the size before reading keeps a very large file from being loaded, and both this
    // and a read failure give the same message.
    if (ec || size > kMaxCataloguePictureFile)
        throw EPictureError("Bild nicht gefunden - Image file not found");
    try {
        return ReadWholeFile(file);
    } catch (const std::exception&) {
        throw EPictureError("Bild nicht gefunden - Image file not found");
    }
}

RgbImage CorePictureReader::Read(const std::filesystem::path& file) {
    // The extension is lowercased, so ".JPG" and ".Jpeg" are accepted too; the file's contents are
    // not checked against it.
    const std::string ext = AsciiLowerCase(file.extension().string());
    if (ext != ".jpg" && ext != ".jpeg" && ext != ".pcx")
        throw EPictureError(
            "the command-line tool reads JPEG and PCX pictures only; publish from the program "
            "for other formats");
    const std::string bytes = ReadPictureFile(file);
    return ext == ".pcx" ? TPCXBitmap::Decode(bytes) : DecodeJpeg(bytes);
}

} // namespace kv
