#pragma once
// Which files dropped on the main window it takes: one local collection file (".fvd"), opened
// like a collection chosen in the open dialog, or one text file (".txt", ".csv"), which starts
// the text import. Anything else, and more than one file, is refused.
#include <filesystem>
#include <optional>
#include <vector>

namespace kv {

// The file to open when the drop is taken (an existing regular file), nothing otherwise.
std::optional<std::filesystem::path> AcceptedDrop(const std::vector<std::filesystem::path>& files);

} // namespace kv
