#pragma once
// General file reading and writing, for every file of the user's: the one atomic writer (a
// temporary file beside the target, flushed and renamed over it: AtomicFile.h), reading a whole
// file, copying a file (FileCopy.h) and the errors they throw (FileErrors.h).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileCopy.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"

namespace kv {

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path` (see AtomicFile.h: permissions, owner and symbolic links are kept, a write-protected
// file is refused). With `backupName` the previous file is kept under that name first. Throws
// EWriteError naming `path` and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const std::filesystem::path* backupName = nullptr);

// Writes `bytes` as a new file in `folder` and never replaces a file: `names(n)` gives the name to
// try at the n-th attempt (n = 0, 1, ...), nothing when there is none left. The complete file takes
// the first name no file has, even when another program creates files meanwhile. Returns the name
// taken, or nothing when every name was taken. Throws EWriteError.
std::optional<std::string>
WriteNewFileAtomically(const std::filesystem::path& folder, std::string_view bytes,
                       const std::function<std::optional<std::string>(int)>& names);

// Reads a whole file; throws EReadError when it cannot be opened or read, or is no regular file
// (RegularFile.h).
std::string ReadWholeFile(const std::filesystem::path& path);

} // namespace kv
