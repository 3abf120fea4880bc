// Filtering the article list of a collection of 100,000 articles (the template's categories plus
// realistic sample articles, built in memory): one rebuild of the list through the view predicate
// with a filter or the maintenance view, as every view change does while one is on.
//   FilterText        AND, one text field, not case-sensitive, found anywhere in the text
//   FilterTextCase    the same, case-sensitive
//   FilterTextOr      OR over a text, a number and a date
//   FilterNote        a note text, looked for in every article's text block
//   Maintenance       the maintenance view, 180 days, only vehicles
//   Search            a search through the whole stored chain that finds nothing
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/search/ArticleSearch.h"
#include "core/search/FilterState.h"
#include "core/search/MaintenanceRules.h"
#include "core/text/DateTime.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;
const double kToday = EncodeDate(2026, 12, 1);

Collection& Sample() {
    static std::unique_ptr<Collection> c;
    if (!c) {
        c = std::make_unique<Collection>();
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", *c);
        AddSampleArticles(*c, kArticles, 1);
        int i = 0;
        for (ArticleHandle a = c->articles.First(); a; a = a->Naechster, ++i)
            a->EnsureText().Text = (i % 50 == 0) ? "Radsatz getauscht, Motor ge\xF6lt\r\n"
                                                 : "Sammlerst\xFC"
                                                   "ck\r\n";
        c->currentCategory = kAllCategories;
    }
    return *c;
}

// A filter template as the edit window gives it with every box empty.
TDatenFelder EmptyFilter() {
    TDatenFelder t = *MaintenanceTemplate(kToday, 0);
    t.Wartung = kFilterNoDate;
    return t;
}

void Run(benchmark::State& state, const FilterState& f) {
    Collection& c = Sample();
    ViewRows rows;
    for (auto _ : state) {
        std::unique_ptr<ViewFilter> vf = f.MakeViewFilter(c.currentCategory);
        rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask, vf.get()));
        benchmark::DoNotOptimize(rows.Count());
    }
    state.counters["rows"] = rows.Count();
}

void BM_FilterText(benchmark::State& state) {
    FilterState f;
    TDatenFelder t = EmptyFilter();
    t.Beschreibung = "g\xFCterwagen"; // "Güterwagen" in any case of the ASCII letters
    f.SetFilter(t, MatchOptions{});
    Run(state, f);
}

void BM_FilterTextCase(benchmark::State& state) {
    FilterState f;
    TDatenFelder t = EmptyFilter();
    t.Haendler = "Modell";
    MatchOptions o;
    o.matchCase = true;
    f.SetFilter(t, o);
    Run(state, f);
}

void BM_FilterTextOr(benchmark::State& state) {
    FilterState f;
    TDatenFelder t = EmptyFilter();
    t.Farbe = "beige";
    t.Stueck = -4;
    t.Kaufdatum = kToday - 100;
    MatchOptions o;
    o.allMustMatch = false;
    f.SetFilter(t, o);
    Run(state, f);
}

void BM_FilterNote(benchmark::State& state) {
    FilterState f;
    MatchOptions o;
    o.noteText = "motor";
    f.SetFilter(EmptyFilter(), o);
    Run(state, f);
}

void BM_Maintenance(benchmark::State& state) {
    FilterState f;
    f.SetMaintenance(kToday, 180, true);
    Run(state, f);
}

void BM_Search(benchmark::State& state) {
    Collection& c = Sample();
    ArticleSearch s;
    TDatenFelder t;
    t.Kategorie = 0;
    t.Stueck = 0;
    t.Zustand = kZustandIgnorieren;
    t.Kaufdatum = t.Wartung = kNoDate;
    t.Beschreibung = "no such article";
    SearchPage page;
    s.SetTemplate(t, page, kAllCategories);
    for (auto _ : state) benchmark::DoNotOptimize(s.Search(c));
}

} // namespace

BENCHMARK(BM_FilterText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterTextCase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterTextOr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterNote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Maintenance)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
