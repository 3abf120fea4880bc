#pragma once
// The process-wide short date format and date separator chosen at start-up from the options
// and the system's format.
#include <array>
#include <string_view>

#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

// The formats the options dialog offers; it accepts no other.
inline constexpr std::array<std::string_view, 6> kOfferedDateFormats = {
    "dd.mm.yyyy", "yyyy-mm-dd", "dd-mm-yyyy", "dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"};

bool IsOfferedDateFormat(std::string_view format);

// Returns `system` with the short date format and date separator in force: the user's format
// when the system's is not wanted and a numeric one is given, else the system's with four-digit
// years. A system without a numeric short date (none at all, as the C locale, or one with day or
// month names) gets "yyyy-mm-dd", which is written and read as numbers and never misread. The
// separator is the last character of the format that is not d, m or y, and then the last
// non-digit of the day 1899-12-31 written in that format. Every date the program shows, prints,
// writes into a text file or reads from one goes through the format this returns.
LocaleFormats ApplyDateFormat(const Settings& s, const LocaleFormats& system);

} // namespace kv
