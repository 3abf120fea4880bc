#pragma once
// Numbers as the list, the status bar and the dialogs show them: "%.2n"-style texts with the
// system's thousands and decimal separators, and the length and weight texts built on them.
#include <string>

#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

// `value` with `decimals` digits after the decimal separator and the integer part grouped by
// threes ("%.2n" is decimals 2, "%.0n" and "%1.0n" decimals 0). A value that rounds to zero
// never carries a minus sign. Not-a-number and infinities come out as "nan" and "inf".
std::string FormatNumber(double value, int decimals, const LocaleFormats& loc);

// "%.2n mm" with metric lengths, else "%.2n lines".
std::string FormatLength(double value, Laengen measure, const LocaleFormats& loc);
// "%.2n g".
std::string FormatWeight(double value, const LocaleFormats& loc);

} // namespace kv
