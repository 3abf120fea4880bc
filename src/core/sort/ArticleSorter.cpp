#include "core/sort/ArticleSorter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "core/records/FieldTable.h"
#include "core/sort/SortRule.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {

using Index = uint32_t;

// One article's value on the current key, packed so that most comparisons are two integer
// comparisons: the order is (hi, lo), and only when both are equal and the value did not fit do
// the full texts decide.
struct Item {
    uint64_t hi;
    uint64_t lo;
    Index idx;
};

// Bytes [from, from + count) of `s` as a big-endian number, zero-padded; so numbers compare like
// the bytes do (unsigned).
uint64_t Packed(const std::string& s, std::size_t from, std::size_t count) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i)
        v = (v << 8) | (from + i < s.size() ? static_cast<unsigned char>(s[from + i]) : 0u);
    return v;
}

// Texts of up to 15 bytes fit whole: 8 bytes in hi, 7 bytes and the length in lo. Longer texts
// carry the length byte 255 and, when the 15 bytes are equal, are compared whole.
constexpr std::size_t kFits = 15;
constexpr uint64_t kLong = 255;

void PackText(const std::string& s, Item& it) {
    it.hi = Packed(s, 0, 8);
    it.lo = (Packed(s, 8, 7) << 8) | (s.size() <= kFits ? s.size() : kLong);
}

