#pragma once
// Inventory numbers: the collection keeps the highest one so that a new or pasted article gets
// the next. The value of an inventory number is its leading whole number; a text that does not
// start with one counts as 0.
#include <cstdint>
#include <string_view>

#include "core/records/Collection.h"

namespace kv {

// Leading blanks are skipped; a number beyond the 32-bit range counts as the largest value.
int32_t InventoryNumberValue(std::string_view text);
// The largest value over the stored chain (0 without articles), kept in the collection.
void RecomputeHighestItemNumber(Collection& c);
// Raises the collection's highest number to the article's when that is larger.
void RaiseHighestItemNumber(Collection& c, const TDaten& a);
// The highest number plus one, raised to it (a pasted article); stays at the largest value.
int32_t TakeNextItemNumber(Collection& c);

} // namespace kv
