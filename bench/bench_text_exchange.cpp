// Text export and import of 100,000 articles (the template's categories plus realistic sample
// articles), in the tab format and in CSV (UTF-8); and the currency conversion of the same
// collection. Bytes per second are the file's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/exchange/TextColumns.h"
#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/prices/PriceChange.h"
#include "core/records/Collection.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 100000;

// Built once and shared by every benchmark here; the template's own articles are cleared first, so
// the collection holds exactly kArticles sample articles, the count BM_Import checks for.
Collection& TheSample() {
    static std::unique_ptr<Collection> c;
    if (!c) {
        c = std::make_unique<Collection>();
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", *c);
        c->articles.Clear();
        AddSampleArticles(*c, kArticles, 1);
    }
    return *c;
}

ExportSettings Settings(ExchangeFormat f) {
    ExportSettings s;
    s.format = f;
    s.pictureFolder = "/data/pictures";
    return s;
}

// The first argument is the format's integer value, cast back here; bytes keeps the size of the
// last export, and throughput is iterations times that one file size.
void BM_Export(benchmark::State& state) {
    const ExchangeFormat f = static_cast<ExchangeFormat>(state.range(0));
    Collection& c = TheSample();
    std::size_t bytes = 0;
    for (auto _ : state) {
        ExportOutcome out = ExportArticles(c, {}, Settings(f));
        bytes = out.bytes.size();
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The file is exported once, outside the timing; each round imports it into a fresh collection
// that has only the source's categories, and building and freeing that collection are paused so
// only ImportArticles is timed.
void BM_Import(benchmark::State& state) {
    const ExchangeFormat f = static_cast<ExchangeFormat>(state.range(0));
    Collection& source = TheSample();
    const std::string bytes = ExportArticles(source, {}, Settings(f)).bytes;
    UnattendedImportDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Collection>();
        target->categories = source.categories;
        state.ResumeTiming();
        ImportResult r = ImportArticles(*target, bytes, dialogs, ImportSettings{});
        // Any count other than 100,000 imported articles marks the run as failed instead of
        // reporting a misleading time.
        if (r.articles != static_cast<std::size_t>(kArticles)) state.SkipWithError("articles missing");
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// A CSV file of 50 MB whose 105 header names are all known (Arg 0) or all unknown (Arg 1); the
// lines carry only their first five values, so an unknown column finds no sample values in them.
const std::string& HeaderFile(bool unknown) {
    // One cached file per flag, index 0 for known and 1 for unknown names; an empty string means
    // it has not been built yet.
    static std::string files[2];
    std::string& f = files[unknown ? 1 : 0];
    if (!f.empty()) return f;
    // The UTF-8 byte order mark starts the file, as a CSV export in UTF-8 would.
    f = "\xEF\xBB\xBF";
    for (int e = 0; e < kTextColumnCount; ++e) {
        if (e > 0) f += ',';
        f += unknown ? "Column " + std::to_string(e + 1) : std::string(ColumnOfElement(e)->element);
    }
    f += "\r\n";
    // Lines are added until the file reaches 50 << 20 = 52,428,800 bytes; at about 100 bytes a
    // line that is roughly half a million lines.
    for (int line = 0; f.size() < (std::size_t{50} << 20); ++line)
        f += "N" + std::to_string(line) + ",Locomotives,\"Maker, Ltd\",Model " + std::to_string(line % 977) +
             " with a description of some length,\"More text, quoted\"\r\n";
    return f;
}

void BM_ImportHeader(benchmark::State& state) {
    const std::string& bytes = HeaderFile(state.range(0) != 0);
    UnattendedImportDialogs dialogs;
    ImportSettings s;
    // The cap of one million lines stays above the roughly half a million lines the file holds, so
    // the whole file is read.
    s.maxLines = 1000000;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Collection>();
        target->categories = TheSample().categories;
        state.ResumeTiming();
        ImportResult r = ImportArticles(*target, bytes, dialogs, s);
        benchmark::DoNotOptimize(r.articles);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetLabel(state.range(0) != 0 ? "unknown columns" : "known columns");
}

void BM_CurrencyConversion(benchmark::State& state) {
    Collection& c = TheSample();
    for (auto _ : state) {
        // Converting there and back keeps the prices within rounding of where they started, since
        // the shared sample is changed in place.
        ConvertCurrency(c, 1.95583, 1);
        ConvertCurrency(c, 1, 1.95583); // back again, so every run starts from similar prices
    }
    // Each iteration converts all 100,000 articles twice, hence 2 * kArticles items.
    state.SetItemsProcessed(state.iterations() * 2 * kArticles);
    state.SetLabel("two conversions per iteration");
}

} // namespace

// Both formats are passed as their integer values, which BM_Export and BM_Import read back through
// state.range(0).
BENCHMARK(BM_Export)
    ->Arg(static_cast<int>(ExchangeFormat::Tab))
    ->Arg(static_cast<int>(ExchangeFormat::Csv))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->Arg(static_cast<int>(ExchangeFormat::Tab))
    ->Arg(static_cast<int>(ExchangeFormat::Csv))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHeader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrencyConversion)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
