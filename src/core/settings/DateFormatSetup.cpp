/*
 * Chooses the short date format in force, then derives its separator, first from the pattern
 * letters and then from a date written in that format.
 */
#include "core/settings/DateFormatSetup.h"

#include <algorithm>

#include "core/text/Ascii.h"
#include "core/text/DatePatterns.h"
#include "core/text/DateTime.h"

namespace kv {

bool IsOfferedDateFormat(std::string_view format) {
    return std::find(kOfferedDateFormats.begin(), kOfferedDateFormats.end(), format) !=
           kOfferedDateFormats.end();
}

LocaleFormats ApplyDateFormat(const Settings& s, const LocaleFormats& system) {
    LocaleFormats out = system;
    std::string own = Trim(s.DatumFormat);
    if (!s.DatumAusSystemsteuerung && IsNumericDatePattern(own)) {
        out.shortDateFormat = own;
    } else {
        std::string f = system.shortDateFormat;
        std::size_t at = f.find("yy");
        // Only the first "yy" is looked at: "dd.mm.yy" becomes "dd.mm.yyyy", while a format
        // already holding "yyyy" is left as it is.
        if (at != std::string::npos && f.compare(at, 4, "yyyy") != 0) f.insert(at, "yy");
        out.shortDateFormat = IsNumericDatePattern(f) ? f : std::string(kIsoDatePattern);
    }

    const std::string& f = out.shortDateFormat;
    // A first guess from the pattern: for "dd.mm.yyyy" the last character that is not d, m or y is
    // '.'.
    for (std::size_t i = f.size(); i-- > 0;) {
        char c = f[i];
        if (c != 'd' && c != 'm' && c != 'y') {
            out.dateSeparator = c;
            break;
        }
    }
    // The written day overrides the pattern's guess whenever it contains a non-digit. With
    // neither, `system`'s separator stays.
    std::string written = FormatDate(1.0, f);
    for (std::size_t i = written.size(); i-- > 0;) {
        if (written[i] < '0' || written[i] > '9') {
            out.dateSeparator = written[i];
            break;
        }
    }
    return out;
}

} // namespace kv
