// Fuzz target for the import of the oldest data files. The input holds the data file and, after
// the first separator line "\n@@FVT@@\n", the companion text file; without a separator there is no
// text file. Whatever the bytes, the import may only succeed or throw the reader's own errors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/fileformat/OldFormatImport.h"
#include "core/fileio/FileErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::string_view kSeparator = "\n@@FVT@@\n";
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view dataFile = input;
    std::string_view textFile; // no text file
    if (auto at = input.find(kSeparator); at != std::string_view::npos) {
        dataFile = input.substr(0, at);
        textFile = input.substr(at + kSeparator.size());
        if (textFile.data() == nullptr) textFile = std::string_view("", 0);
    }

    kv::LoadOptions options;
    options.systemCurrency = "EUR";
    options.shortDateFormat = "dd.mm.yyyy";
    kv::Collection c;
    try {
        kv::ImportOldFormatFromBytes(dataFile, textFile, c, options);
    } catch (const kv::EFileFormatError&) {
    } catch (const kv::EReadError&) {
    }
    // The imported articles are safe to walk and measure.
    std::size_t n = 0;
    for (kv::ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        if (a->Text == nullptr || a->Kategorie < 1) __builtin_trap();
        ++n;
    }
    if (n != c.ArticleCount()) __builtin_trap();
    return 0;
}
