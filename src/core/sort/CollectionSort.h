#pragma once
// Sorting a collection: the stored chain (and with it the order the file is written in) is put in
// the order of the collection's three sort keys, then the display chain follows it. Everything that
// sorts (the sort dialog, the article commands, the import, the command-line tool) comes here.
#include <functional>

#include "core/records/Collection.h"

namespace kv {

// Sorts the articles by `c.sortKeys` and gives the display chain the stored chain's order. Clears
// the sort-pending flag. `onKey` is called before each key that orders anything.
void SortCollection(Collection& c, const std::function<void()>& onKey = {});

// For the list rebuild: sorts when a command has set the sort-pending flag. Returns whether it did.
bool SortIfPending(Collection& c, const std::function<void()>& onKey = {});

} // namespace kv
