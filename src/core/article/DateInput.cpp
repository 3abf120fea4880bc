#include "core/article/DateInput.h"

#include "core/text/DateTime.h"

namespace kv {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsFieldLetter(char c) {
    return c == 'd' || c == 'm' || c == 'y' || c == 'j';
}

} // namespace

std::string RepairDateText(std::string_view text, std::string_view shortDateFormat) {
    std::string t;
    for (char c : shortDateFormat) t.push_back(Lower(c));
    std::string s(text);

    // A single digit in front of a separator gets a leading 0, unless the format has a year there.
    std::size_t runStart = 0; // first position after the previous non-digit
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsDigit(s[i])) continue;
        if (i > 0 && i - runStart == 1) {
            char before = i - 1 < t.size() ? t[i - 1] : '\0';
            if (before != 'y' && before != 'j') {
                s.insert(i - 1, 1, '0');
                ++i; // the separator moved one on
            }
        }
        runStart = i + 1;
    }

    std::string digits;
    for (char c : s)
        if (IsDigit(c)) digits.push_back(c);

    // Put the format's separators back where its fields do not stand.
    if (digits.size() <= t.size()) {
        for (std::size_t i = 0; i < digits.size() && i < t.size(); ++i) {
            char f = t[i];
            if (IsFieldLetter(f) || f == digits[i]) continue;
            if (IsDigit(digits[i]))
                digits.insert(i, 1, f);
            else
                digits[i] = f;
        }
    }
    return digits;
}

DateInputResult RepairDateInput(std::string_view text, std::string_view shortDateFormat) {
    DateInputResult r;
    if (auto d = ParseDate(text, shortDateFormat)) {
        r.text = FormatDate(*d, shortDateFormat);
        r.date = d;
        return r;
    }
    std::string repaired = RepairDateText(text, shortDateFormat);
    if (auto d = ParseDate(repaired, shortDateFormat)) {
        r.text = FormatDate(*d, shortDateFormat);
        r.date = d;
        return r;
    }
    r.warn = !repaired.empty() && repaired != "?";
    r.text = "?";
    return r;
}

} // namespace kv
