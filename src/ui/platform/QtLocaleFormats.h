#pragma once
// The system's regional formats, read from the operating system through QLocale.
#include <QLocale>

#include "core/text/LocaleFormats.h"

namespace kv {

LocaleFormats SystemLocaleFormats(const QLocale& locale = QLocale::system());

// A Qt date pattern (d, dd, M, MM, yy, yyyy, quoted literals) in the program's style (d, dd, m,
// mm, yy, yyyy). Day and month names become numbers.
std::string ProgramDatePattern(const QString& qtPattern);

} // namespace kv
