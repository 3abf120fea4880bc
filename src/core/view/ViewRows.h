#pragma once
// The rows of the current view in display-chain order with their counts and money sums, found
// in one walk of the display chain. Cell texts are not kept: the grid asks for the few it shows.
#include <cstdint>
#include <vector>

#include "core/records/Collection.h"
#include "core/view/ViewPredicate.h"

namespace kv {

struct ViewSums {
    int64_t positions = 0; // rows
    int64_t pieces = 0;    // sum of Stueck
    double catalogue = 0;  // sum of Stueck x Preis
    double purchase = 0;   // sum of Stueck x Kaufpreis
    double estimate = 0;   // sum of Stueck x Schaetzwert
};

// Counts one article into the sums (its row included).
inline void AddToSums(ViewSums& s, const TDaten& a) {
    ++s.positions;
    s.pieces += a.Stueck;
    s.catalogue += a.Stueck * a.Preis;
    s.purchase += a.Stueck * a.Kaufpreis;
    s.estimate += a.Stueck * a.Schaetzwert;
}

class ViewRows {
public:
    // Walks the display chain of `c` once. The handles stay valid until an article is freed.
    void Rebuild(const Collection& c, const ViewPredicate& predicate);
    void Clear();
    // Keeps only `rows` (a part of the rows, in their order) and sums them anew; the next
    // Rebuild() shows the whole view again.
    void Keep(const std::vector<ArticleHandle>& rows);

    const std::vector<ArticleHandle>& Rows() const { return rows_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    // The article of a row (from 0), or null outside the list.
    ArticleView At(int row) const;
    // The row of an article, or -1 when the view does not show it.
    int RowOf(ArticleView a) const;
    const ViewSums& Sums() const { return sums_; }

private:
    std::vector<ArticleHandle> rows_;
    // Addresses of the articles in the order the last walk met them. The next walk asks the memory
    // for the articles it will probably meet a few steps ahead; the addresses are only hints, an
    // article freed since is never read through them.
    std::vector<std::uintptr_t> lastWalk_;
    ViewSums sums_;
};

} // namespace kv
