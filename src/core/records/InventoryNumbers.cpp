/*
 * Gives new or pasted articles the number after the collection's highest inventory number.
 * InventoryNumberValue reads a text's leading signed whole number, and the other functions fold
 * that value into `highestItemNumber`: recomputed over the whole chain, raised by one article, or
 * stepped by one.
 */
#include "core/records/InventoryNumbers.h"

#include <algorithm>
#include <limits>

namespace kv {

int32_t InventoryNumberValue(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    int64_t v = 0;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // v is clamped to kMax after each digit, so v × 10 + 9 stays well inside int64 and the cast
    // cannot overflow: "  -12ab" gives -12, "99999999999" gives 2147483647, and a bare "-" gives
    // 0.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = std::min(kMax, v * 10 + (t[i] - '0'));
    return static_cast<int32_t>(negative ? -v : v);
}

void RecomputeHighestItemNumber(Collection& c) {
    int32_t highest = 0;
    // Walks the stored chain through Naechster, not the display chain, so filtered-out articles
    // count too.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        highest = std::max(highest, InventoryNumberValue(a->Inventarnummer));
    c.highestItemNumber = highest;
}

void RaiseHighestItemNumber(Collection& c, const TDaten& a) {
    c.highestItemNumber = std::max(c.highestItemNumber, InventoryNumberValue(a.Inventarnummer));
}

int32_t TakeNextItemNumber(Collection& c) {
    // Saturates: once the highest number is 2147483647 every later call returns that same value.
    if (c.highestItemNumber < std::numeric_limits<int32_t>::max()) ++c.highestItemNumber;
    return c.highestItemNumber;
}

} // namespace kv
