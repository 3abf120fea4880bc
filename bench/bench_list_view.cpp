// The article list over a collection of 100,000 articles: the template's categories plus
// realistic sample articles, built in memory.
//   SelectView   one walk of the display chain: the row list and the status sums and texts, for
//                the all-articles view, a pseudo-category, one category and the wish-model states
//                (from the second selection on, the walk asks for the articles ahead of time)
//   FirstSelectView the same for the first selection after loading, without that help
//   ScreenCells  the cell texts of one screen, 50 rows by the 12 columns of a wide layout
//                (composite number and description, money, dates, lengths, condition)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/view/CellFormatter.h"
#include "core/view/StatusTexts.h"
#include "core/view/ViewPredicate.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;

Collection& Sample() {
    static std::unique_ptr<Collection> c;
    if (!c) {
        c = std::make_unique<Collection>();
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", *c);
        if (c->currency.empty()) c->currency.assign(1, '\x80');
        AddSampleArticles(*c, kArticles, 1);
        c->RecomputeMarks();
        c->RecomputeExtraCaptions();
    }
    return *c;
}

// Arguments: view code, pseudo-category (-1 none), wish-model state.
void BM_SelectView(benchmark::State& state) {
    Collection& c = Sample();
    c.currentCategory = static_cast<int32_t>(state.range(0));
    const int pseudo = static_cast<int>(state.range(1));
    c.wishFilter = static_cast<WishFilter>(state.range(2));
    ViewState v;
    if (pseudo >= 0) v.ChoosePseudoCategory(kPseudoCategories[static_cast<std::size_t>(pseudo)]);
    const LocaleFormats loc;
    const MoneyFormat money(loc, c.currency);
    ViewRows rows;
    for (auto _ : state) {
        rows.Rebuild(c, ViewPredicate(c, v.pseudoMask));
        std::string count = CountStatusText(rows.Sums(), kStatusPieces, loc);
        std::string price = PriceStatusText(rows.Sums(), kStatusCatalogue, money, loc);
        benchmark::DoNotOptimize(count.data());
        benchmark::DoNotOptimize(price.data());
    }
    state.counters["rows"] = rows.Count();
}

// The first selection after loading: the walk has no addresses of an earlier walk to ask ahead for.
void BM_FirstSelectView(benchmark::State& state) {
    Collection& c = Sample();
    c.currentCategory = kAllCategories;
    c.wishFilter = WishFilter::All;
    for (auto _ : state) {
        ViewRows rows;
        rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
        benchmark::DoNotOptimize(rows.Sums().catalogue);
        state.PauseTiming();
        rows.Clear();
        state.ResumeTiming();
    }
}

void BM_ScreenCells(benchmark::State& state) {
    Collection& c = Sample();
    c.currentCategory = kAllCategories;
    c.wishFilter = WishFilter::All;
    const ColumnLayout saved = c.allArticlesLayout;
    c.allArticlesLayout.clear();
    for (int id : {1, 3, 5, 7, 12, 17, 18, 20, 28, 44, 74, 82})
        c.allArticlesLayout.push_back(TZelle{id, 100, 0});
    c.RecomputeMarks();
    Settings s;
    s.FarbeInText = s.WappenInText = s.NameInText = true;
    const LocaleFormats loc;
    ViewRows rows;
    rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    const CellFormatter f(c, s, loc);
    const int first = rows.Count() / 2; // a screen in the middle of the list
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int r = first; r < first + 50; ++r)
            for (const TZelle& z : c.allArticlesLayout) {
                std::string t = f.Text(*rows.At(r), z.Feld);
                bytes += t.size();
                benchmark::DoNotOptimize(t.data());
            }
    }
    benchmark::DoNotOptimize(bytes);
    c.allArticlesLayout = saved;
    c.RecomputeMarks();
}

} // namespace

BENCHMARK(BM_SelectView)
    ->ArgNames({"view", "pseudo", "wish"})
    ->Args({kAllCategories, -1, -2})
    ->Args({kAllCategories, 2, -2})
    ->Args({kAllCategories, -1, -1})
    ->Args({1, -1, -2})
    ->Args({1, -1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstSelectView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScreenCells)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
