#pragma once
// Names of downloaded pictures. The manufacturer and the address come from outside, so every
// name is reduced to a safe set of characters and a bounded length, has a picture extension
// that matches its content, lands in the picture folder itself and never replaces a file there.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::string_view kOnlinePicturePrefix = "inet_";

// Letters, digits, "-", "_" and "." stay; German umlauts and sharp s (Windows-1252) become
// ae, oe, ue, ss; every other byte becomes "_". Leading dots are dropped (no hidden files, no
// ".."); the result has at most `maxLength` bytes.
std::string SafeNamePart(std::string_view text, std::size_t maxLength);

// The last part of an address: after its last "/" or "\", without "?query" and "#fragment".
std::string LastAddressPart(std::string_view address);

// "inet_" + manufacturer + "_" + the address's last part, both made safe; "picture" stands for
// a last part that is empty once made safe.
std::string OnlinePictureName(std::string_view id, std::string_view address);

// The picture kind of a file's first bytes, as the extension it is stored with (".jpg",
// ".png", ".gif", ".bmp", ".pcx", ".ico", ".tif", ".webp"), or empty when the bytes start like
// no picture the program reads.
std::string SniffPictureExtension(std::string_view bytes);

// The name with an extension of the picture's kind: kept when it already has one (".jpeg" for
// ".jpg", ".tiff" for ".tif" count too), otherwise `extension` is appended.
std::string WithPictureExtension(std::string_view name, std::string_view extension);

// `name` when no file of that name is in `folder`, otherwise the first free "<stem>_<n><ext>"
// (n from 1); nothing when no free name is found within a thousand tries.
std::optional<std::string> FreePictureName(const std::filesystem::path& folder, std::string_view name);

} // namespace kv
