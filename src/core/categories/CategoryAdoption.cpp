/*
 * Finds the template's standard categories that a collection lacks and appends the ones the user
 * ticked. AdoptionCandidates compares names ignoring case, also against the other language's name
 * at the same position, and returns copies in template order. AdoptCategories takes those
 * candidates with a parallel list of ticks, appends the ticked ones, renumbers every category by
 * position, applies the all-articles layout and recomputes the collection's derived data.
 */
#include "core/categories/CategoryAdoption.h"

#include <algorithm>

#include "core/text/Ascii.h"

namespace kv {

std::vector<TKategorie> AdoptionCandidates(const std::vector<TKategorie>& standard,
                                           const std::vector<TKategorie>& categories,
                                           const std::vector<std::string>& otherNames) {
    std::vector<TKategorie> candidates;
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const TKategorie& s = standard[i];
        // When `otherNames` is shorter than the template, only the standard name is checked for
        // the remaining categories.
        const std::string* other = i < otherNames.size() ? &otherNames[i] : nullptr;
        const bool present = std::any_of(categories.begin(), categories.end(), [&](const TKategorie& k) {
            return EqualsIgnoringCase(k.Name, s.Name) || (other && EqualsIgnoringCase(k.Name, *other));
        });
        if (!present) {
            TKategorie copy;
            copy.Assign(s);
            candidates.push_back(std::move(copy));
        }
    }
    return candidates;
}

bool AdoptCategories(Collection& c, const std::vector<TKategorie>& candidates,
                     const std::vector<bool>& ticked, bool allAlike) {
    bool any = false;
    // The loop stops at the shorter list, so candidates beyond `ticked` count as unticked.
    for (std::size_t i = 0; i < candidates.size() && i < ticked.size(); ++i) {
        if (!ticked[i]) continue;
        TKategorie k;
        k.Assign(candidates[i]);
        // With an empty all-articles layout, a new category keeps the template's own layout.
        if (!c.allArticlesLayout.empty()) k.Zellen = c.allArticlesLayout;
        c.categories.push_back(std::move(k));
        any = true;
    }
    if (!any) return false;
    // Existing categories are renumbered too. Example: four categories and two ticked gives
    // numbers 1 to 6, the new ones 5 and 6.
    for (std::size_t i = 0; i < c.categories.size(); ++i)
        c.categories[i].KatNummer = static_cast<int32_t>(i) + 1;
    // With an empty all-articles layout, `allAlike` changes nothing, and `equalLayout` keeps its
    // value.
    if (allAlike && !c.allArticlesLayout.empty()) {
        for (TKategorie& k : c.categories) k.Zellen = c.allArticlesLayout;
        c.equalLayout = true;
    }
    // Recomputed only after the list and its numbers are final.
    c.RecomputeMarks();
    c.RecomputeExtraCaptions();
    return true;
}

} // namespace kv
