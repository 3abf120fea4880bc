#include "core/subsidiary/THilfsDBLists.h"

#include "core/data/ByteReader.h"
#include "core/subsidiary/SubsidiaryErrors.h"

namespace kv {

bool ReadSubsidiarySignature(ByteReader& r) {
    if (r.Remaining() < kSubsidiarySignature.size()) return false;
    return r.Bytes(kSubsidiarySignature.size()) == kSubsidiarySignature;
}

THilfsDBList& THilfsDBLists::Items(int index) {
    if (index < 0 || index >= Count()) throw EHilfsDBListsError(ListIndexMessage(index));
    return *lists_[static_cast<std::size_t>(index)];
}

const THilfsDBList& THilfsDBLists::Items(int index) const {
    if (index < 0 || index >= Count()) throw EHilfsDBListsError(ListIndexMessage(index));
    return *lists_[static_cast<std::size_t>(index)];
}

int THilfsDBLists::Add(std::unique_ptr<THilfsDBList> list) {
    if (!list) list = std::make_unique<THilfsDBList>();
    lists_.push_back(std::move(list));
    return Count() - 1;
}

THilfsDBList& THilfsDBLists::AddList(std::string name, bool hasKuerzel) {
    lists_.push_back(std::make_unique<THilfsDBList>(std::move(name), hasKuerzel));
    return *lists_.back();
}

void THilfsDBLists::Assign(const THilfsDBLists& other) {
    if (&other == this) return;
    Clear();
    for (const auto& l : other.lists_) {
        auto copy = std::make_unique<THilfsDBList>(l->HasKuerzel);
        copy->Assign(*l);
        lists_.push_back(std::move(copy));
    }
}

void THilfsDBLists::SaveToStream(ByteWriter& w) const {
    w.Bytes(kSubsidiarySignature);
    w.I32(kSubsidiaryVersion);
    w.I32(Count());
    for (const auto& l : lists_) l->SaveToStream(w);
}

void THilfsDBLists::LoadFromStream(ByteReader& r) {
    if (!ReadSubsidiarySignature(r)) throw EHilfsDBListsError(kMsgNoSubsidiaryFile);
    Version = r.I32();
    Clear();
    int32_t n = r.I32();
    if (n < 0) ByteReader::Fail();
    for (int32_t i = 0; i < n; ++i) lists_.push_back(std::make_unique<THilfsDBList>(r));
}

} // namespace kv
