/*
 * Builds file names for downloaded pictures from text supplied from outside: SafeNamePart limits
 * the characters and length, OnlinePictureName joins prefix, manufacturer and address part, and
 * WithPictureExtension makes the extension match the kind that SniffPictureExtension read from the
 * bytes. FreePictureName then avoids names already used in the folder by numbering the stem.
 * Case-insensitive extension checks use an ASCII-only lowering.
 */
#include "core/online/OnlinePictureNames.h"

#include <array>
#include <system_error>

namespace kv {

namespace {
constexpr std::size_t kIdLength = 60;
constexpr std::size_t kPartLength = 100;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A dot in the first place marks no extension, so ".jpg" alone yields an empty result.
std::string LowerExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(name.substr(dot));
    for (char& c : ext) c = Lower(c);
    return ext;
}

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}
} // namespace

// Each input byte gives one or two output bytes, so the output is at most twice the input length
// before it is cut.
std::string SafeNamePart(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        std::string_view piece;
        char one = '_';
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.')
            one = ch;
        else if (c == 0xE4)
            piece = "ae";
        else if (c == 0xF6)
            piece = "oe";
        else if (c == 0xFC)
            piece = "ue";
        else if (c == 0xC4)
            piece = "Ae";
        else if (c == 0xD6)
            piece = "Oe";
        else if (c == 0xDC)
            piece = "Ue";
        else if (c == 0xDF)
            piece = "ss";
        if (piece.empty()) {
            // Only dots at the very start are dropped; later dots stay, so "..a.b" becomes "a.b".
            if (one == '.' && out.empty()) continue; // no leading dots
            out += one;
        } else {
            out += piece;
        }
    }
    // The cut is by bytes and can fall inside a two-letter replacement.
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

std::string LastAddressPart(std::string_view address) {
    std::size_t end = address.find_first_of("?#");
    if (end != std::string_view::npos) address = address.substr(0, end);
    const std::size_t slash = address.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string OnlinePictureName(std::string_view id, std::string_view address) {
    std::string part = LastAddressPart(address);
    // Keep the extension when the last part is long: cut the stem, not the end.
    std::string safe = SafeNamePart(part, part.size() * 2);
    if (safe.size() > kPartLength) {
        const std::string ext = LowerExtension(safe);
        // An extension of 10 or more bytes is not kept: a 150-byte part ending in ".jpg" keeps its
        // first 96 bytes plus ".jpg" (100 bytes), while one ending in a 12-byte extension is
        // simply cut to its first 100 bytes.
        const std::size_t keep = ext.size() < 10 ? ext.size() : 0;
        safe = safe.substr(0, kPartLength - keep) + safe.substr(safe.size() - keep);
    }
    // A part made only of dots and underscores, such as "_" or "...", also becomes "picture".
    if (safe.empty() || safe.find_first_not_of("._") == std::string::npos) safe = "picture";
    return std::string(kOnlinePicturePrefix) + SafeNamePart(id, kIdLength) + "_" + safe;
}

// Signatures are tested in this order; BMP, ICO, WEBP and PCX also need a minimum length, so a few
// short bytes that happen to match do not count.
std::string SniffPictureExtension(std::string_view b) {
    if (StartsWith(b, "\xFF\xD8\xFF")) return ".jpg";
    if (StartsWith(b, "\x89PNG\r\n\x1A\n")) return ".png";
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return ".gif";
    if (StartsWith(b, "BM") && b.size() >= 14) return ".bmp";
    if (StartsWith(b, std::string_view("II*\0", 4)) || StartsWith(b, std::string_view("MM\0*", 4)))
        return ".tif";
    if (b.size() >= 12 && StartsWith(b, "RIFF") && b.substr(8, 4) == "WEBP") return ".webp";
    if (StartsWith(b, std::string_view("\0\0\1\0", 4)) && b.size() >= 6) return ".ico";
    // PCX: manufacturer 10, version 0..5, encoding 1, and 1, 2, 4 or 8 bits per pixel.
    if (b.size() >= 128 && b[0] == 0x0A && static_cast<unsigned char>(b[1]) <= 5 && b[2] == 1 &&
        (b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8))
        return ".pcx";
    return {};
}

// For example "x.JPEG" with ".jpg" stays "x.JPEG", while "x.png" with ".jpg" becomes "x.png.jpg".
std::string WithPictureExtension(std::string_view name, std::string_view extension) {
    const std::string have = LowerExtension(name);
    const bool same = have == extension || (have == ".jpeg" && extension == ".jpg") ||
                      (have == ".jif" && extension == ".jpg") || (have == ".tiff" && extension == ".tif") ||
                      (have == ".dib" && extension == ".bmp");
    return same ? std::string(name) : std::string(name) + std::string(extension);
}

std::optional<std::string> FreePictureName(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    // A name whose existence check fails counts as taken, so an unreadable folder gives no name.
    if (!std::filesystem::exists(folder / std::string(name), ec) && !ec) return std::string(name);
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
    // With "a.jpg" and "a_1.jpg" present the result is "a_2.jpg"; a name without an extension or
    // starting with its only dot is numbered as a whole.
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = std::string(stem) + "_" + std::to_string(n) + std::string(ext);
        if (!std::filesystem::exists(folder / candidate, ec) && !ec) return candidate;
    }
    return std::nullopt;
}

} // namespace kv
