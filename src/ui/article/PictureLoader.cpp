#include "ui/article/PictureLoader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "core/article/JpegDecoder.h"
#include "core/article/PictureBudget.h"
#include "core/article/TPCXBitmap.h"
#include "core/fileio/FileIo.h"
#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {

constexpr std::uintmax_t kMaxPictureFile = 256u * 1024u * 1024u;
// No picture format packs more pixels into a byte than this (deflate's best ratio at one bit a
// pixel is about 8,000); a header claiming more is a lie.
constexpr std::size_t kQtPixelsPerByte = 16384;

// A JPEG picture decoded straight into the image that is shown, so it is held only once.
QImage DecodeJpegImage(std::string_view bytes) {
    QImage q;
    DecodeJpegInto(bytes, [&q](int width, int height, std::size_t& stride) -> unsigned char* {
        q = QImage(width, height, QImage::Format_RGB32);
        if (q.isNull()) return nullptr;
        stride = static_cast<std::size_t>(q.bytesPerLine());
        return q.bits();
    });
    return q;
}

QImage FromRgb(const RgbImage& img) {
    QImage q(img.width, img.height, QImage::Format_RGB32);
    if (q.isNull()) throw EPictureError("no memory for the picture");
    for (int y = 0; y < img.height; ++y)
        std::memcpy(q.scanLine(y),
                    img.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width),
                    static_cast<std::size_t>(img.width) * 4);
    return q;
}

QImage ReadWithQt(std::string_view bytes, const char* format) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Qt's readers refuse pictures beyond the budget before they take the memory; a size the file's
    // bytes cannot hold is refused before any decoding. The limit is one value for the whole program,
    // set once: pictures are also decoded on a worker (the web catalogue).
    static std::once_flag limitSet;
    std::call_once(limitSet,
                   [] { QImageReader::setAllocationLimit(static_cast<int>(kPictureMemoryBudget >> 20)); });
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format == nullptr);
    QSize size = reader.size();
    // A GIF's picture is its logical screen, which the reader does not give as its size.
    if (bytes.size() >= 10 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")) {
        const auto le16 = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
        };
        size = size.isValid() ? size.expandedTo(QSize(le16(6), le16(8))) : QSize(le16(6), le16(8));
    }
    if (size.isValid() &&
        !PictureFits(static_cast<std::size_t>(std::max(size.width(), 0)),
                     static_cast<std::size_t>(std::max(size.height(), 0)), bytes.size(), kQtPixelsPerByte))
        return {};
    return reader.read();
}

} // namespace

QImage LoadPicture(const std::string& name, const std::filesystem::path& pictureFolder) {
    if (name.empty() || name == ".") return {};
    const std::filesystem::path path = ResolvePicture(name, pictureFolder);
    const std::string ext = AsciiLowerCase(path.extension().string());
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxPictureFile) throw EPictureError(kMsgPictureNotFound);
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception&) {
        throw EPictureError(kMsgPictureNotFound);
    }

    return DecodePicture(bytes, ext);
}

QImage DecodePicture(std::string_view bytes, std::string_view ext) {
    QImage image;
    if (ext == ".jpg" || ext == ".jpeg") {
        try {
            image = DecodeJpegImage(bytes);
        } catch (const EPictureError&) {
        } catch (const std::bad_alloc&) { // a picture too large for the memory there is counts as unreadable
        }
    } else {
        // Windows bitmaps; icons and metafiles by the platform's readers for them.
        const char* format = (ext == ".ico") ? "ico" : (ext == ".wmf") ? "wmf" : "bmp";
        image = ReadWithQt(bytes, format);
    }
    if (image.isNull() && ext == ".pcx") {
        try {
            image = FromRgb(TPCXBitmap::Decode(bytes));
        } catch (const EPictureError&) {
        } catch (const std::bad_alloc&) {
        }
    }
    const bool ownFormat =
        ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".pcx" || ext == ".wmf" || ext == ".ico";
    if (image.isNull() && !ownFormat) { // GIF, TGA, PNG, TIFF, ...: by the extension, then by content
        const std::string format = ext.size() > 1 ? std::string(ext.substr(1)) : std::string();
        if (!format.empty()) image = ReadWithQt(bytes, format.c_str());
        if (image.isNull()) image = ReadWithQt(bytes, nullptr);
    }
    if (image.isNull()) throw EPictureError(kMsgPictureNotFound);
    return image;
}

} // namespace kv
