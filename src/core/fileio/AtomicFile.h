#pragma once
// Writing a file so that it is at every moment either the complete old file or the complete new
// one: the bytes go to a temporary file beside the target, which is flushed to disk and renamed
// over the target at the end; the folder is flushed after the rename.
//
// The new file takes the old file's place faithfully: it keeps its permission bits (and its owner
// where the system lets us), a symbolic link stays a link and its target gets the new bytes, and
// a file that is not writable for the user is refused. The temporary file is created exclusively
// under a name made of a fixed prefix and the target's name, so temporary files a killed save
// left behind are recognised and removed before the next save of the same file.
//
// A file that must never replace another one (a downloaded picture) is written the same way and
// committed with CommitNew(), which gives it a name only when no file has that name.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

class AtomicFile {
public:
    enum class Existing { Replace, Keep };
    // With Existing::Keep the file is committed only by CommitNew(); `target` names its folder and
    // the temporary file.
    explicit AtomicFile(std::filesystem::path target, Existing existing = Existing::Replace);
    ~AtomicFile(); // removes the temporary file unless Commit() succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target and creates the temporary file. False on failure (see Error()).
    bool Open();
    bool Write(std::string_view bytes);
    // Flushes, keeps the old file under `backupName` when given (a hard link, else a copy; a
    // failing backup does not stop the save), renames over the target and flushes the folder.
    bool Commit(const std::filesystem::path* backupName = nullptr);
    // Flushes and gives the complete file the name `name` (in the target's folder) only when no
    // file, link or folder has that name; never replaces anything. False with NameTaken() when the
    // name is taken: the temporary file stays, so another name may be tried.
    bool CommitNew(const std::string& name);
    bool NameTaken() const { return nameTaken_; }

    // The system's error number of the first failure (0 when none).
    int Error() const { return error_; }
    // What went wrong in plain English, naming the target as the caller gave it and the system's
    // reason; never the temporary file.
    std::string Message() const;
    // True when the failure means the disk (or the user's quota) is full.
    bool DiskFull() const;
    // The file that is written: the target, or the file a symbolic link leads to.
    const std::filesystem::path& RealTarget() const { return real_; }
    const std::filesystem::path& TemporaryName() const { return temp_; }

private:
    bool Fail(int error, std::string reason = {});
    bool CreateTemporary();

    std::filesystem::path target_;
    std::filesystem::path real_;
    std::filesystem::path temp_;
    int fd_ = -1;
    int error_ = 0;
    std::string reason_;
    bool existed_ = false;
    unsigned mode_ = 0;
    long long uid_ = -1, gid_ = -1;
    bool committed_ = false;
    bool keepExisting_ = false;
    bool flushed_ = false;
    bool nameTaken_ = false;
};

// The start of every temporary file name for `target` (the file's own name, after a fixed prefix).
std::string TemporaryPrefixFor(const std::filesystem::path& target);
// Removes temporary files of `target` that are at least `minAge` old and not held by a running
// save (which keeps an advisory lock on its temporary file from creation to rename); also those of
// the earlier naming (".NAME.tmpNNNNNN"). Every save runs it first, so a killed save's leftover
// goes at the next save of the same file. Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& target,
                           std::chrono::seconds minAge = std::chrono::seconds(0));

} // namespace kv
