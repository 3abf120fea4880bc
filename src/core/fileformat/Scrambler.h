#pragma once
// The collection key and the scrambling of every string in a collection file.
#include <string>
#include <string_view>

namespace kv {

// 0 without a password; otherwise 1..255 (a sum of 0 becomes 100).
int DeriveKey(std::string_view password);
// Works from the last byte to the first, alternating add and subtract with wrap at 255.
void EncodeInPlace(std::string& bytes, int key);
void DecodeInPlace(std::string& bytes, int key);
std::string Encode(std::string_view bytes, int key);
std::string Decode(std::string_view bytes, int key);

} // namespace kv
