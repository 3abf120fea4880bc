#pragma once
// The set of address lists: by default "Manufacturers" (list 0) and "Dealers" (list 1)
// (OwnedList.h: Count, Items, Add, Clear, ...; the errors are EAddressListsError).
#include <cstdint>
#include <string>

#include "core/subsidiary/OwnedList.h"
#include "core/subsidiary/TAddressList.h"
#include "core/subsidiary/THilfsDBLists.h"

namespace kv {

class TAddressLists : public OwnedList<TAddressList, EAddressListsError> {
public:
    // The version read from the file; kept, never tested, always written as 320.
    int32_t Version = kSubsidiaryVersion;

    TAddressList& AddList(std::string name);
    void Assign(const TAddressLists& other);

    // The address section of the subsidiary database file: "HDB", version, count, the lists.
    void SaveToStream(ByteWriter& w) const { SaveSection(w); }
    // Wrong signature: EAddressListsError "Error while reading: No subsidiary database file" (the
    // set is left as it was). Otherwise cleared and read; a list cut short raises EReadError and
    // the lists read completely before it stay.
    void LoadFromStream(ByteReader& r) { LoadSection(r, Version); }
};

} // namespace kv
