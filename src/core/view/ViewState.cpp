/*
 * Holds the fixed pseudo-category table and the small rules for switching views, for picking a
 * view's layout and brand data, and for toggling the wish-model state. Category views are numbered
 * from 1 and index the category list.
 */
#include "core/view/ViewState.h"

namespace kv {

// Each mask ORs category kind bits together; the predicate keeps an article whose category shares
// any bit with the mask.
const std::array<PseudoCategory, 4> kPseudoCategories = {{
    {"SpeedLoks", "MenuKategorieAlleLoks", kKatArtLok | kKatArtTriebwagen, "Locomotions and railcars"},
    {"SpeedWagen", "MenuKategorieAlleWagen", kKatArtPersonenwagen | kKatArtGueterwagen,
     "Coaches and freight cars"},
    {"SpeedFahrzeuge", "MenuKategorieAlleFahrzeuge",
     kKatArtLok | kKatArtTriebwagen | kKatArtPersonenwagen | kKatArtGueterwagen | kKatArtSonderfzg,
     "Rolling stock"},
    {"SpeedZubehoer", "MenuKategorieAllesZubehoer",
     kKatArtGleis | kKatArtOberleitung | kKatArtZubehoer | kKatArtElektronik | kKatArtAutos | kKatSignale |
         kKatLaternen,
     "All accessory material"},
}};

void ViewState::ChoosePseudoCategory(const PseudoCategory& p) {
    pseudoMask = p.mask;
    pseudoTitle = std::string(p.title);
}

void ViewState::ClearPseudoCategory() {
    pseudoMask = kNoPseudoMask;
    pseudoTitle.clear();
}

bool IsCategoryView(const Collection& c, int32_t view) {
    // Category views count from 1, so view n is categories[n - 1].
    return view >= 1 && static_cast<std::size_t>(view) <= c.categories.size();
}

void ApplyViewCode(Collection& c, int32_t code) {
    // The two refresh codes leave currentCategory unchanged; every other code, kNoView included,
    // is stored.
    if (code != kRefreshView && code != kRefreshViewToo) c.currentCategory = code;
}

const ColumnLayout& ActiveLayout(const Collection& c) {
    if (IsCategoryView(c, c.currentCategory))
        return c.categories[static_cast<std::size_t>(c.currentCategory) - 1].Zellen;
    return c.allArticlesLayout;
}

ColumnLayout& ActiveLayout(Collection& c) {
    // Reuses the const lookup; the result refers into c, which the caller passed as non-const.
    return const_cast<ColumnLayout&>(ActiveLayout(static_cast<const Collection&>(c)));
}

const TKatMarke& ActiveMarke(const Collection& c) {
    return MarkeOfView(c, c.currentCategory);
}

const TKatMarke& MarkeOfView(const Collection& c, int32_t view) {
    if (IsCategoryView(c, view)) return c.categories[static_cast<std::size_t>(view) - 1].Marke;
    return c.allArticlesMarke;
}

WishFilter ToggledOnlyWishModels(WishFilter w) {
    // Any state whose underlying value is negative turns into OnlyWishModels; every other state
    // becomes All.
    return static_cast<int32_t>(w) < 0 ? WishFilter::OnlyWishModels : WishFilter::All;
}

WishFilter ToggledNoWishModels(WishFilter w) {
    return w == WishFilter::NoWishModels ? WishFilter::All : WishFilter::NoWishModels;
}

} // namespace kv
