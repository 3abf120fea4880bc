/*
 * Classifies short date patterns by the order of their day, month and year runs, and builds
 * patterns from an order or from a short date format.
 */
#include "core/text/DatePatterns.h"

#include <array>

namespace kv {

std::optional<DateOrder> NumericDateOrder(std::string_view p) {
    std::array<char, 3> kinds{};
    std::size_t runs = 0;
    bool parted = true; // a separator stands before the next run
    for (std::size_t i = 0; i < p.size();) {
        const char ch = p[i];
        // Only lowercase m counts as month; an uppercase M is a letter of no kind and rejects the
        // pattern.
        const char kind = (ch == 'd' || ch == 'D')   ? 'd'
                          : ch == 'm'                ? 'm'
                          : (ch == 'y' || ch == 'Y') ? 'y'
                                                     : 0;
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool digit = ch >= '0' && ch <= '9';
        if (kind == 0) {
            if (letter || digit) return std::nullopt;
            parted = true;
            ++i;
            continue;
        }
        std::size_t n = 0;
        while (i + n < p.size() && p[i + n] == ch) ++n;
        // Example: in "dd.mm.yyyy" the runs are dd, mm and yyyy, all of allowed width and each
        // after a separator, so kinds ends as d, m, y and the result is DayMonthYear. "ddmmyyyy"
        // fails here because parted is false at mm.
        const bool width = kind == 'y' ? (n == 2 || n == 4) : (n == 1 || n == 2);
        if (!width || !parted || runs == 3) return std::nullopt;
        for (std::size_t k = 0; k < runs; ++k)
            if (kinds[k] == kind) return std::nullopt;
        kinds[runs++] = kind;
        parted = false;
        i += n;
    }
    if (runs != 3) return std::nullopt;
    // Only the first two runs are checked: duplicates were refused above, so the third is the
    // remaining kind.
    if (kinds[0] == 'd' && kinds[1] == 'm') return DateOrder::DayMonthYear;
    if (kinds[0] == 'm' && kinds[1] == 'd') return DateOrder::MonthDayYear;
    if (kinds[0] == 'y' && kinds[1] == 'm') return DateOrder::YearMonthDay;
    return std::nullopt; // the year between day and month, or the day right after the year
}

std::string DatePatternOf(DateOrder order, char separator) {
    const std::string s(1, separator);
    switch (order) {
    case DateOrder::DayMonthYear:
        return "dd" + s + "mm" + s + "yyyy";
    case DateOrder::MonthDayYear:
        return "mm" + s + "dd" + s + "yyyy";
    case DateOrder::YearMonthDay:
        break;
    }
    // Reached by YearMonthDay and by any value outside the three named ones.
    return "yyyy" + s + "mm" + s + "dd";
}

std::string TimeStampPattern(std::string_view shortDateFormat) {
    return std::string(shortDateFormat) + " hh:MM";
}

} // namespace kv