// An order-preserving unsigned form of a sort number: rank 1 above every value, -0 as +0.
uint64_t Packed(SortNumber n) {
    if (n.rank != 0) return UINT64_MAX;
    double v = n.value == 0 ? 0.0 : n.value;
    uint64_t bits = std::bit_cast<uint64_t>(v);
    return (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
}

constexpr std::size_t kAhead = 16;

// From this many articles on a stretch is put in order by its packed values with a radix sort
// (stable, a pass only for the bytes in which the values differ), and only runs of equal packed
// values that need their full texts are merge-sorted. Large stretches no longer go through the
// merge sort's many passes over memory.
constexpr std::size_t kRadixFrom = 512;

void RadixSort(Item* a, std::size_t n, bool descending, std::vector<Item>& scratch) {
    if (scratch.size() < n) scratch.resize(n);
    auto digit = [descending](const Item& it, int d) -> unsigned {
        uint64_t w = d < 8 ? it.lo : it.hi;
        if (descending) w = ~w;
        return static_cast<unsigned>((w >> (8 * (d & 7))) & 0xFF);
    };
    std::vector<std::array<std::size_t, 256>> count(16);
    for (std::size_t i = 0; i < n; ++i)
        for (int d = 0; d < 16; ++d) ++count[static_cast<std::size_t>(d)][digit(a[i], d)];
    Item* from = a;
    Item* to = scratch.data();
    for (int d = 0; d < 16; ++d) {
        std::array<std::size_t, 256>& c = count[static_cast<std::size_t>(d)];
        if (c[digit(a[0], d)] == n) continue; // every value has the same byte here
        std::size_t sum = 0;
        for (std::size_t& k : c) sum += std::exchange(k, sum);
        for (std::size_t i = 0; i < n; ++i) to[c[digit(from[i], d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != a) std::copy(from, from + n, a);
}

std::string_view ComputedSource(Computed c) {
    switch (c) {
    case Computed::TotalEstimate:
        return "Schaetzwert";
    case Computed::TotalPurchasePrice:
    case Computed::IncreaseInValue:
        return "Kaufpreis";
    default:
        return "Preis";
    }
}

bool UpperUmlaut(std::string_view s) {
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        if (b == 0xC4 || b == 0xD6 || b == 0xDC) return true;
    }
    return false;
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

    std::vector<Item> items(n);
    std::vector<Item> scratch;
    std::vector<std::string> texts; // by article: the form the key orders by
    std::vector<uint8_t> umlaut;    // by article: the text holds Ä, Ö or Ü
    for (std::size_t a = 0; a < active.size() && stretches < n; ++a) {
        const SortKey key = keys_[active[a]];
        const SortRule rule(key.FieldId());
        const SortKind kind = rule.Kind();
        const bool later = a + 1 < active.size();
        if (onKey) onKey();
        if (rule.IsText() && texts.empty()) {
            texts.resize(n);
            umlaut.resize(n);
        }

        // Where the key's value lies in an article (the first field of a computed value).
        const ListField* lf = FindListField(key.FieldId());
        const ArticleField* af = lf->field ? lf->field : FindArticleField(ComputedSource(lf->computed));
        auto field = [af](const TDaten& d) -> const void* { return af->ref(const_cast<TDaten&>(d)); };
        const bool textual = rule.IsText();

        auto make = [&](Index x) {
            Item it{0, 0, x};
            const TDaten& d = *articles[x];
            if (kind == SortKind::Text) {
                const std::string_view raw = rule.TextOf(d);
                SortRule::OrderTextInto(raw, texts[x]);
                if (later) umlaut[x] = UpperUmlaut(raw);
                PackText(texts[x], it);
            } else if (kind == SortKind::NumberText) {
                std::string& t = texts[x];
                t = rule.TextOf(d);
                for (char& c : t) c = AsciiUpper(c);
                it.hi = t.size();
                it.lo = Packed(t, 0, 8);
            } else {
                it.hi = Packed(rule.NumberOf(d));
            }
            return it;
        };
        // Ascending order of two items.
        auto less = [&](const Item& x, const Item& y) {
            if (x.hi != y.hi) return x.hi < y.hi;
            if (x.lo != y.lo) return x.lo < y.lo;
            if (kind == SortKind::Text ? x.lo % 256 != kLong : (kind != SortKind::NumberText || x.hi <= 8))
                return false;
            return texts[x.idx] < texts[y.idx];
        };
        auto equal = [&](const Item& x, const Item& y) {
            if (x.hi != y.hi || x.lo != y.lo) return false;
            if (kind == SortKind::Text) {
                if (x.lo % 256 == kLong && texts[x.idx] != texts[y.idx]) return false;
                // Equal in order, but Ä and A only count as the same letter for ordering.
                if (umlaut[x.idx] || umlaut[y.idx])
                    return EqualsIgnoringCase(rule.TextOf(*articles[x.idx]), rule.TextOf(*articles[y.idx]));
                return true;
            }
            if (kind == SortKind::NumberText) return x.hi <= 8 || texts[x.idx] == texts[y.idx];
            return true;
        };

        std::size_t b = 0;
        while (b < n) {
            std::size_t e = b + 1;
            while (e < n && !cut[e]) ++e;
            if (e - b > 1) {
                // Articles lie scattered in memory: ask for the key's field a few articles ahead,
                // and for a long text's bytes a little later, so the reads overlap.
                for (std::size_t i = b; i < e; ++i) {
                    if (i + kAhead < e) __builtin_prefetch(field(*articles[order[i + kAhead]]));
                    if (textual && i + kAhead / 2 < e)
                        __builtin_prefetch(
                            static_cast<const CompactString*>(field(*articles[order[i + kAhead / 2]]))
                                ->data());
                    items[i] = make(order[i]);
                }
                auto first = items.begin() + static_cast<std::ptrdiff_t>(b);
                auto last = items.begin() + static_cast<std::ptrdiff_t>(e);
                auto ordered = [&](auto from, auto to) {
                    if (key.Descending())
                        std::stable_sort(from, to, [&](const Item& x, const Item& y) { return less(y, x); });
                    else
                        std::stable_sort(from, to, less);
                };
                if (e - b < kRadixFrom) {
                    ordered(first, last);
                } else {
                    RadixSort(&items[b], e - b, key.Descending(), scratch);
                    // Equal packed values of texts that did not fit: their full texts decide.
                    auto full = [&](const Item& x) {
                        return kind == SortKind::Text ? x.lo % 256 == kLong
                                                      : kind == SortKind::NumberText && x.hi > 8;
                    };
                    for (std::size_t r = b; r < e;) {
                        std::size_t s = r + 1;
                        while (s < e && items[s].hi == items[r].hi && items[s].lo == items[r].lo) ++s;
                        if (s - r > 1 && full(items[r]))
                            ordered(items.begin() + static_cast<std::ptrdiff_t>(r),
                                    items.begin() + static_cast<std::ptrdiff_t>(s));
                        r = s;
                    }
                }
                for (std::size_t i = b; i < e; ++i) order[i] = items[i].idx;
                // Neighbours that differ on this key may no longer be reordered by the keys after it.
                if (later)
                    for (std::size_t i = b + 1; i < e; ++i)
                        if (!equal(items[i - 1], items[i])) {
                            cut[i] = 1;
                            ++stretches;
                        }
            }
            b = e;
        }
    }

    std::vector<ArticleHandle> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = articles[order[i]];
    articles.swap(sorted);
}

} // namespace kv
