/*
 * Reads a picture file for the web catalogue into an RgbImage of packed 32-bit pixels.
 * Transparency is flattened onto white and the image is copied row by row.
 */
#include "ui/publish/QtCataloguePictureReader.h"

#include <QImage>
#include <QPainter>
#include <cstring>

#include "core/article/TPCXBitmap.h"
#include "core/text/Ascii.h"
#include "ui/article/PictureLoader.h"

namespace kv {

RgbImage QtCataloguePictureReader::Read(const std::filesystem::path& file) {
    const std::string bytes = ReadPictureFile(file);
    QImage image = DecodePicture(bytes, AsciiLowerCase(file.extension().string()));
    // Transparent parts show on white, as on the page.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    // A null image after the conversion is reported as a picture error rather than returned empty.
    if (image.isNull()) throw EPictureError("no memory for the picture");
    RgbImage out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Each row is copied through constScanLine, so the output does not depend on the image's line
    // stride; the RgbImage rows are packed at width pixels each.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
                    image.constScanLine(y), static_cast<std::size_t>(out.width) * 4);
    // Sets the top byte of every pixel to 0xff, so each pixel reads as opaque whatever RGB32 left
    // there.
    for (uint32_t& p : out.pixels) p |= 0xff000000u;
    return out;
}

} // namespace kv
