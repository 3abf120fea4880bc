/*
 * Maps stored picture names, which are Windows-1252 text, to file system paths and back. A name
 * counts as absolute when it starts with a separator or a drive letter; every other name is placed
 * in the picture folder beside the collection file. Conversion to UTF-8 happens only for the path,
 * and names are stored back in Windows-1252.
 */
#include "core/records/PictureNames.h"

#include "core/text/Cp1252.h"

namespace kv {

bool HasFolderPart(std::string_view n) {
    if (n.empty()) return false;
    if (n[0] == '/' || n[0] == '\\') return true;
    // Only a drive letter followed by a colon and a separator counts, so "C:bild.jpg" is relative.
    return n.size() >= 3 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z')) && n[1] == ':' &&
           (n[2] == '\\' || n[2] == '/');
}

std::filesystem::path PictureFolderFor(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path() / file.stem();
    // Appending an empty element adds a trailing separator: "a/b.c.fvd" gives "a/b.c/".
    return folder / "";
}

std::filesystem::path ResolvePicture(std::string_view name, const std::filesystem::path& pictureFolder) {
    std::string utf8 = Cp1252ToUtf8(name);
    if (HasFolderPart(name)) return std::filesystem::path(utf8);
    return pictureFolder / utf8;
}

std::string PictureFileName(std::string_view name) {
    auto pos = name.find_last_of("/\\");
    // Splits at whichever separator comes last: "C:\x\y.jpg" gives "y.jpg", and a name without a
    // separator is returned whole.
    return std::string(pos == std::string_view::npos ? name : name.substr(pos + 1));
}

std::string AbsolutePictureName(std::string_view name, const std::filesystem::path& pictureFolder) {
    // Empty and already absolute names are returned unchanged, with no round trip through UTF-8.
    if (name.empty() || HasFolderPart(name)) return std::string(name);
    return Utf8ToCp1252((pictureFolder / Cp1252ToUtf8(name)).string());
}

} // namespace kv
