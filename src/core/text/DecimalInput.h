#pragma once
// Reading numbers that a user typed: whole numbers, and decimal numbers in whatever grouping the
// user chose ("1.234,50", "1'234.50", "12,-"). Decimal texts are normalised to a point as the
// decimal separator and then read; nothing typed is ever rejected.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/LocaleFormats.h"

namespace kv {

// Every comma becomes a point and every point but the last is removed.
std::string NormaliseDecimalText(std::string_view text);

// Reads a normalised text with the point as decimal separator: blanks around it are skipped, a
// sign is allowed, and the valid leading part counts ("12.5x" is 12.5). Empty, unreadable or
// out-of-range texts read as 0.
double ReadDecimalText(std::string_view normalised);

// Amounts of money: apostrophes and the system's decimal and thousands separators all become
// points, then commas too, and only the last point stays.
std::string NormaliseMoneyInput(std::string_view text, const LocaleFormats& loc);
// Lengths: trimmed; the system's thousands separator between digits, and every comma, become
// points and only the last point stays; then apostrophes and blanks become points too ("12'5"
// and "12 5" read 12.5, "24,5 mm" reads 24.5, and what the window wrote, "1'234.00" or
// "1 234,00", reads back as 1234).
std::string NormaliseLengthInput(std::string_view text, const LocaleFormats& loc);
// Weights: trimmed; the system's thousands separator between digits, and every comma, become
// points and only the last point stays.
std::string NormaliseWeightInput(std::string_view text, const LocaleFormats& loc);

inline double ReadMoneyInput(std::string_view text, const LocaleFormats& loc) {
    return ReadDecimalText(NormaliseMoneyInput(text, loc));
}
inline double ReadLengthInput(std::string_view text, const LocaleFormats& loc) {
    return ReadDecimalText(NormaliseLengthInput(text, loc));
}
inline double ReadWeightInput(std::string_view text, const LocaleFormats& loc) {
    return ReadDecimalText(NormaliseWeightInput(text, loc));
}

// Leaving a catalogue-value or purchase-price box: every "-" becomes "0" ("12,-" is "12,0"), so
// no amount can be negative.
std::string MoneyTextOnLeave(std::string_view text);

// Integer input: leading blanks skipped, an optional sign, then the leading digits ("12x" is 12);
// no digits give 0. Values beyond the 32-bit range stop at its ends.
int32_t ReadLeadingInteger(std::string_view text);
// A whole integer: leading blanks, an optional sign, digits and nothing after them, within the
// 32-bit range. Anything else gives nothing.
std::optional<int32_t> ParseWholeInteger(std::string_view text);
// The message for a text that must be a whole integer and is not.
std::string NotAnIntegerMessage(std::string_view text);

} // namespace kv
