#pragma once
// How amounts of money are shown: the symbol is the collection's currency, or the system's when
// the collection has none, at most 4 characters; where it stands follows the system's currency
// position (0 "%s%.2n", 1 "%.2n%s", 2 "%s %.2n", 3 "%.2n %s").
#include <string>

#include "core/text/LocaleFormats.h"

namespace kv {

class MoneyFormat {
public:
    MoneyFormat(const LocaleFormats& loc, const std::string& collectionCurrency);

    // An amount in the cell format.
    std::string Format(double amount) const;
    // An amount as the status bar shows it: symbol, blank, "%.2n", whatever the position.
    std::string SymbolFirst(double amount) const;
    const std::string& Symbol() const { return symbol_; }

private:
    LocaleFormats loc_;
    std::string symbol_;
};

} // namespace kv
