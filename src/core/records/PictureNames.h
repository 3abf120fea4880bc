#pragma once
// Picture names of articles: a name without a folder part is relative to the collection's
// picture folder, the folder beside the collection file named like the file without extension.
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// True for absolute names, also the "X:\..." and "\\server\..." forms of files written on Windows.
bool HasFolderPart(std::string_view name);
// "/data/Loks.fvd" gives "/data/Loks/". Case is kept: file systems here are case-sensitive.
std::filesystem::path PictureFolderFor(const std::filesystem::path& collectionFile);
// The full path of a stored picture name (Windows-1252) in the given picture folder.
std::filesystem::path ResolvePicture(std::string_view name, const std::filesystem::path& pictureFolder);
// The bare file name of a stored picture name, whichever separator it uses.
std::string PictureFileName(std::string_view name);
// The name as stored when a relative name is made absolute (Windows-1252).
std::string AbsolutePictureName(std::string_view name, const std::filesystem::path& pictureFolder);

} // namespace kv
