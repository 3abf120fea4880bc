#pragma once
// The set of all lookup lists, addressed by position: the edit window takes list N for a field.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/subsidiary/THilfsDBList.h"

namespace kv {

// Both sections of the subsidiary database file start with this signature and version.
inline constexpr std::string_view kSubsidiarySignature = "HDB";
inline constexpr int32_t kSubsidiaryVersion = 320;

class THilfsDBLists {
public:
    // The version read from the file; kept, never tested, always written as 320.
    int32_t Version = kSubsidiaryVersion;

    int Count() const { return static_cast<int>(lists_.size()); }
    // Index out of range: EHilfsDBListsError "Listenindex überschreitet das Maximum (<index>)".
    THilfsDBList& Items(int index);
    const THilfsDBList& Items(int index) const;
    // Appends the list and returns its index.
    int Add(std::unique_ptr<THilfsDBList> list);
    THilfsDBList& AddList(std::string name, bool hasKuerzel);
    void Clear() { lists_.clear(); }
    // Copies of every list of the other set, each with its own `HasKuerzel`.
    void Assign(const THilfsDBLists& other);

    // "HDB", version 320, count, the lists.
    void SaveToStream(ByteWriter& w) const;
    // Wrong signature: EHilfsDBListsError "Error while reading: No subsidiary database file" (the
    // set is left as it was). Otherwise the set is cleared and the lists are read; a list cut
    // short raises EReadError and the lists read completely before it stay.
    void LoadFromStream(ByteReader& r);

private:
    std::vector<std::unique_ptr<THilfsDBList>> lists_;
};

// Reads the 3-byte signature of a section; false when it is not "HDB" or the bytes end first.
bool ReadSubsidiarySignature(ByteReader& r);

} // namespace kv
