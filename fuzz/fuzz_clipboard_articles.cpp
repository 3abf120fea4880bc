// Fuzz target for the reader of the clipboard block of several articles. Whatever the bytes,
// reading may only succeed or refuse, and never takes more memory than a small multiple of the
// block. A block that reads is written again: that block must read back with the same articles
// and texts, and writing it once more must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/articlecommands/ClipboardArticles.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_clipboard_articles: %s\n", what);
    std::abort();
}

std::vector<kv::ArticleHandle> Handles(const std::vector<std::unique_ptr<kv::TDaten>>& articles) {
    std::vector<kv::ArticleHandle> out;
    for (const auto& a : articles) out.push_back(a.get());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto first = kv::DecodeClipboardArticles(bytes);
    if (!first) return 0;
    if (first->empty()) Fail("a block without articles was read");
    const std::string once = kv::EncodeClipboardArticles(Handles(*first), {});
    auto again = kv::DecodeClipboardArticles(once);
    if (!again) Fail("a written block does not read back");
    if (again->size() != first->size()) Fail("the number of articles changed on the way");
    for (std::size_t i = 0; i < first->size(); ++i)
        if ((*again)[i]->TextOrEmpty() != (*first)[i]->TextOrEmpty()) Fail("a text changed on the way");
    if (kv::EncodeClipboardArticles(Handles(*again), {}) != once)
        Fail("writing the block again gives other bytes");
    return 0;
}
