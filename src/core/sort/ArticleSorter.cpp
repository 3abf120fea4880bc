#include "core/sort/ArticleSorter.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "core/sort/SortRule.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {

using Index = uint32_t;

// Sorts every stretch [b, e) of `order` that `cut` marks (cut[i]: order[i] starts a stretch).
template <class Less>
void SortStretches(std::vector<Index>& order, const std::vector<uint8_t>& cut, Less less) {
    const std::size_t n = order.size();
    std::size_t b = 0;
    while (b < n) {
        std::size_t e = b + 1;
        while (e < n && !cut[e]) ++e;
        if (e - b > 1) std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(b),
                                        order.begin() + static_cast<std::ptrdiff_t>(e), less);
        b = e;
    }
}

template <class Less>
void SortStretchesDirected(std::vector<Index>& order, const std::vector<uint8_t>& cut, bool descending, Less less) {
    if (descending)
        SortStretches(order, cut, [&](Index x, Index y) { return less(y, x); });
    else
        SortStretches(order, cut, less);
}

} // namespace

void ArticleSorter::Sort(std::vector<ArticleHandle>& articles) const {
    const std::size_t n = articles.size();
    if (n < 2) return;

    // order[i]: which article stands at place i; cut[i]: the article at place i differs from the
    // one before it on an earlier key, so no later key may move anything across place i.
    std::vector<Index> order(n);
    std::iota(order.begin(), order.end(), Index{0});
    std::vector<uint8_t> cut(n, 0);
    cut[0] = 1;
    std::size_t stretches = 1;

    std::vector<std::size_t> active;
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (!keys_[k].IsNone() && SortRule::KindOf(keys_[k].FieldId()) != SortKind::None) active.push_back(k);

    std::vector<std::string> texts;
    std::vector<SortNumber> numbers;
    for (std::size_t a = 0; a < active.size() && stretches < n; ++a) {
        const SortKey key = keys_[active[a]];
        const SortRule rule(key.FieldId());
        if (onKey) onKey();

        if (rule.IsText()) {
            texts.resize(n);
            if (rule.Kind() == SortKind::Text) {
                for (std::size_t i = 0; i < n; ++i) SortRule::OrderTextInto(rule.TextOf(*articles[i]), texts[i]);
                SortStretchesDirected(order, cut, key.Descending(),
                                      [&](Index x, Index y) { return texts[x] < texts[y]; });
            } else {
                for (std::size_t i = 0; i < n; ++i) {
                    texts[i] = rule.TextOf(*articles[i]);
                    for (char& c : texts[i]) c = AsciiUpper(c);
                }
                SortStretchesDirected(order, cut, key.Descending(), [&](Index x, Index y) {
                    const std::string& p = texts[x];
                    const std::string& q = texts[y];
                    return p.size() != q.size() ? p.size() < q.size() : p < q;
                });
            }
        } else {
            numbers.resize(n);
            for (std::size_t i = 0; i < n; ++i) numbers[i] = rule.NumberOf(*articles[i]);
            SortStretchesDirected(order, cut, key.Descending(),
                                  [&](Index x, Index y) { return numbers[x] < numbers[y]; });
        }

        // Neighbours that differ on this key may no longer be reordered by the keys after it.
        if (a + 1 < active.size())
            for (std::size_t i = 1; i < n; ++i)
                if (!cut[i] && !rule.Equal(*articles[order[i - 1]], *articles[order[i]])) {
                    cut[i] = 1;
                    ++stretches;
                }
    }

    std::vector<ArticleHandle> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = articles[order[i]];
    articles.swap(sorted);
}

} // namespace kv
