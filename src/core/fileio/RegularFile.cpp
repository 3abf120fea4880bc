#include "core/fileio/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;

std::string FileKindOf(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

namespace {

[[noreturn]] void RefuseKind(const fs::path& path, const std::string& kind) {
    throw ENotAFile("Cannot read \"" + path.string() + "\": it is " + kind + ", not a file.",
                    "it is " + kind + ", not a file");
}

[[noreturn]] void CannotOpen(const fs::path& path, int error) {
    throw EUnreadableFile("Cannot open file \"" + path.string() + "\". " + std::strerror(error),
                          std::strerror(error));
}

} // namespace

RegularFileReader::RegularFileReader(const fs::path& path) : path_(path) {
    // A look at the name first keeps devices from being opened at all; the descriptor is checked
    // again below, since the name may be replaced in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) CannotOpen(path, errno);
    if (!S_ISREG(st.st_mode)) RefuseKind(path, FileKindOf(st.st_mode));
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) CannotOpen(path, errno);
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = FileKindOf(st.st_mode);
        ::close(fd_);
        fd_ = -1;
        RefuseKind(path, kind.empty() ? "a special file" : kind);
    }
    // Reading a regular file never waits anyway; the flag only mattered for the open.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    size_ = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFileReader::Read(char* out, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, out, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            const std::string reason = std::strerror(errno);
            throw EUnreadableFile("Cannot read file \"" + path_.string() + "\". " + reason, reason);
        }
    }
}

std::string ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
    RegularFileReader file(path);
    const std::string tooLarge =
        "The file \"" + path.string() + "\" is too large (more than " + std::to_string(maxBytes) + " bytes).";
    if (file.Size() > maxBytes) throw EFileTooLarge(tooLarge);
    std::string bytes;
    bytes.reserve(file.Size());
    char buf[1 << 16];
    // The file may grow while it is read: the limit holds for what is read, not for the size above.
    while (const std::size_t n = file.Read(buf, sizeof buf)) {
        if (n > maxBytes - bytes.size()) throw EFileTooLarge(tooLarge);
        bytes.append(buf, n);
    }
    return bytes;
}

std::string RegularFileHead(const fs::path& path, std::size_t n) {
    try {
        RegularFileReader file(path);
        std::string bytes(n, '\0');
        std::size_t got = 0;
        while (got < n) {
            const std::size_t k = file.Read(bytes.data() + got, n - got);
            if (k == 0) break;
            got += k;
        }
        bytes.resize(got);
        return bytes;
    } catch (const EReadError&) {
        return {};
    }
}

} // namespace kv
