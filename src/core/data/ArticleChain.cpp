/*
 * Owns each article through a unique_ptr in store_, and each article records its own slot there,
 * so Destroy can find and remove it without a search. Two doubly linked chains run through fields
 * of the articles: the stored chain (Vorheriger/Naechster) from first_ and the display chain
 * (AnzeigeVorheriger/AnzeigeNaechster) from displayFirst_. linked_ goes up in LinkAfter and
 * PutFirst and down in Unlink. Handles are raw pointers into store_ that stay valid until Destroy
 * or Clear.
 */
#include "core/data/ArticleChain.h"

#include <cassert>

namespace kv {

ArticleHandle ArticleChain::Create() {
    auto p = std::make_unique<TDaten>();
    p->storeSlot = store_.size();
    store_.push_back(std::move(p));
    return store_.back().get();
}

void ArticleChain::Destroy(ArticleHandle h) {
    // A null handle, a slot out of range or a slot holding another article means the handle is not
    // owned here, and nothing happens.
    if (!h || h->storeSlot >= store_.size() || store_[h->storeSlot].get() != h) return;
    if (IsLinked(h)) Unlink(h);
    std::size_t slot = h->storeSlot;
    // Swap with the last entry so store_ stays dense, and fix the moved article's slot. Example:
    // with three articles, destroying slot 0 moves the one in slot 2 into slot 0.
    if (slot != store_.size() - 1) {
        std::swap(store_[slot], store_.back());
        store_[slot]->storeSlot = slot;
    }
    store_.pop_back();
}

void ArticleChain::Clear() {
    store_.clear();
    // The articles are already freed here, so any handle still held dangles.
    first_ = displayFirst_ = nullptr;
    linked_ = 0;
}

bool ArticleChain::IsLinked(ArticleHandle h) const {
    // The head has no predecessor, so it is tested by identity.
    return h && (h == first_ || h->Vorheriger != nullptr);
}

void ArticleChain::LinkAfter(ArticleHandle previous, ArticleHandle n) {
    if (!previous) {
        PutFirst(n);
        return;
    }
    ArticleHandle next = previous->Naechster;
    n->Vorheriger = previous;
    n->Naechster = next;
    if (next) next->Vorheriger = n;
    previous->Naechster = n;

    // The display successor is the one `previous` has in the display chain, which may differ from
    // its stored successor.
    ArticleHandle dnext = previous->AnzeigeNaechster;
    n->AnzeigeVorheriger = previous;
    n->AnzeigeNaechster = dnext;
    if (dnext) dnext->AnzeigeVorheriger = n;
    previous->AnzeigeNaechster = n;
    ++linked_;
}

void ArticleChain::PutFirst(ArticleHandle n) {
    ArticleHandle old = first_;
    n->Vorheriger = nullptr;
    n->Naechster = old;
    if (old) old->Vorheriger = n;
    first_ = n;

    if (old) {
        // In the display chain the article goes right before the former head.
        ArticleHandle dprev = old->AnzeigeVorheriger;
        n->AnzeigeVorheriger = dprev;
        n->AnzeigeNaechster = old;
        old->AnzeigeVorheriger = n;
        if (dprev)
            dprev->AnzeigeNaechster = n;
        else
            displayFirst_ = n;
    } else {
        n->AnzeigeVorheriger = n->AnzeigeNaechster = nullptr;
        displayFirst_ = n;
    }
    ++linked_;
}

void ArticleChain::Unlink(ArticleHandle h) {
    if (!IsLinked(h)) return;
    if (h->Vorheriger) h->Vorheriger->Naechster = h->Naechster;
    if (h->Naechster) h->Naechster->Vorheriger = h->Vorheriger;
    // Advance the heads before the links are cleared below.
    if (first_ == h) first_ = h->Naechster;

    if (h->AnzeigeVorheriger) h->AnzeigeVorheriger->AnzeigeNaechster = h->AnzeigeNaechster;
    if (h->AnzeigeNaechster) h->AnzeigeNaechster->AnzeigeVorheriger = h->AnzeigeVorheriger;
    if (displayFirst_ == h) displayFirst_ = h->AnzeigeNaechster;

    h->Naechster = h->Vorheriger = h->AnzeigeNaechster = h->AnzeigeVorheriger = nullptr;
    --linked_;
}

ArticleHandle ArticleChain::Last() const {
    ArticleHandle h = first_;
    while (h && h->Naechster) h = h->Naechster;
    return h;
}

void ArticleChain::SyncDisplayChain() {
    displayFirst_ = first_;
    for (ArticleHandle h = first_; h; h = h->Naechster) {
        h->AnzeigeVorheriger = h->Vorheriger;
        h->AnzeigeNaechster = h->Naechster;
    }
}

void ArticleChain::Reorder(const std::vector<ArticleHandle>& order) {
    assert(order.size() == linked_);
    // Both chains in one walk: the display chain takes the stored chain's order.
    ArticleHandle prev = nullptr;
    for (ArticleHandle h : order) {
        h->Vorheriger = h->AnzeigeVorheriger = prev;
        h->Naechster = h->AnzeigeNaechster = nullptr;
        if (prev)
            prev->Naechster = prev->AnzeigeNaechster = h;
        else
            first_ = h;
        prev = h;
    }
    // With an empty order the loop never sets first_.
    if (order.empty()) first_ = nullptr;
    displayFirst_ = first_;
}

std::vector<ArticleHandle> ArticleChain::InStoredOrder() const {
    std::vector<ArticleHandle> out;
    out.reserve(linked_);
    for (ArticleHandle h = first_; h; h = h->Naechster) out.push_back(h);
    return out;
}

} // namespace kv
