// Opening and saving a generated collection of 100,000 articles as a plain collection file and as
// an encrypted collection (".fvdx"), with a companion database of 20,000 picture captions:
//   SavePlain / OpenPlain          the collection file and the companion file beside it
//   SaveEncrypted / OpenEncrypted  both sealed in one file, with the key already derived (as the
//                                  window keeps it from opening or encrypting on), the sealing and
//                                  unsealing on a second thread beside the format's writer and reader
//   DeriveKey                      the moderate key derivation, paid once per open
// Freeing the loaded collection is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/companion/CompanionFile.h"
#include "core/crypto/EncryptedCollection.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;
constexpr std::string_view kPassphrase = "Nordkopf Stellwerk sieben";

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

struct Sample {
    TempFolder folder;
    Collection collection;
    SealKey key;
    fs::path plain, sealed;
};

Sample& TheSample() {
    static std::unique_ptr<Sample> s;
    if (!s) {
        s = std::make_unique<Sample>();
        Collection& c = s->collection;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = kVersion250;
        c.gauge = "H0";
        c.gaugeIndex = GaugeIndexOf(c.gauge);
        if (c.currency.empty()) c.currency.assign(1, '\x80');
        AddSampleArticles(c, kArticles, 1);
        for (int i = 1; i <= 20000; ++i)
            CompanionQuery(c.companion.Db(),
                           "INSERT INTO picture(article, position, caption) VALUES (?1, 1, ?2)")
                .Bind(1, std::to_string(i))
                .Bind(2, "the left side, with the open doors and the load " + std::to_string(i))
                .Run();
        s->key = DeriveSealKey(kPassphrase, KdfParams::Moderate());
        s->plain = s->folder.Path() / "plain.fvd";
        s->sealed = s->folder.Path() / "sealed.fvdx";
        SaveCollectionAndCompanion(s->plain, c, {});
        PrepareSave(c, {});
        WriteEncryptedCollection(
            s->sealed, SealCollectionImages(SerializePreparedCollection(c, {}), c.companion.Image(), s->key),
            false);
    }
    return *s;
}

void BM_SavePlain(benchmark::State& state) {
    Sample& s = TheSample();
    for (auto _ : state) {
        SaveOptions so;
        PrepareSave(s.collection, so);
        WriteCompanionFile(s.plain, s.collection.companion.Image(), false);
        WritePreparedCollection(s.plain, s.collection, so);
    }
}

void BM_SaveEncrypted(benchmark::State& state) {
    Sample& s = TheSample();
    for (auto _ : state) {
        SaveOptions so;
        PrepareSave(s.collection, so);
        const Collection& c = s.collection;
        WriteEncryptedCollection(
            s.sealed, c.companion.Image(), [&](const ByteSink& out) { StreamPreparedCollection(c, so, out); },
            s.key, false);
    }
}

template <typename Open> void RunOpen(benchmark::State& state, Open open) {
    Sample& s = TheSample();
    for (auto _ : state) {
        auto c = std::make_unique<Collection>();
        open(s, *c);
        if (c->ArticleCount() != static_cast<std::size_t>(kArticles))
            state.SkipWithError("wrong article count");
        benchmark::DoNotOptimize(c.get());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}

void BM_OpenPlain(benchmark::State& state) {
    RunOpen(state, [](Sample& s, Collection& c) {
        LoadCollection(s.plain, c);
        c.companion = std::move(LoadCompanionFile(s.plain, "").companion);
    });
}

void BM_OpenEncrypted(benchmark::State& state) {
    RunOpen(state, [](Sample& s, Collection& c) {
        std::string companion;
        LoadEncryptedCollection(s.sealed, kPassphrase, s.key, c, companion);
        c.companion = Companion::FromImage(companion);
    });
}

void BM_DeriveKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(NewEncryptionKey(kPassphrase).Valid());
}

} // namespace

BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveEncrypted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenEncrypted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
