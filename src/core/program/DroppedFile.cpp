/*
 * A drop is taken only when it is exactly one path, with one of the accepted extensions in any
 * case, naming an existing regular file.
 */
#include "core/program/DroppedFile.h"

#include <system_error>

#include "core/text/Ascii.h"

namespace kv {

namespace fs = std::filesystem;

std::optional<fs::path> AcceptedDrop(const std::vector<fs::path>& files) {
    if (files.size() != 1) return std::nullopt;
    const fs::path& file = files.front();
    const std::string ext = file.extension().string();
    if (!EqualsIgnoringCase(ext, ".fvd") && !EqualsIgnoringCase(ext, ".fvdx") &&
        !EqualsIgnoringCase(ext, ".txt") && !EqualsIgnoringCase(ext, ".csv"))
        return std::nullopt;
    std::error_code ec;
    // The error_code overload turns a path that cannot be checked into a refusal instead of an
    // exception.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

} // namespace kv
