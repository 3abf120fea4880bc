/*
 * Owns the articles of one collection and links them. Articles are built in place in slots taken
 * from memory blocks that grow in size, and slots of destroyed articles are reused before any new
 * one. store_ lists every living article, and each article's storeSlot points back to its place
 * there, so Destroy can remove it in one step. Each article is kept in two doubly linked chains,
 * the stored chain (Vorheriger/Naechster) and the display chain
 * (AnzeigeVorheriger/AnzeigeNaechster), with a count of linked articles; every link change drops
 * the cached stored order. The id map and the order list are built only when first asked for and
 * built again after being dropped.
 */
#include "core/records/ArticleChain.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace kv {

namespace {

// 2 << 20 bytes is 2 MiB: the largest block size, and also the alignment of blocks of that size.
constexpr std::size_t kLargeBlock = std::size_t(2) << 20;
constexpr std::size_t kFirstBlockArticles = 64;

// Ids count over every collection of the program run, so no id is ever given twice.
std::atomic<ArticleId> nextId{1};

} // namespace

// Takes over o's blocks and lists and then empties o, so that o's destructor (Clear) frees nothing
// now owned here; order_ is not taken, and orderKnown_ starts false, so the order is rebuilt on
// first use.
ArticleChain::ArticleChain(ArticleChain&& o) noexcept
    : blocks_(std::move(o.blocks_)), usedInLast_(o.usedInLast_), vacant_(std::move(o.vacant_)),
      store_(std::move(o.store_)), byId_(std::move(o.byId_)), byIdKnown_(o.byIdKnown_), first_(o.first_),
      displayFirst_(o.displayFirst_), linked_(o.linked_) {
    o.blocks_.clear();
    o.vacant_.clear();
    o.store_.clear();
    o.byId_.clear();
    o.byIdKnown_ = false;
    o.first_ = o.displayFirst_ = nullptr;
    o.linked_ = o.usedInLast_ = 0;
    o.ForgetOrder();
}

ArticleChain& ArticleChain::operator=(ArticleChain&& o) noexcept {
    if (this != &o) {
        // This object's own articles are freed first, so after the swaps o holds only the emptied
        // state, and its cached order, which pointed at articles now owned here, is dropped.
        Clear();
        std::swap(first_, o.first_);
        std::swap(displayFirst_, o.displayFirst_);
        std::swap(linked_, o.linked_);
        std::swap(blocks_, o.blocks_);
        std::swap(usedInLast_, o.usedInLast_);
        std::swap(vacant_, o.vacant_);
        std::swap(store_, o.store_);
        std::swap(byId_, o.byId_);
        std::swap(byIdKnown_, o.byIdKnown_);
        o.ForgetOrder();
    }
    return *this;
}

// Returns raw memory for one TDaten and the caller constructs it. For example, if a TDaten took 1
// KiB, the blocks would hold 64, 128, 256, 512 and 1024 articles, then 2048 (2 MiB), and every
// later block 2048.
void* ArticleChain::Slot() {
    if (!vacant_.empty()) {
        TDaten* p = vacant_.back();
        vacant_.pop_back();
        return p;
    }
    if (blocks_.empty() || usedInLast_ == blocks_.back().capacity) {
        // Blocks double from 64 articles up to 2 MiB, so a small collection stays small.
        Block b;
        const std::size_t largeCapacity = kLargeBlock / sizeof(TDaten);
        b.capacity =
            blocks_.empty() ? kFirstBlockArticles : std::min(2 * blocks_.back().capacity, largeCapacity);
        // A block counts as large only when doubling has reached the cap, because min clamps to
        // exactly largeCapacity.
        b.large = b.capacity == largeCapacity;
        if (b.large) {
            // Aligning the block to its own 2 MiB size lets one huge page back it; madvise only
            // asks for that, and its result is not checked.
            b.memory = ::operator new(kLargeBlock, std::align_val_t(kLargeBlock));
#ifdef MADV_HUGEPAGE
            ::madvise(b.memory, kLargeBlock, MADV_HUGEPAGE);
#endif
        } else {
            b.memory = ::operator new(b.capacity * sizeof(TDaten), std::align_val_t(alignof(TDaten)));
        }
        blocks_.push_back(b);
        usedInLast_ = 0;
    }
    return static_cast<TDaten*>(blocks_.back().memory) + usedInLast_++;
}

// The alignment given to delete must match the one Slot used for the same block, which the large
// flag records.
void ArticleChain::FreeBlock(const Block& b) {
    if (b.large)
        ::operator delete(b.memory, std::align_val_t(kLargeBlock));
    else
        ::operator delete(b.memory, std::align_val_t(alignof(TDaten)));
}

ArticleHandle ArticleChain::Create() {
    // Room first, so that nothing can fail between taking the slot and recording the article.
    if (store_.size() == store_.capacity()) store_.reserve(std::max<std::size_t>(64, 2 * store_.size()));
    void* slot = Slot();
    TDaten* p = new (slot) TDaten();
    p->storeSlot = store_.size();
    // A relaxed increment is enough because the id only has to be unique and orders no other
    // memory.
    p->id = nextId.fetch_add(1, std::memory_order_relaxed);
    store_.push_back(p);
    // The map is kept up to date only once it exists. If the insert throws, the map is dropped
    // rather than left without p, and Find builds it again from store_.
    if (byIdKnown_) {
        try {
            byId_.emplace(p->id, p);
        } catch (...) {
            byId_.clear(); // made again at the next look-up
            byIdKnown_ = false;
        }
    }
    return p;
}

