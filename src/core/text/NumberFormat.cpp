#include "core/text/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace kv {

std::string FormatNumber(double value, int decimals, const LocaleFormats& loc) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // The longest double printed with "%f" has 309 integer digits.
    char buf[352];
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
    std::string_view digits(buf, static_cast<std::size_t>(n));
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    if (negative && digits.find_first_not_of("0.") == std::string_view::npos) negative = false;

    std::string out;
    out.reserve(whole.size() + whole.size() / 3 + fraction.size() + 2);
    if (negative) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0 && loc.thousandSeparator != '\0')
            out += loc.thousandSeparator;
        out += whole[i];
    }
    if (!fraction.empty()) {
        out += loc.decimalSeparator;
        out += fraction;
    }
    return out;
}

std::string FormatLength(double value, Laengen measure, const LocaleFormats& loc) {
    return FormatNumber(value, 2, loc) + (measure == Laengen::Metrisch ? " mm" : " lines");
}

std::string FormatWeight(double value, const LocaleFormats& loc) {
    return FormatNumber(value, 2, loc) + " g";
}

} // namespace kv
