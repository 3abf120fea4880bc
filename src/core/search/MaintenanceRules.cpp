/*
 * Converts between the maintenance dialog's day count and its limit date, and builds the preset
 * template the maintenance view filters with. Day counts drop their sign and are capped at
 * kMaxMaintenanceDays, so the limit date never lies after today. The template comes from a walk
 * over the field table, so every field is neutral before the maintenance date is set.
 */
#include "core/search/MaintenanceRules.h"

#include <algorithm>
#include <cmath>

#include "core/records/FieldTable.h"
#include "core/text/Ascii.h"
#include "core/text/NumberFormat.h"

namespace kv {

int64_t MaintenanceDays(std::string_view text, const LocaleFormats& loc) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i; // the sign does not count: -30 days are 30
    // A lone sign, like an empty text, gives 0.
    if (i >= t.size()) return 0;
    int64_t v = 0;
    bool digit = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            // Digits stop adding once v reaches the cap, so a long digit run cannot overflow:
            // "1234567" stops at 1234567 and is then capped to 600000.
            if (v < kMaxMaintenanceDays) v = v * 10 + (c - '0');
        } else if (c == loc.thousandSeparator && digit && loc.thousandSeparator != loc.decimalSeparator) {
            continue;
        } else {
            return 0;
        }
    }
    return digit ? std::min(v, kMaxMaintenanceDays) : 0;
}

double MaintenanceLimitDate(double today, int64_t days) {
    // The sign is dropped and the value capped, so -30 and 30 both give today - 30.
    const int64_t d = std::min(days < 0 ? -days : days, kMaxMaintenanceDays);
    return today - static_cast<double>(d);
}

std::string MaintenanceDaysText(double today, double picked, const LocaleFormats& loc) {
    double days = std::round(today - picked);
    // A picked date after today gives a negative difference and so 0; a NaN fails the test as
    // well.
    if (!(days > 0)) days = 0;
    if (days > static_cast<double>(kMaxMaintenanceDays)) days = static_cast<double>(kMaxMaintenanceDays);
    return FormatNumber(days, 0, loc);
}

std::unique_ptr<TDaten> MaintenanceTemplate(double today, int64_t days) {
    auto t = std::make_unique<TDaten>();
    // Each field gets the neutral value of its type; date fields are written through the Real
    // accessor.
    for (const ArticleField& f : ArticleFields()) {
        switch (f.type) {
        case FieldType::Text:
            f.Text(*t).clear();
            break;
        case FieldType::Int:
            f.Int(*t) = kFilterNoNumber;
            break;
        case FieldType::Real:
            f.Real(*t) = kFilterNoReal;
            break;
        case FieldType::Date:
            f.Real(*t) = kFilterNoDate;
            break;
        case FieldType::Bool:
            f.Bool(*t) = false;
            break;
        }
    }
    t->Kategorie = 0;
    // This is the only field of the template that is not neutral.
    t->Wartung = MaintenanceLimitDate(today, days);
    return t;
}

} // namespace kv
