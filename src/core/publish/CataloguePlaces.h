#pragma once
// The storage places in a web catalogue (only when the storage places are shown): each place with
// its parent, name and the articles right in it, so that the page can show a place as a checklist
// at the address #place/ID (the ID the companion gives the place, which a box label's QR code
// names too).
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

// [{"id":3,"parent":1,"name":"Box 14","items":[0,5]},...] in tree order, the items numbered as
// `articles` (the catalogue's order); empty when the collection has no places.
std::string CataloguePlacesJson(const Collection& c, const std::vector<const TDaten*>& articles);

} // namespace kv
