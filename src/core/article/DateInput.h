#pragma once
// The date boxes of the edit window: what a typed text becomes when the box is left.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kMsgInvalidDate =
    "You've typed in an invalid date, so it will be changed to '?'.";

struct DateInputResult {
    std::string text;           // the box's new text: the date in the short date format, or "?"
    std::optional<double> date; // the date read, nothing for "?"
    bool warn = false;          // show kMsgInvalidDate
};

// A text that reads as a date is rewritten in the short date format. Otherwise it is repaired
// against the format: single digits before a separator get a leading 0 (not in the year), the
// separators are dropped and put back where the format has them ("24122004" becomes
// "24.12.2004" with "dd.mm.yyyy"). What still does not read becomes "?", with a warning unless
// nothing was left of it.
DateInputResult RepairDateInput(std::string_view text, std::string_view shortDateFormat);

// The repair steps alone, before the result is read again.
std::string RepairDateText(std::string_view text, std::string_view shortDateFormat);

} // namespace kv
