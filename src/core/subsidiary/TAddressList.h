#pragma once
// One named address list (manufacturers or dealers): owned addresses in order (OwnedList.h:
// Count, Items, SetItems, AddNew, Add, Clear, Delete, Remove, Exchange, IndexOf; the errors are
// EAddressListError).
#include <string>
#include <string_view>

#include "core/subsidiary/OwnedList.h"
#include "core/subsidiary/TAddress.h"

namespace kv {

class TAddressList : public OwnedList<TAddress, EAddressListError> {
public:
    TAddressList() = default;
    explicit TAddressList(std::string name) : Name(std::move(name)) {}
    // Reads a whole list; throws EReadError when it ends early.
    explicit TAddressList(ByteReader& r) { LoadFromStream(r); }

    std::string Name;

    // Ascending by display name ignoring ASCII case; equal names keep their order.
    void Sort() { SortItems(); }
    // The other list's name and copies of its addresses.
    void Assign(const TAddressList& other);

    // The address with the lowest index whose display name (or short code) equals the text
    // ignoring ASCII case; none: EAddressListError "Datensatz nicht gefunden".
    TAddress& FindByAnzeigename(std::string_view anzeigename) {
        return FoundBy(&TAddress::Anzeigename, anzeigename);
    }
    TAddress& FindByKuerzel(std::string_view kuerzel) { return FoundBy(&TAddress::Kuerzel, kuerzel); }
    const TAddress& FindByAnzeigename(std::string_view anzeigename) const {
        return FoundBy(&TAddress::Anzeigename, anzeigename);
    }
    const TAddress& FindByKuerzel(std::string_view kuerzel) const {
        return FoundBy(&TAddress::Kuerzel, kuerzel);
    }
    bool ContainsAnzeigename(std::string_view anzeigename) const {
        return FindBy(&TAddress::Anzeigename, anzeigename) != nullptr;
    }

    // Name, count, the addresses.
    void SaveToStream(ByteWriter& w) const;
    // Reads the name and appends the addresses read.
    void LoadFromStream(ByteReader& r);

    // Adds an address per line of an old data file's section, last line first: display name =
    // the value (a repeated key gives its first line's value), short code = the key when
    // `keysAreKuerzel`; a display name the list already holds is dropped. Sorts at the end.
    void ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel) {
        ImportIniLines(ini, section, keysAreKuerzel, &TAddress::Anzeigename);
    }
};

} // namespace kv
