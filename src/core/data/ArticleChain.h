#pragma once
// The articles of a collection: it owns every article and keeps the two doubly linked chains
// over them, the stored chain (file order) and the display chain (list order).
#include <cstddef>
#include <memory>
#include <vector>

#include "core/data/TDaten.h"

namespace kv {

class ArticleChain {
public:
    ArticleChain() = default;
    ArticleChain(const ArticleChain&) = delete;
    ArticleChain& operator=(const ArticleChain&) = delete;
    ArticleChain(ArticleChain&&) noexcept = default;
    ArticleChain& operator=(ArticleChain&&) noexcept = default;

    // A new article with the defaults of a new record, owned here but not linked.
    ArticleHandle Create();
    // Frees an article; it is unlinked first when it still is in the chains.
    void Destroy(ArticleHandle h);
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

    // Number of articles in the stored chain.
    std::size_t Count() const { return linked_; }
    bool Empty() const { return first_ == nullptr; }
    // The articles in the order of the stored chain.
    std::vector<ArticleHandle> InStoredOrder() const;

private:
    std::vector<std::unique_ptr<TDaten>> store_;
    ArticleHandle first_ = nullptr;
    ArticleHandle displayFirst_ = nullptr;
    std::size_t linked_ = 0;
};

} // namespace kv
