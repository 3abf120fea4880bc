#pragma once
// Numbers as the list, the status bar and the dialogs show them: "%.2n"-style texts with the
// system's thousands and decimal separators, and the length and weight texts built on them.
#include <string>

#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

// `value` with `decimals` digits after a point and no grouping ("-1234.57"), whatever the C
// library's locale. The value is taken as the shortest decimal that reads back as it (2.675, not
// the binary 2.67499999...) and rounded half away from zero, so 1.005 gives "1.01" and -2.675
// "-2.68". A value that rounds to zero never carries a minus sign. Not-a-number and infinities
// come out as "nan", "inf" and "-inf".
std::string FixedDecimal(double value, int decimals);

// `value` with `decimals` digits after the decimal separator and the integer part grouped by
// threes ("%.2n" is decimals 2, "%.0n" and "%1.0n" decimals 0), rounded as FixedDecimal does.
std::string FormatNumber(double value, int decimals, const LocaleFormats& loc);

// "%.2n mm" with metric lengths, else "%.2n lines".
std::string FormatLength(double value, Laengen measure, const LocaleFormats& loc);
// "%.2n g".
std::string FormatWeight(double value, const LocaleFormats& loc);

} // namespace kv
