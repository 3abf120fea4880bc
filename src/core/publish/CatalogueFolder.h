#pragma once
// The folder a web catalogue is published into. Everything is written into a new folder beside
// it first; only when that is complete does it take the old folder's place (the StagedFolder of
// fileio does the swap), so a reader sees either the old catalogue or the new one.
//
// A list of the files written (the manifest) stays in the folder. Publishing again removes only
// the files the earlier manifest lists, and only when they are regular files, links (removed as
// links) or empty folders reached through real folders of the old catalogue; anything else found
// in the old folder is moved into the new one. A folder that exists, is not empty and holds no
// manifest is never used. Folders a killed publish left beside the target are cleared the same
// way by the next publish of that target.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileio/StagedFolder.h"

namespace kv {

class EPublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kCatalogueManifest = ".kvrolvenda-catalogue";
// The list while it is written.
inline constexpr std::string_view kCatalogueManifestPart = ".kvrolvenda-catalogue.part";

class CatalogueFolder {
public:
    // Checks the target, clears away what killed publishes of it left behind and creates the new
    // folder beside it. Throws EPublishError when the target is a file, a folder of other files,
    // or when nothing can be written beside it.
    explicit CatalogueFolder(std::filesystem::path target);
    // Removes what was written when Commit() did not succeed.
    ~CatalogueFolder();
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    // Writes a file at `relative` (plain names and "/", no "..") in the new folder.
    void Add(std::string_view relative, std::string_view bytes);
    // Puts the new folder in the target's place and clears away the old catalogue.
    void Commit();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& Staging() const;
    // What the user should know after Commit() (files kept, an old folder left behind).
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    void ClearLeftovers();
    // Moves the files of others from an earlier catalogue into the target and removes its own.
    void ClearOldCatalogue(LockedFolder& old);

    std::filesystem::path target_;
    std::unique_ptr<StagedFolder> staging_;
    std::vector<LockedFolder> pendingLeftovers_; // earlier catalogues waiting for the new folder
    std::vector<std::string> written_;
    std::vector<std::string> notes_;
};

// The relative names the manifest of the folder open as `folderFd` lists, keeping only safe ones
// (no absolute names, no ".."). A manifest that is no regular file (a link, for one) lists nothing.
std::vector<std::string> ReadCatalogueManifest(int folderFd);

} // namespace kv
