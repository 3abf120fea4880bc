/*
 * Expands the three stored keys into one sort run's list, adding prefix, suffix and kinematics
 * after each ascending article number.
 */
#include "core/sort/SortKey.h"

namespace kv {

std::vector<SortKey> EffectiveSortKeys(const std::array<int32_t, 3>& stored) {
    if (SortKey(stored[0]).IsNone()) return {kStandardSortKeys.begin(), kStandardSortKeys.end()};
    std::vector<SortKey> keys;
    for (int32_t s : stored) {
        keys.emplace_back(s);
        // Only +3 adds them; a descending article number (-3) is left alone.
        if (s == 3) keys.insert(keys.end(), kArticleNumberFollowers.begin(), kArticleNumberFollowers.end());
    }
    return keys;
}

} // namespace kv
