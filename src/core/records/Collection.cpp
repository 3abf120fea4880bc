/*
 * Gives a collection its behaviour: gauge index lookup, password and key, category lookup that
 * never indexes past the list, appending articles at the end of both chains, and values derived
 * from the categories. AppendArticle keeps last_ to avoid walking the chain each time.
 */
#include "core/records/Collection.h"

#include "core/fileformat/Scrambler.h"
#include "core/text/Ascii.h"

namespace kv {

// Maps the eight listed gauges to 0..7 and "H0/00" to 3; any other text, the empty one included,
// gives 8, the default of gaugeIndex.
int GaugeIndexOf(const std::string& gauge) {
    static const char* const kGauges[] = {"2m (LGB)", "1", "0", "H0", "TT", "N", "Z", "S"};
    for (int i = 0; i < 8; ++i)
        if (gauge == kGauges[i]) return i;
    // The gauge dialog offers "H0/00" for H0; a collection created with it keeps its index.
    if (gauge == "H0/00") return 3;
    return 8;
}

Collection::Collection() : allArticlesLayout(DefaultAllArticlesLayout()) {
    allArticlesMarke.Compute(allArticlesLayout);
}

bool Collection::StandardSort() const {
    return sortKeys[0] == kNoSortKey && sortKeys[1] == kNoSortKey && sortKeys[2] == kNoSortKey;
}

void Collection::SetPassword(const std::string& pw) {
    password = pw;
    key = DeriveKey(pw);
    protectionMode = pw.empty() ? kNoProtection : kPasswordProtection;
}

// With no categories a static default is returned. With three categories, numbers 0 and 4 give
// categories[0] and number 2 gives categories[1].
const TKategorie& Collection::CategoryAt(int32_t number) const {
    static const TKategorie kFallback;
    if (categories.empty()) return kFallback;
    if (number < 1 || static_cast<std::size_t>(number) > categories.size()) return categories.front();
    return categories[static_cast<std::size_t>(number) - 1];
}

const TKategorie& Collection::CategoryOf(const TDaten& d) const {
    return CategoryAt(d.Kategorie);
}

ArticleHandle Collection::AppendArticle() {
    // last_ is checked again because undo or Destroy can unlink it, and a later link can put an
    // article after it; then the chain is walked once.
    if (last_ && !articles.IsLinked(last_)) last_ = nullptr;
    if (!last_ || last_->Naechster) last_ = articles.Last();
    ArticleHandle h = articles.Create();
    articles.LinkAfter(last_, h);
    last_ = h;
    return h;
}

void Collection::RecomputeMarks() {
    allArticlesMarke.Compute(allArticlesLayout);
    for (TKategorie& k : categories) k.Marke.Compute(k.Zellen);
}

void Collection::RecomputeExtraCaptions() {
    for (std::size_t n = 0; n < extraCaptionSame.size(); ++n) {
        bool same = true;
        // With no category or only one, every extra caption counts as the same.
        for (std::size_t i = 1; i < categories.size() && same; ++i)
            same = Trim(categories[i].ZusatzB[n]) == Trim(categories[0].ZusatzB[n]);
        extraCaptionSame[n] = same;
    }
}

void Collection::Clear() {
    *this = Collection();
}

} // namespace kv
