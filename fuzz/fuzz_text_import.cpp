// Fuzz target for the text import (tab, comma and semicolon files and CSV (UTF-8)). Whatever the
// bytes, the import may only append articles or refuse the file; every appended article has a
// category of the collection, and its export imports again with the same number of articles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_text_import: %s\n", what);
    std::abort();
}

// Answers from the input's first byte, so the fuzzer reaches every branch of the questions.
class ByteDialogs : public kv::ImportDialogs {
public:
    explicit ByteDialogs(uint8_t b) : b_(b) {}
    int ChooseElement(const std::string&, const std::vector<std::string>&) override {
        return (b_++ % 107) - 1;
    }
    kv::CategoryAnswer ChooseCategory(const kv::CategoryQuestion& q) override {
        const int n = q.names ? static_cast<int>(q.names->size()) : 0;
        const int pick = b_++ % 4;
        if (pick == 0) return {-1, true};
        if (pick == 1 || n == 0) return {-1, false};
        return {pick % n, false};
    }
    std::optional<kv::DateOrder> ChooseDateOrder(const kv::DateOrderQuestion&) override {
        const int pick = b_++ % 3;
        if (pick == 0) return std::nullopt;
        return pick == 1 ? kv::DateOrder::DayMonthYear : kv::DateOrder::MonthDayYear;
    }

private:
    uint8_t b_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    kv::Collection c;
    for (const char* name : {"Locomotives", "Coaches"}) {
        kv::TKategorie k;
        k.Name = name;
        c.categories.push_back(k);
    }
    ByteDialogs dialogs(data[0]);
    kv::ImportSettings s;
    s.maxLines = 2000;
    kv::ImportResult r;
    try {
        r = kv::ImportArticles(c, bytes, dialogs, s);
    } catch (const kv::EImportRefused&) {
        if (c.ArticleCount() != 0) Fail("a refused file left articles");
        return 0;
    }
    if (r.articles != c.ArticleCount()) Fail("the article count is wrong");
    for (kv::ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (a->Kategorie < 1 || static_cast<std::size_t>(a->Kategorie) > c.categories.size())
            Fail("an article has no category of the collection");
    // What was imported exports and imports again, in both formats, without any question.
    for (kv::ExchangeFormat f : {kv::ExchangeFormat::Tab, kv::ExchangeFormat::Csv}) {
        kv::ExportSettings es;
        es.format = f;
        const std::string out = kv::ExportArticles(c, {}, es).bytes;
        kv::Collection again;
        again.categories = c.categories;
        kv::UnattendedImportDialogs quiet;
        kv::ImportResult back = kv::ImportArticles(again, out, quiet, s);
        if (back.articles != r.articles) Fail("an export does not import again with all its articles");
        if (back.withoutCategory != 0) Fail("an exported category was not found again");
    }
    return 0;
}
