#pragma once
// Sorting by a click on a column header of the list. The clicked column's field becomes the first
// of the collection's three sort keys, the keys that ordered the list before follow it (the field
// itself is not repeated), and a click on the field that already is the first key turns its
// direction around. Under the standard order the keys before are manufacturer and article number.
// Keys that order nothing (no key, a field without a sort rule) are left out.
#include <array>
#include <cstdint>
#include <optional>

namespace kv {

// The stored keys after a click on a column of `fieldId`; nothing for a field without a sort rule
// (such a column does not sort).
std::optional<std::array<int32_t, 3>> KeysAfterHeaderClick(const std::array<int32_t, 3>& stored, int fieldId);

// The column that shows the sort arrow: the field of the first key that orders anything and
// its direction; nothing under the standard order, which the header leaves as it always was.
struct HeaderArrow {
    int fieldId = 0;
    bool descending = false;
    friend bool operator==(const HeaderArrow&, const HeaderArrow&) = default;
};
std::optional<HeaderArrow> HeaderArrowOf(const std::array<int32_t, 3>& stored);

} // namespace kv
