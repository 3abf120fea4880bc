#include "core/subsidiary/TAddressLists.h"

#include "core/data/ByteReader.h"
#include "core/subsidiary/SubsidiaryErrors.h"

namespace kv {

TAddressList& TAddressLists::Items(int index) {
    if (index < 0 || index >= Count()) throw EAddressListsError(ListIndexMessage(index));
    return *lists_[static_cast<std::size_t>(index)];
}

const TAddressList& TAddressLists::Items(int index) const {
    if (index < 0 || index >= Count()) throw EAddressListsError(ListIndexMessage(index));
    return *lists_[static_cast<std::size_t>(index)];
}

int TAddressLists::Add(std::unique_ptr<TAddressList> list) {
    if (!list) list = std::make_unique<TAddressList>();
    lists_.push_back(std::move(list));
    return Count() - 1;
}

TAddressList& TAddressLists::AddList(std::string name) {
    lists_.push_back(std::make_unique<TAddressList>(std::move(name)));
    return *lists_.back();
}

void TAddressLists::Assign(const TAddressLists& other) {
    if (&other == this) return;
    Clear();
    for (const auto& l : other.lists_) {
        auto copy = std::make_unique<TAddressList>();
        copy->Assign(*l);
        lists_.push_back(std::move(copy));
    }
}

void TAddressLists::SaveToStream(ByteWriter& w) const {
    w.Bytes(kSubsidiarySignature);
    w.I32(kSubsidiaryVersion);
    w.I32(Count());
    for (const auto& l : lists_) l->SaveToStream(w);
}

void TAddressLists::LoadFromStream(ByteReader& r) {
    if (!ReadSubsidiarySignature(r)) throw EAddressListsError(kMsgNoSubsidiaryFile);
    Version = r.I32();
    Clear();
    int32_t n = r.I32();
    if (n < 0) ByteReader::Fail();
    for (int32_t i = 0; i < n; ++i) lists_.push_back(std::make_unique<TAddressList>(r));
}

} // namespace kv
