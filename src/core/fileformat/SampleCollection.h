#pragma once
// Realistic sample articles for the demo collection, benchmarks and tests: deterministic for a
// seed, spread over the collection's categories by their kind bits.
#include <cstdint>

#include "core/records/Collection.h"

namespace kv {

class TAddressLists;

// Appends `count` articles. A collection without categories first gets the default one.
void AddSampleArticles(Collection& c, int count, uint32_t seed);

// The invented manufacturers (by the short codes the sample articles use) and dealers of the
// sample articles, added to the first two address lists (manufacturers, dealers) where their
// display names are not there yet, so that a newcomer's demo finds its addresses.
void AddSampleAddresses(TAddressLists& addresses);

// Whether the collection was made from the demo collection (the demo itself, or a copy of it
// under another name): its articles name at least three of the invented manufacturers by their
// short codes and at least three of the invented dealers.
bool MadeFromSampleCollection(const Collection& c);

} // namespace kv
