#pragma once
// The articles of a collection: it owns every article and keeps the two doubly linked chains
// over them, the stored chain (file order) and the display chain (list order).
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/records/TDaten.h"

namespace kv {

class ArticleChain {
public:
    ArticleChain() = default;
    ~ArticleChain() { Clear(); }
    ArticleChain(const ArticleChain&) = delete;
    ArticleChain& operator=(const ArticleChain&) = delete;
    ArticleChain(ArticleChain&& o) noexcept;
    ArticleChain& operator=(ArticleChain&& o) noexcept;

    // A new article with the defaults of a new record, owned here but not linked.
    ArticleHandle Create();
    // Frees an article; it is unlinked first when it still is in the chains.
    void Destroy(ArticleHandle h);
    // The living article with this id (linked or held unlinked by an undo step), or null.
    ArticleHandle Find(ArticleId id) const;
    // The linked article with this id, or null.
    ArticleHandle FindLinked(ArticleId id) const {
        ArticleHandle h = Find(id);
        return IsLinked(h) ? h : nullptr;
    }
    // Frees every article.
    void Clear();

    // `n` becomes the successor of `previous` in both chains; without a previous article it
    // becomes the head of the stored chain (and of the display chain when that is empty).
    void LinkAfter(ArticleHandle previous, ArticleHandle n);
    // `n` becomes the head of the stored chain, linked in both chains before the former head.
    void PutFirst(ArticleHandle n);
    // Removes the article from both chains and clears its four links.
    void Unlink(ArticleHandle h);
    bool IsLinked(ArticleHandle h) const;

    ArticleHandle First() const { return first_; }
    ArticleHandle Last() const;
    ArticleHandle DisplayFirst() const { return displayFirst_; }
    void SetDisplayFirst(ArticleHandle h) { displayFirst_ = h; }
    // Gives the display chain the order of the stored chain.
    void SyncDisplayChain();
    // Rebuilds the stored chain in the given order (every linked article exactly once) and the
    // display chain with it.
    void Reorder(const std::vector<ArticleHandle>& order);
    // Rebuilds both chains from the order, which may hold articles that were unlinked; every
    // article left out must have been unlinked before.
    void Relink(const std::vector<ArticleHandle>& order) {
        linked_ = order.size();
        Reorder(order);
    }

    // Number of articles in the stored chain.
    std::size_t Count() const { return linked_; }
    bool Empty() const { return first_ == nullptr; }
    // The articles in the order of the stored chain.
    std::vector<ArticleHandle> InStoredOrder() const;

private:
    // The articles live side by side in blocks that grow to 2 MiB (on Linux backed by huge pages
    // where the system offers them): walking and sorting a large collection then touches few
    // pages, and loading makes one allocation per block instead of one per article.
    struct Block {
        void* memory = nullptr;
        std::size_t capacity = 0; // articles
        bool large = false;
    };
    void* Slot();
    void ForgetOrder() {
        orderKnown_ = false;
        order_.clear();
        order_.shrink_to_fit();
    }
    static void FreeBlock(const Block& b);

    std::vector<Block> blocks_;
    std::size_t usedInLast_ = 0;  // slots taken in the last block
    std::vector<TDaten*> vacant_; // slots of destroyed articles
    std::vector<TDaten*> store_;  // every living article; storeSlot is its place here
    // Articles by id, made at the first look-up and kept from then on (a collection that is
    // only loaded, shown and saved never pays for it).
    mutable std::unordered_map<ArticleId, TDaten*> byId_;
    mutable bool byIdKnown_ = false;
    // The stored chain as a list, kept from the last Reorder or walk until a link changes: a
    // sort after a sort need not chase the links through memory again.
    mutable std::vector<ArticleHandle> order_;
    mutable bool orderKnown_ = false;
    ArticleHandle first_ = nullptr;
    ArticleHandle displayFirst_ = nullptr;
    std::size_t linked_ = 0;
};

} // namespace kv
