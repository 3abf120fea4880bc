/*
 * Keeps the recently opened collections newest first, at most kRecentFilesLimit of them, with no
 * two entries that SameFile matches. The list is stored in numbered Windows-1252 values.
 * RecentCollections ties the list to the document and the prompter. Note records an opened file
 * and stores the list at once. Choose opens an entry and offers to remove one that is missing or
 * unreadable. The `changed` callback runs after each load and store.
 */
#include "core/program/RecentFiles.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/document/Document.h"
#include "core/fileio/FileCopy.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

std::string RecentFileValueName(std::size_t index) {
    // Slots are numbered from 1: index 0 is "Recent_File_1".
    return "Recent_File_" + std::to_string(index + 1);
}

std::string UnreadableRecentFileQuestion(const fs::path& file) {
    return "The collection \"" + Utf8ToCp1252(file.string()) +
           "\" could not be opened.\nRemove it from the list of recent collections?";
}

std::string MissingRecentFileQuestion(const fs::path& file) {
    return "The collection \"" + Utf8ToCp1252(file.string()) +
           "\" no longer exists.\nRemove it from the list of recent collections?";
}

void RecentFiles::Add(const fs::path& file) {
    if (file.empty()) return;
    // Removing the file first moves an entry already listed to the front instead of listing it
    // twice.
    Remove(file);
    entries_.insert(entries_.begin(), file);
    // The oldest entries drop off the end.
    if (entries_.size() > kRecentFilesLimit) entries_.resize(kRecentFilesLimit);
}

void RecentFiles::Remove(const fs::path& file) {
    std::erase_if(entries_, [&](const fs::path& e) { return SameFile(e, file); });
}

void RecentFiles::Load(SettingsStore& store) {
    entries_.clear();
    if (!store.Open()) return;
    for (std::size_t i = 0; i < kRecentFilesLimit; ++i) {
        std::optional<std::string> v = store.ReadString(RecentFileValueName(i));
        // Reading stops at the first missing or empty slot, so any later slots are ignored.
        if (!v || v->empty()) break;
        fs::path file(Cp1252ToUtf8(*v));
        // A file stored twice is kept once, at its first position.
        if (std::none_of(entries_.begin(), entries_.end(),
                         [&](const fs::path& e) { return SameFile(e, file); }))
            entries_.push_back(file);
    }
}

bool RecentFiles::Save(SettingsStore& store) const {
    if (!store.Open()) return false;
    std::size_t slot = 0;
    bool ok = true;
    for (const fs::path& e : entries_) {
        const std::string name = e.string();
        const std::string stored = Utf8ToCp1252(name);
        // Paths that Windows-1252 cannot hold are skipped, and the entries after them move up a
        // slot.
        if (Cp1252ToUtf8(stored) != name) continue; // it would come back naming another file
        ok = store.WriteString(RecentFileValueName(slot++), stored) && ok;
    }
    // The remaining slots are emptied, so Load stops there and entries of an earlier, longer list
    // do not return.
    for (; slot < kRecentFilesLimit; ++slot) ok = store.WriteString(RecentFileValueName(slot), "") && ok;
    // Flush runs even after a failed write; the result is false when any write or the flush
    // failed.
    return store.Flush() && ok;
}

RecentCollections::RecentCollections(Document& document, Prompter& prompter, SettingsStore& store)
    : document_(document), prompter_(prompter), store_(store) {}

void RecentCollections::Load() {
    list_.Load(store_);
    if (changed) changed();
}

void RecentCollections::Note(const fs::path& file) {
    list_.Add(file);
    Store();
}

void RecentCollections::Store() {
    list_.Save(store_); // a store that cannot be written leaves the list to this session
    if (changed) changed();
}

void RecentCollections::Choose(std::size_t index) {
    if (index >= list_.Entries().size()) return;
    const fs::path file = list_.Entries()[index];
    std::error_code ec;
    // A missing file is not opened; the list changes only when the user answers Yes.
    if (!fs::is_regular_file(file, ec)) {
        if (prompter_.Ask(MissingRecentFileQuestion(file), MessageKind::Question, Buttons::YesNo) ==
            Answer::Yes) {
            list_.Remove(file);
            Store();
        }
        return;
    }
    document_.OpenWithoutDialog(file);
    // A file that is there but no readable collection is offered for removal as well.
    if (document_.LastOpenUnreadable() &&
        prompter_.Ask(UnreadableRecentFileQuestion(file), MessageKind::Question, Buttons::YesNo) ==
            Answer::Yes) {
        list_.Remove(file);
        Store();
    }
}

} // namespace kv
