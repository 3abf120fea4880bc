#pragma once
// What the program's command line asks for: the plain style, and a collection to open first.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// True when any argument is "-nothemes", ignoring case.
bool WantsPlainStyle(const std::vector<std::string>& arguments);

// The last argument that does not begin with "-" names the collection. Another extension than
// ".fvd" or ".fvv" becomes ".fvd"; a name of more than two characters without any folder part
// is taken from the program folder.
std::optional<std::filesystem::path> CollectionFromCommandLine(const std::vector<std::string>& arguments,
                                                               const std::filesystem::path& programFolder);

} // namespace kv
