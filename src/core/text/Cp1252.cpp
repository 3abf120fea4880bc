/*
 * Converts between Windows-1252 bytes and UTF-8. Bytes below 0x80 pass through unchanged,
 * 0x80..0x9F go through the kHigh table, and 0xA0..0xFF stand for the code point of the same
 * value. UTF-8 is turned back by FromCodePoint, which searches kHigh linearly for anything outside
 * the direct ranges.
 */
#include "core/text/Cp1252.h"

#include <array>
#include <cstdint>

namespace kv {
namespace {

// Code points of 0x80..0x9F; the rest of the page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // A hit at index i is byte 0x80 + i; no hit yields '?'.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An eighth more room than the input, since each byte at or above 0x80 grows to two or three
    // UTF-8 bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        // Example: byte 0xE9 is at or above 0xA0, so cp is 0xE9 and comes out as 0xC3 0xA9.
        if (b < 0x80)
            out.push_back(c);
        else
            AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s) {
    std::vector<char32_t> lost;
    return Utf8ToCp1252(s, lost);
}

std::string Utf8ToCp1252(std::string_view s, std::vector<char32_t>& lost) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // The sequence length comes from the lead byte's high bits. A continuation byte or
        // 0xF8..0xFF as lead gives 0, which the next line treats as malformed, as it does a
        // sequence cut off by the end of the text.
        int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        char32_t cp = 0;
        if (ok) {
            // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
            cp = b & (0x7F >> len);
            for (int k = 1; k < len; ++k) {
                auto cb = static_cast<unsigned char>(s[i + k]);
                if ((cb & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cb & 0x3F);
            }
        }
        // Only the one bad byte is consumed, so the bytes after it are decoded afresh.
        if (!ok) {
            out.push_back(static_cast<char>(b)); // stray byte: keep it as Latin-1
            ++i;
            continue;
        }
        const char c = FromCodePoint(cp);
        // An encoded '?' is not reported as lost, since it was no replacement.
        if (c == '?' && cp != U'?') lost.push_back(cp);
        out.push_back(c);
        i += len;
    }
    return out;
}

} // namespace kv
