// Sorting a collection of 100,000 articles (the template's categories plus realistic sample
// articles), each run from the same shuffled order, through the one entry point the main window
// and the command-line tool use. Key mixes:
//   ThreeTextKeys  manufacturer, railroad, description (many equal values: every key has work)
//   Standard       manufacturer, article number, prefix, suffix
//   NumberFollowers article number with prefix, suffix and kinematics after it, then description
//   DateMoney      purchase date descending, increase in value, price descending
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "core/data/Collection.h"
#include "core/data/CollectionFile.h"
#include "core/data/SampleCollection.h"
#include "core/sort/CollectionSort.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;

struct Sample {
    Collection c;
    std::vector<ArticleHandle> shuffled;
};

Sample& TheSample() {
    static std::unique_ptr<Sample> s;
    if (!s) {
        s = std::make_unique<Sample>();
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", s->c);
        AddSampleArticles(s->c, kArticles, 1);
        s->shuffled = s->c.articles.InStoredOrder();
        std::shuffle(s->shuffled.begin(), s->shuffled.end(), std::mt19937(42));
    }
    return *s;
}

void BM_Sort(benchmark::State& state, std::array<int32_t, 3> keys) {
    Sample& s = TheSample();
    s.c.sortKeys = keys;
    for (auto _ : state) {
        state.PauseTiming();
        s.c.articles.Reorder(s.shuffled);
        state.ResumeTiming();
        SortCollection(s.c);
        benchmark::DoNotOptimize(s.c.articles.First());
    }
    state.SetItemsProcessed(state.iterations() * kArticles);
}

} // namespace

BENCHMARK_CAPTURE(BM_Sort, ThreeTextKeys, std::array<int32_t, 3>{1, 9, 12})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, Standard, std::array<int32_t, 3>{65535, 65535, 65535})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, NumberFollowers, std::array<int32_t, 3>{3, 12, 65535})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, DateMoney, std::array<int32_t, 3>{-20, 74, -17})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
