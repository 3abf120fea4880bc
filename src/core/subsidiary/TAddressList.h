#pragma once
// One named address list (manufacturers or dealers): owned addresses in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/subsidiary/TAddress.h"

namespace kv {

class OldIniFile;

class TAddressList {
public:
    TAddressList() = default;
    explicit TAddressList(std::string name) : Name(std::move(name)) {}
    // Reads a whole list; throws EReadError when it ends early.
    explicit TAddressList(ByteReader& r) { LoadFromStream(r); }

    std::string Name;

    int Count() const { return static_cast<int>(addresses_.size()); }
    // Index out of range: EAddressListError "Listenindex überschreitet das Maximum (<index>)".
    TAddress& Items(int index);
    const TAddress& Items(int index) const;
    // Puts `address` at `index`; the address there before is freed.
    void SetItems(int index, std::unique_ptr<TAddress> address);

    TAddress& AddNew();
    // Appends `address` and returns its index.
    int Add(std::unique_ptr<TAddress> address);
    void Clear() { addresses_.clear(); }
    void Delete(int index);
    // Deletes the given address object; one not in the list: the index error with -1.
    void Remove(const TAddress* address);
    void Exchange(int a, int b);
    // Ascending by display name ignoring ASCII case; equal names keep their order.
    void Sort();
    // The other list's name and copies of its addresses.
    void Assign(const TAddressList& other);

    // The address with the lowest index whose display name (or short code) equals the text
    // ignoring ASCII case; none: EAddressListError "Datensatz nicht gefunden".
    TAddress& FindByAnzeigename(std::string_view anzeigename);
    TAddress& FindByKuerzel(std::string_view kuerzel);
    const TAddress& FindByAnzeigename(std::string_view anzeigename) const;
    const TAddress& FindByKuerzel(std::string_view kuerzel) const;
    bool ContainsAnzeigename(std::string_view anzeigename) const;
    // Position of the address object; none: EAddressListError "Datensatz nicht gefunden".
    int IndexOf(const TAddress* address) const;

    // Name, count, the addresses.
    void SaveToStream(ByteWriter& w) const;
    // Reads the name and appends the addresses read.
    void LoadFromStream(ByteReader& r);

    // Adds an address per line of an old data file's section, last line first: display name =
    // the value (a repeated key gives its first line's value), short code = the key when
    // `keysAreKuerzel`; a display name the list already holds is dropped. Sorts at the end.
    void ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel);

private:
    void Check(int index) const;
    const TAddress* Find(std::string TAddress::*field, std::string_view text) const;
    std::vector<std::unique_ptr<TAddress>> addresses_;
};

} // namespace kv
