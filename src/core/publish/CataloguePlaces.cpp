/*
 * Turns a collection's storage places into a JSON array for the web catalogue. It reads the place
 * tree, groups the given articles by the place they lie in, and writes each place with its id,
 * parent, escaped name and the indexes of its articles. A collection without places gives an empty
 * string, not "[]".
 */
#include "core/publish/CataloguePlaces.h"

#include <unordered_map>

#include "core/companion/StoragePlaces.h"
#include "core/publish/CatalogueData.h"

namespace kv {

std::string CataloguePlacesJson(const Collection& c, const std::vector<const TDaten*>& articles) {
    const PlaceTree tree = PlaceTree::Read(c.companion);
    if (tree.Empty()) return {};
    const PlacedArticles placed(c);
    // Article indexes per place, gathered in one pass so that each place finds its items without
    // scanning every article; articles in no place (kNoPlace) are in no list.
    std::unordered_map<PlaceId, std::vector<std::size_t>> items;
    for (std::size_t n = 0; n < articles.size(); ++n)
        if (const PlaceId p = placed.PlaceOf(*articles[n]); p != kNoPlace) items[p].push_back(n);
    std::string out = "[";
    bool first = true;
    for (const Place& p : tree.Places()) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"id\":" + std::to_string(p.id) + ",\"parent\":" + std::to_string(p.parent) + ",\"name\":\"";
        AppendJsUtf8(out, p.name);
        out += "\",\"items\":[";
        const auto it = items.find(p.id);
        // A place with no article right in it still appears, with an empty items array.
        if (it != items.end())
            for (std::size_t i = 0; i < it->second.size(); ++i)
                out += (i ? "," : "") + std::to_string(it->second[i]);
        out += "]}";
    }
    out += "]";
    return out;
}

} // namespace kv
