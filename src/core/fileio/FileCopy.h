#pragma once
// Copying one file the way the picture copies need it: in blocks, through a temporary file beside
// the target that is renamed over it at the end (an AtomicFile), so a copy that fails half-way
// never leaves a cut picture behind (an older target stays as it was).
#include <filesystem>
#include <string>

namespace kv {

enum class FileCopyError {
    None,
    SourceUnreadable, // the source could not be opened for reading
    InputOutput,      // the disk (or the user's quota) is full
    Other,            // anything else: the message names the target and the system's reason
};

struct FileCopyResult {
    FileCopyError error = FileCopyError::None;
    std::string message; // the system's text for the error (Windows-1252), empty on success
    bool Ok() const { return error == FileCopyError::None; }
};

// True when both names are one file: the same path once normalised, or two names of one existing
// file (a link, or letter case on a file system that ignores it). Copying a file onto itself
// would empty it, so callers treat this as already copied.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies `source` to `target` in blocks of 2048 bytes. The target's folder must exist.
FileCopyResult CopyFileInBlocks(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace kv
