/*
 * Money texts: both methods take a two-decimal FormatNumber text and differ only in where the
 * fixed symbol goes.
 */
#include "core/text/MoneyFormat.h"

#include "core/text/NumberFormat.h"

namespace kv {

MoneyFormat::MoneyFormat(const LocaleFormats& loc, const std::string& collectionCurrency)
    : loc_(loc),
      symbol_((collectionCurrency.empty() ? loc.currencySymbol : collectionCurrency).substr(0, 4)) {}

std::string MoneyFormat::Format(double amount) const {
    const std::string n = FormatNumber(amount, 2, loc_);
    switch (loc_.currencyFormat) {
    case 0:
        return symbol_ + n;
    case 1:
        return n + symbol_;
    case 2:
        return symbol_ + " " + n;
    // Position 3 and any unknown position, e.g. "1.234,50", then a blank and the symbol.
    default:
        return n + " " + symbol_;
    }
}

std::string MoneyFormat::SymbolFirst(double amount) const {
    return symbol_ + " " + FormatNumber(amount, 2, loc_);
}

} // namespace kv
