#include "core/subsidiary/TAddressList.h"

#include <algorithm>
#include <utility>
#include <unordered_set>

#include "core/data/ByteReader.h"
#include "core/subsidiary/OldIniFile.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/SubsidiaryText.h"
#include "core/text/Ascii.h"

namespace kv {

void TAddressList::Check(int index) const {
    if (index < 0 || index >= Count()) throw EAddressListError(ListIndexMessage(index));
}

TAddress& TAddressList::Items(int index) {
    Check(index);
    return *addresses_[static_cast<std::size_t>(index)];
}

const TAddress& TAddressList::Items(int index) const {
    Check(index);
    return *addresses_[static_cast<std::size_t>(index)];
}

void TAddressList::SetItems(int index, std::unique_ptr<TAddress> address) {
    Check(index);
    if (!address) address = std::make_unique<TAddress>();
    addresses_[static_cast<std::size_t>(index)] = std::move(address);
}

TAddress& TAddressList::AddNew() {
    addresses_.push_back(std::make_unique<TAddress>());
    return *addresses_.back();
}

int TAddressList::Add(std::unique_ptr<TAddress> address) {
    if (!address) address = std::make_unique<TAddress>();
    addresses_.push_back(std::move(address));
    return Count() - 1;
}

void TAddressList::Delete(int index) {
    Check(index);
    addresses_.erase(addresses_.begin() + index);
}

void TAddressList::Remove(const TAddress* address) {
    auto it = std::find_if(addresses_.begin(), addresses_.end(), [&](const auto& a) { return a.get() == address; });
    if (it == addresses_.end()) throw EAddressListError(ListIndexMessage(-1));
    addresses_.erase(it);
}

void TAddressList::Exchange(int a, int b) {
    Check(a);
    Check(b);
    std::swap(addresses_[static_cast<std::size_t>(a)], addresses_[static_cast<std::size_t>(b)]);
}

void TAddressList::Sort() {
    std::stable_sort(addresses_.begin(), addresses_.end(), [](const auto& x, const auto& y) { return y->IsGreater(*x); });
}

void TAddressList::Assign(const TAddressList& other) {
    if (&other == this) return;
    Clear();
    Name = other.Name;
    for (const auto& a : other.addresses_) AddNew().Assign(*a);
}

const TAddress* TAddressList::Find(std::string TAddress::*field, std::string_view text) const {
    for (const auto& a : addresses_)
        if (EqualsIgnoringCase((*a).*field, text)) return a.get();
    return nullptr;
}

const TAddress& TAddressList::FindByAnzeigename(std::string_view anzeigename) const {
    if (const TAddress* a = Find(&TAddress::Anzeigename, anzeigename)) return *a;
    throw EAddressListError(kMsgRecordNotFound);
}

const TAddress& TAddressList::FindByKuerzel(std::string_view kuerzel) const {
    if (const TAddress* a = Find(&TAddress::Kuerzel, kuerzel)) return *a;
    throw EAddressListError(kMsgRecordNotFound);
}

TAddress& TAddressList::FindByAnzeigename(std::string_view anzeigename) {
    return const_cast<TAddress&>(std::as_const(*this).FindByAnzeigename(anzeigename));
}

TAddress& TAddressList::FindByKuerzel(std::string_view kuerzel) {
    return const_cast<TAddress&>(std::as_const(*this).FindByKuerzel(kuerzel));
}

bool TAddressList::ContainsAnzeigename(std::string_view anzeigename) const {
    return Find(&TAddress::Anzeigename, anzeigename) != nullptr;
}

int TAddressList::IndexOf(const TAddress* address) const {
    for (std::size_t i = 0; i < addresses_.size(); ++i)
        if (addresses_[i].get() == address) return static_cast<int>(i);
    throw EAddressListError(kMsgRecordNotFound);
}

void TAddressList::SaveToStream(ByteWriter& w) const {
    WriteSubsidiaryText(w, Name);
    w.I32(Count());
    for (const auto& a : addresses_) a->SaveToStream(w);
}

void TAddressList::LoadFromStream(ByteReader& r) {
    Name = ReadSubsidiaryText(r);
    int32_t n = r.I32();
    if (n < 0) ByteReader::Fail();
    // Appended one by one: the count never decides an allocation.
    for (int32_t i = 0; i < n; ++i) addresses_.push_back(std::make_unique<TAddress>(r));
}

void TAddressList::ImportIniSection(const OldIniFile& ini, std::string_view section, bool keysAreKuerzel) {
    std::vector<OldIniFile::Line> lines = ini.SectionWithFirstValues(section);
    std::unordered_set<std::string> names;
    for (const auto& a : addresses_) names.insert(AsciiLowerCase(a->Anzeigename));
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!names.insert(AsciiLowerCase(it->value)).second) continue;
        TAddress& a = AddNew();
        a.Anzeigename = it->value;
        if (keysAreKuerzel) a.Kuerzel = it->key;
    }
    Sort();
}

} // namespace kv
