/*
 * Tests articles against the current view. The view, the wish state and each category's kind bits
 * are copied once at construction.
 */
#include "core/view/ViewPredicate.h"

#include "core/view/ViewState.h"

namespace kv {

ViewPredicate::ViewPredicate(const Collection& c, int32_t pseudoMask, const ViewFilter* filter)
    : c_(c), view_(c.currentCategory), allArticles_(IsAllArticlesView(c.currentCategory)),
      wish_(c.wishFilter), pseudoMask_(pseudoMask), filter_(filter) {
    kindBits_.reserve(c.categories.size() + 1);
    // Slot 0 repeats category 1's kind bits, and slots 1..n follow the category list, so
    // kindBits_[k] holds category k's bits.
    kindBits_.push_back(c.CategoryAt(1).KatArt);
    for (const TKategorie& k : c.categories) kindBits_.push_back(k.KatArt);
}

bool ViewPredicate::WishOk(WishFilter w, const TDaten& a) {
    switch (w) {
    case WishFilter::OnlyWishModels:
        return a.Stueck == 0;
    case WishFilter::NoWishModels:
        return a.Stueck > 0;
    case WishFilter::All:
        break;
    }
    return true;
}

int32_t ViewPredicate::KindBitsOf(const TDaten& a) const {
    // With 3 categories there are 4 slots, so a Kategorie of 0, -2 or 5 falls back to slot 0.
    const std::size_t n = a.Kategorie >= 1 && static_cast<std::size_t>(a.Kategorie) < kindBits_.size()
                              ? static_cast<std::size_t>(a.Kategorie)
                              : 0;
    return kindBits_[n];
}

bool ViewPredicate::Accepts(const TDaten& a) const {
    const bool r = WishOk(wish_, a);
    // A filter gets the wish verdict and decides alone, so the pseudo mask is ignored whenever a
    // filter is set.
    if (filter_) return filter_->Accepts(a, c_.CategoryOf(a), r);
    if (!r) return false;
    if (allArticles_ && pseudoMask_ != kNoPseudoMask) return (KindBitsOf(a) & pseudoMask_) != 0;
    return true;
}

} // namespace kv
