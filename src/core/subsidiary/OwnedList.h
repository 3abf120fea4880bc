#pragma once
// The shape every list of the subsidiary database shares: items owned in order and addressed by
// position. An index out of range raises `Error` with "Listenindex überschreitet das Maximum
// (<index>)", an item that is not there raises `Error` with "Datensatz nicht gefunden". The
// address lists and the lookup lists, and the two sets of them, are such lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/fileio/ByteReader.h"
#include "core/subsidiary/OldIniFile.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/text/Ascii.h"

namespace kv {

// Both sections of the subsidiary database file start with this signature and version.
inline constexpr std::string_view kSubsidiarySignature = "HDB";
inline constexpr int32_t kSubsidiaryVersion = 320;

// Reads the 3-byte signature of a section; false when it is not "HDB" or the bytes end first.
bool ReadSubsidiarySignature(ByteReader& r);

template <class Item, class Error> class OwnedList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    Item& Items(int index) {
        Check(index);
        return *items_[static_cast<std::size_t>(index)];
    }
    const Item& Items(int index) const {
        Check(index);
        return *items_[static_cast<std::size_t>(index)];
    }
    // Puts `item` at `index`; the item there before is freed.
    void SetItems(int index, std::unique_ptr<Item> item) {
        Check(index);
        items_[static_cast<std::size_t>(index)] = item ? std::move(item) : std::make_unique<Item>();
    }
    // Appends an empty item and returns it.
    Item& AddNew() {
        items_.push_back(std::make_unique<Item>());
        return *items_.back();
    }
    // Appends `item` (an empty one for null) and returns its index.
    int Add(std::unique_ptr<Item> item) {
        items_.push_back(item ? std::move(item) : std::make_unique<Item>());
        return Count() - 1;
    }
    void Clear() { items_.clear(); }
    void Delete(int index) {
        Check(index);
        items_.erase(items_.begin() + index);
    }
    // Deletes the given item object; one not in the list: the index error with -1.
    void Remove(const Item* item) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == item; });
        if (it == items_.end()) throw Error(ListIndexMessage(-1));
        items_.erase(it);
    }
    void Exchange(int a, int b) {
        Check(a);
        Check(b);
        std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    }
    // Position of the item object; none: "Datensatz nicht gefunden".
    int IndexOf(const Item* item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int>(i);
        throw Error(kMsgRecordNotFound);
    }

protected:
    // The item with the lowest index whose `field` equals `text` ignoring ASCII case, or null.
    const Item* FindBy(std::string Item::*field, std::string_view text) const {
        for (const auto& i : items_)
            if (EqualsIgnoringCase((*i).*field, text)) return i.get();
        return nullptr;
    }
    // The same; none: "Datensatz nicht gefunden".
    Item& FoundBy(std::string Item::*field, std::string_view text) const {
        if (const Item* i = FindBy(field, text)) return const_cast<Item&>(*i);
        throw Error(kMsgRecordNotFound);
    }
    // Ascending by the items' IsGreater; equal items keep their order.
    void SortItems() {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& x, const auto& y) { return y->IsGreater(*x); });
    }
    // The count, then every item.
    void SaveItems(ByteWriter& w) const {
        w.I32(Count());
        for (const auto& i : items_) i->SaveToStream(w);
    }
    // Reads the count and appends the items one by one: the count never decides an allocation,
    // and a list cut short fails at its first missing byte (the items read before it stay).
    void LoadItems(ByteReader& r) {
        const int32_t n = r.I32();
        if (n < 0) ByteReader::Fail();
        for (int32_t i = 0; i < n; ++i) items_.push_back(std::make_unique<Item>(r));
    }
    // Adds an item per line of an old data file's section, last line first: `name` = the value
    // (a repeated key gives its first line's value), the short form = the key when
    // `keysAreKuerzel`; a name the list already holds (ignoring ASCII case) is dropped. Sorts at
    // the end.
    void ImportIniLines(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel,
                        std::string Item::*name) {
        std::vector<OldIniFile::Line> lines = ini.SectionWithFirstValues(section);
        std::unordered_set<std::string> names;
        for (const auto& i : items_) names.insert(AsciiLowerCase((*i).*name));
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (!names.insert(AsciiLowerCase(it->value)).second) continue;
            Item& added = AddNew();
            added.*name = it->value;
            if (keysAreKuerzel) added.Kuerzel = it->key;
        }
        SortItems();
    }
    // A section of the subsidiary database file: "HDB", version 320, the count, the lists.
    void SaveSection(ByteWriter& w) const {
        w.Bytes(kSubsidiarySignature);
        w.I32(kSubsidiaryVersion);
        SaveItems(w);
    }
    // Wrong signature: `Error` "Error while reading: No subsidiary database file" (the list is
    // left as it was). Otherwise sets `version` to the one read, clears the list and reads the
    // items.
    void LoadSection(ByteReader& r, int32_t& version) {
        if (!ReadSubsidiarySignature(r)) throw Error(kMsgNoSubsidiaryFile);
        version = r.I32();
        Clear();
        LoadItems(r);
    }
    void Check(int index) const {
        if (index < 0 || index >= Count()) throw Error(ListIndexMessage(index));
    }

    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace kv
