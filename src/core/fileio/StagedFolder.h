#pragma once
// Replacing a whole folder so that a reader sees at every moment either the complete old folder or
// the complete new one: the new folder is written beside the target under a name made of the
// target's name and a fixed part (".NAME.kvpublish-XXXXXX"), private to the user until it takes
// the target's place in one step (two folders trade places where the file system can; otherwise
// the old one steps aside under such a name first).
//
// Like AtomicFile's temporary files, the new folder is locked (an advisory lock on the folder)
// from its creation until this object goes, and so is the old folder from the swap on, while the
// caller clears it away. A folder of that name that nobody holds is a leftover of a writer that
// was killed: ClaimStaleStagedFolders() finds them for the next writer of the same target.
#include <filesystem>
#include <string>
#include <vector>

#include "core/fileio/FolderTree.h"

namespace kv {

// A folder held open and locked; the lock goes with the object.
struct LockedFolder {
    std::filesystem::path path;
    UniqueFd fd;
    bool Valid() const { return fd.Valid(); }
};

class StagedFolder {
public:
    // `target`: an absolute name whose folder exists.
    explicit StagedFolder(std::filesystem::path target);
    // Unless Commit() succeeded: removes the new folder with everything in it (following no link).
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Creates the new folder (only the user may enter it). False on failure (see Message()).
    bool Open();
    const std::filesystem::path& Path() const { return staging_.path; }

    // Gives the new folder the permission bits `mode` and puts it in the target's place. False,
    // with everything as it was, on failure.
    bool Commit(unsigned mode);
    // After Commit(): the folder that was the target, beside it now under a name of the new
    // folder's kind, held until this object goes. Not Valid() when there was no target.
    LockedFolder& Previous() { return previous_; }

    int Error() const { return error_; }
    // What went wrong in plain English, naming the target's folder and the system's reason.
    std::string Message() const;

private:
    bool Fail(int error, std::string what);

    std::filesystem::path target_;
    LockedFolder staging_;
    LockedFolder previous_;
    int error_ = 0;
    std::string what_;
    bool committed_ = false;
};

// The start of every staged folder's name for `target`.
std::string StagingPrefixFor(const std::filesystem::path& target);

// The staged folders of `target` (beside it) that no running writer holds, each locked for the
// caller, who decides what to keep of them. Links and files with such a name, and folders of
// other users, are left alone.
std::vector<LockedFolder> ClaimStaleStagedFolders(const std::filesystem::path& target);

// Removes a claimed folder with everything in it (following no link). True when it is gone.
bool RemoveLockedFolder(LockedFolder& folder);

} // namespace kv
