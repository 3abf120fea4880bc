#pragma once
// One named lookup list: owned entries in order, and whether its entries carry short forms.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/subsidiary/THilfsDB.h"

namespace kv {

class OldIniFile;

class THilfsDBList {
public:
    explicit THilfsDBList(bool hasKuerzel = false) : HasKuerzel(hasKuerzel) {}
    THilfsDBList(std::string name, bool hasKuerzel) : Name(std::move(name)), HasKuerzel(hasKuerzel) {}
    // Reads a whole list (name, flag, entries); throws EReadError when it ends early.
    explicit THilfsDBList(ByteReader& r) { LoadFromStream(r); }

    std::string Name;
    bool HasKuerzel = false;

    int Count() const { return static_cast<int>(entries_.size()); }
    // Index out of range: EHilfsDBListError "Listenindex überschreitet das Maximum (<index>)".
    THilfsDB& Items(int index);
    const THilfsDB& Items(int index) const;
    // Puts `entry` at `index`; the entry there before is freed.
    void SetItems(int index, std::unique_ptr<THilfsDB> entry);

    // Appends an empty entry and returns it.
    THilfsDB& AddNew();
    // Appends `entry` and returns its index.
    int Add(std::unique_ptr<THilfsDB> entry);
    void Delete(int index);
    // Deletes the given entry object; one not in the list: the index error with -1.
    void Remove(const THilfsDB* entry);
    void Exchange(int a, int b);
    void Clear() { entries_.clear(); }
    // Ascending by `Name` ignoring ASCII case; equal names keep their order.
    void Sort();
    // Takes the other list's name and copies of its entries; `HasKuerzel` stays as constructed.
    void Assign(const THilfsDBList& other);

    bool ContainsName(std::string_view name) const;
    // Position of the entry object; one not in the list: EHilfsDBListError "Datensatz nicht gefunden".
    int IndexOf(const THilfsDB* entry) const;
    // The entry with the lowest index whose `Name` (or whole `Kuerzel`) equals the text ignoring
    // ASCII case; none: EHilfsDBListError "Datensatz nicht gefunden".
    THilfsDB& FindByName(std::string_view name);
    THilfsDB& FindByKuerzel(std::string_view kuerzel);

    // Name, a byte 0 or 1 for `HasKuerzel`, the count, then the entries.
    void SaveToStream(ByteWriter& w) const;
    // Reads name and flag and appends the entries read.
    void LoadFromStream(ByteReader& r);

    // Adds the values of an old data file's section, last line first: a repeated key gives the
    // value of its first line, the key becomes the short form when `keysAreKuerzel`, a name the
    // list already holds (ignoring ASCII case) is dropped. Sorts the list at the end.
    void ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel);

private:
    void Check(int index) const;
    std::vector<std::unique_ptr<THilfsDB>> entries_;
};

} // namespace kv
