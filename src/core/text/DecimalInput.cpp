/*
 * Turns typed number texts into numbers. The Normalise functions rewrite separators so that only
 * one point, the last, is left, and ReadDecimalText reads the result. KeepLastPoint is the shared
 * last step, and GroupingToPoints runs before it for lengths and weights. Integers are read
 * separately, either leniently by ReadLeadingInteger or strictly by ParseWholeInteger.
 */
#include "core/text/DecimalInput.h"

#include <charconv>
#include <limits>

namespace kv {
namespace {

// Only blanks are trimmed, not tabs or other white space.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Commas to points, then every point but the last one removed.
std::string KeepLastPoint(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    // Example: "1.234,50" has become "1.234.50"; the last point is at index 5, so the result is
    // "1234.50".
    std::size_t last = text.rfind('.');
    if (last == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '.' || i == last) out.push_back(text[i]);
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The system's thousands separator between two digits becomes a point, so that a number written
// with the system's grouping ("1 234,00", "1'234.00") reads back as it was written.
std::string GroupingToPoints(std::string_view text, char thousands) {
    std::string s(text);
    if (thousands == '\0') return s;
    // The bounds make sure both neighbours exist; with thousands ' ', "1 234,00" becomes
    // "1.234,00".
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == thousands && IsDigit(s[i - 1]) && IsDigit(s[i + 1])) s[i] = '.';
    return s;
}

} // namespace

std::string NormaliseDecimalText(std::string_view text) {
    return KeepLastPoint(std::string(text));
}

double ReadDecimalText(std::string_view normalised) {
    std::string_view s = Trim(normalised);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only plain decimal numbers: no "inf", "nan" or a second sign.
    if (s.empty() || !(IsDigit(s.front()) || (s.front() == '.' && s.size() > 1 && IsDigit(s[1])))) return 0.0;
    double value = 0.0;
    // The sign is already removed, and end is ignored so a valid leading part counts; ".5" passes
    // the check above but "." does not.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    (void)end;
    if (ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

std::string NormaliseMoneyInput(std::string_view text, const LocaleFormats& loc) {
    std::string s(text);
    for (char& c : s)
        if (c == '\'' || c == loc.decimalSeparator || c == loc.thousandSeparator) c = '.';
    return KeepLastPoint(std::move(s));
}

std::string NormaliseLengthInput(std::string_view text, const LocaleFormats& loc) {
    // The decimal point is settled first; apostrophes and blanks become points only afterwards,
    // so a unit typed after the number ("24,5 mm") ends the number instead of moving its point.
    std::string s = KeepLastPoint(GroupingToPoints(Trim(text), loc.thousandSeparator));
    // Example: "24,5 mm" is "24.5 mm" after KeepLastPoint and "24.5.mm" here, which reads 24.5.
    for (char& c : s)
        if (c == '\'' || c == ' ') c = '.';
    return s;
}

std::string NormaliseWeightInput(std::string_view text, const LocaleFormats& loc) {
    return KeepLastPoint(GroupingToPoints(Trim(text), loc.thousandSeparator));
}

std::string MoneyTextOnLeave(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '-') c = '0';
    return s;
}

int32_t ReadLeadingInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = value * 10 + (c - '0');
        // Stops once past INT32_MAX + 1 so the 64-bit value cannot overflow; the + 1 lets
        // "-2147483648" come out exact.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    // Example: "99999999999" stops at 9999999999 and is held at INT32_MAX.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseWholeInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // std::from_chars takes a '-' but no '+', so a plus is removed here and a sign after it is
    // refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, blanks included, and values outside the 32-bit range give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' ist kein g\xFCltiger Integerwert";
}

} // namespace kv
