/*
 * Builds the status bar's count and money texts from ViewSums. Money goes through
 * MoneyFormat::SymbolFirst and per-cent values through FormatNumber.
 */
#include "core/view/StatusTexts.h"

#include "core/text/NumberFormat.h"

namespace kv {

namespace {

// Absolute sums are shown a hair lower, so that an amount ending in a half cent rounds down.
constexpr double kSumAdjust = 0.00001;

std::string Percent(const char* prefix, double gain, double purchase, const LocaleFormats& loc) {
    // A zero, negative or NaN purchase sum gives "---" instead of a division.
    if (!(purchase > 0)) return "---";
    // A gain of 50 on a purchase of 200 shows the prefix and "25,00 %" with a comma decimal
    // separator.
    return prefix + FormatNumber(gain * 100.0 / purchase, 2, loc) + " %";
}

} // namespace

std::string CountStatusText(const ViewSums& s, int choice, const LocaleFormats& loc) {
    // Only exactly one counts as singular; every other count, zero included, takes the plural.
    if (choice == kStatusPositions)
        return FormatNumber(static_cast<double>(s.positions), 0, loc) +
               (s.positions == 1 ? " item" : " items");
    return FormatNumber(static_cast<double>(s.pieces), 0, loc) + (s.pieces == 1 ? " pc." : " pcs.");
}

std::string PriceStatusText(const ViewSums& s, int choice, const MoneyFormat& money,
                            const LocaleFormats& loc) {
    switch (choice) {
    case kStatusPurchase:
        // Because of the adjustment, a purchase sum of 10.005 becomes 10.00499, which rounds to
        // "10.00".
        return "PP: " + money.SymbolFirst(s.purchase - kSumAdjust);
    case kStatusEstimate:
        return "EV: " + money.SymbolFirst(s.estimate - kSumAdjust);
    case kStatusGainOnPurchase:
        return "D(PP): " + money.SymbolFirst(s.catalogue - s.purchase - kSumAdjust);
    case kStatusEstimateGain:
        return "D(EV): " + money.SymbolFirst(s.estimate - s.purchase - kSumAdjust);
    case kStatusGainPercent:
        return Percent("W(K): ", s.catalogue - s.purchase, s.purchase, loc);
    case kStatusEstimateGainPercent:
        return Percent("W(S): ", s.estimate - s.purchase, s.purchase, loc);
    default:
        return money.SymbolFirst(s.catalogue - kSumAdjust);
    }
}

} // namespace kv
