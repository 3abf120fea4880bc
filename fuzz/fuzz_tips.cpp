// Fuzz target for the tips file (and the language-file reader under it). Whatever the bytes,
// reading them may only give tips, and counting and showing them stays in range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/dialogs/TipsOfTheDay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tips = kv::TipsFromBytes(bytes);
    const int count = static_cast<int>(tips.size());
    for (int last : {-1, 0, count - 1, count, 9999}) {
        const int next = kv::NextTipIndex(last, count);
        if (next < 0 || (count > 0 && next >= count) || (count == 0 && next != 0)) {
            std::fprintf(stderr, "fuzz_tips: next tip %d of %d\n", next, count);
            std::abort();
        }
        (void)kv::TipText(tips, next);
        (void)kv::TipCounterText(next, count);
    }
    return 0;
}
