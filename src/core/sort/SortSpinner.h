#pragma once
// The status bar's sign of life while articles are sorted: each step turns the line
// backslash, bar, slash, dashes, backslash...; any other text starts with the dashes.
#include <string>
#include <string_view>

namespace kv {

class SortSpinner {
public:
    static constexpr std::string_view kText = "Sortiere Daten. Bitte warten.   ";

    // The text that follows `current`.
    static std::string Next(std::string_view current);
};

} // namespace kv
