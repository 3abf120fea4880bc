#pragma once
// The count and money texts of the status bar for the sums of the current view.
#include <string>

#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"
#include "core/view/ViewRows.h"

namespace kv {

// Which count the count panel shows (setting "Status_Count").
enum StatusCount { kStatusPieces = 1, kStatusPositions = 2 };
// Which amount the money panel shows (setting "Status_Price").
enum StatusPrice {
    kStatusCatalogue = 1,
    kStatusPurchase = 2,
    kStatusEstimate = 3,
    kStatusGainOnPurchase = 4, // catalogue - purchase
    kStatusEstimateGain = 5,   // estimate - purchase
    kStatusGainPercent = 6,    // the same in per cent of the purchase sum
    kStatusEstimateGainPercent = 7,
};

// "1.234 pcs." for pieces, "12 items" for positions; any other choice counts as pieces.
std::string CountStatusText(const ViewSums& s, int choice, const LocaleFormats& loc);
// One of the seven money displays; any other choice counts as the catalogue sum.
std::string PriceStatusText(const ViewSums& s, int choice, const MoneyFormat& money,
                            const LocaleFormats& loc);

} // namespace kv
