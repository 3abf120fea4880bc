#pragma once
// The subsidiary database file "subsidiarydata.rvh": the address section, then the lookup
// section, each "HDB", version 320, a count and the lists. It belongs to the user, not to a
// collection.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

class Prompter;

// The status text while the file is written at program end.
inline constexpr const char* kMsgSavingSubsidiary = "Speichere Hilfsdatenbanken, bitte warten...";
inline constexpr const char* kMsgReplaceSubsidiaryQuestion =
    "There is a subsidiary database file in the selected path. ARE YOU SURE YOU WANT TO REPLACE IT? WARNING! "
    "THIS "
    "CAN CAUSE LOSS OF DATA!";

// The stored path's default: relative to the common documents folder.
inline constexpr const char* kDefaultSubsidiaryPathSetting = "\\Kovantis\\KV Rolvenda\\subsidiarydata.rvh";

// Both sections as bytes.
std::string SerializeSubsidiaryDatabase(const TAddressLists& addresses, const THilfsDBLists& lookups);
// Reads the address section into `addresses`, then the lookup section into `lookups`. Throws
// EAddressListsError or EHilfsDBListsError for a section without "HDB" and EReadError for one
// that ends early; what was read before the failure stays.
void ParseSubsidiaryDatabase(std::string_view bytes, TAddressLists& addresses, THilfsDBLists& lookups);

// Reads the file; as ParseSubsidiaryDatabase, plus EReadError when it cannot be opened.
void LoadSubsidiaryDatabase(const std::filesystem::path& path, TAddressLists& addresses,
                            THilfsDBLists& lookups);
// Writes both sections to a temporary file beside `path` and renames it over the old file, so a
// failed save leaves the previous file as it was. A missing folder is created. Throws
// ESubsidiaryWriteError "Error while writing subsidiary database file. ...".
void SaveSubsidiaryDatabase(const std::filesystem::path& path, const TAddressLists& addresses,
                            const THilfsDBLists& lookups);
// Saves; when that fails, tells the user with the information beep and returns false. The lists
// in memory stay as they are either way.
bool SaveSubsidiaryDatabaseTelling(const std::filesystem::path& path, const TAddressLists& addresses,
                                   const THilfsDBLists& lookups, Prompter& prompter);

// A file that was there at start-up but could not be read is never written over: the lists in
// memory (the default ones) may go to a new file beside it instead. `FreePathBeside` gives the
// first name not yet taken: "subsidiarydata (new).rvh", then "subsidiarydata (new 2).rvh", ...
std::filesystem::path FreePathBeside(const std::filesystem::path& path);
// Whether something is at `path`, or whether that cannot even be found out (such a path is never
// written either).
bool PathTaken(const std::filesystem::path& path);
// Whether the file at `path` reads completely as a subsidiary database.
bool SubsidiaryFileReads(const std::filesystem::path& path);
// The question for the user, naming both files.
std::string UnreadableSubsidiaryQuestion(const std::filesystem::path& unreadable,
                                         const std::filesystem::path& beside);
// Asks (Yes/No) whether the lists go to a new file beside the unreadable one; Yes saves them there
// (telling the user when that fails) and returns the new file, No writes nothing. The unreadable
// file is left as it is either way.
std::optional<std::filesystem::path> SaveSubsidiaryBesideUnreadable(const std::filesystem::path& unreadable,
                                                                    const TAddressLists& addresses,
                                                                    const THilfsDBLists& lookups,
                                                                    Prompter& prompter);

// "<documents>/Kovantis/KV Rolvenda/subsidiarydata.rvh".
std::filesystem::path DefaultSubsidiaryPath(const std::filesystem::path& documentsFolder);
// The file a stored path (Windows-1252, as the setting holds it) names. A path with a drive or
// root ("/home/...", "X:\...", "\\server\...") stands as it is; any other, such as the default
// "\Kovantis\KV Rolvenda\subsidiarydata.rvh", lies in `documentsFolder`. Loading and saving both
// use this one rule. An empty path gives the default path.
std::filesystem::path ResolveSubsidiaryPath(std::string_view storedPath,
                                            const std::filesystem::path& documentsFolder);

// After the options dialog changed the stored path: when it differs from the old one and a file
// exists there, asks whether that file replaces the lists in memory (Yes/No). Yes loads it; the
// lists are replaced only when the whole file could be read, otherwise the error is shown and
// they stay as they were. No (or no file) keeps the lists, which the next save writes to the new
// path. Returns true when the lists were replaced.
bool ApplySubsidiaryPathChange(std::string_view oldStoredPath, std::string_view newStoredPath,
                               const std::filesystem::path& documentsFolder, TAddressLists& addresses,
                               THilfsDBLists& lookups, Prompter& prompter);

} // namespace kv
