#pragma once
// Changes of column layouts made from the list: moving a column, and the equalising rule that
// copies the active layout to every layout.
#include <cstddef>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"

namespace kv {

// Moves the entry at `from` to `to`; the entries between shift by one. False (and no change)
// when either index lies outside the layout or both are equal.
bool MoveColumn(ColumnLayout& layout, std::size_t from, std::size_t to);

// Whether a change of the active layout is to be copied to all layouts, and whether the user
// is asked first.
bool EqualisesLayouts(const Settings& s);
bool AsksBeforeEqualising(const Settings& s, const Collection& c);
inline constexpr const char* kEqualiseQuestion =
    "The categories have a different appearance. Should I equalize the categories appearance to this one?";

// Copies the active layout (ids, widths, alignments) into the all-articles layout and every
// category's layout, records that the layouts are equal and recomputes the column marks. The
// caller marks the collection modified.
void EqualiseLayouts(Collection& c);

} // namespace kv
