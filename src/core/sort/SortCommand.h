#pragma once
// The sort dialog's and the column header's change of the sort keys, with the sort that follows,
// as a command the document runs (Document::Run).
#include <array>
#include <cstdint>
#include <functional>

#include "core/document/EditCommand.h"

namespace kv {

// The keys become the collection's (all three empty: the standard order) and the articles are
// sorted by them; `onKey` as SortCollection calls it.
SimpleEditCommand SortCommand(const std::array<int32_t, 3>& keys, std::function<void()> onKey = {});

} // namespace kv
