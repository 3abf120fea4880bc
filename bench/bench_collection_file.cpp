// Load and save of generated collections of 1,000, 10,000, 100,000 and 400,000 articles: the standard
// categories of the template plus realistic sample articles, without password, version 250.
//   LoadFromBytes  the reader on bytes already in memory
//   LoadFile       the reader on a real file (streamed through a window; the file is in the page cache)
//   Serialize      the writer into memory
//   SaveFile       the writer to a real file (temporary file beside it, flushed to disk, renamed)
// Bytes per second count the file's size. Freeing the loaded collection is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr uint32_t kSeed = 1;

// A folder of its own under the system's temporary folder, removed at the end of the run.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("kv-bench-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TempFolder& Temp() {
    static TempFolder t;
    return t;
}

struct Sample {
    Collection collection;
    std::string bytes;
    fs::path file;
};

// Built once per size and kept for the whole run.
Sample& SampleOf(int articles) {
    static std::map<int, std::unique_ptr<Sample>> samples;
    auto& s = samples[articles];
    if (!s) {
        s = std::make_unique<Sample>();
        Collection& c = s->collection;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = kVersion250;
        c.gauge = "H0";
        c.gaugeIndex = GaugeIndexOf(c.gauge);
        if (c.currency.empty()) c.currency.assign(1, '\x80'); // the euro sign
        AddSampleArticles(c, articles, kSeed);
        s->bytes = SerializeCollection(c);
        s->file = Temp().Path() / ("load-" + std::to_string(articles) + ".fvd");
        WriteFileAtomically(s->file, s->bytes);
    }
    return *s;
}

void Report(benchmark::State& state, const Sample& s) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(s.bytes.size());
}

// Loads the sample again and again with `load`; freeing the collection is not timed. The heap
// the loaded collection holds is reported against the file's size ("heap_x_file").
template <typename Load> void RunLoad(benchmark::State& state, Load load) {
    Sample& s = SampleOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto c = std::make_unique<Collection>();
        const std::size_t before = mallinfo2().uordblks;
        LoadResult r = load(s, *c);
        state.counters["heap_x_file"] =
            static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(s.bytes.size());
        if (r.articlesRead != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("wrong article count");
        benchmark::DoNotOptimize(c.get());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    Report(state, s);
}

void BM_LoadFromBytes(benchmark::State& state) {
    RunLoad(state, [](const Sample& s, Collection& c) { return LoadCollectionFromBytes(s.bytes, c); });
}

void BM_LoadFile(benchmark::State& state) {
    RunLoad(state, [](const Sample& s, Collection& c) { return LoadCollection(s.file, c); });
}

void BM_Serialize(benchmark::State& state) {
    Sample& s = SampleOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = SerializeCollection(s.collection);
        if (bytes.size() != s.bytes.size()) state.SkipWithError("other size than the first time");
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, s);
}

void BM_SaveFile(benchmark::State& state) {
    Sample& s = SampleOf(static_cast<int>(state.range(0)));
    const fs::path target = Temp().Path() / ("save-" + std::to_string(state.range(0)) + ".fvd");
    for (auto _ : state) SaveCollection(target, s.collection);
    if (fs::file_size(target) != s.bytes.size()) state.SkipWithError("the saved file has another size");
    Report(state, s);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_LoadFromBytes)->Apply(Sizes);
BENCHMARK(BM_LoadFile)->Apply(Sizes);
BENCHMARK(BM_Serialize)->Apply(Sizes);
BENCHMARK(BM_SaveFile)->Apply(Sizes);

BENCHMARK_MAIN();
