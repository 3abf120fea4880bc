// Printing and statistics over a collection of 100,000 articles: the template's categories plus
// realistic sample articles, built in memory.
//   ListPrintout  the all-articles list laid out onto the recording canvas: every cell text of
//                 the grid, fitted to its column, with page breaks and carry-over sums
//                 (about 1,300 pages; the goal is at most 1 s)
//   Statistics    the sums per category, for the summary slots and by manufacturer and dealer,
//                 and the overview's texts (the goal is at most 100 ms)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/printing/ListPrintout.h"
#include "core/printing/RecordingCanvas.h"
#include "core/records/Collection.h"
#include "core/statistics/CollectionStatistics.h"
#include "core/statistics/StatisticsTable.h"
#include "core/view/CellFormatter.h"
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

void BM_ListPrintout(benchmark::State& state) {
    Collection& c = Sample();
    c.currentCategory = kAllCategories;
    const Settings settings;
    const LocaleFormats loc;
    ViewRows rows;
    rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    const CellFormatter cells(c, settings, loc);
    ListPrintInput in;
    in.columns = &ActiveLayout(c);
    in.rows = rows.Rows();
    in.cells = &cells;
    in.locale = loc;
    in.viewTitle = "all articles";
    in.today = "13.12.2026";
    in.fileName = "/home/sammler/bahn.fvd";
    int pages = 0;
    for (auto _ : state) {
        RecordingCanvas canvas;
        canvas.countOnly = true;
        pages = PrintArticleList(canvas, in).pages;
        benchmark::DoNotOptimize(canvas.textCount);
    }
    state.counters["pages"] = pages;
    state.counters["columns"] = static_cast<double>(in.columns->size());
}
BENCHMARK(BM_ListPrintout)->Unit(benchmark::kMillisecond);

void BM_Statistics(benchmark::State& state) {
    Collection& c = Sample();
    const Settings settings;
    const LocaleFormats loc;
    for (auto _ : state) {
        const CollectionStatistics st = CollectionStatistics::Compute(c);
        const StatisticsTexts texts(c, st, settings, loc, nullptr);
        const StatTable t = texts.Table({});
        benchmark::DoNotOptimize(t.rows.data());
    }
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
