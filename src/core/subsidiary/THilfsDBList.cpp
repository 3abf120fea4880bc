#include "core/subsidiary/THilfsDBList.h"

#include <algorithm>
#include <unordered_set>

#include "core/data/ByteReader.h"
#include "core/subsidiary/OldIniFile.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/SubsidiaryText.h"
#include "core/text/Ascii.h"

namespace kv {

void THilfsDBList::Check(int index) const {
    if (index < 0 || index >= Count()) throw EHilfsDBListError(ListIndexMessage(index));
}

THilfsDB& THilfsDBList::Items(int index) {
    Check(index);
    return *entries_[static_cast<std::size_t>(index)];
}

const THilfsDB& THilfsDBList::Items(int index) const {
    Check(index);
    return *entries_[static_cast<std::size_t>(index)];
}

void THilfsDBList::SetItems(int index, std::unique_ptr<THilfsDB> entry) {
    Check(index);
    if (!entry) entry = std::make_unique<THilfsDB>();
    entries_[static_cast<std::size_t>(index)] = std::move(entry);
}

THilfsDB& THilfsDBList::AddNew() {
    entries_.push_back(std::make_unique<THilfsDB>());
    return *entries_.back();
}

int THilfsDBList::Add(std::unique_ptr<THilfsDB> entry) {
    if (!entry) entry = std::make_unique<THilfsDB>();
    entries_.push_back(std::move(entry));
    return Count() - 1;
}

void THilfsDBList::Delete(int index) {
    Check(index);
    entries_.erase(entries_.begin() + index);
}

void THilfsDBList::Remove(const THilfsDB* entry) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.get() == entry; });
    if (it == entries_.end()) throw EHilfsDBListError(ListIndexMessage(-1));
    entries_.erase(it);
}

void THilfsDBList::Exchange(int a, int b) {
    Check(a);
    Check(b);
    std::swap(entries_[static_cast<std::size_t>(a)], entries_[static_cast<std::size_t>(b)]);
}

void THilfsDBList::Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& x, const auto& y) { return y->IsGreater(*x); });
}

void THilfsDBList::Assign(const THilfsDBList& other) {
    if (&other == this) return;
    Clear();
    Name = other.Name;
    for (const auto& e : other.entries_) AddNew().Assign(*e);
}

bool THilfsDBList::ContainsName(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return EqualsIgnoringCase(e->Name, name); });
}

int THilfsDBList::IndexOf(const THilfsDB* entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == entry) return static_cast<int>(i);
    throw EHilfsDBListError(kMsgRecordNotFound);
}

THilfsDB& THilfsDBList::FindByName(std::string_view name) {
    for (auto& e : entries_)
        if (EqualsIgnoringCase(e->Name, name)) return *e;
    throw EHilfsDBListError(kMsgRecordNotFound);
}

THilfsDB& THilfsDBList::FindByKuerzel(std::string_view kuerzel) {
    for (auto& e : entries_)
        if (EqualsIgnoringCase(e->Kuerzel, kuerzel)) return *e;
    throw EHilfsDBListError(kMsgRecordNotFound);
}

void THilfsDBList::SaveToStream(ByteWriter& w) const {
    WriteSubsidiaryText(w, Name);
    w.U8(HasKuerzel ? 1 : 0);
    w.I32(Count());
    for (const auto& e : entries_) e->SaveToStream(w);
}

void THilfsDBList::LoadFromStream(ByteReader& r) {
    Name = ReadSubsidiaryText(r);
    HasKuerzel = r.U8() != 0;
    int32_t n = r.I32();
    if (n < 0) ByteReader::Fail();
    // Entries are appended one by one: the count never decides an allocation, and a list cut
    // short fails at its first missing byte.
    for (int32_t i = 0; i < n; ++i) entries_.push_back(std::make_unique<THilfsDB>(r));
}

void THilfsDBList::ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel) {
    std::vector<OldIniFile::Line> lines = ini.SectionWithFirstValues(section);
    std::unordered_set<std::string> names;
    for (const auto& e : entries_) names.insert(AsciiLowerCase(e->Name));
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!names.insert(AsciiLowerCase(it->value)).second) continue;
        THilfsDB& e = AddNew();
        e.Name = it->value;
        if (keysAreKuerzel) e.Kuerzel = it->key;
    }
    Sort();
}

} // namespace kv
