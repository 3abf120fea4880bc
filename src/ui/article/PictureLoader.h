#pragma once
// Loading the picture files of articles: JPEG through libjpeg-turbo, Windows bitmaps and icons
// through Qt, PCX through our own reader, and the other formats the picture dialog offers (GIF,
// TGA, PNG, TIFF...) through Qt's image readers.
#include <QImage>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kMsgPictureNotFound = "Bild nicht gefunden - Image file not found";

// `name` is the stored picture name (Windows-1252); a name without a folder part lies in
// `pictureFolder`. An empty name or "." gives a null image. A file that cannot be read or
// decoded throws EPictureError.
QImage LoadPicture(const std::string& name, const std::filesystem::path& pictureFolder);

// Decodes the bytes of a picture file whose name ends in `extension` (lower case, with the dot:
// ".jpg"), by the same rules as LoadPicture. Throws EPictureError when no reader makes a picture
// of them.
QImage DecodePicture(std::string_view bytes, std::string_view extension);

} // namespace kv
