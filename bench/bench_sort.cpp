// Sorting collections of 10,000, 100,000 and 400,000 articles (the template's categories plus realistic
// sample articles), each run from the same shuffled order, through the one entry point the main window and
// the command-line tool use. Key mixes:
//   ThreeTextKeys  manufacturer, railroad, description (many equal values: every key has work)
//   Standard       manufacturer, article number, prefix, suffix
//   NumberFollowers article number with prefix, suffix and kinematics after it, then description
//   DateMoney      purchase date descending, increase in value, price descending
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/sort/CollectionSort.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

struct Sample {
    int articles = 0;
    Collection c;
    std::vector<ArticleHandle> shuffled;
};

// One sample at a time (the runs go size by size), made again when the size changes.
Sample& TheSample(int articles) {
    static std::unique_ptr<Sample> s;
    if (!s || s->articles != articles) {
        s.reset();
        s = std::make_unique<Sample>();
        s->articles = articles;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", s->c);
        AddSampleArticles(s->c, articles, 1);
        s->shuffled = s->c.articles.InStoredOrder();
        std::shuffle(s->shuffled.begin(), s->shuffled.end(), std::mt19937(42));
    }
    return *s;
}

void BM_Sort(benchmark::State& state, std::array<int32_t, 3> keys) {
    const int articles = static_cast<int>(state.range(0));
    Sample& s = TheSample(articles);
    s.c.sortKeys = keys;
    for (auto _ : state) {
        state.PauseTiming();
        s.c.articles.Reorder(s.shuffled);
        state.ResumeTiming();
        SortCollection(s.c);
        benchmark::DoNotOptimize(s.c.articles.First());
    }
    state.SetItemsProcessed(state.iterations() * articles);
}

// Every key mix at each size, size by size, so that each sample is made once.
const int kRegistered = [] {
    const std::pair<const char*, std::array<int32_t, 3>> mixes[] = {
        {"ThreeTextKeys", {1, 9, 12}},
        {"Standard", {65535, 65535, 65535}},
        {"NumberFollowers", {3, 12, 65535}},
        {"DateMoney", {-20, 74, -17}},
    };
    for (int articles : {10000, 100000, 400000})
        for (const auto& [name, keys] : mixes)
            benchmark::RegisterBenchmark((std::string("BM_Sort/") + name).c_str(),
                                         [keys = keys](benchmark::State& st) { BM_Sort(st, keys); })
                ->Arg(articles)
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
