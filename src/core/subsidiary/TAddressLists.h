#pragma once
// The set of address lists: by default "Manufacturers" (list 0) and "Dealers" (list 1).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/subsidiary/TAddressList.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

class TAddressLists {
public:
    // The version read from the file; kept, never tested, always written as 320.
    int32_t Version = kSubsidiaryVersion;

    int Count() const { return static_cast<int>(lists_.size()); }
    // Index out of range: EAddressListsError "Listenindex überschreitet das Maximum (<index>)".
    TAddressList& Items(int index);
    const TAddressList& Items(int index) const;
    int Add(std::unique_ptr<TAddressList> list);
    TAddressList& AddList(std::string name);
    void Clear() { lists_.clear(); }
    void Assign(const TAddressLists& other);

    // The address section of the subsidiary database file: "HDB", version, count, the lists.
    void SaveToStream(ByteWriter& w) const;
    // Wrong signature: EAddressListsError "Error while reading: No subsidiary database file" (the
    // set is left as it was). Otherwise cleared and read; a list cut short raises EReadError and
    // the lists read completely before it stay.
    void LoadFromStream(ByteReader& r);

private:
    std::vector<std::unique_ptr<TAddressList>> lists_;
};

} // namespace kv
