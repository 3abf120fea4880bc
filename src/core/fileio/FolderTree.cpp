/*
 * Removes and opens paths through descriptors, each opened relative to its parent with O_NOFOLLOW
 * and O_DIRECTORY, so every step is checked on what is really there. RemoveEntry and EmptyFolderAt
 * call each other to clear a tree, with the depth counted on the way down. OpenWithoutLinks walks
 * a path one name at a time. UniqueFd closes each level's descriptor when it is left or replaced.
 */
#include "core/fileio/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kv {

namespace {

// Past this depth nothing is removed; the folders above then stay non-empty, and their removal
// reports false.
constexpr int kMaxDepth = 256;
// A link fails with ELOOP and anything that is no folder fails with ENOTDIR.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names of `relative`, or nothing when one of them is empty, "." or "..".
std::vector<std::string> Names(std::string_view relative) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Using <= makes a trailing slash yield an empty last name, so "a/" is refused; "a//b" and ""
    // are refused likewise.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view name = relative.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return {};
        names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

bool RemoveEntry(int parentFd, const std::string& name, int depth);

bool EmptyFolderAt(int folderFd, int depth) {
    if (depth > kMaxDepth) return false;
    // The names are read first and removed afterwards: removing while reading may skip entries.
    std::vector<std::string> names;
    {
        // fdopendir takes over the descriptor it is given and closedir closes it, so a copy is
        // used; folderFd stays open for the removals below.
        const int dup = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
        if (dup < 0) return false;
        DIR* dir = ::fdopendir(dup);
        if (!dir) {
            ::close(dup);
            return false;
        }
        ::rewinddir(dir);
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view n = e->d_name;
            if (n != "." && n != "..") names.emplace_back(n);
        }
        ::closedir(dir);
    }
    bool empty = true;
    // Every entry is tried even after one fails, because RemoveEntry is evaluated before the &&.
    for (const std::string& n : names) empty = RemoveEntry(folderFd, n, depth) && empty;
    return empty;
}

bool RemoveEntry(int parentFd, const std::string& name, int depth) {
    struct stat st {};
    // A name that is already gone counts as removed.
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
    UniqueFd folder(::openat(parentFd, name.c_str(), kFolderFlags));
    if (!folder.Valid()) {
        // Swapped for a link or a file since: that goes by itself.
        if (errno == ELOOP || errno == ENOTDIR) return ::unlinkat(parentFd, name.c_str(), 0) == 0;
        return errno == ENOENT;
    }
    // The result is not needed: the removal below fails when anything stayed inside.
    EmptyFolderAt(folder.Get(), depth + 1);
    return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    // Reset closes the descriptor held before taking the other one.
    if (this != &o) Reset(o.Release());
    return *this;
}

void UniqueFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

UniqueFd OpenWithoutLinks(const std::filesystem::path& path, int flags) {
    const std::string text = path.lexically_normal().string();
    // lexically_normal folds "a/./b" and "a/x/../b" into "a/b"; an empty path is answered with
    // ENOENT.
    if (text.empty()) {
        errno = ENOENT;
        return UniqueFd();
    }
    UniqueFd folder(::open(text.front() == '/' ? "/" : ".", kFolderFlags));
    std::size_t start = text.front() == '/' ? 1 : 0;
    while (folder.Valid()) {
        std::size_t end = text.find('/', start);
        // This is the last name, even with a trailing slash: "a/b/" opens "b". A bare "/" leaves
        // an empty last name and gets EISDIR.
        if (end == std::string::npos || end + 1 == text.size()) {
            const std::string last = text.substr(start, end == std::string::npos ? end : end - start);
            if (last.empty() || last == "..") {
                errno = last.empty() ? EISDIR : ELOOP;
                return UniqueFd();
            }
            // O_NOFOLLOW is added to the caller's flags, so a link as the last name fails with
            // ELOOP.
            return UniqueFd(::openat(folder.Get(), last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
        }
        const std::string name = text.substr(start, end - start);
        // ".." after normalising stands only at the start of a relative name: it may not climb.
        if (name == "..") {
            errno = ELOOP;
            return UniqueFd();
        }
        UniqueFd next(::openat(folder.Get(), name.c_str(), kFolderFlags));
        if (!next.Valid() && errno == ENOTDIR) {
            // A link on the way says so (the system answers as for a file).
            struct stat st {};
            if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                errno = ELOOP;
            else
                errno = ENOTDIR;
        }
        // An invalid next folder ends the loop with errno kept as set above.
        folder = std::move(next);
        start = end + 1;
    }
    return UniqueFd();
}

bool RemoveBelow(int folderFd, std::string_view relative) {
    const std::vector<std::string> names = Names(relative);
    if (names.empty()) return false;
    UniqueFd held;
    int at = folderFd;
    // Each step replaces `held`, closing the folder before it. A link or a file on the way gives
    // ELOOP or ENOTDIR and so false.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        held = UniqueFd(::openat(at, names[i].c_str(), kFolderFlags));
        if (!held.Valid()) return errno == ENOENT;
        at = held.Get();
    }
    const char* last = names.back().c_str();
    struct stat st {};
    if (::fstatat(at, last, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    // A link is unlinked by itself and never followed.
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return ::unlinkat(at, last, 0) == 0 || errno == ENOENT;
    // Only an empty folder goes; one with entries makes unlinkat fail and the result false.
    if (S_ISDIR(st.st_mode)) return ::unlinkat(at, last, AT_REMOVEDIR) == 0 || errno == ENOENT;
    // Pipes, devices and sockets are left alone.
    return false;
}

bool EmptyFolder(int folderFd) {
    return EmptyFolderAt(folderFd, 0);
}

bool RemoveTreeAt(int parentFd, const std::string& name) {
    const std::vector<std::string> names = Names(name);
    // Only a single plain name is accepted: "a/b", "..", "." and "" are refused.
    if (names.size() != 1) return false;
    return RemoveEntry(parentFd, name, 0);
}

} // namespace kv
