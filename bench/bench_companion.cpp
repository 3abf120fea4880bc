// Opening and saving a collection with its companion database against the same collection
// without one: 100,000 articles; the companion holds 300,000 pictures (three an article, with
// captions), 2,000 storage places and a place for every article.
//   Open*   the collection file read and, with a companion, its file read into memory (its header,
//           length and tables checked; its pages are walked before it is first written back)
//   Save*   a save as the document makes it, with the backup copy: the collection file written
//           (temporary file, flushed, renamed); with an unchanged companion only its backup copy
//           is linked again
//   SaveWithCompanionChanged  the same after a change of the companion: it is written whole first
//           (serialized, temporary file, flushed, renamed), its pages walked once before
// The files are in the page cache. Compare the pairs: the companion should add at most 20 % to
// opening and to saving; writing a changed companion costs what writing its bytes costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/companion/CompanionFile.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100'000;
constexpr int kPlaces = 2'000;

struct Files {
    fs::path folder, plain, with;
    Collection collection; // with its companion
    Files() {
        std::random_device rd;
        folder = fs::temp_directory_path() / ("kv-bench-companion-" + std::to_string(rd()));
        fs::create_directories(folder);
        plain = folder / "plain.fvd";
        with = folder / "with.fvd";
        Collection& c = collection;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = kVersion250;
        c.gauge = "H0";
        c.gaugeIndex = GaugeIndexOf(c.gauge);
        c.currency.assign(1, '\x80');
        AddSampleArticles(c, kArticles, 1);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            a->Inventarnummer = std::to_string(++n);
        SaveCollection(plain, c);
        Companion& db = c.companion;
        db.Exec("BEGIN");
        {
            CompanionQuery place(db.Db(),
                                 "INSERT INTO place(id, parent, name, position) VALUES (?1, ?2, ?3, ?4)");
            for (int i = 1; i <= kPlaces; ++i) {
                place.Bind(1, int64_t{i});
                if (i <= 20)
                    place.BindNull(2);
                else
                    place.Bind(2, int64_t{1 + (i % 20)});
                place.Bind(3, "Box " + std::to_string(i)).Bind(4, int64_t{i}).Run();
            }
            CompanionQuery picture(
                db.Db(), "INSERT INTO picture(article, position, file, caption) VALUES (?1, ?2, ?3, ?4)");
            CompanionQuery at(db.Db(), "INSERT INTO article_place(article, place) VALUES (?1, ?2)");
            for (int i = 1; i <= kArticles; ++i) {
                const std::string number = std::to_string(i);
                for (int p = 1; p <= 3; ++p)
                    picture.Bind(1, number)
                        .Bind(2, int64_t{p})
                        .Bind(3, p < 3 ? std::string() : "pictures/" + number + "-underside.jpg")
                        .Bind(4, p == 1   ? "front view, as bought"
                                 : p == 2 ? "side view"
                                          : "underside with the seller's label")
                        .Run();
                at.Bind(1, number).Bind(2, int64_t{1 + i % kPlaces}).Run();
            }
        }
        db.Exec("COMMIT");
        SaveCollectionAndCompanion(with, c, {});
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Files& TheFiles() {
    static Files f;
    return f;
}

void BM_OpenPlain(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        auto c = std::make_unique<Collection>();
        LoadCollection(f.plain, *c);
        benchmark::DoNotOptimize(c->ArticleCount());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}

void BM_OpenWithCompanion(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        auto c = std::make_unique<Collection>();
        LoadCollection(f.with, *c);
        CompanionLoad load = LoadCompanionFile(f.with, c->password);
        if (load.damaged) state.SkipWithError(load.message.c_str());
        c->companion = std::move(load.companion);
        benchmark::DoNotOptimize(c->companion.Open());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}

SaveOptions WithBackup() {
    SaveOptions so;
    so.backup = true;
    return so;
}

void BM_SavePlain(benchmark::State& state) {
    Files& f = TheFiles();
    Companion kept = std::move(f.collection.companion);
    for (auto _ : state) SaveCollection(f.plain, f.collection, WithBackup());
    f.collection.companion = std::move(kept);
}

void BM_SaveWithCompanion(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        CompanionSave plan;
        plan.action = CompanionSave::Action::KeepBackup;
        plan.file = CompanionPathFor(f.with);
        WritePlannedCompanion(plan, f.with, f.collection.password, true);
        SaveCollection(f.with, f.collection, WithBackup());
    }
}

void BM_SaveWithCompanionChanged(benchmark::State& state) {
    Files& f = TheFiles();
    for (auto _ : state) {
        CompanionSave plan;
        plan.action = CompanionSave::Action::Write;
        plan.file = CompanionPathFor(f.with);
        plan.damage = f.collection.companion.Verify();
        plan.image = f.collection.companion.Image();
        WritePlannedCompanion(plan, f.with, f.collection.password, true);
        SaveCollection(f.with, f.collection, WithBackup());
    }
}

} // namespace

BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenWithCompanion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveWithCompanion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveWithCompanionChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
