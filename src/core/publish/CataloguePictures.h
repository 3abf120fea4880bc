#pragma once
// The pictures of a web catalogue: turned upright as the camera recorded it, scaled down to a
// bounded size and written as JPEG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/article/RgbImage.h"

namespace kv {

// The orientation a JPEG file's Exif block records (1..8, see the Exif standard), or 1 when it
// records none or the block cannot be read.
int JpegOrientation(std::string_view bytes);
// The picture turned and mirrored so that orientation `o` becomes the upright picture.
RgbImage Upright(const RgbImage& img, int orientation);
// The picture scaled down (averaging the pixels each new pixel covers) so that neither side is
// longer than `maxSide`; a picture that already fits is returned as it is.
RgbImage ScaledToFit(const RgbImage& img, int maxSide);
// The picture as a JPEG file. Throws EPictureError when the encoder fails.
std::string EncodeJpeg(const RgbImage& img, int quality = 85);

// Decodes the picture files of articles. The program's windows read every format they show;
// the command-line tool reads what core decodes by itself (JPEG and PCX).
class CataloguePictureReader {
public:
    virtual ~CataloguePictureReader() = default;
    // Throws EPictureError (with a message for the user) when the file cannot be read or decoded.
    virtual RgbImage Read(const std::filesystem::path& file) = 0;
};

class CorePictureReader : public CataloguePictureReader {
public:
    RgbImage Read(const std::filesystem::path& file) override;
};

// The largest picture file that is read at all.
inline constexpr std::uintmax_t kMaxCataloguePictureFile = 256u * 1024u * 1024u;
// The file's bytes; throws EPictureError when it is missing, unreadable or too large.
std::string ReadPictureFile(const std::filesystem::path& file);

} // namespace kv