void ArticleChain::Destroy(ArticleHandle h) {
    // Does nothing for null or for a handle whose storeSlot does not lead back to it in store_.
    if (!h || h->storeSlot >= store_.size() || store_[h->storeSlot] != h) return;
    if (IsLinked(h)) Unlink(h);
    std::size_t slot = h->storeSlot;
    // Swap-remove: for store_ = [A, B, C], destroying A moves C to place 0, sets C->storeSlot = 0
    // and leaves [C, B].
    if (slot != store_.size() - 1) {
        std::swap(store_[slot], store_.back());
        store_[slot]->storeSlot = slot;
    }
    store_.pop_back();
    if (byIdKnown_) byId_.erase(h->id);
    // Room is reserved before the destructor runs, so the push_back after it cannot throw and lose
    // the slot.
    if (vacant_.size() == vacant_.capacity()) vacant_.reserve(std::max<std::size_t>(16, 2 * vacant_.size()));
    h->~TDaten();
    vacant_.push_back(h);
}

void ArticleChain::Clear() {
    // Only store_ holds constructed objects; vacant slots were already destroyed and are just
    // dropped with their blocks.
    for (TDaten* p : store_) p->~TDaten();
    store_.clear();
    byId_.clear();
    byIdKnown_ = false;
    vacant_.clear();
    for (const Block& b : blocks_) FreeBlock(b);
    blocks_.clear();
    usedInLast_ = 0;
    ForgetOrder();
    first_ = displayFirst_ = nullptr;
    linked_ = 0;
}

// Built from store_, the map also finds living articles that are unlinked. kNoArticle never
// matches anything.
ArticleHandle ArticleChain::Find(ArticleId id) const {
    if (id == kNoArticle) return nullptr;
    if (!byIdKnown_) {
        byId_.clear();
        byId_.reserve(store_.size());
        for (TDaten* p : store_) byId_.emplace(p->id, p);
        byIdKnown_ = true;
    }
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool ArticleChain::IsLinked(ArticleHandle h) const {
    // Only the head has no predecessor while linked; this holds because Unlink clears all four
    // links.
    return h && (h == first_ || h->Vorheriger != nullptr);
}

void ArticleChain::LinkAfter(ArticleHandle previous, ArticleHandle n) {
    ForgetOrder();
    if (!previous) {
        PutFirst(n);
        return;
    }
    // For stored A-B, LinkAfter(A, n) gives A-n-B; in the display chain n follows A wherever A
    // stands there.
    ArticleHandle next = previous->Naechster;
    n->Vorheriger = previous;
    n->Naechster = next;
    if (next) next->Vorheriger = n;
    previous->Naechster = n;

    ArticleHandle dnext = previous->AnzeigeNaechster;
    n->AnzeigeVorheriger = previous;
    n->AnzeigeNaechster = dnext;
    if (dnext) dnext->AnzeigeVorheriger = n;
    previous->AnzeigeNaechster = n;
    ++linked_;
}

void ArticleChain::PutFirst(ArticleHandle n) {
    ForgetOrder();
    ArticleHandle old = first_;
    n->Vorheriger = nullptr;
    n->Naechster = old;
    if (old) old->Vorheriger = n;
    first_ = n;

    // The new head takes the former head's place in the display chain, which need not be the
    // display chain's head.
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
    // Returns without change for an article that is already out of the chains, so linked_ stays
    // equal to the number of linked articles.
    if (!IsLinked(h)) return;
    ForgetOrder();
    if (h->Vorheriger) h->Vorheriger->Naechster = h->Naechster;
    if (h->Naechster) h->Naechster->Vorheriger = h->Vorheriger;
    if (first_ == h) first_ = h->Naechster;

    if (h->AnzeigeVorheriger) h->AnzeigeVorheriger->AnzeigeNaechster = h->AnzeigeNaechster;
    if (h->AnzeigeNaechster) h->AnzeigeNaechster->AnzeigeVorheriger = h->AnzeigeVorheriger;
    if (displayFirst_ == h) displayFirst_ = h->AnzeigeNaechster;

    h->Naechster = h->Vorheriger = h->AnzeigeNaechster = h->AnzeigeVorheriger = nullptr;
    --linked_;
}

// Walks the whole stored chain, so it takes time in proportion to the count; Collection keeps its
// own last_ to avoid that.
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
    // Every article in order has both chains overwritten, so an article missing from it would keep
    // stale links.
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
    if (order.empty()) first_ = nullptr;
    displayFirst_ = first_;
    // The copy is kept as the cache, so InStoredOrder returns it without walking the links.
    order_ = order;
    orderKnown_ = true;
}

// Returns a copy of the cached list, and walks the chain only when a link change has dropped it.
std::vector<ArticleHandle> ArticleChain::InStoredOrder() const {
    if (!orderKnown_) {
        order_.clear();
        order_.reserve(linked_);
        for (ArticleHandle h = first_; h; h = h->Naechster) order_.push_back(h);
        orderKnown_ = true;
    }
    return order_;
}

} // namespace kv
