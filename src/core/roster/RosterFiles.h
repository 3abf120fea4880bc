#pragma once
// File work shared by the roster writers and readers.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/roster/RosterEntry.h"

namespace kv {

// The marker our files carry, so that a later export may replace them.
inline constexpr std::string_view kRosterWriterName = "KV Rolvenda";

// Writes a whole file through a temporary file renamed over it. Throws RosterError.
void WriteRosterFile(const std::filesystem::path& file, std::string_view bytes);
// Copies the entry's picture to `folder`/`stem` plus the picture's extension (lower case) and
// returns the new file name; empty (with a note) when the picture is missing or cannot be copied.
// With `toPng`, a picture that is no PNG or GIF is converted to `stem`.png (copied when that fails).
std::string CopyExportPicture(const RosterEntry& e, const std::filesystem::path& folder,
                              const std::string& stem, ExportSummary& summary,
                              const PngConverter& toPng = {});
// True when `file` lies inside `folder` once links are followed (both must exist).
bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder);
// "yyyy-mm-dd" of a date.
std::string IsoDate(double date);
// A date written as yyyy-mm-dd (also with a time after it), dd.mm.yyyy or mm/dd/yyyy.
std::optional<double> LenientDate(std::string_view text);
// "149.00" from 149; the leading amount of "149,00 EUR".
std::string AmountText(double amount);
std::optional<double> LenientAmount(std::string_view text);
// UTF-8 from a file into the article's Windows-1252, trimmed.
std::string FromFile(std::string_view utf8);

} // namespace kv
