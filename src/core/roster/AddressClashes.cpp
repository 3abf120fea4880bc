/*
 * Finds locomotives and railcars whose digital addresses collide, and builds the edit window's
 * warning about it. Each article's address box and decoder text go through ParseDigitalAddress and
 * then AddressClashKey, and an article whose key is empty takes no part. AddressClashes walks the
 * whole article list once and collects every holder of a shared key. AddressUser scans for the
 * first other holder of one given key, and AddressClashWarning builds its message on top of
 * AddressUser. The returned pointers point into the collection's article list.
 */
#include "core/roster/AddressClashes.h"

#include <unordered_map>

#include "core/roster/DigitalAddress.h"
#include "core/roster/RosterExport.h"
#include "core/text/Ascii.h"

namespace kv {

// The map keeps the first article seen for each key, and each later article with that key adds
// both itself and that first one to the result. With three articles on "DCC 3" all three end up in
// the set; the first is inserted again each time, but the set holds no duplicates.
std::unordered_set<const TDaten*> AddressClashes(const Collection& c) {
    std::unordered_map<std::string, const TDaten*> first;
    std::unordered_set<const TDaten*> r;
    for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster()) {
        if (!IsLocomotive(c, *a)) continue;
        const std::string key = AddressClashKey(ParseDigitalAddress(a->Digitaladresse, a->Decoder));
        if (key.empty()) continue;
        auto [it, fresh] = first.emplace(key, a);
        if (!fresh) {
            r.insert(it->second);
            r.insert(a);
        }
    }
    return r;
}

// The typed box is parsed with the typed decoder text, while stored articles are parsed with their
// own fields. `self` is skipped so that an article never clashes with its own stored address; the
// first match in list order is returned.
const TDaten* AddressUser(const Collection& c, std::string_view box, std::string_view decoder,
                          const TDaten* self) {
    const std::string key = AddressClashKey(ParseDigitalAddress(box, decoder));
    if (key.empty()) return nullptr;
    for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster())
        if (a != self && IsLocomotive(c, *a) &&
            AddressClashKey(ParseDigitalAddress(a->Digitaladresse, a->Decoder)) == key)
            return a;
    return nullptr;
}

std::string AddressClashWarning(const Collection& c, int32_t category, std::string_view box,
                                std::string_view decoder, const TDaten* self) {
    // category is a 1-based index and is checked against the category count before CategoryAt is
    // called; a value out of range or a non-locomotive category gives no warning.
    if (category < 1 || static_cast<std::size_t>(category) > c.categories.size() ||
        !IsLocomotiveCategory(c.CategoryAt(category)))
        return {};
    const TDaten* other = AddressUser(c, box, decoder, self);
    if (!other) return {};
    std::string name;
    // Only non-empty trimmed parts are joined, with single spaces, so empty fields leave no double
    // blanks.
    for (std::string_view part : {std::string_view(other->Firma), std::string_view(other->NummerPraefix),
                                  std::string_view(other->Nummer), std::string_view(other->NummerSuffix),
                                  std::string_view(other->Bahngesell), std::string_view(other->Betriebsnr)}) {
        const std::string t = Trim(part);
        if (!t.empty()) name += (name.empty() ? "" : " ") + t;
    }
    // With no other name the inventory number stands alone, as "item 5"; otherwise it follows the
    // name in parentheses.
    if (!Trim(other->Inventarnummer).empty())
        name +=
            (name.empty() ? "item " : " (item ") + Trim(other->Inventarnummer) + (name.empty() ? "" : ")");
    return "Address " + DescribeAddress(ParseDigitalAddress(box, decoder)) + " is already used by " + name +
           ".";
}

} // namespace kv
