#pragma once
// Loading the picture files of articles: JPEG through libjpeg-turbo, Windows bitmaps and icons
// through Qt, PCX through our own reader, and the other formats the picture dialog offers (GIF,
// TGA, PNG, TIFF...) through Qt's image readers.
#include <QImage>
#include <filesystem>
#include <string>

namespace kv {

inline constexpr const char* kMsgPictureNotFound = "Bild nicht gefunden - Image file not found";

// `name` is the stored picture name (Windows-1252); a name without a folder part lies in
// `pictureFolder`. An empty name or "." gives a null image. A file that cannot be read or
// decoded throws EPictureError.
QImage LoadPicture(const std::string& name, const std::filesystem::path& pictureFolder);

} // namespace kv
