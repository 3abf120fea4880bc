#pragma once
// Conversion between the Windows-1252 bytes that every text of a collection holds and UTF-8.
// The five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// code point of the same value, so every byte string survives a round trip.
#include <string>
#include <string_view>
#include <vector>

namespace kv {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'. Malformed UTF-8 bytes are taken as Latin-1.
std::string Utf8ToCp1252(std::string_view utf8);
// The same, and every character that became '?' is added to `lost` (in the order of the text).
std::string Utf8ToCp1252(std::string_view utf8, std::vector<char32_t>& lost);

} // namespace kv
