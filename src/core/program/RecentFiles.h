#pragma once
// The collections opened or saved last, most recent first, for the File menu: at most eight,
// each file once (two names of one file count as one), kept in the settings store as
// "Recent_File_1" (the most recent) to "Recent_File_8". Choosing an entry opens it through the
// document's may-discard question; a file that is gone is offered for removal instead, and so is
// one that could not be read.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/Prompter.h"
#include "core/platform/SettingsStore.h"

namespace kv {

class Document;

inline constexpr std::size_t kRecentFilesLimit = 8;

// "Recent_File_1" .. "Recent_File_8" for the indexes 0 .. 7.
std::string RecentFileValueName(std::size_t index);
// The question when a chosen entry's file no longer exists (Windows-1252).
std::string MissingRecentFileQuestion(const std::filesystem::path& file);
// The question when a chosen entry's file is there but could not be read as a collection.
std::string UnreadableRecentFileQuestion(const std::filesystem::path& file);

class RecentFiles {
public:
    const std::vector<std::filesystem::path>& Entries() const { return entries_; }
    // Puts `file` at the top; an entry naming the same file moves there, the ninth falls off.
    void Add(const std::filesystem::path& file);
    void Remove(const std::filesystem::path& file);

    // Empty values end the list; names of the same file are taken once.
    void Load(SettingsStore& store);
    // Writes every value (empty ones after the last entry, since writes never delete). A name the
    // store's code page cannot hold is kept for this session only. False when a write failed.
    bool Save(SettingsStore& store) const;

private:
    std::vector<std::filesystem::path> entries_;
};

// The recent list as the main window uses it: noted on every open and save, written at once.
class RecentCollections {
public:
    RecentCollections(Document& document, Prompter& prompter, SettingsStore& store);

    const RecentFiles& List() const { return list_; }
    void Load();
    void Note(const std::filesystem::path& file);
    // Opens the entry `index`, or offers its removal when its file no longer exists or cannot be
    // read as a collection.
    void Choose(std::size_t index);
    // Called whenever the list changed (the menu rebuilds its entries).
    std::function<void()> changed;

private:
    void Store();

    Document& document_;
    Prompter& prompter_;
    SettingsStore& store_;
    RecentFiles list_;
};

} // namespace kv
