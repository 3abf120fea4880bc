#pragma once
// What the main window shows: the current view (kept in the collection as `currentCategory`),
// the pseudo-category that narrows the all-articles view, and the wish-model state (kept in the
// collection as `wishFilter`). Also the rules of the commands that change them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/Collection.h"

namespace kv {

// View codes besides the category numbers 1..n and kAllCategories.
inline constexpr int32_t kNoView = 0;
inline constexpr int32_t kRefreshView = 0x7FFFFFFD;
inline constexpr int32_t kRefreshViewToo = 0x7FFFFFFE;
inline constexpr int32_t kNoPseudoMask = 0x7FFFFFFF;

struct PseudoCategory {
    std::string_view command;  // tool button
    std::string_view menuItem; // item of the category menu
    int32_t mask;              // category kind bits
    std::string_view title;    // shown in the caption instead of "all articles"
};
// Locomotives, wagons, rolling stock, accessories; the narrow-gauge bit belongs to none.
extern const std::array<PseudoCategory, 4> kPseudoCategories;

struct ViewState {
    int32_t pseudoMask = kNoPseudoMask;
    std::string pseudoTitle;

    bool HasPseudoCategory() const { return pseudoMask != kNoPseudoMask; }
    void ChoosePseudoCategory(const PseudoCategory& p);
    void ClearPseudoCategory();
};

// A view code that names a category of the collection.
bool IsCategoryView(const Collection& c, int32_t view);
inline bool IsAllArticlesView(int32_t view) {
    return view == kAllCategories;
}
// Step 1 of selecting a view: any code but the two refresh codes becomes the current view.
// Choosing a category view or plain "all articles" is the caller's business for the pseudo state.
void ApplyViewCode(Collection& c, int32_t code);

// The layout the list shows: the current category's, else the all-articles layout.
const ColumnLayout& ActiveLayout(const Collection& c);
ColumnLayout& ActiveLayout(Collection& c);
const TKatMarke& ActiveMarke(const Collection& c);
// The same for view `view` (a category number or kAllCategories).
const TKatMarke& MarkeOfView(const Collection& c, int32_t view);

// "Only wish models": on when it was off or "no wish models", else off.
WishFilter ToggledOnlyWishModels(WishFilter w);
// "No wish models": on unless it was on, then off.
WishFilter ToggledNoWishModels(WishFilter w);

} // namespace kv
