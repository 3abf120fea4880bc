/*
 * Implements the program's ASCII-only case folding, comparison and trimming on byte strings.
 */
#include "core/text/Ascii.h"

namespace kv {

std::string AsciiUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

std::string AsciiLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Different lengths can never match, so they are rejected before any byte is compared.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Folds to upper case, so the order can differ from `SortsAfterIgnoringCase`: "a" sorts
        // before "_" here (0x41 < 0x5F), while folding to lower case puts "a" (0x61) after it.
        auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal prefix, the shorter text comes first: "ab" against "abc" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Trim(std::string_view s) {
    // Every byte up to ' ' counts as blank, control characters included; bytes above 0x7F are
    // never trimmed. "\t ab \n" gives "ab", and text of blanks alone gives "".
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

} // namespace kv
