/*
 * Reads and writes the subsidiary database as two sections in a row, the address lists first, and
 * turns any write failure into ESubsidiaryWriteError. The functions that talk to the user build on
 * this: telling about a failed save, taking over the file at a new stored path, and saving beside
 * an unreadable file under a name not yet taken. Every path that replaces lists in memory first
 * loads into fresh sets and moves them in only after the whole file was read.
 * ResolveSubsidiaryPath maps a stored Windows-1252 path either to a path of its own or to one
 * under the documents folder.
 */
#include "core/subsidiary/SubsidiaryDatabase.h"

#include <system_error>

#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/FileIo.h"
#include "core/platform/Prompter.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;

namespace kv {

std::string SerializeSubsidiaryDatabase(const TAddressLists& addresses, const THilfsDBLists& lookups) {
    ByteWriter w;
    addresses.SaveToStream(w);
    lookups.SaveToStream(w);
    return std::move(w.Buffer());
}

void ParseSubsidiaryDatabase(std::string_view bytes, TAddressLists& addresses, THilfsDBLists& lookups) {
    ByteReader r(bytes);
    // The read order must match the write order in SerializeSubsidiaryDatabase.
    addresses.LoadFromStream(r);
    lookups.LoadFromStream(r);
}

void LoadSubsidiaryDatabase(const fs::path& path, TAddressLists& addresses, THilfsDBLists& lookups) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const EReadError& e) {
        // The message names the path, which the file system gives as UTF-8.
        throw EReadError(Utf8ToCp1252(e.what()));
    }
    ParseSubsidiaryDatabase(bytes, addresses, lookups);
}

void SaveSubsidiaryDatabase(const fs::path& path, const TAddressLists& addresses,
                            const THilfsDBLists& lookups) {
    std::string bytes = SerializeSubsidiaryDatabase(addresses, lookups);
    try {
        std::error_code ec;
        // The error code is not checked; a folder that could not be made shows up as a failure of
        // the write below.
        if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
        WriteFileAtomically(path, bytes);
    } catch (const EWriteError& e) {
        throw ESubsidiaryWriteError(e.detail());
    } catch (const std::exception& e) {
        throw ESubsidiaryWriteError(e.what());
    }
}

bool SaveSubsidiaryDatabaseTelling(const fs::path& path, const TAddressLists& addresses,
                                   const THilfsDBLists& lookups, Prompter& prompter) {
    try {
        SaveSubsidiaryDatabase(path, addresses, lookups);
        return true;
    } catch (const ESubsidiaryWriteError& e) {
        // The general text, then what happened to which file.
        prompter.Tell(e.detail().empty() ? std::string(e.what()) : std::string(e.what()) + "\n" + e.detail(),
                      MessageKind::Information);
        return false;
    }
}

bool ApplySubsidiaryPathChange(std::string_view oldStoredPath, std::string_view newStoredPath,
                               const fs::path& documentsFolder, TAddressLists& addresses,
                               THilfsDBLists& lookups, Prompter& prompter) {
    // Stored strings are compared as they are, so another spelling of the same file counts as a
    // change.
    if (newStoredPath == oldStoredPath) return false;
    fs::path file = ResolveSubsidiaryPath(newStoredPath, documentsFolder);
    std::error_code ec;
    // No regular file there, or no way to tell, keeps the lists for the next save to write.
    if (!fs::is_regular_file(file, ec)) return false;
    if (prompter.Ask(kMsgReplaceSubsidiaryQuestion, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
        return false;
    TAddressLists newAddresses;
    THilfsDBLists newLookups;
    try {
        LoadSubsidiaryDatabase(file, newAddresses, newLookups);
    } catch (const std::exception& e) {
        prompter.Tell(e.what(), MessageKind::Error);
        return false;
    }
    // Reached only after the whole file was read, so a failed load never half-replaces the lists.
    addresses = std::move(newAddresses);
    lookups = std::move(newLookups);
    return true;
}

fs::path FreePathBeside(const fs::path& path) {
    const std::string stem = path.stem().string();
    const std::string ext = path.extension().string();
    for (int n = 1;; ++n) {
        fs::path candidate = path;
        // For "data.rvh" the candidates are "data (new).rvh", then "data (new 2).rvh", "data (new
        // 3).rvh" and so on.
        candidate.replace_filename(stem + (n == 1 ? " (new)" : " (new " + std::to_string(n) + ")") + ext);
        if (!PathTaken(candidate)) return candidate;
    }
}

bool PathTaken(const fs::path& path) {
    std::error_code ec;
    // symlink_status makes a dangling link count as taken.
    const fs::file_status st = fs::symlink_status(path, ec);
    // Only "no such file" means free; any other error counts as taken so nothing is written there.
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return st.type() != fs::file_type::not_found;
}

bool SubsidiaryFileReads(const fs::path& path) {
    // Throwaway sets: only whether the load throws matters.
    TAddressLists addresses;
    THilfsDBLists lookups;
    try {
        LoadSubsidiaryDatabase(path, addresses, lookups);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string UnreadableSubsidiaryQuestion(const fs::path& unreadable, const fs::path& beside) {
    return "The subsidiary database file \"" + Utf8ToCp1252(unreadable.string()) +
           "\" could not be read at start-up and is left as it is; the program started from the default "
           "lists "
           "instead.\n\nSave these lists to the new file \"" +
           Utf8ToCp1252(beside.string()) + "\" and use that file from now on? (No: the lists are not saved.)";
}

std::optional<fs::path> SaveSubsidiaryBesideUnreadable(const fs::path& unreadable,
                                                       const TAddressLists& addresses,
                                                       const THilfsDBLists& lookups, Prompter& prompter) {
    const fs::path beside = FreePathBeside(unreadable);
    if (prompter.Ask(UnreadableSubsidiaryQuestion(unreadable, beside), MessageKind::Question,
                     Buttons::YesNo) != Answer::Yes)
        return std::nullopt;
    // A failed save has already been told to the user inside, so it just yields no path.
    if (!SaveSubsidiaryDatabaseTelling(beside, addresses, lookups, prompter)) return std::nullopt;
    return beside;
}

fs::path DefaultSubsidiaryPath(const fs::path& documentsFolder) {
    return documentsFolder / "Kovantis" / "KV Rolvenda" / "subsidiarydata.rvh";
}

fs::path ResolveSubsidiaryPath(std::string_view stored, const fs::path& documentsFolder) {
    if (stored.empty()) return DefaultSubsidiaryPath(documentsFolder);
    std::string utf8 = Cp1252ToUtf8(stored);
    bool unc = stored.size() >= 2 && stored[0] == '\\' && stored[1] == '\\';
    bool drive = stored.size() >= 2 &&
                 ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z')) &&
                 stored[1] == ':';
    // stored[0] is safe because the empty case returned above.
    if (stored[0] == '/' || unc || drive) return fs::path(utf8);
    // A path without a drive, written on Windows: separators become ours.
    std::size_t start = utf8.find_first_not_of('\\');
    std::string rest = start == std::string::npos ? std::string() : utf8.substr(start);
    for (char& c : rest)
        if (c == '\\') c = '/';
    return documentsFolder / rest;
}

} // namespace kv
