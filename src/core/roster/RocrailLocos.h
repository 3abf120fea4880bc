#pragma once
// Rocrail's locomotives: <lc> elements in the <lclist> of a plan, or of a separate loco list file
// (a <plan> holding only the lists of rolling stock), which the server merges into its plan.
#include <filesystem>
#include <vector>

#include "core/roster/RosterEntry.h"

namespace kv {

inline constexpr const char* kRocrailLocoFile = "locos.xml";
inline constexpr const char* kRocrailPlanTitle = "KV Rolvenda locomotives";

// Writes `dir`/locos.xml (ids unique) and copies the pictures into `dir`/images. An analogue
// vehicle gets address 0 and protocol "A". Refuses to replace a locos.xml another program wrote.
// Throws RosterError.
void WriteRocrailLocos(const std::filesystem::path& dir, std::vector<RosterEntry>& entries,
                       const PngConverter& toPng, ExportSummary& summary);

// Reads the locomotives of a plan or loco list file. Pictures are looked for by file name in the
// "images" folder beside the file, then beside it. Throws RosterError.
std::vector<RosterEntry> ReadRocrailLocos(const std::filesystem::path& source);

} // namespace kv
