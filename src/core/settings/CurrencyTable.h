#pragma once
// The currency conversion file "waehrung.umr": one line per currency, "name=amount", the amount of
// that currency worth one common reference value. And the rules of the options dialog's currency
// page built on it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/Prompter.h"

namespace kv {

inline constexpr const char* kCurrencyWarning =
    "CAUTION! Every price, estimate and purchase price will be converted and rounded to cents. Edit > "
    "Undo takes the conversion back while the collection stays open; once it is closed, only a backup "
    "can. Do you want to change?";
inline constexpr const char* kCurrencyNotNumeral =
    "The currency could not be changed. The typed-in conversion values are not numeral!";

struct CurrencyEntry {
    std::string name;   // Windows-1252
    std::string amount; // as written in the file
};

// Entries sorted by their whole line's text; lines without "=" are skipped. At most `maxBytes` of
// the file are read (an outsize file yields nothing).
std::vector<CurrencyEntry> ParseCurrencyTable(std::string_view bytes);
std::vector<CurrencyEntry> LoadCurrencyTable(const std::filesystem::path& file,
                                             std::size_t maxBytes = 1 << 20);
// The amount written for `name` (exact match), or empty.
std::string CurrencyAmount(const std::vector<CurrencyEntry>& table, std::string_view name);

// What the conversion group shows for an old and a new currency text.
struct ConversionGroup {
    bool enabled = false;
    std::string oldAmount = "100";
    std::string newAmount = "100";
};
ConversionGroup UpdateConversionGroup(const std::vector<CurrencyEntry>& table, std::string_view oldCurrency,
                                      std::string_view newCurrency);

// A conversion amount as typed: commas become points, only the last point stays, and the rest
// must be a number above 0.
std::optional<double> ParseConversionAmount(std::string_view text);

struct CurrencyRequest {
    bool change = false;
    double newAmount = 0; // `UmrNeuBox`
    double oldAmount = 0; // `UmrAltBox`
};
// The currency step of confirming the options dialog: when the texts differ, the warning; on Yes
// the two amounts are read (the error when either is no number above 0).
CurrencyRequest ConfirmCurrencyChange(std::string_view oldCurrency, std::string_view newCurrency,
                                      std::string_view newAmount, std::string_view oldAmount,
                                      Prompter& prompter);

} // namespace kv
