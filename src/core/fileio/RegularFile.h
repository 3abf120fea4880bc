#pragma once
// Reading the user's files, and only files: a named pipe, a device, a socket or a folder given
// where a file is expected is refused at once with a message that says what it is, instead of
// waiting forever for a writer or reading without end. The name is opened without blocking and
// checked on the open descriptor, so a file swapped for a pipe between the check and the open is
// refused as well.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "core/fileio/FileErrors.h"

namespace kv {

// A file is larger than the reader takes; what() names it and the limit.
class EFileTooLarge : public EReadError {
public:
    using EReadError::EReadError;
};

// A name that cannot be opened or read, or that is no regular file. Reason() is the short
// cause: the system's text ("No such file or directory") or "it is a named pipe, not a file".
class EUnreadableFile : public EReadError {
public:
    EUnreadableFile(const std::string& what, std::string reason)
        : EReadError(what), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The name is a folder, a named pipe, a device or a socket, not a file.
class ENotAFile : public EUnreadableFile {
public:
    using EUnreadableFile::EUnreadableFile;
};

// Which kind of name a stat mode describes, in words ("a named pipe", "a folder", "a device"...);
// empty for a regular file.
std::string FileKindOf(mode_t mode);

// A regular file opened for reading (following symbolic links). Throws EUnreadableFile "Cannot
// open file ..." with the system's reason, or ENotAFile "Cannot read ...: it is a named pipe, not
// a file."
class RegularFileReader {
public:
    explicit RegularFileReader(const std::filesystem::path& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // The size when the file was opened.
    std::size_t Size() const { return size_; }
    // Up to `n` bytes into `out`; 0 at the end. Throws EUnreadableFile on a read error.
    std::size_t Read(char* out, std::size_t n);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The whole file, at most `maxBytes` of it; a larger file throws EFileTooLarge (before its bytes
// are read when its size says so), anything else that cannot be read EReadError.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The first `n` bytes of a regular file (fewer when it is shorter); empty for anything that is no
// regular file or cannot be read.
std::string RegularFileHead(const std::filesystem::path& path, std::size_t n);

} // namespace kv
