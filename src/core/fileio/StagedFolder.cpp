#include "core/fileio/StagedFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr std::string_view kStagingMark = ".kvpublish-";
constexpr std::size_t kSuffixLength = 6; // as mkdtemp makes it
// Room for the dot, the mark and the suffix within the 255 bytes a file name may have.
constexpr std::size_t kMaxNamePart = 200;
constexpr int kAttempts = 100;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool Alphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string s(kSuffixLength, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Locks a folder just opened under a staged name. False when another writer holds it or it was
// removed meanwhile (a cleaner took it for a leftover): it is not ours then.
bool LockFresh(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Renames without replacing anything; where the file system cannot promise that, after a look.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string StagingPrefixFor(const fs::path& target) {
    std::string name = target.filename().string();
    if (name.size() > kMaxNamePart) name.resize(kMaxNamePart);
    return "." + name + std::string(kStagingMark);
}

StagedFolder::StagedFolder(fs::path target) : target_(std::move(target)) {}

StagedFolder::~StagedFolder() {
    if (!committed_ && staging_.Valid()) RemoveLockedFolder(staging_);
}

bool StagedFolder::Fail(int error, std::string what) {
    if (error_ == 0) {
        error_ = error ? error : EIO;
        what_ = std::move(what);
    }
    return false;
}

std::string StagedFolder::Message() const {
    return what_ + ": " + std::strerror(error_ ? error_ : EIO);
}

bool StagedFolder::Open() {
    const fs::path parent = target_.parent_path();
    const std::string prefix = (parent / StagingPrefixFor(target_)).string();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = prefix + std::string(kSuffixLength, 'X');
        if (!::mkdtemp(name.data())) return Fail(errno, "Cannot write in \"" + parent.string() + "\"");
        UniqueFd fd(::open(name.c_str(), kFolderFlags));
        if (!fd.Valid() || !LockFresh(fd.Get())) continue;
        staging_.path = name;
        staging_.fd = std::move(fd);
        return true;
    }
    return Fail(EEXIST, "Cannot write in \"" + parent.string() + "\"");
}

bool StagedFolder::Commit(unsigned mode) {
    if (!staging_.Valid() || committed_) return Fail(EINVAL, "Cannot replace \"" + target_.string() + "\"");
    const std::string replace = "Cannot replace \"" + target_.string() + "\"";
    if (::fchmod(staging_.fd.Get(), static_cast<mode_t>(mode)) != 0) return Fail(errno, replace);
    const fs::path parent = target_.parent_path();

    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) {
        if (errno != ENOENT) return Fail(errno, replace);
        if (const int e = RenameNoReplace(staging_.path, target_)) return Fail(e, replace);
        committed_ = true;
        SyncFolder(parent);
        return true;
    }
    // The old folder is held from here on, so that no other writer takes it for a leftover once it
    // carries a staged name.
    UniqueFd old(::open(target_.c_str(), kFolderFlags));
    if (!old.Valid()) return Fail(errno, replace);
    if (::flock(old.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return Fail(EBUSY, replace + " (another program is replacing it right now)");

    fs::path aside = staging_.path;
    if (::renameat2(AT_FDCWD, staging_.path.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        // Without the exchange the old folder steps aside first; for a moment nothing has the name.
        int e = EEXIST;
        for (int attempt = 0; attempt < kAttempts && e == EEXIST; ++attempt) {
            aside = parent / (StagingPrefixFor(target_) + RandomSuffix());
            e = RenameNoReplace(target_, aside);
        }
        if (e) return Fail(e, replace);
        if (::rename(staging_.path.c_str(), target_.c_str()) != 0) {
            e = errno;
            (void)::rename(aside.c_str(), target_.c_str());
            return Fail(e, replace);
        }
    }
    committed_ = true;
    previous_.path = aside;
    previous_.fd = std::move(old);
    SyncFolder(parent);
    return true;
}

std::vector<LockedFolder> ClaimStaleStagedFolders(const fs::path& target) {
    std::vector<LockedFolder> out;
    const fs::path parent = target.parent_path();
    const std::string prefix = StagingPrefixFor(target);
    UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.Valid()) return out;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) continue;
        bool suffix = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) suffix = suffix && Alphanumeric(name[i]);
        if (!suffix) continue;
        UniqueFd fd(::openat(parentFd.Get(), name.c_str(), kFolderFlags));
        if (!fd.Valid()) continue;
        // A running writer holds its folder for as long as it writes and swaps.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Removed meanwhile, or another user's: not ours to clear.
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0 || st.st_nlink == 0 || st.st_uid != ::geteuid()) continue;
        out.push_back(LockedFolder{parent / name, std::move(fd)});
    }
    return out;
}

bool RemoveLockedFolder(LockedFolder& folder) {
    if (!folder.Valid()) return false;
    EmptyFolder(folder.fd.Get());
    const bool gone = ::rmdir(folder.path.c_str()) == 0 || errno == ENOENT;
    folder.fd.Reset();
    return gone;
}

} // namespace kv
