#include "core/sort/HeaderSort.h"

#include <vector>

#include "core/sort/SortKey.h"
#include "core/sort/SortRule.h"

namespace kv {

namespace {

bool Orders(SortKey k) {
    return !k.IsNone() && SortRule::KindOf(k.FieldId()) != SortKind::None;
}

// The keys that order the list now, first key first.
std::vector<SortKey> OrderingKeys(const std::array<int32_t, 3>& stored) {
    // A first key of "no key" is the standard order, whatever the other two hold.
    if (SortKey(stored[0]).IsNone()) return {kStandardSortKeys[0], kStandardSortKeys[1]};
    std::vector<SortKey> keys;
    for (int32_t s : stored)
        if (Orders(SortKey(s))) keys.emplace_back(s);
    return keys;
}

} // namespace

std::optional<std::array<int32_t, 3>> KeysAfterHeaderClick(const std::array<int32_t, 3>& stored,
                                                           int fieldId) {
    // A column's field id is positive; the direction is the key's, not the column's.
    if (fieldId <= 0 || !Orders(SortKey(fieldId))) return std::nullopt;
    const std::vector<SortKey> before = OrderingKeys(stored);
    // Under the standard order no key is chosen yet: a click on the manufacturer sorts ascending.
    const bool again = !SortKey(stored[0]).IsNone() && !before.empty() && before[0].FieldId() == fieldId;
    const bool descending = again && !before[0].Descending();
    std::array<int32_t, 3> keys{SortKey::kNone, SortKey::kNone, SortKey::kNone};
    keys[0] = descending ? -fieldId : fieldId;
    std::size_t n = 1;
    for (SortKey k : before)
        if (k.FieldId() != fieldId && n < keys.size()) keys[n++] = k.Stored();
    return keys;
}

std::optional<HeaderArrow> HeaderArrowOf(const std::array<int32_t, 3>& stored) {
    if (SortKey(stored[0]).IsNone()) return std::nullopt; // the standard order shows no arrow
    const std::vector<SortKey> keys = OrderingKeys(stored);
    if (keys.empty()) return std::nullopt;
    return HeaderArrow{keys[0].FieldId(), keys[0].Descending()};
}

} // namespace kv
