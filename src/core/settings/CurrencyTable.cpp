#include "core/settings/CurrencyTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "core/text/Ascii.h"
#include "core/text/DecimalInput.h"

namespace kv {

// Reads the conversion file into name/amount pairs and looks amounts up for the options dialog's
// conversion group. When the dialog is confirmed, ConfirmCurrencyChange warns the user and, on
// Yes, reads both typed amounts through ParseConversionAmount.
std::vector<CurrencyEntry> ParseCurrencyTable(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line = Trim(bytes.substr(pos, end - pos));
        // Blank lines and lines without '=' are dropped here, before sorting.
        if (line.find('=') != std::string::npos) lines.push_back(std::move(line));
        pos = end + 1;
    }
    // Sorting happens before splitting, so the sort key is the whole trimmed line, amount
    // included.
    std::sort(lines.begin(), lines.end(),
              [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
    std::vector<CurrencyEntry> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        // The name is everything before the first '=', and its trailing spaces stay: "Euro = 1.5"
        // gives the name "Euro " and the amount "1.5". A second '=' stays in the amount.
        out.push_back({line.substr(0, eq), Trim(std::string_view(line).substr(eq + 1))});
    }
    return out;
}

std::vector<CurrencyEntry> LoadCurrencyTable(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A size that cannot be read or is too large gives an empty table, just as an empty file does.
    if (ec || size > maxBytes) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cut to the bytes actually read, so a short read leaves no trailing zero bytes in the text.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseCurrencyTable(bytes);
}

std::string CurrencyAmount(const std::vector<CurrencyEntry>& table, std::string_view name) {
    for (const CurrencyEntry& e : table)
        if (e.name == name) return e.amount;
    return {};
}

ConversionGroup UpdateConversionGroup(const std::vector<CurrencyEntry>& table, std::string_view oldCurrency,
                                      std::string_view newCurrency) {
    ConversionGroup g;
    // Equal texts keep the group disabled, showing the default "100" for both amounts.
    if (oldCurrency == newCurrency) return g;
    g.enabled = true;
    g.oldAmount = CurrencyAmount(table, oldCurrency);
    // A currency that is not in the table shows an empty amount, not "100".
    g.newAmount = CurrencyAmount(table, newCurrency);
    return g;
}

std::optional<double> ParseConversionAmount(std::string_view text) {
    const std::string s = NormaliseDecimalText(Trim(text));
    // After normalising, only digits and points may remain, with at least one digit: ".", "-2" and
    // "1e3" are all refused.
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos ||
        s.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The whole text must be consumed, and zero is refused: "0.00" parses but fails the v > 0
    // test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

CurrencyRequest ConfirmCurrencyChange(std::string_view oldCurrency, std::string_view newCurrency,
                                      std::string_view newAmount, std::string_view oldAmount,
                                      Prompter& prompter) {
    CurrencyRequest r;
    if (oldCurrency == newCurrency) return r;
    // Any answer but Yes leaves `change` false without reading the amounts.
    if (prompter.Ask(kCurrencyWarning, MessageKind::Error, Buttons::YesNo) != Answer::Yes) return r;
    const std::optional<double> n = ParseConversionAmount(newAmount);
    const std::optional<double> o = ParseConversionAmount(oldAmount);
    // Both amounts are parsed before the check, and either failing gives a single message with no
    // change.
    if (!n || !o) {
        prompter.Tell(kCurrencyNotNumeral, MessageKind::Error);
        return r;
    }
    r.change = true;
    r.newAmount = *n;
    r.oldAmount = *o;
    return r;
}

} // namespace kv
