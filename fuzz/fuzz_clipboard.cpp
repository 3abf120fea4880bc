// Fuzz target for the reader of the private clipboard block (one article record and its text).
// Whatever the bytes, reading may only succeed or refuse. A block that reads is written again:
// that block must read back, and writing it once more must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/records/TDaten.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_clipboard: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kv::TDaten first;
    first.Nummer = "before";
    if (!kv::DecodeClipboardArticle(bytes, first)) {
        if (first.Nummer != "before") Fail("a refused block changed the article");
        return 0;
    }
    const std::string once = kv::EncodeClipboardArticle(first, {});
    kv::TDaten again;
    if (!kv::DecodeClipboardArticle(once, again)) Fail("a written block does not read back");
    if (again.TextOrEmpty() != first.TextOrEmpty()) Fail("the text changed on the way");
    if (kv::EncodeClipboardArticle(again, {}) != once) Fail("writing the block again gives other bytes");
    return 0;
}
