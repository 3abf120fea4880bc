#pragma once
// "Change prices...": one of the three amounts of many articles (catalogue price, purchase price
// or estimated value) raised or lowered by a percentage or by an amount. Every new price is
// rounded to whole cents, half away from zero, exactly as the currency conversion rounds
// (core/records/MoneyRounding.h); a price never drops below 0. The articles are the selection, or the whole
// view when only one row is selected (ArticleSelection::SelectionOrView).
//
// Undo. PlanPriceChange only reads: the new prices of the first rows, the totals before and
// after, how many articles change. ApplyPriceChange writes and returns a PriceUndo: for the
// changed articles only, the article and its old amount (16 bytes an article). RestorePrices puts
// the old amounts back; applying the same plan again is the redo. Like the quick price change it
// touches no changed stamp, so the undo needs nothing else. The articles must be alive when the
// step is undone (the undo history replays its steps in order).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

enum class PriceField { Catalogue, Purchase, Estimate }; // Preis, Kaufpreis, Schaetzwert
enum class PriceStep { Percent, Amount };

struct PriceChangeSpec {
    PriceField field = PriceField::Catalogue;
    PriceStep step = PriceStep::Percent;
    double value = 0; // per cent (8 raises by 8 %, -10 lowers by 10 %) or an amount of money
};

// The price of an article that a change of field `f` writes.
double& PriceOf(TDatenFelder& a, PriceField f);
double PriceOf(const TDatenFelder& a, PriceField f);
// A price after the change: rounded to cents, half away from zero; below 0 it becomes 0.
double ChangedPrice(double old, const PriceChangeSpec& spec);
// The field's name as the dialog and the undo entry show it ("Catalogue price"...).
const char* PriceFieldCaption(PriceField f);

struct PricePreviewRow {
    ArticleView article = nullptr;
    double before = 0;
    double after = 0;
};

struct PricePlan {
    PriceChangeSpec spec;
    std::vector<ArticleView> articles;    // all the change is asked for, in row order
    std::vector<PricePreviewRow> preview; // the first rows
    std::size_t changing = 0;             // articles whose price changes
    // Sums over all the articles of quantity x price, before and after (as the status bar sums).
    double totalBefore = 0;
    double totalAfter = 0;
    // New estimated values become dated valuations of today with this source
    // (core/companion/Valuations.h); nothing: they change the records' values only (a correction
    // that is no valuation).
    std::optional<std::string> valuationSource = std::string();
};

// The plan, or an error text for a change that cannot be made (a value that is not a number, a
// percentage below -100).
struct PricePlanResult {
    std::optional<PricePlan> plan;
    std::string error;
};
PricePlanResult PlanPriceChange(std::span<const ArticleView> articles, const PriceChangeSpec& spec,
                                std::size_t previewRows = 10);

struct PriceUndoEntry {
    ArticleHandle article;
    double before;
};
static_assert(sizeof(PriceUndoEntry) <= 16, "the undo of a price change keeps 16 bytes an article");

struct PriceUndo {
    PriceField field = PriceField::Catalogue;
    std::vector<PriceUndoEntry> entries; // the changed articles only
    bool Empty() const { return entries.empty(); }
};

// Writes the plan's new prices; sets the collection's sortPending when a price changed (it may be
// a sort key).
PriceUndo ApplyPriceChange(Collection& c, const PricePlan& plan);
void RestorePrices(Collection& c, const PriceUndo& undo);

} // namespace kv
