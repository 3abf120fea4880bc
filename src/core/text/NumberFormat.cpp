/*
 * Turns doubles into display texts. FixedDecimal rounds on the decimal text and never on the
 * binary value, FormatNumber regroups its output with the locale's separators, and the length and
 * weight helpers append their units.
 */
#include "core/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace kv {

std::string FixedDecimal(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // std::to_chars never looks at the C library's locale (which Qt sets from the environment, so
    // snprintf would write "6,05" under German settings). The shortest fixed text of a double has
    // at most 309 integer digits or 326 characters after the point (5e-324).
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) return {};
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t point = text.find('.');
    std::string digits(text.substr(0, point)); // the integer part, then the kept decimals
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto kept = static_cast<std::size_t>(decimals);
    digits += fraction.substr(0, kept);
    // Pads a short fraction with zeros, so 1.5 with 3 decimals gives digits "1500".
    digits.append(kept - std::min(kept, fraction.size()), '0');
    // Rounds the magnitude half up by looking only at the first dropped digit. A run of nines
    // carries, so 9.995 with 2 decimals turns "999" into "000" and then "1000", which reads as
    // "10.00".
    if (fraction.size() > kept && fraction[kept] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // Checked after rounding, so -0.001 with 2 decimals gives "0.00" without a sign.
    const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    std::string out = negative ? "-" : "";
    // The last kept digits are the decimals; the rest, one digit longer after a carry, is the
    // integer part.
    out.append(digits, 0, digits.size() - kept);
    if (kept > 0) {
        out += '.';
        out.append(digits, digits.size() - kept, kept);
    }
    return out;
}

std::string FormatNumber(double value, int decimals, const LocaleFormats& loc) {
    const std::string fixed = FixedDecimal(value, decimals);
    // Passes through unchanged the empty result of a failed conversion and the FixedDecimal texts
    // that end in f or n.
    if (fixed.empty() || fixed.back() == 'f' || fixed.back() == 'n') return fixed; // "inf", "nan"
    std::string_view digits(fixed);
    const bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);

    std::string out;
    out.reserve(fixed.size() + whole.size() / 3 + 1);
    if (negative) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes "1.234.567"; a zero separator turns grouping off.
        if (i > 0 && (whole.size() - i) % 3 == 0 && loc.thousandSeparator != '\0')
            out += loc.thousandSeparator;
        out += whole[i];
    }
    if (point != std::string_view::npos) {
        out += loc.decimalSeparator;
        out += digits.substr(point + 1);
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
