#pragma once
// Realistic sample articles for the demo collection, benchmarks and tests: deterministic for a
// seed, spread over the collection's categories by their kind bits.
#include <cstdint>

#include "core/data/Collection.h"

namespace kv {

// Appends `count` articles. A collection without categories first gets the default one.
void AddSampleArticles(Collection& c, int count, uint32_t seed);

} // namespace kv
