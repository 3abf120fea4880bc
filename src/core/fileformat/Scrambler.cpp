/*
 * Derives a one-byte key from a password and reversibly scrambles strings with it; Encode and
 * Decode work on a copy, the InPlace forms on the string itself.
 */
#include "core/fileformat/Scrambler.h"

namespace kv {
namespace {

// Wraps by 255, not 256: 250 + 10 gives 5.
inline unsigned char Add(unsigned char b, int k) {
    int v = b + k;
    return static_cast<unsigned char>(v > 255 ? v - 255 : v);
}
inline unsigned char Sub(unsigned char b, int k) {
    int v = b - k;
    return static_cast<unsigned char>(v < 0 ? v + 255 : v);
}

void Scramble(std::string& s, int key, bool startWithAdd) {
    if (key == 0) return;
    bool add = startWithAdd;
    // From the last byte back, alternating per byte; decoding starts with the opposite step, so
    // each byte gets its inverse.
    for (std::size_t i = s.size(); i-- > 0;) {
        auto b = static_cast<unsigned char>(s[i]);
        s[i] = static_cast<char>(add ? Add(b, key) : Sub(b, key));
        add = !add;
    }
}

} // namespace

int DeriveKey(std::string_view password) {
    int s = 0;
    // i counts from 1: for "A", s = 65 - 1 = 64.
    for (std::size_t i = password.size(); i >= 1; --i) {
        s = s + static_cast<unsigned char>(password[i - 1]) - static_cast<int>(i);
        if (s > 255)
            s -= 255;
        else if (s < 0)
            s += 255;
    }
    // A non-empty password never yields 0, which would leave strings unscrambled.
    if (s == 0 && !password.empty()) s = 100;
    return s;
}

void EncodeInPlace(std::string& bytes, int key) {
    Scramble(bytes, key, true);
}
void DecodeInPlace(std::string& bytes, int key) {
    Scramble(bytes, key, false);
}

std::string Encode(std::string_view bytes, int key) {
    std::string s(bytes);
    EncodeInPlace(s, key);
    return s;
}

std::string Decode(std::string_view bytes, int key) {
    std::string s(bytes);
    DecodeInPlace(s, key);
    return s;
}

} // namespace kv
