#pragma once
// The folder a web catalogue is published into. Everything is written into a new folder beside
// it first; only when that is complete does it take the old folder's place (in one step where the
// file system can exchange two folders), so a reader sees either the old catalogue or the new one.
//
// A list of the files written (the manifest) stays in the folder. Publishing again removes only
// the files the earlier manifest lists; anything else found in the old folder is moved into the
// new one. A folder that exists, is not empty and holds no manifest is never used.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class EPublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kCatalogueManifest = ".kvrolvenda-catalogue";

class CatalogueFolder {
public:
    // Checks the target and creates the new folder beside it. Throws EPublishError when the target
    // is a file, a folder of other files, or when nothing can be written beside it.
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
    const std::filesystem::path& Staging() const { return staging_; }
    // What the user should know after Commit() (files kept, an old folder left behind).
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    void RemoveListedFiles(const std::filesystem::path& folder, const std::vector<std::string>& listed);

    std::filesystem::path target_;
    std::filesystem::path staging_;
    std::vector<std::string> written_;
    std::vector<std::string> notes_;
    bool committed_ = false;
};

// The relative names a manifest lists, keeping only safe ones (no absolute names, no "..").
std::vector<std::string> ReadCatalogueManifest(const std::filesystem::path& folder);

} // namespace kv
