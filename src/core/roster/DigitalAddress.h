#pragma once
// The article's digital address as layout-control programs see it: a number with its protocol
// and, for DCC, its short or long form.
//
// The address box is free text. It is read as a number with optional words before or after it:
// "long"/"lang"/"L" and "short"/"kurz"/"S" for the DCC form, "DCC", "MM"/"Motorola", "mfx",
// "M4", "SX"/"Selectrix", "SX2" for the protocol. Without a protocol word the decoder text may
// name one (mfx, Motorola, Selectrix); otherwise it is DCC. A DCC address above 127 is long, one
// of 1 to 127 short unless it is marked long. An empty box (or "analog") is an analogue vehicle.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class AddressProtocol { Dcc, Motorola, Mfx, M4, Selectrix, Selectrix2 };

struct DigitalAddress {
    bool digital = false; // false: analogue (no address)
    bool numeric = false; // the box holds a number the programs can use
    int number = 0;
    AddressProtocol protocol = AddressProtocol::Dcc;
    bool longForm = false; // DCC only
    std::string text;      // the box as typed, trimmed (Windows-1252)

    bool operator==(const DigitalAddress& o) const {
        return digital == o.digital && numeric == o.numeric && number == o.number && protocol == o.protocol &&
               longForm == o.longForm && (numeric || text == o.text);
    }
};

inline constexpr int kMaxDccAddress = 10239;
inline constexpr int kMaxShortAddress = 127;

DigitalAddress ParseDigitalAddress(std::string_view box, std::string_view decoder = {});
// The box text for an address read from another program: "3", "1012", "100 long", "24 MM",
// "5 mfx", "12 SX", "12 SX2", "7 M4"; empty for an analogue one.
std::string AddressBoxText(const DigitalAddress& a);
// Two articles answer to the same address: the same number within one protocol family (DCC short
// and long count as one, as do Selectrix 1 and 2), or, for boxes that hold no number, the same
// text ignoring letter case. Analogue vehicles and mfx ones (registered by the command station)
// never clash. Empty when the address takes part in no clash check.
std::string AddressClashKey(const DigitalAddress& a);
// "3", "1012 (long)", "24 (Motorola)" for messages.
std::string DescribeAddress(const DigitalAddress& a);

// An epoch such as "III", "Ep. IVb", "Epoche V", "3a": the main epoch 1..6 (nothing when the
// text names none) and the sub-epoch letter.
struct Epoch {
    int main = 0;
    char sub = 0;
};
std::optional<Epoch> ParseEpoch(std::string_view text);
std::string RomanEpoch(int main); // "I" .. "VI"

} // namespace kv
