#pragma once
// Digital address clashes: locomotives and railcars that answer to the same address.
#include <string>
#include <unordered_set>

#include "core/records/Collection.h"
#include "core/view/ViewPredicate.h"

namespace kv {

inline constexpr std::string_view kAddressClashLabel = "[address clashes]";

// The locomotives and railcars that share their address with another one (empty addresses,
// analogue and mfx vehicles take no part).
std::unordered_set<const TDaten*> AddressClashes(const Collection& c);

// The other locomotive or railcar already using the address `box` (with decoder text `decoder`
// naming the protocol), leaving out `self`; null when none does.
const TDaten* AddressUser(const Collection& c, std::string_view box, std::string_view decoder,
                          const TDaten* self);

// The edit window's status-line warning for an address typed into an article of `category`:
// "Address 3 is already used by Roco 43215 DB 218 123-4 (item 17)." or empty. Windows-1252.
std::string AddressClashWarning(const Collection& c, int32_t category, std::string_view box,
                                std::string_view decoder, const TDaten* self);

// The view filter of the clash view: clashing articles in the current view that the wish-model
// state lets through.
class AddressClashFilter : public ViewFilter {
public:
    explicit AddressClashFilter(const Collection& c) : clashes_(AddressClashes(c)) {}
    bool Accepts(const TDaten& article, const TKategorie&, bool wishOk) const override {
        return wishOk && clashes_.count(&article) != 0;
    }

private:
    std::unordered_set<const TDaten*> clashes_;
};

} // namespace kv
