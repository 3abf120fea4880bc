#pragma once
// Orders articles by a list of sort keys, one key after the other. The first key orders all
// articles; every later key only orders the articles that are equal on all keys before it, and
// only within the stretch of neighbours they form, so an article never passes one that differs
// from it on an earlier key. Equal articles keep their order. This is the order a neighbour-swapping
// pass sort by levels gives, reached in O(n log n) per key.
#include <functional>
#include <vector>

#include "core/records/TDaten.h"
#include "core/sort/SortKey.h"

namespace kv {

class ArticleSorter {
public:
    explicit ArticleSorter(std::vector<SortKey> keys) : keys_(std::move(keys)) {}

    // Called once before each key that orders anything (the status bar's spinner).
    std::function<void()> onKey;

    // Reorders `articles` in place.
    void Sort(std::vector<ArticleHandle>& articles) const;

    const std::vector<SortKey>& Keys() const { return keys_; }

private:
    std::vector<SortKey> keys_;
};

} // namespace kv
