/*
 * Implements the signature check of the database file and adds and deep-copies the lookup lists of
 * the set.
 */
#include "core/subsidiary/THilfsDBLists.h"

#include <memory>

namespace kv {

bool ReadSubsidiarySignature(ByteReader& r) {
    // Too few bytes returns false without consuming any. Otherwise the signature's length is
    // consumed even when the bytes differ.
    if (r.Remaining() < kSubsidiarySignature.size()) return false;
    return r.Bytes(kSubsidiarySignature.size()) == kSubsidiarySignature;
}

THilfsDBList& THilfsDBLists::AddList(std::string name, bool hasKuerzel) {
    items_.push_back(std::make_unique<THilfsDBList>(std::move(name), hasKuerzel));
    return *items_.back();
}

void THilfsDBLists::Assign(const THilfsDBLists& other) {
    if (&other == this) return;
    Clear();
    for (const auto& l : other.items_) {
        // Built with the source's flag, because `THilfsDBList::Assign` leaves `HasKuerzel` as
        // constructed.
        auto copy = std::make_unique<THilfsDBList>(l->HasKuerzel);
        copy->Assign(*l);
        items_.push_back(std::move(copy));
    }
}

} // namespace kv
