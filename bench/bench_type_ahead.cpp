// Find as you type in a collection of 100,000 articles (the template's categories plus realistic
// sample articles, built in memory), all-articles view with its default columns:
//   Prepare     reading every row's shown texts once per view, when the search box gets the focus
//   Keystroke   one keystroke that needs a scan of every row (the text was changed, not only
//               lengthened), alternating "g\xFC" and "lok"
//   Lengthened  one keystroke that lengthens the text ("g\xFCter" after "g\xFCte"): only the
//               rows the shorter text left are looked at
//   Missing     a text no row contains, scanned over every row
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/view/CellFormatter.h"
#include "core/view/TypeAhead.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;

struct Sample {
    Collection c;
    Settings s;
    LocaleFormats loc;
    ViewRows rows;
    std::unique_ptr<CellFormatter> cells;
};

Sample& TheSample() {
    static std::unique_ptr<Sample> p;
    if (!p) {
        p = std::make_unique<Sample>();
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", p->c);
        AddSampleArticles(p->c, kArticles, 1);
        p->c.currentCategory = kAllCategories;
        p->rows.Rebuild(p->c, ViewPredicate(p->c, kNoPseudoMask));
        p->cells = std::make_unique<CellFormatter>(p->c, p->s, p->loc);
    }
    return *p;
}

TypeAhead& Prepared() {
    static std::unique_ptr<TypeAhead> t;
    if (!t) {
        Sample& s = TheSample();
        t = std::make_unique<TypeAhead>();
        t->Prepare(s.rows.Rows(), *s.cells, ActiveLayout(s.c));
    }
    return *t;
}

void BM_Prepare(benchmark::State& state) {
    Sample& s = TheSample();
    TypeAhead t;
    for (auto _ : state) {
        t.Prepare(s.rows.Rows(), *s.cells, ActiveLayout(s.c));
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = static_cast<double>(s.rows.Count());
}

void BM_Keystroke(benchmark::State& state) {
    TypeAhead& t = Prepared();
    bool odd = false;
    std::size_t found = 0;
    for (auto _ : state) {
        odd = !odd;
        found = t.Narrow(odd ? "g\xFC" : "lok").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found);
}

void BM_Lengthened(benchmark::State& state) {
    TypeAhead& t = Prepared();
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.Narrow("g\xFCte");
        state.ResumeTiming();
        found = t.Narrow("g\xFCter").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found);
}

void BM_Missing(benchmark::State& state) {
    TypeAhead& t = Prepared();
    bool odd = false;
    std::size_t found = 0;
    for (auto _ : state) {
        odd = !odd;
        found = t.Narrow(odd ? "xq" : "qx").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found);
}

} // namespace

BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lengthened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Missing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
