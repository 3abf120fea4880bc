// Sealed files: the encryption of the companion database and of encrypted collections.
//   Seal           32 MiB of plaintext sealed with a key already derived
//   Unseal         the same file opened with that key
//   DeriveSealKey  the key from a password with the moderate parameters (3 passes over 256 MiB),
//                  what saving and opening pay once per password and salt
// Bytes per second count the plaintext.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/crypto/SealedFile.h"

using namespace kv;

namespace {

constexpr std::string_view kMagic = "KVRBENC1";
constexpr std::size_t kPlainBytes = 32 * 1024 * 1024;

// Bytes that do not repeat, like a database image more than like zeros (the speed is the same).
const std::string& Plain() {
    static const std::string plain = [] {
        std::mt19937_64 rng(1);
        std::string s(kPlainBytes, '\0');
        for (std::size_t i = 0; i + 8 <= s.size(); i += 8) {
            const std::uint64_t v = rng();
            for (int b = 0; b < 8; ++b) s[i + b] = static_cast<char>(v >> (8 * b));
        }
        return s;
    }();
    return plain;
}

// Sealing does not depend on the derivation's cost: the cheapest parameters keep the setup short.
const SealKey& Key() {
    static const SealKey key = DeriveSealKey("Lokschuppen 42", {kSealOpsLimitMin, kSealMemLimitMin});
    return key;
}

void BM_Seal(benchmark::State& state) {
    const std::string& plain = Plain();
    for (auto _ : state) {
        std::string sealed = Seal(plain, Key(), kMagic);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_Seal)->Unit(benchmark::kMillisecond);

void BM_Unseal(benchmark::State& state) {
    const std::string& plain = Plain();
    const std::string sealed = Seal(plain, Key(), kMagic);
    for (auto _ : state) {
        std::string back = Unseal(sealed, Key(), kMagic);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_Unseal)->Unit(benchmark::kMillisecond);

void BM_DeriveSealKeyModerate(benchmark::State& state) {
    const KdfParams params = KdfParams::Moderate();
    for (auto _ : state) {
        SealKey key = DeriveSealKey("Lokschuppen 42", params);
        benchmark::DoNotOptimize(&key);
    }
    state.counters["memory_MiB"] = static_cast<double>(params.memLimit) / (1024 * 1024);
}
BENCHMARK(BM_DeriveSealKeyModerate)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
