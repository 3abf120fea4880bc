// Commands on many articles over a view of 100,000 articles (the template's categories plus
// realistic sample articles, built in memory):
//   SelectAllWithSums   the selection takes the view's rows, selects all and sums them for the
//                       status bar (count and money display)
//   BulkEditOneField    "Change selected articles..." writing the dealer to every article: plan,
//                       confirmation text, apply and the undo's restore
//   PriceChange         "Change prices..." +8 % on the catalogue price: plan with preview and
//                       totals, apply and the undo's restore
//   ClipboardRoundTrip  10,000 articles with their texts onto the clipboard block and back
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/articlecommands/ClipboardArticles.h"
#include "core/bulk/BulkEdit.h"
#include "core/bulk/BulkPrice.h"
#include "core/bulk/Selection.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/records/Collection.h"
#include "core/view/StatusTexts.h"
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
        AddSampleArticles(*c, kArticles, 1);
        for (ArticleHandle a = c->articles.First(); a; a = a->Naechster)
            a->EnsureText().Text = "Sammlerst\xFC"
                                   "ck\r\n";
        c->currentCategory = kAllCategories;
    }
    return *c;
}

const ViewRows& AllRows() {
    static ViewRows rows;
    if (rows.Count() == 0) rows.Rebuild(Sample(), ViewPredicate(Sample(), kNoPseudoMask));
    return rows;
}

void BM_SelectAllWithSums(benchmark::State& state) {
    const ViewRows& rows = AllRows();
    const LocaleFormats loc;
    const MoneyFormat money(loc, "EUR");
    ArticleSelection s;
    for (auto _ : state) {
        s.Attach(rows);
        s.SelectOnly(0);
        s.SelectAll();
        auto texts = SelectionStatusTexts(s, kStatusPieces, kStatusCatalogue, money, loc);
        benchmark::DoNotOptimize(texts);
    }
    state.counters["rows"] = s.Count();
}

void BM_BulkEditOneField(benchmark::State& state) {
    Collection& c = Sample();
    const std::vector<ArticleHandle> articles = AllRows().Rows();
    std::size_t changed = 0;
    for (auto _ : state) {
        BulkEdit e;
        e.Set("Haendler", std::string("Modellbahnladen am Markt"));
        BulkEditPlanResult r = PlanBulkEdit(c, articles, std::move(e), 46000.5);
        benchmark::DoNotOptimize(BulkEditConfirmation(*r.plan, LocaleFormats{}));
        const BulkEditUndo u = ApplyBulkEdit(c, *r.plan);
        changed = u.articles.size();
        RestoreBulkEdit(c, u);
    }
    state.counters["changed"] = static_cast<double>(changed);
}

void BM_PriceChange(benchmark::State& state) {
    Collection& c = Sample();
    const std::vector<ArticleHandle> articles = AllRows().Rows();
    std::size_t changed = 0, undoBytes = 0;
    for (auto _ : state) {
        PricePlanResult r = PlanPriceChange(articles, {PriceField::Catalogue, PriceStep::Percent, 8});
        const PriceUndo u = ApplyPriceChange(c, *r.plan);
        changed = u.entries.size();
        undoBytes = u.entries.capacity() * sizeof(PriceUndoEntry);
        RestorePrices(c, u);
    }
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["undo_bytes_per_article"] = changed ? static_cast<double>(undoBytes) / changed : 0;
}

void BM_ClipboardRoundTrip(benchmark::State& state) {
    const std::vector<ArticleHandle>& rows = AllRows().Rows();
    const std::vector<ArticleHandle> some(rows.begin(), rows.begin() + 10000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string block = EncodeClipboardArticles(some, "/home/u/Sammlung/LOKS");
        auto back = DecodeClipboardArticles(block);
        bytes = block.size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["block_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_SelectAllWithSums)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BulkEditOneField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PriceChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClipboardRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
