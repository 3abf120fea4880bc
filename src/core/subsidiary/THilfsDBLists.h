#pragma once
// The set of all lookup lists, addressed by position: the edit window takes list N for a field
// (OwnedList.h: Count, Items, Add, Clear, ...; the errors are EHilfsDBListsError).
#include <cstdint>
#include <string>

#include "core/subsidiary/OwnedList.h"
#include "core/subsidiary/THilfsDBList.h"

namespace kv {

class THilfsDBLists : public OwnedList<THilfsDBList, EHilfsDBListsError> {
public:
    // The version read from the file; kept, never tested, always written as 320.
    int32_t Version = kSubsidiaryVersion;

    THilfsDBList& AddList(std::string name, bool hasKuerzel);
    // Copies of every list of the other set, each with its own `HasKuerzel`.
    void Assign(const THilfsDBLists& other);

    // "HDB", version 320, count, the lists.
    void SaveToStream(ByteWriter& w) const { SaveSection(w); }
    // Wrong signature: EHilfsDBListsError "Error while reading: No subsidiary database file" (the
    // set is left as it was). Otherwise the set is cleared and the lists are read; a list cut
    // short raises EReadError and the lists read completely before it stay.
    void LoadFromStream(ByteReader& r) { LoadSection(r, Version); }
};

} // namespace kv
