#pragma once
// Loading the subsidiary database at program start: up to ten attempts with pauses, the default
// path after the first failure, then the user's choice of a file, and the default lists when
// nothing could be read. The user is reached only through the ports.
#include <filesystem>
#include <string>

#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

class Prompter;
class FileChooser;
class Clock;

inline constexpr int kSubsidiaryLoadAttempts = 10;
inline constexpr int kSubsidiaryRetryPauseMs = 300;

struct SubsidiaryStartupInput {
    std::string storedPath;                // the setting, Windows-1252; resolved by ResolveSubsidiaryPath
    std::filesystem::path documentsFolder; // base of stored paths without a drive or root
    std::filesystem::path defaultPath;     // tried after the first failure
    std::filesystem::path programFolder;   // where the open dialog starts
};

struct SubsidiaryStartupResult {
    bool loaded = false;        // false: the sets hold the default lists
    std::filesystem::path path; // the file that was loaded
    int failedAttempts = 0;
};

// On success the sets hold the file's lists. When the user cancels the file choice, both sets
// are emptied and filled with the default lists (partly read lists are not kept: the lookup lists
// are addressed by position).
SubsidiaryStartupResult LoadSubsidiaryAtStartup(const SubsidiaryStartupInput& input, TAddressLists& addresses,
                                                THilfsDBLists& lookups, Prompter& prompter,
                                                FileChooser& chooser, Clock& clock);

} // namespace kv
