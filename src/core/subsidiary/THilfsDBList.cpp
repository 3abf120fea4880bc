/*
 * Implements copying and the file form of one lookup list: name, a flag byte, then the entries.
 */
#include "core/subsidiary/THilfsDBList.h"

#include "core/subsidiary/SubsidiaryText.h"

namespace kv {

void THilfsDBList::Assign(const THilfsDBList& other) {
    // Guards against clearing the source before copying from it.
    if (&other == this) return;
    Clear();
    Name = other.Name;
    // `HasKuerzel` is not copied; callers set it at construction.
    for (const auto& e : other.items_) AddNew().Assign(*e);
}

void THilfsDBList::SaveToStream(ByteWriter& w) const {
    WriteSubsidiaryText(w, Name);
    // The flag is written as 0 or 1, and any non-zero byte reads back as true.
    w.U8(HasKuerzel ? 1 : 0);
    SaveItems(w);
}

void THilfsDBList::LoadFromStream(ByteReader& r) {
    Name = ReadSubsidiaryText(r);
    HasKuerzel = r.U8() != 0;
    LoadItems(r);
}

} // namespace kv
