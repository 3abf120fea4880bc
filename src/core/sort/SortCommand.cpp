/*
 * Packs the key change and the resorting into one "sort" edit command; the lambda holds its own
 * keys and callback.
 */
#include "core/sort/SortCommand.h"

#include "core/sort/CollectionSort.h"

namespace kv {

SimpleEditCommand SortCommand(const std::array<int32_t, 3>& keys, std::function<void()> onKey) {
    return SimpleEditCommand("sort", [keys, onKey = std::move(onKey)](Collection& c) {
        c.sortKeys = keys;
        SortCollection(c, onKey);
    });
}

} // namespace kv
