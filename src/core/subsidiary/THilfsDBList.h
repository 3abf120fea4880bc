#pragma once
// One named lookup list: owned entries in order (OwnedList.h: Count, Items, SetItems, AddNew,
// Add, Clear, Delete, Remove, Exchange, IndexOf; the errors are EHilfsDBListError), and whether
// its entries carry short forms.
#include <string>
#include <string_view>

#include "core/subsidiary/OwnedList.h"
#include "core/subsidiary/THilfsDB.h"

namespace kv {

class THilfsDBList : public OwnedList<THilfsDB, EHilfsDBListError> {
public:
    explicit THilfsDBList(bool hasKuerzel = false) : HasKuerzel(hasKuerzel) {}
    THilfsDBList(std::string name, bool hasKuerzel) : Name(std::move(name)), HasKuerzel(hasKuerzel) {}
    // Reads a whole list (name, flag, entries); throws EReadError when it ends early.
    explicit THilfsDBList(ByteReader& r) { LoadFromStream(r); }

    std::string Name;
    bool HasKuerzel = false;

    // Ascending by `Name` ignoring ASCII case; equal names keep their order.
    void Sort() { SortItems(); }
    // Takes the other list's name and copies of its entries; `HasKuerzel` stays as constructed.
    void Assign(const THilfsDBList& other);

    bool ContainsName(std::string_view name) const { return FindBy(&THilfsDB::Name, name) != nullptr; }
    // The entry with the lowest index whose `Name` (or whole `Kuerzel`) equals the text ignoring
    // ASCII case; none: EHilfsDBListError "Datensatz nicht gefunden".
    THilfsDB& FindByName(std::string_view name) { return FoundBy(&THilfsDB::Name, name); }
    THilfsDB& FindByKuerzel(std::string_view kuerzel) { return FoundBy(&THilfsDB::Kuerzel, kuerzel); }

    // Name, a byte 0 or 1 for `HasKuerzel`, the count, then the entries.
    void SaveToStream(ByteWriter& w) const;
    // Reads name and flag and appends the entries read.
    void LoadFromStream(ByteReader& r);

    // Adds the values of an old data file's section, last line first: a repeated key gives the
    // value of its first line, the key becomes the short form when `keysAreKuerzel`, a name the
    // list already holds (ignoring ASCII case) is dropped. Sorts the list at the end.
    void ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel) {
        ImportIniLines(ini, section, keysAreKuerzel, &THilfsDB::Name);
    }
};

} // namespace kv
