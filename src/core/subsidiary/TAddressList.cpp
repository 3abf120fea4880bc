/*
 * Implements copying and the file form of one address list: the name as text first, then the
 * addresses through `SaveItems`/`LoadItems`.
 */
#include "core/subsidiary/TAddressList.h"

#include "core/subsidiary/SubsidiaryText.h"

namespace kv {

void TAddressList::Assign(const TAddressList& other) {
    // Without this guard, `Clear` would destroy the source's addresses before they are copied.
    if (&other == this) return;
    Clear();
    Name = other.Name;
    // Each copy is a new address owned by this list.
    for (const auto& a : other.items_) AddNew().Assign(*a);
}

void TAddressList::SaveToStream(ByteWriter& w) const {
    WriteSubsidiaryText(w, Name);
    SaveItems(w);
}

void TAddressList::LoadFromStream(ByteReader& r) {
    Name = ReadSubsidiaryText(r);
    LoadItems(r);
}

} // namespace kv
