#pragma once
// The maintenance view's dialog rules: the number of days and the limit date move together, and
// the preset template that lists the articles not serviced since the limit date.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"
#include "core/text/LocaleFormats.h"

namespace kv {

// More days than this are taken as this many (about 1600 years; the calendar reaches no further).
inline constexpr int64_t kMaxMaintenanceDays = 600000;

// The days typed in the dialog: the absolute value of a whole number (so -30 acts like 30); the
// thousands separator the dialog writes itself is skipped; a text that is no number counts as 0.
int64_t MaintenanceDays(std::string_view text, const LocaleFormats& loc);
// today - |days|.
double MaintenanceLimitDate(double today, int64_t days);
// A date picked in the calendar as the number of days it lies back ("%.0n"); a date after today
// counts as today.
std::string MaintenanceDaysText(double today, double picked, const LocaleFormats& loc);
// Every field neutral (whole numbers -1, decimals -1.0, purchase, created and changed dates
// -999999998, yes/no fields false, texts empty) except the last maintenance date.
std::unique_ptr<TDaten> MaintenanceTemplate(double today, int64_t days);

} // namespace kv
