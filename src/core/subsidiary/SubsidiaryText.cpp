/*
 * Implements the case-blind sort order, the length-prefixed text form of the database file and the
 * list-index message that the lookup and address types share.
 */
#include "core/subsidiary/SubsidiaryText.h"

#include <cstdint>
#include <limits>

#include "core/fileio/ByteReader.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/text/Ascii.h"

namespace kv {

bool SortsAfterIgnoringCase(std::string_view a, std::string_view b) {
    // Only the common prefix is compared byte by byte; after that the longer text sorts after, so
    // "abc" sorts after "ab" and equal texts give false.
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x > y;
    }
    return a.size() > b.size();
}

void WriteSubsidiaryText(ByteWriter& w, std::string_view text) {
    // The length goes into a 32-bit prefix, so a longer text fails before any byte is written.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw ESubsidiaryWriteError("text too long");
    w.I32(static_cast<int32_t>(text.size()));
    w.Bytes(text);
}

std::string ReadSubsidiaryText(ByteReader& r) {
    return std::string(r.LengthPrefixed());
}

std::string ListIndexMessage(int index) {
    std::string msg = kMsgListIndex;
    // Replaces the "%d" placeholder with the number, e.g. index 25 gives "... Maximum (25)".
    return msg.replace(msg.find("%d"), 2, std::to_string(index));
}

} // namespace kv
