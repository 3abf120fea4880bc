#pragma once
// The two bulk price operations: the quick price change that walks through a view article by
// article, and the conversion of every price of the collection into another currency.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Progress.h"
#include "core/records/Collection.h"

namespace kv {

inline constexpr const char* kPriceUnreadable =
    "The price could not be read. Please type a number, for example 1234.50 or 1.234,50.";
inline constexpr const char* kCurrencyProgress = "Change the currency, please wait! Done:";
inline constexpr const char* kCurrencyReady = "Change the currency, please wait! Done: 100% - Ready";

// A typed price: apostrophes (Swiss thousands separators) and commas become points, every point
// but the last is removed, and what remains must be a plain number ("1'234.50", "1.234,50" and
// "1,234.50" all read 1234.5). Nothing when it is not a number.
std::optional<double> ParsePriceInput(std::string_view text);

// The quick price change's way through the list as the user sees it: the rows of the grid (the
// filter or maintenance view, the wish-model state and a typed text already applied), in their
// order, from the selected article on. The rows are taken once when the run starts, so a changed
// price that moves or hides an article does not change the way.
class PriceWalk {
public:
    PriceWalk(std::vector<ArticleView> rows, ArticleView start);
    // The article shown now; null when the start is not among the rows or the walk is over.
    ArticleView Current() const;
    // A row follows the current one.
    bool HasNext() const;
    // Goes to the following row; null at the end.
    ArticleView Next();

private:
    std::vector<ArticleView> rows_;
    std::size_t at_ = 0;
};

// What OK or Next does with the typed text: nothing when the text is the one shown, or reads the
// price that was there already; otherwise the new price (the caller stores it and marks the
// collection modified).
struct PriceEntry {
    bool unreadable = false;
    std::optional<double> newPrice;
};
PriceEntry ReadPriceEntry(std::string_view typed, std::string_view shown, double current);

// A converted amount: value × b / a rounded to whole cents (ScaleToCents).
double ConvertAmount(double value, double a, double b);
// Converts `Preis`, `Kaufpreis` and `Schaetzwert` of every article. Both factors must be numbers
// above 0; false (and nothing changed) otherwise.
bool ConvertCurrency(Collection& c, double a, double b, ProgressSink* progress = nullptr);

} // namespace kv
