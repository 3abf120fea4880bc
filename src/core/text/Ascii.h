#pragma once
// Case rules of the program: "ignoring case" folds only the ASCII letters A-Z/a-z and then
// compares bytes; umlauts and other bytes above 0x7F are never folded.
#include <string>
#include <string_view>

namespace kv {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string AsciiUpperCase(std::string_view s);
std::string AsciiLowerCase(std::string_view s);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, on bytes after ASCII upper-casing.
int CompareIgnoringCase(std::string_view a, std::string_view b);
std::string Trim(std::string_view s);

} // namespace kv
