// Undo and redo of the two largest steps a collection makes: a price change over 100,000 articles
// (the step keeps the old prices) and a sort of 400,000 articles by three text keys (the step keeps
// the old order). Each run times one undo or one redo; the counter bytes_per_article is the memory
// the step holds, divided by the number of articles.
// The commands on many articles as the window runs them, each with its undo: "Change selected
// articles..." writing the dealer to 100,000 articles (the step keeps the articles it changes) and
// "Change prices..." +8 % on 100,000 catalogue prices (the step keeps the old prices).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/bulk/BulkEdit.h"
#include "core/bulk/BulkPrice.h"
#include "core/document/Document.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/sort/CollectionSort.h"
#include "core/sort/SortCommand.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

struct Silent : Prompter {
    Answer Ask(std::string_view, MessageKind, Buttons) override { return Answer::OK; }
};

struct NoDialogs : DocumentDialogs {
    std::optional<OpenChoice> ChooseCollectionToOpen(const fs::path&) override { return std::nullopt; }
    std::optional<SaveChoice> ChooseSaveTarget(const fs::path&) override { return std::nullopt; }
    void ChooseGauge(GaugeChoice&) override {}
    PasswordResult AskPassword(PasswordUse, int16_t) override { return {}; }
};

struct Sample {
    Silent prompter;
    NoDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view};
};

std::unique_ptr<Sample> MakeSample(int articles) {
    auto s = std::make_unique<Sample>();
    LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", s->doc.ForTesting());
    AddSampleArticles(s->doc.ForTesting(), articles, 1);
    return s;
}

// A price change of every article: one step.
std::unique_ptr<Sample> PriceChanged(int articles) {
    auto s = MakeSample(articles);
    StepRecorder step(s->doc);
    step.WatchNumbers(PriceFields());
    for (ArticleHandle a = s->doc.collection.articles.First(); a; a = a->Naechster)
        a->Preis = a->Preis * 1.1 + 1;
    step.Commit(CountedName("price change", static_cast<std::size_t>(articles)));
    return s;
}

// A shuffled collection sorted by manufacturer, railway company and description: one step.
std::unique_ptr<Sample> Sorted(int articles) {
    auto s = MakeSample(articles);
    Collection& c = s->doc.ForTesting();
    std::vector<ArticleHandle> order = c.articles.InStoredOrder();
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    c.articles.Reorder(order);
    SimpleEditCommand sort = SortCommand({1, 9, 12});
    s->doc.Run(sort);
    return s;
}

// Times undo (`undo`) or redo; the other one runs untimed between the timed ones.
void Run(benchmark::State& state, Sample& s, bool undo) {
    Document& doc = s.doc;
    const double articles = static_cast<double>(doc.collection.ArticleCount());
    state.counters["bytes_per_article"] = static_cast<double>(doc.Steps().Bytes()) / articles;
    for (auto _ : state) {
        if (undo) {
            doc.Undo();
            state.PauseTiming();
            doc.Redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            doc.Undo();
            state.ResumeTiming();
            doc.Redo();
        }
        benchmark::DoNotOptimize(doc.collection.articles.First());
    }
    if (doc.Steps().Count() != 1 || !doc.CanUndo()) state.SkipWithError("the step is missing");
}

Sample& PriceSample() {
    static std::unique_ptr<Sample> s = PriceChanged(100000);
    return *s;
}

Sample& SortSample() {
    static std::unique_ptr<Sample> s = Sorted(400000);
    return *s;
}

void BM_UndoPriceChange100k(benchmark::State& state) {
    Run(state, PriceSample(), true);
}
void BM_RedoPriceChange100k(benchmark::State& state) {
    Run(state, PriceSample(), false);
}
void BM_UndoSort400k(benchmark::State& state) {
    Run(state, SortSample(), true);
}
void BM_RedoSort400k(benchmark::State& state) {
    Run(state, SortSample(), false);
}

// One command on every article as one step, then its undo (the collection is as before again).
void BM_BulkChangeAndUndo100k(benchmark::State& state) {
    static std::unique_ptr<Sample> s = MakeSample(100000);
    Document& doc = s->doc;
    const std::vector<ArticleHandle> articles = doc.collection.articles.InStoredOrder();
    std::size_t held = 0;
    int n = 0;
    for (auto _ : state) {
        BulkEdit e;
        e.Set("Haendler", std::string(++n % 2 ? "Modellbahnladen am Markt" : "Spielwaren Huber"));
        BulkEditPlanResult r = PlanBulkEdit(doc.collection, articles, std::move(e), 46000.5);
        StepRecorder step(doc);
        BulkEditUndo undo = ApplyBulkEdit(step.Edit(), *r.plan);
        step.Include(std::make_unique<BulkEditStep>(*r.plan, std::move(undo)));
        doc.SortArticles();
        step.Commit(CountedName("change", r.plan->articles.size()));
        held = doc.Steps().Bytes();
        doc.Undo();
    }
    state.counters["bytes_per_article"] = static_cast<double>(held) / static_cast<double>(articles.size());
}

void BM_PriceChangeAndUndo100k(benchmark::State& state) {
    static std::unique_ptr<Sample> s = MakeSample(100000);
    Document& doc = s->doc;
    const std::vector<ArticleHandle> articles = doc.collection.articles.InStoredOrder();
    std::size_t held = 0;
    for (auto _ : state) {
        PricePlanResult r =
            PlanPriceChange(articles, PriceChangeSpec{PriceField::Catalogue, PriceStep::Percent, 8});
        StepRecorder step(doc);
        step.WatchNumbers({NumberField{&TDatenFelder::Preis, nullptr}});
        ApplyPriceChange(step.Edit(), *r.plan);
        doc.SortArticles();
        step.Commit(CountedName("price change", r.plan->changing));
        held = doc.Steps().Bytes();
        doc.Undo();
    }
    state.counters["bytes_per_article"] = static_cast<double>(held) / static_cast<double>(articles.size());
}

BENCHMARK(BM_BulkChangeAndUndo100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceChangeAndUndo100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPriceChange100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoPriceChange100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSort400k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoSort400k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
