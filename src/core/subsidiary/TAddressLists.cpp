/*
 * Adds and deep-copies the address lists of the set; each list is owned by `items_`.
 */
#include "core/subsidiary/TAddressLists.h"

#include <memory>

namespace kv {

TAddressList& TAddressLists::AddList(std::string name) {
    items_.push_back(std::make_unique<TAddressList>(std::move(name)));
    return *items_.back();
}

void TAddressLists::Assign(const TAddressLists& other) {
    // Copying onto itself would otherwise clear the source first.
    if (&other == this) return;
    Clear();
    for (const auto& l : other.items_) {
        // Every source list gets a fresh copy of its name and addresses. `Version` is not copied.
        auto copy = std::make_unique<TAddressList>();
        copy->Assign(*l);
        items_.push_back(std::move(copy));
    }
}

} // namespace kv
