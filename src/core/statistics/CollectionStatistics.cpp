/*
 * Sums a collection's articles in one pass along the chain: per category, for the whole
 * collection, and for overhead line, track and rolling stock, with quantities, money and lengths
 * weighted by piece count. Manufacturers and dealers are broken down per category and for the
 * whole, matched case-insensitively through KeyNumbers; each breakdown keeps its rows in
 * first-seen order, and Sorted returns a copy ordered by key.
 */
#include "core/statistics/CollectionStatistics.h"

#include <algorithm>
#include <unordered_map>

#include "core/text/Ascii.h"

namespace kv {

namespace {

// Any of the six low KatArt bits counts the article as rolling stock.
constexpr int32_t kRollingStockMask = 63;

void AddMoney(StatSums& s, const TDaten& a) {
    s.quantity += a.Stueck;
    s.value += a.Stueck * a.Preis;
    s.estimate += a.Stueck * a.Schaetzwert;
    s.purchase += a.Stueck * a.Kaufpreis;
}

// One number per key, the same for every spelling of it.
class KeyNumbers {
public:
    // Lower-cases into a reused buffer; a new key gets the next number (0, 1, 2 ... in first-seen
    // order), and "ABC" and "abc" share one.
    std::size_t Of(const std::string& key) {
        lower_.assign(key);
        for (char& ch : lower_) ch = AsciiLower(ch);
        return numbers_.try_emplace(lower_, numbers_.size()).first->second;
    }

private:
    std::unordered_map<std::string, std::size_t> numbers_;
    std::string lower_;
};

} // namespace

void StatBreakdown::Add(std::size_t keyNumber, const std::string& key, const TDaten& a) {
    // rowOfKey_ maps key numbers to rows, -1 for none yet, and grows on demand; a row keeps the
    // spelling seen first. Length is always added here, whatever the category's length flag says.
    if (keyNumber >= rowOfKey_.size()) rowOfKey_.resize(keyNumber + 1, -1);
    int32_t& row = rowOfKey_[keyNumber];
    if (row < 0) {
        row = static_cast<int32_t>(rows_.size());
        rows_.push_back({key, {}});
    }
    StatSums& s = rows_[static_cast<std::size_t>(row)].sums;
    AddMoney(s, a);
    s.length += a.Stueck * a.Laenge;
}

std::vector<StatBreakdown::Row> StatBreakdown::Sorted() const {
    std::vector<Row> out = rows_;
    // Stable, so rows whose keys compare equal keep the order they were first met in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Row& x, const Row& y) { return CompareIgnoringCase(x.key, y.key) < 0; });
    return out;
}

CollectionStatistics CollectionStatistics::Compute(const Collection& c) {
    CollectionStatistics st;
    const std::size_t n = c.categories.size();
    st.categories = n;
    st.sums.assign(n + 4, StatSums{});
    st.manufacturers.assign(n + 3, StatBreakdown{});
    st.dealers.assign(n + 3, StatBreakdown{});
    StatSums& whole = st.sums[st.WholeSlot()];
    KeyNumbers makers, dealers;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        ++st.articleCount;
        // Kategorie is 1-based; an article outside 1..n counts only in the article count, the
        // whole collection's sums and the whole collection's breakdowns.
        const bool known = a->Kategorie >= 1 && static_cast<std::size_t>(a->Kategorie) <= n;
        const TKategorie* k = known ? &c.categories[static_cast<std::size_t>(a->Kategorie) - 1] : nullptr;
        const double length = a->Stueck * a->Laenge;
        const std::size_t maker = makers.Of(a->Firma);
        const std::size_t dealer = dealers.Of(a->Haendler);
        if (k) {
            const std::size_t h = static_cast<std::size_t>(a->Kategorie) - 1;
            StatSums& s = st.sums[h];
            ++s.articles;
            AddMoney(s, *a);
            // Length counts only for categories whose Laenge flag is set.
            if (k->Laenge) s.length += length;
            st.manufacturers[h].Add(maker, a->Firma, *a);
            st.dealers[h].Add(dealer, a->Haendler, *a);
        }
        AddMoney(whole, *a);
        if (k && k->Laenge) whole.length += length;
        st.manufacturers[st.WholeSlot()].Add(maker, a->Firma, *a);
        st.dealers[st.WholeSlot()].Add(dealer, a->Haendler, *a);
        // The slots chosen by category kind need a category; overhead line and track gather length
        // only, while rolling stock also gets money.
        if (!k) continue;
        if (k->KatArt & kKatArtOberleitung) st.sums[st.OverheadSlot()].length += length;
        if (k->KatArt & kKatArtGleis) st.sums[st.TrackSlot()].length += length;
        if (k->KatArt & kRollingStockMask) {
            StatSums& r = st.sums[st.RollingStockSlot()];
            AddMoney(r, *a);
            r.length += length;
        }
    }
    return st;
}

} // namespace kv
