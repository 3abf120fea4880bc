#include "core/view/ViewRows.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv {

namespace {

// How many articles ahead the walk asks for.
constexpr std::size_t kLookAhead = 6;

inline void Prefetch(std::uintptr_t address) {
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#else
    (void)address;
#endif
}

std::uintptr_t Offset(const TDaten& a, const void* member) {
    return static_cast<std::uintptr_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(&a));
}

} // namespace

void ViewRows::Rebuild(const Collection& c, const ViewPredicate& predicate) {
    rows_.clear();
    rows_.reserve(c.ArticleCount());
    std::vector<std::uintptr_t> walk;
    walk.reserve(c.ArticleCount());
    ViewSums s;
    // The walk waits for each article's link before it can go on; an article spans several
    // pages, so the links, the category and the amounts are asked for ahead of time.
    std::array<std::uintptr_t, 5> parts{};
    if (const ArticleHandle f = c.articles.DisplayFirst())
        parts = {0, Offset(*f, &f->AnzeigeNaechster), Offset(*f, &f->Stueck), Offset(*f, &f->Preis),
                 Offset(*f, &f->Schaetzwert)};
    std::size_t i = 0;
    for (ArticleHandle a = c.articles.DisplayFirst(); a; a = a->AnzeigeNaechster, ++i) {
        walk.push_back(reinterpret_cast<std::uintptr_t>(a));
        if (i + kLookAhead < lastWalk_.size())
            for (std::uintptr_t part : parts) Prefetch(lastWalk_[i + kLookAhead] + part);
        if (!predicate.IsRow(*a)) continue;
        rows_.push_back(a);
        AddToSums(s, *a);
    }
    sums_ = s;
    lastWalk_ = std::move(walk);
}

void ViewRows::Keep(const std::vector<ArticleHandle>& rows) {
    rows_ = rows;
    ViewSums s;
    for (ArticleHandle a : rows_) AddToSums(s, *a);
    sums_ = s;
}

void ViewRows::Clear() {
    rows_.clear();
    lastWalk_.clear();
    sums_ = ViewSums{};
}

ArticleView ViewRows::At(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[static_cast<std::size_t>(row)]
                                                                    : nullptr;
}

int ViewRows::RowOf(ArticleView a) const {
    auto it = std::find(rows_.begin(), rows_.end(), a);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

} // namespace kv
