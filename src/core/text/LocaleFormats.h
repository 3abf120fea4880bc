#pragma once
// The system's regional formats that core needs, as plain values (the ui layer fills them from
// the operating system). Texts are Windows-1252 bytes.
#include <string>

namespace kv {

struct LocaleFormats {
    // Short date format in the program's pattern style (d, dd, m, mm, yy, yyyy).
    std::string shortDateFormat = "dd.mm.yyyy";
    char dateSeparator = '.';
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    std::string currencySymbol = "\x80"; // the euro sign
    // Where the currency symbol stands: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int currencyFormat = 3;

    bool operator==(const LocaleFormats&) const = default;
};

} // namespace kv
