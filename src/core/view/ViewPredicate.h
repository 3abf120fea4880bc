#pragma once
// The one test whether an article is a row of the current view: its category is the current one
// (or the view shows all articles), the wish-model state lets it through, and, without a filter,
// a pseudo-category chosen in the all-articles view shares a kind bit with the article's
// category. A filter or the maintenance view plugs in as a ViewFilter and then decides on its own
// (the pseudo-category no longer narrows the list).
#include <cstdint>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

class ViewFilter {
public:
    virtual ~ViewFilter() = default;
    // `wishOk` is the verdict of the wish-model state; `category` is the article's own category.
    virtual bool Accepts(const TDaten& article, const TKategorie& category, bool wishOk) const = 0;
};

class ViewPredicate {
public:
    // Takes the view and the wish-model state from the collection; the collection's categories
    // must stay as they are while the predicate is in use. `filter` may be null.
    ViewPredicate(const Collection& c, int32_t pseudoMask, const ViewFilter* filter = nullptr);

    // The article belongs to the view (category test) and passes the predicate.
    bool IsRow(const TDaten& a) const {
        if (!allArticles_ && a.Kategorie != view_) return false;
        return Accepts(a);
    }
    // The predicate alone, without the category test.
    bool Accepts(const TDaten& a) const;
    static bool WishOk(WishFilter w, const TDaten& a);

private:
    int32_t KindBitsOf(const TDaten& a) const;

    const Collection& c_;
    int32_t view_;
    bool allArticles_;
    WishFilter wish_;
    int32_t pseudoMask_;
    const ViewFilter* filter_;
    std::vector<int32_t> kindBits_; // by category number; [0] is what numbers off the list get
};

} // namespace kv
