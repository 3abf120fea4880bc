/*
 * Rebuild walks the collection's articles in display order, keeps those the predicate accepts as
 * rows and totals their pieces and their catalogue, purchase and estimated values, each weighted
 * by the piece count. At and RowOf then map between row numbers and articles until the next
 * Rebuild or Clear.
 */
#include "core/mainwindow/ViewRows.h"

#include <algorithm>

namespace kv {

void ViewRows::Rebuild(const Collection& c, const ViewPredicate& predicate) {
    rows_.clear();
    rows_.reserve(c.ArticleCount());
    ViewSums s;
    // Display order, not storage order, so the row numbers match what the view shows.
    for (ArticleHandle a = c.articles.DisplayFirst(); a; a = a->AnzeigeNaechster) {
        if (!predicate.IsRow(*a)) continue;
        rows_.push_back(a);
        s.pieces += a->Stueck;
        s.catalogue += a->Stueck * a->Preis;
        s.purchase += a->Stueck * a->Kaufpreis;
        s.estimate += a->Stueck * a->Schaetzwert;
    }
    s.positions = static_cast<int64_t>(rows_.size());
    sums_ = s;
}

void ViewRows::Clear() {
    rows_.clear();
    sums_ = ViewSums{};
}

// Any row outside 0 to count minus 1, negative ones included, gives null instead of failing.
ArticleHandle ViewRows::At(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

// A linear search; -1 when the article is not a row of the present view.
int ViewRows::RowOf(ArticleHandle a) const {
    auto it = std::find(rows_.begin(), rows_.end(), a);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

} // namespace kv
