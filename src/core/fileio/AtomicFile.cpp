#include "core/fileio/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace kv {

namespace {

constexpr std::string_view kTempPrefix = ".~kvtmp.";
constexpr std::size_t kSuffixLength = 6;
// Room for the prefix and suffix within the 255 bytes a file name may have.
constexpr std::size_t kMaxNamePart = 200;
constexpr int kMaxLinks = 40;

std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string s(kSuffixLength, 'x');
    for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

fs::path FolderOf(const fs::path& p) {
    return p.parent_path().empty() ? fs::path(".") : p.parent_path();
}

// Follows symbolic links to the file they lead to (which need not exist yet).
fs::path FollowLinks(fs::path p, int& error) {
#ifndef _WIN32
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            error = ec.value();
            return p;
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    error = ELOOP;
#else
    (void)error;
#endif
    return p;
}

bool IsLegacyTemporary(std::string_view name, std::string_view target) {
    // ".NAME.tmpNNNNNN": a dot, the name, ".tmp" and one to six digits.
    if (name.size() < target.size() + 6 || name[0] != '.' || name.substr(1, target.size()) != target)
        return false;
    std::string_view rest = name.substr(1 + target.size());
    if (rest.substr(0, 4) != ".tmp") return false;
    rest.remove_prefix(4);
    if (rest.empty() || rest.size() > 6) return false;
    for (char c : rest)
        if (c < '0' || c > '9') return false;
    return true;
}

bool SyncFolder(const fs::path& folder) {
#ifndef _WIN32
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    (void)folder;
    return true;
#endif
}

} // namespace

std::string TemporaryPrefixFor(const fs::path& target) {
    std::string name = target.filename().string();
    if (name.size() > kMaxNamePart) name.resize(kMaxNamePart);
    return std::string(kTempPrefix) + name + ".";
}

int RemoveStaleTemporaries(const fs::path& target, std::chrono::seconds minAge) {
    const std::string prefix = TemporaryPrefixFor(target);
    const std::string name = target.filename().string();
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const bool ours =
            entry.size() == prefix.size() + kSuffixLength && entry.compare(0, prefix.size(), prefix) == 0;
        if (!ours && !IsLegacyTemporary(entry, name)) continue;
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        const auto written = it->last_write_time(e);
        if (e || now - written < minAge) continue;
#ifndef _WIN32
        // A running save holds a lock on its temporary file for as long as it writes.
        int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
#else
        if (fs::remove(it->path(), e)) ++removed;
#endif
    }
    return removed;
}

AtomicFile::AtomicFile(fs::path target, Existing existing)
    : target_(std::move(target)), real_(target_), keepExisting_(existing == Existing::Keep) {}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
#ifndef _WIN32
    if (!committed_) ::unlink(temp_.c_str());
    ::close(fd_);
#else
    ::_close(fd_);
    std::error_code ec;
    if (!committed_) fs::remove(temp_, ec);
#endif
}

bool AtomicFile::Fail(int error, std::string reason) {
    if (error_ == 0) {
        error_ = error ? error : EIO;
        reason_ = std::move(reason);
    }
    return false;
}

std::string AtomicFile::Message() const {
    std::string reason = reason_.empty() ? std::string(std::strerror(error_ ? error_ : EIO)) : reason_;
    return "The file \"" + target_.string() + "\" could not be written: " + reason +
           ". The file on disk is unchanged.";
}

bool AtomicFile::DiskFull() const {
#ifdef EDQUOT
    if (error_ == EDQUOT) return true;
#endif
    return error_ == ENOSPC;
}

