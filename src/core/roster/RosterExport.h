#pragma once
// Exporting locomotives and railcars to the lists of layout-control programs.
#include <filesystem>
#include <string>
#include <vector>

#include "core/records/Collection.h"
#include "core/roster/RosterEntry.h"

namespace kv {

// Categories whose kind is locomotive or railcar (the "Locomotions and railcars" group).
bool IsLocomotiveCategory(const TKategorie& k);
bool IsLocomotive(const Collection& c, const TDaten& a);
// The articles of those categories, in the stored order.
std::vector<const TDaten*> LocomotiveArticles(const Collection& c);

// Writes the locomotives among `articles` into `dir` in the chosen format: JMRI's roster.xml with
// roster/ (analogue vehicles and addresses that are no number left out and counted) or Rocrail's
// locos.xml with images/. Ids and JMRI file names are made unique. Throws RosterError.
ExportSummary ExportRoster(const Collection& c, const std::vector<const TDaten*>& articles,
                           const std::filesystem::path& pictureFolder, const std::filesystem::path& dir,
                           RosterFormat format, double now, const PngConverter& toPng = {});
// "12 locomotives written to ...; 2 analogue ones left out (JMRI has no place for them)." (UTF-8)
std::string ExportMessage(const ExportSummary& s);

} // namespace kv
