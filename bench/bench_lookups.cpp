// The edit window's lookups with every lookup list at 10,000 entries: filling the boxes when the
// window opens, dropping down one list, learning a value with its sort, the long-name lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "core/article/EditLookups.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

using namespace kv;

namespace {

constexpr int kEntries = 10000;

struct Filled {
    TAddressLists addresses;
    THilfsDBLists lookups;
    Filled() {
        CreateDefaultLists(addresses, lookups);
        for (int l = 0; l < lookups.Count(); ++l) {
            THilfsDBList& list = lookups.Items(l);
            for (int i = 0; i < kEntries; ++i) {
                THilfsDB& e = list.AddNew();
                e.Name = "Eintrag " + std::to_string((i * 7919) % kEntries);
                e.Kuerzel = "K" + std::to_string(i) + (i % 2 ? ";III" : "");
            }
            list.Sort();
        }
        for (int a = 0; a < addresses.Count(); ++a)
            for (int i = 0; i < kEntries; ++i) {
                TAddress& ad = addresses.Items(a).AddNew();
                ad.Kuerzel = "m" + std::to_string(i);
                ad.Anzeigename = "Hersteller " + std::to_string(i);
            }
    }
};

Filled& Data() {
    static Filled f;
    return f;
}

// What opening the window fills: manufacturers, dealers, the railway pair, the long names.
void BM_OpenEditWindowBoxes(benchmark::State& state) {
    Filled& d = Data();
    for (auto _ : state) {
        PairedItems m = ManufacturerItems(d.addresses);
        std::vector<std::string> h = DealerItems(d.addresses);
        PairedItems r = RailwayItems(d.lookups, 1);
        std::string lang = ManufacturerLongName(d.addresses, "m9999");
        std::string bahn = RailwayLongName(d.lookups, 1, "K9998", "III");
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(lang);
        benchmark::DoNotOptimize(bahn);
    }
}
BENCHMARK(BM_OpenEditWindowBoxes)->Unit(benchmark::kMillisecond);

void BM_DropDownOneList(benchmark::State& state) {
    Filled& d = Data();
    LookupContext c;
    for (auto _ : state) benchmark::DoNotOptimize(LookupItems(d.lookups, "EingabeFarbe", c));
}
BENCHMARK(BM_DropDownOneList)->Unit(benchmark::kMillisecond);

// A search template's kind box merges and sorts twelve lists: 120,000 names.
void BM_DropDownMergedKinds(benchmark::State& state) {
    Filled& d = Data();
    LookupContext c;
    c.mode = EditMode::Search;
    for (auto _ : state) benchmark::DoNotOptimize(LookupItems(d.lookups, "EingabeType", c));
}
BENCHMARK(BM_DropDownMergedKinds)->Unit(benchmark::kMillisecond);

// Leaving the box with a new value: the check, the append and the sort; the value is taken out
// again outside the timing so every round learns.
void BM_LearnNewValue(benchmark::State& state) {
    Filled& d = Data();
    LookupContext c;
    THilfsDBList& list = d.lookups.Items(22);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LearnLookupValue(d.lookups, "EingabeFarbe", c, "Neue Farbe"));
        state.PauseTiming();
        list.Remove(&list.FindByName("Neue Farbe"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LearnNewValue)->Unit(benchmark::kMillisecond);

void BM_LearnKnownValue(benchmark::State& state) {
    Filled& d = Data();
    LookupContext c;
    for (auto _ : state)
        benchmark::DoNotOptimize(LearnLookupValue(d.lookups, "EingabeFarbe", c, "EINTRAG 9999"));
}
BENCHMARK(BM_LearnKnownValue)->Unit(benchmark::kMillisecond);

void BM_RailwayLongName(benchmark::State& state) {
    Filled& d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(RailwayLongName(d.lookups, 1, "K9998", "IV")); // falls back
}
BENCHMARK(BM_RailwayLongName)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