bool AtomicFile::Open() {
    if (keepExisting_) return CreateTemporary();
    int linkError = 0;
    real_ = FollowLinks(target_, linkError);
    if (linkError) return Fail(linkError);

#ifndef _WIN32
    struct stat st {};
    if (::stat(real_.c_str(), &st) == 0) {
        existed_ = true;
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return Fail(EINVAL, "it is no regular file");
        // A file without any write permission is protected on purpose, even from the superuser.
        if ((st.st_mode & 0222) == 0) return Fail(EACCES, "the file is write-protected");
        if (::access(real_.c_str(), W_OK) != 0) return Fail(errno);
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
#else
    std::error_code sec;
    existed_ = fs::exists(real_, sec);
    if (existed_ && (fs::status(real_, sec).permissions() & fs::perms::owner_write) == fs::perms::none)
        return Fail(EACCES, "the file is write-protected");
#endif
    return CreateTemporary();
}

bool AtomicFile::CreateTemporary() {
    RemoveStaleTemporaries(real_);
    const fs::path folder = FolderOf(real_);
    const std::string prefix = TemporaryPrefixFor(real_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = folder / (prefix + RandomSuffix());
#ifndef _WIN32
        // Private until it takes the old file's place and permissions.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     existed_ ? 0600 : 0666);
#else
        ::_wsopen_s(&fd_, temp_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYWR,
                    _S_IREAD | _S_IWRITE);
#endif
        if (fd_ < 0) {
            if (errno != EEXIST) return Fail(errno);
            continue;
        }
#ifndef _WIN32
        // The lock tells other saves that this file is in use. Another save may have taken the
        // file for a leftover between its creation and the lock: then it is gone and a new one is made.
        struct stat own {};
        const bool locked = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        if (!locked || ::fstat(fd_, &own) != 0 || own.st_nlink == 0) {
            if (!locked) ::unlink(temp_.c_str()); // the other save is about to remove it anyway
            ::close(fd_);
            fd_ = -1;
            continue;
        }
#endif
        break;
    }
    if (fd_ < 0) return Fail(EEXIST);
    return true;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0 || error_) return false;
    while (!bytes.empty()) {
#ifndef _WIN32
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
#else
        int n = ::_write(fd_, bytes.data(),
                         static_cast<unsigned>(bytes.size() > (1u << 30) ? (1u << 30) : bytes.size()));
#endif
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (n == 0) return Fail(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::Commit(const fs::path* backupName) {
    if (fd_ < 0 || error_) return false;
#ifndef _WIN32
    if (existed_) {
        struct stat own {};
        if (::fstat(fd_, &own) == 0 && (own.st_uid != uid_ || own.st_gid != gid_) &&
            ::fchown(fd_, static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0)
            (void)!::fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(gid_)); // the group at least
        // After the owner: changing the owner clears the set-user bits.
        if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) return Fail(errno);
    }
    if (::fsync(fd_) != 0) return Fail(errno);
#else
    if (::_commit(fd_) != 0) return Fail(errno);
    ::_close(fd_);
    fd_ = -1;
#endif
    std::error_code ec;
    if (backupName && existed_) {
        // The backup is the previous file. A hard link keeps it without copying and without ever
        // leaving the target missing; where links are not possible it is copied. Failures are
        // ignored: the new file is still written.
        fs::remove(*backupName, ec);
        fs::create_hard_link(real_, *backupName, ec);
        if (ec) fs::copy_file(real_, *backupName, fs::copy_options::overwrite_existing, ec);
    }
    // Renamed while still open and locked, so no other save takes it for a leftover.
    fs::rename(temp_, real_, ec);
    if (ec) return Fail(ec.value());
    committed_ = true;
    SyncFolder(FolderOf(real_)); // the rename reaches the disk; a folder that cannot be flushed is no failure
#ifndef _WIN32
    ::close(fd_);
    fd_ = -1;
#endif
    return true;
}

bool AtomicFile::CommitNew(const std::string& name) {
    nameTaken_ = false;
    if (fd_ < 0 || error_) return false;
    const fs::path target = FolderOf(real_) / name;
#ifndef _WIN32
    if (!flushed_) {
        if (::fsync(fd_) != 0) return Fail(errno);
        flushed_ = true;
    }
    // A second name of the complete file, made only where no file has the name; then the
    // temporary name goes.
    if (::link(temp_.c_str(), target.c_str()) == 0) {
        ::unlink(temp_.c_str());
    } else if (errno == EEXIST) {
        nameTaken_ = true;
        return false;
    } else {
        // A file system without hard links: the name is reserved by creating it exclusively,
        // then the complete file takes its place.
        int reserved = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (reserved < 0) {
            if (errno == EEXIST) {
                nameTaken_ = true;
                return false;
            }
            return Fail(errno);
        }
        ::close(reserved);
        std::error_code ec;
        fs::rename(temp_, target, ec);
        if (ec) {
            fs::remove(target, ec);
            return Fail(ec.value());
        }
    }
    committed_ = true;
    SyncFolder(FolderOf(real_));
    ::close(fd_);
    fd_ = -1;
    return true;
#else
    std::error_code ec;
    if (fs::exists(target, ec)) {
        nameTaken_ = true;
        return false;
    }
    if (::_commit(fd_) != 0) return Fail(errno);
    ::_close(fd_);
    fd_ = -1;
    fs::rename(temp_, target, ec);
    if (ec) return Fail(ec.value());
    committed_ = true;
    return true;
#endif
}

} // namespace kv
