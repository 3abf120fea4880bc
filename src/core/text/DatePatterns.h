#pragma once
// The date patterns the program writes and reads: which order a short date format puts day, month
// and year in, whether a pattern can be written and read back as numbers at all, and the patterns
// built from the short date format (time stamps).
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Dates that no reader can take the wrong way round.
inline constexpr std::string_view kIsoDatePattern = "yyyy-mm-dd";

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of a numeric short date pattern: one run each of d or dd, m or mm and yy or yyyy,
// parted by characters that are no letters or digits. Nothing for anything else: a pattern with
// day or month names (ddd, mmm), a run twice, a one-digit year, runs written together, other
// letters.
std::optional<DateOrder> NumericDateOrder(std::string_view pattern);
inline bool IsNumericDatePattern(std::string_view pattern) {
    return NumericDateOrder(pattern).has_value();
}

// "dd.mm.yyyy", "mm.dd.yyyy" or "yyyy.mm.dd" with `separator` between the parts.
std::string DatePatternOf(DateOrder order, char separator);

// Date and time of day of a time stamp: the short date format followed by " hh:MM".
std::string TimeStampPattern(std::string_view shortDateFormat);

} // namespace kv
