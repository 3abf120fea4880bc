/*
 * Edits column layouts in place: it moves an entry by rotation and copies the active layout over
 * all the others.
 */
#include "core/view/LayoutEditing.h"

#include <algorithm>

#include "core/view/ViewState.h"

namespace kv {

bool MoveColumn(ColumnLayout& layout, std::size_t from, std::size_t to) {
    if (from >= layout.size() || to >= layout.size() || from == to) return false;
    const auto f = layout.begin() + static_cast<std::ptrdiff_t>(from);
    const auto t = layout.begin() + static_cast<std::ptrdiff_t>(to);
    // With A B C D, moving from 0 to 2 gives B C A D, and moving from 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(f, f + 1, t + 1);
    else
        std::rotate(t, f, f + 1);
    return true;
}

bool EqualisesLayouts(const Settings& s) {
    return s.KategorienGleich;
}

bool AsksBeforeEqualising(const Settings& s, const Collection& c) {
    return s.KategorienGleich && s.KategorienGleichFrage && !c.equalLayout;
}

void EqualiseLayouts(Collection& c) {
    // A copy, because the active layout is one of the layouts being overwritten.
    const ColumnLayout active = ActiveLayout(c);
    c.allArticlesLayout = active;
    for (TKategorie& k : c.categories) k.Zellen = active;
    c.equalLayout = true;
    c.RecomputeMarks();
}

} // namespace kv
