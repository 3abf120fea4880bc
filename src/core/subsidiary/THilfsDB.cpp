/*
 * Implements one lookup entry's shown short form, its file form (Name then Kuerzel) and its sort
 * key.
 */
#include "core/subsidiary/THilfsDB.h"

#include "core/fileio/ByteReader.h"
#include "core/subsidiary/SubsidiaryText.h"

namespace kv {

std::string_view THilfsDB::DisplayKuerzel() const {
    std::string_view k = Kuerzel;
    // "DB;Bahn" gives "DB". Without a ';', `find` returns npos and the whole text is kept.
    return k.substr(0, k.find(';'));
}

void THilfsDB::SaveToStream(ByteWriter& w) const {
    WriteSubsidiaryText(w, Name);
    WriteSubsidiaryText(w, Kuerzel);
}

void THilfsDB::LoadFromStream(ByteReader& r) {
    // Must read in the order `SaveToStream` writes.
    Name = ReadSubsidiaryText(r);
    Kuerzel = ReadSubsidiaryText(r);
}

bool THilfsDB::IsGreater(const THilfsDB& other) const {
    // Only `Name` decides the order; `Kuerzel` is ignored.
    return SortsAfterIgnoringCase(Name, other.Name);
}

} // namespace kv
