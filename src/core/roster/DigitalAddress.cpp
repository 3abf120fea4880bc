/*
 * Reads the free-text address box into a DigitalAddress and turns one back into text, and also
 * converts epoch text. ParseDigitalAddress splits the box into lower-case tokens and takes one
 * number together with any protocol and long/short words. It falls back on the decoder text for
 * the protocol, and only then decides whether the number is usable. AddressBoxText writes text
 * that ParseDigitalAddress reads back to the same address; AddressClashKey reduces an address to a
 * key per protocol family, and DescribeAddress words it for messages. ParseEpoch and RomanEpoch
 * convert between epoch text and the main epoch number.
 */
#include "core/roster/DigitalAddress.h"

#include <vector>

#include "core/text/Ascii.h"

namespace kv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsWordChar(char c) {
    // Bytes from 0x80 up count as word characters, so non-ASCII letters do not split a word.
    return IsDigit(c) || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// Lower-case words and numbers; "3L" is "3" and "l", "SX2" stays one word.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> r;
    const std::string t = AsciiLowerCase(text);
    std::size_t i = 0;
    while (i < t.size()) {
        if (!IsWordChar(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        // A digit run stops at the first letter, so "3l" gives "3" and "l". A letter run takes
        // digits along, so "sx2" and "m4" stay single words.
        if (IsDigit(t[i])) {
            while (j < t.size() && IsDigit(t[j])) ++j;
        } else {
            while (j < t.size() && IsWordChar(t[j])) ++j;
        }
        r.emplace_back(t.substr(i, j - i));
        i = j;
    }
    return r;
}

std::optional<AddressProtocol> ProtocolWord(const std::string& w) {
    if (w == "dcc" || w == "nmra") return AddressProtocol::Dcc;
    // Both Motorola variants map to one protocol, so a box reading "5 mm2" is written back by
    // AddressBoxText as "5 MM".
    if (w == "mm" || w == "mm1" || w == "mm2" || w == "motorola") return AddressProtocol::Motorola;
    if (w == "mfx") return AddressProtocol::Mfx;
    if (w == "m4") return AddressProtocol::M4;
    if (w == "sx" || w == "sx1" || w == "selectrix") return AddressProtocol::Selectrix;
    if (w == "sx2") return AddressProtocol::Selectrix2;
    return std::nullopt;
}

bool Contains(const std::vector<std::string>& words, std::string_view w) {
    for (const std::string& x : words)
        if (x == w) return true;
    return false;
}

} // namespace

DigitalAddress ParseDigitalAddress(std::string_view box, std::string_view decoder) {
    DigitalAddress a;
    a.text = Trim(box);
    const std::vector<std::string> words = Tokens(a.text);
    // Only an empty box or a single analogue word counts as analogue; "analog 3" has two tokens
    // and is read as digital.
    if (words.empty() || (words.size() == 1 && (words[0] == "analog" || words[0] == "analogue" ||
                                                words[0] == "none" || words[0] == "keine")))
        return a;
    a.digital = true;
    std::optional<AddressProtocol> protocol;
    bool markedLong = false, markedShort = false, unknownWord = false;
    int numbers = 0;
    long value = 0;
    for (const std::string& w : words) {
        if (IsDigit(w[0])) {
            ++numbers;
            // More than six digits are clamped to 1,000,000 before stol, so stol cannot overflow
            // and the range check below fails. With several numbers the last one is kept, but
            // numbers > 1 already makes the box non-numeric.
            value = w.size() > 6 ? 1'000'000 : std::stol(w);
        } else if (auto p = ProtocolWord(w)) {
            protocol = p;
        } else if (w == "long" || w == "lang" || w == "lange" || w == "l") {
            markedLong = true;
        } else if (w == "short" || w == "kurz" || w == "kurze" || w == "s") {
            markedShort = true;
        } else if (w != "adr" && w != "addr" && w != "adresse" && w != "address" && w != "nr" && w != "no") {
            unknownWord = true;
        }
    }
    // The decoder text is consulted only when the box names no protocol. mfx is tested first, so a
    // decoder text naming both "mfx" and "mm" gives Mfx; a text naming none leaves DCC.
    if (!protocol) {
        const std::vector<std::string> d = Tokens(decoder);
        if (Contains(d, "mfx"))
            protocol = AddressProtocol::Mfx;
        else if (Contains(d, "motorola") || Contains(d, "mm") || Contains(d, "mm2"))
            protocol = AddressProtocol::Motorola;
        else if (Contains(d, "selectrix") || Contains(d, "sx"))
            protocol = AddressProtocol::Selectrix;
        else if (Contains(d, "sx2"))
            protocol = AddressProtocol::Selectrix2;
        else if (Contains(d, "m4"))
            protocol = AddressProtocol::M4;
    }
    a.protocol = protocol.value_or(AddressProtocol::Dcc);
    // "0", "10240", "3 4" and "3 long short" are all non-numeric; "24 MM" is numeric with number
    // 24.
    a.numeric =
        numbers == 1 && !unknownWord && !(markedLong && markedShort) && value >= 1 && value <= kMaxDccAddress;
    if (!a.numeric) return a;
    a.number = static_cast<int>(value);
    // The long form is set only for DCC. "200" and "3 l" are long and "3" is short; "200 short" is
    // still long because its number exceeds 127.
    if (a.protocol == AddressProtocol::Dcc) a.longForm = a.number > kMaxShortAddress || markedLong;
    return a;
}

// A DCC number above 127 gets no " long", because the parser makes it long anyway. Every protocol
// word written here is one that ProtocolWord recognises, so the text parses back to the same
// address.
std::string AddressBoxText(const DigitalAddress& a) {
    if (!a.digital) return {};
    if (!a.numeric) return a.text;
    std::string s = std::to_string(a.number);
    switch (a.protocol) {
    case AddressProtocol::Dcc:
        if (a.longForm && a.number <= kMaxShortAddress) s += " long";
        break;
    case AddressProtocol::Motorola:
        s += " MM";
        break;
    case AddressProtocol::Mfx:
        s += " mfx";
        break;
    case AddressProtocol::M4:
        s += " M4";
        break;
    case AddressProtocol::Selectrix:
        s += " SX";
        break;
    case AddressProtocol::Selectrix2:
        s += " SX2";
        break;
    }
    return s;
}

// DCC short and long share "DCC n", and Selectrix 1 and 2 share "SX n". mfx and M4 give an empty
// key, as non-numeric and analogue boxes do, so the clash checks skip them.
std::string AddressClashKey(const DigitalAddress& a) {
    if (!a.digital || !a.numeric) return {};
    switch (a.protocol) {
    case AddressProtocol::Dcc:
        return "DCC " + std::to_string(a.number);
    case AddressProtocol::Motorola:
        return "MM " + std::to_string(a.number);
    case AddressProtocol::Selectrix:
    case AddressProtocol::Selectrix2:
        return "SX " + std::to_string(a.number);
    case AddressProtocol::Mfx:
    case AddressProtocol::M4:
        return {};
    }
    return {};
}

// An analogue address reads "analogue" and a non-numeric box gives its trimmed text. "(long)"
// appears only for long DCC numbers up to 127, since larger ones are long in any case.
std::string DescribeAddress(const DigitalAddress& a) {
    if (!a.digital) return "analogue";
    if (!a.numeric) return a.text;
    std::string s = std::to_string(a.number);
    switch (a.protocol) {
    case AddressProtocol::Dcc:
        if (a.longForm && a.number <= kMaxShortAddress) s += " (long)";
        break;
    case AddressProtocol::Motorola:
        s += " (Motorola)";
        break;
    case AddressProtocol::Mfx:
        s += " (mfx)";
        break;
    case AddressProtocol::M4:
        s += " (M4)";
        break;
    case AddressProtocol::Selectrix:
        s += " (Selectrix)";
        break;
    case AddressProtocol::Selectrix2:
        s += " (Selectrix 2)";
        break;
    }
    return s;
}

std::optional<Epoch> ParseEpoch(std::string_view text) {
    std::string t = AsciiUpperCase(Trim(text));
    // Longer prefixes come first, so "EPOCHE" is not cut after "EPOCH" and "EP." loses its dot.
    // Only the first matching prefix is removed, and the rest is trimmed again.
    for (std::string_view prefix : {"EPOCHE", "EPOCH", "EPOQUE", "EP.", "EP"})
        if (t.rfind(prefix, 0) == 0) {
            t = Trim(t.substr(prefix.size()));
            break;
        }
    if (t.empty()) return std::nullopt;
    Epoch e;
    std::size_t i = 0;
    // A leading digit from 1 to 6 gives the main epoch from that single character.
    if (t[0] >= '1' && t[0] <= '6') {
        e.main = t[0] - '0';
        i = 1;
    } else {
        // Longer numerals come before the shorter ones they begin with, so "VI" is not read as "V"
        // and "III" is not read as "I".
        static constexpr std::string_view kRoman[] = {"VI", "IV", "V", "III", "II", "I"};
        static constexpr int kValue[] = {6, 4, 5, 3, 2, 1};
        for (int k = 0; k < 6; ++k)
            if (t.rfind(kRoman[k], 0) == 0) {
                e.main = kValue[k];
                i = kRoman[k].size();
                break;
            }
    }
    // Text with neither a digit from 1 to 6 nor a numeral in front, such as "X", is no epoch.
    if (e.main == 0) return std::nullopt;
    // A sub-epoch letter from A to F is stored in lower case. "Ep. IVb" is upper-cased to "EP.
    // IVB", loses "EP.", and gives main 4 and sub 'b'.
    if (i < t.size() && t[i] >= 'A' && t[i] <= 'F') {
        e.sub = static_cast<char>(t[i] - 'A' + 'a');
        ++i;
    }
    // "III/IV" or "IIIb-IV" count as their first epoch; "IIX" is no epoch.
    if (i < t.size() && t[i] >= 'A' && t[i] <= 'Z') return std::nullopt;
    return e;
}

// Values outside 1..6, including the 0 of a default Epoch, give an empty string.
std::string RomanEpoch(int main) {
    static constexpr const char* kRoman[] = {"", "I", "II", "III", "IV", "V", "VI"};
    return main >= 1 && main <= 6 ? kRoman[main] : "";
}

} // namespace kv
