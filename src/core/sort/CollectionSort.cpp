/*
 * Runs one sort of a collection: the articles in stored order go through an ArticleSorter built
 * from the effective keys, and the sorted handles are written back with Reorder.
 */
#include "core/sort/CollectionSort.h"

#include "core/sort/ArticleSorter.h"

namespace kv {

void SortCollection(Collection& c, const std::function<void()>& onKey) {
    // Lowered first, so the flag is down even when the keys order nothing.
    c.sortPending = false;
    std::vector<ArticleHandle> order = c.articles.InStoredOrder();
    ArticleSorter sorter(EffectiveSortKeys(c.sortKeys));
    sorter.onKey = onKey;
    sorter.Sort(order);
    c.articles.Reorder(order);
}

bool SortIfPending(Collection& c, const std::function<void()>& onKey) {
    if (!c.sortPending) return false;
    SortCollection(c, onKey);
    return true;
}

} // namespace kv
