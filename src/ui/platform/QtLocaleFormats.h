#pragma once
// The system's regional formats, read from the operating system through QLocale.
#include <QLocale>

#include "core/text/LocaleFormats.h"

namespace kv {

// The system's formats; the short date format is empty for the C locale, which has none of its
// own. The date format in force comes from ApplyDateFormat.
LocaleFormats SystemLocaleFormats(const QLocale& locale = QLocale::system());

// A Qt date pattern (d, dd, M, MM, yy, yyyy, quoted literals) in the program's style (d, dd, m,
// mm, yy, yyyy). Day and month names (ddd, MMM and longer) stay as ddd, mmm and so on, which the
// date format setup takes for what they are: no numeric date.
std::string ProgramDatePattern(const QString& qtPattern);

} // namespace kv
