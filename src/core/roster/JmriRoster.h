#pragma once
// The JMRI roster: the index roster.xml in the user-files folder and one file per locomotive in
// its roster/ folder, pictures beside them. The program lists a locomotive only through the index,
// so both are written.
#include <filesystem>
#include <string>
#include <vector>

#include "core/roster/RosterEntry.h"

namespace kv {

// The decoder JMRI offers for every locomotive when no definition of its own is chosen.
inline constexpr const char* kJmriGenericDecoder = "NMRA standard CV definitions";

// JMRI's file name for an id: every character but A-Z, a-z, 0-9 and "_" becomes "_".
std::string JmriFileStem(std::string_view utf8Id);

// Writes the entries (ids unique, address numeric) into `dir`: roster.xml and roster/<file>.xml,
// the first picture copied beside them. Refuses a folder whose roster.xml another program wrote.
// `now` stamps the entries. Throws RosterError.
void WriteJmriRoster(const std::filesystem::path& dir, std::vector<RosterEntry>& entries, double now,
                     ExportSummary& summary);

// Reads roster.xml (or one locomotive file) into entries, the pictures resolved. Throws
// RosterError for a damaged or hostile file, also when a picture reference leaves the roster
// folder; nothing is read then.
std::vector<RosterEntry> ReadJmriRoster(const std::filesystem::path& source);

// The picture a reference names: "preference:roster/x.jpg" or a name relative to the roster
// folder, as a name without links. Empty for no reference or a missing file; throws RosterError
// for a reference that leaves the roster folder (another prefix, an absolute path, "..", a link
// leading out) or, links followed, the folder `within` (that of the file chosen).
std::filesystem::path JmriPicture(const std::string& reference, const std::filesystem::path& rosterFolder,
                                  const std::filesystem::path& within);

} // namespace kv
