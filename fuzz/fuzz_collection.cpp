// Fuzz target for the collection file reader (versions 250 and 170, templates, protected files).
// Whatever the bytes, loading may only succeed or throw one of the reader's own errors. A file
// that loads is written again and read back: that second file must load, and writing it once
// more must give the same bytes (nothing is lost or changed by a round trip). A version 250
// collection also makes the round trip through the older format 170.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/FileErrors.h"

namespace {

// The password the seed corpus is written with (scripts/fuzz-seeds.sh).
constexpr const char* kFuzzPassword = "fuzz";

kv::LoadOptions Options() {
    kv::LoadOptions o;
    o.askPassword = [](int16_t) { return std::optional<std::string>(kFuzzPassword); };
    o.systemCurrency = "EUR";
    return o;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_collection: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const kv::LoadOptions options = Options();

    kv::Collection c;
    kv::LoadResult first;
    try {
        first = kv::LoadCollectionFromBytes(bytes, c, options);
    } catch (const kv::EFileFormatError&) {
        return 0;
    } catch (const kv::EWrongPassword&) {
        return 0;
    } catch (const kv::EReadError&) {
        return 0;
    }
    if (first.articlesRead != c.ArticleCount()) Fail("articlesRead differs from the collection");

    // Round trip: what was loaded is written, read back and written again.
    std::string once = kv::SerializeCollection(c, nullptr, first.isTemplate);
    kv::Collection again;
    kv::LoadResult second;
    try {
        second = kv::LoadCollectionFromBytes(once, again, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_collection: reloading the written file failed: %s\n", e.what());
        std::abort();
    }
    if (second.damaged) Fail("the written file reads as damaged");
    if (again.ArticleCount() != c.ArticleCount()) Fail("the written file has another number of articles");
    if (again.categories.size() != c.categories.size())
        Fail("the written file has another number of categories");
    std::string twice = kv::SerializeCollection(again, nullptr, second.isTemplate);
    if (twice != once) Fail("writing the reloaded collection gives other bytes");

    // The same in the older format, which the user may choose to keep.
    if (c.version >= kv::kVersion250) {
        c.version = kv::kVersion170;
        std::string old = kv::SerializeCollection(c, nullptr, first.isTemplate);
        kv::Collection back;
        try {
            kv::LoadCollectionFromBytes(old, back, options);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fuzz_collection: reloading the version 170 file failed: %s\n", e.what());
            std::abort();
        }
        if (back.ArticleCount() != c.ArticleCount())
            Fail("the version 170 file has another number of articles");
        if (kv::SerializeCollection(back, nullptr, first.isTemplate) != old)
            Fail("writing the reloaded version 170 collection gives other bytes");
    }
    return 0;
}
