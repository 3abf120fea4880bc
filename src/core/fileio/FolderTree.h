#pragma once
// Removing and opening in a folder tree without ever following a symbolic link: every folder on the
// way is opened relative to the one before it and must be a real folder, so neither a link put in
// the tree nor a folder swapped for a link meanwhile leads outside. A link met on the way is
// removed as a link, never its target.
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

// An open file or folder, closed with the object.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.Release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// Opens `path` (absolute, or relative to the working folder) following no link in any of its
// components; `flags` as for open(2). Invalid with errno set (ELOOP for a link) on failure.
UniqueFd OpenWithoutLinks(const std::filesystem::path& path, int flags);

// Removes `relative` (names joined by "/") below the folder open as `folderFd` when it is a regular
// file, a symbolic link or an empty folder and every folder on its way is a real folder. True when
// nothing has that name afterwards; false when it stays (a link or a file on the way, a folder
// that is not empty, another kind of file).
bool RemoveBelow(int folderFd, std::string_view relative);

// Removes everything inside the folder open as `folderFd`; folders inside are entered only when
// they are real folders (to a depth of 256). True when it is empty afterwards.
bool EmptyFolder(int folderFd);

// Removes the entry `name` of the folder open as `parentFd` with everything in it (a file or a
// link just by itself). True when it is gone.
bool RemoveTreeAt(int parentFd, const std::string& name);

} // namespace kv
