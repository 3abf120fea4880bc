#include "cli/ExchangeCommands.h"

#include <iostream>

#include "cli/ExchangeChecks.h"
#include "core/data/PictureNames.h"
#include "core/exchange/TextColumns.h"
#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/sort/CollectionSort.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv::cli {

const char* const kExchangeUsage =
    "  kvrolvenda-cli export IN OUT.txt [--separator tab|comma|semicolon|csv] [--password P]\n"
    "  kvrolvenda-cli import COLLECTION IN.txt [--out OUT] [--password P]\n"
    "Text files are written and read with \",\" grouping thousands, \".\" as the decimal point and dates\n"
    "as mm/dd/yyyy, whatever the machine's settings (csv: UTF-8, quoted fields, ISO dates). On import\n"
    "unknown columns go to the article's text and unknown categories to \"Without category\".\n";

namespace {

LocaleFormats FixedConventions() {
    LocaleFormats l;
    l.shortDateFormat = "mm/dd/yyyy";
    l.dateSeparator = '/';
    l.decimalSeparator = '.';
    l.thousandSeparator = ',';
    return l;
}

ExchangeFormat FormatOf(const std::optional<std::string>& s) {
    if (!s || *s == "tab") return ExchangeFormat::Tab;
    if (*s == "comma") return ExchangeFormat::Comma;
    if (*s == "semicolon") return ExchangeFormat::Semicolon;
    if (*s == "csv") return ExchangeFormat::Csv;
    throw ExchangeUsageError("--separator is tab, comma, semicolon or csv");
}

} // namespace

int ExportCommand(const ExchangeArgs& a, const CollectionLoader& load) {
    if (a.positional.size() != 2) throw ExchangeUsageError("export takes IN and OUT");
    if (const auto refused = ExportTargetRefusal(a.positional[0], a.positional[1])) {
        std::cerr << *refused << "\n";
        return 1;
    }
    ExportSettings s;
    s.format = FormatOf(a.separator);
    s.loc = FixedConventions();
    Collection c;
    LoadResult r = load(a.positional[0], c);
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    c.RecomputeExtraCaptions();
    s.pictureFolder = PictureFolderFor(a.positional[0]);
    // The captions all categories share, as the all-articles view shows them.
    for (std::size_t i = 0; i < s.extraCaptions.size(); ++i)
        if (!c.categories.empty() && c.extraCaptionSame[i] && !Trim(c.categories.front().ZusatzB[i]).empty())
            s.extraCaptions[i] = c.categories.front().ZusatzB[i];
    std::size_t n = ExportArticlesToFile(a.positional[1], c, {}, s);
    std::cerr << "Exported " << n << " articles.\n";
    return 0;
}

int ImportCommand(const ExchangeArgs& a, const CollectionLoader& load) {
    if (a.positional.size() != 2) throw ExchangeUsageError("import takes COLLECTION and IN");
    Collection c;
    LoadResult r = load(a.positional[0], c);
    if (r.damaged) {
        std::cerr << "The collection could not be read completely; nothing is imported.\n";
        return 1;
    }
    if (c.protectionMode == kWriteProtection) {
        std::cerr << kImportNeedsCollection << "\n";
        return 1;
    }
    if (const auto refused = ImportTargetRefusal(r)) {
        std::cerr << *refused << "\n";
        return 1;
    }
    ImportSettings s;
    s.shortDateFormat = FixedConventions().shortDateFormat;
    UnattendedImportDialogs dialogs;
    ImportResult res;
    try {
        const std::string bytes = ReadImportFile(a.positional[1], s.maxBytes);
        res = ImportArticles(c, bytes, dialogs, s);
    } catch (const EImportRefused& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << "\n";
        return 1;
    }
    if (const auto refused = ImportResultRefusal(res)) {
        std::cerr << *refused << "\n";
        return 1;
    }
    SortCollection(c);
    SaveCollection(a.out ? std::filesystem::path(*a.out) : std::filesystem::path(a.positional[0]), c);

    std::cerr << "Imported " << res.articles << " articles"
              << (res.csv ? " (CSV)" : res.separator == '\t' ? " (tab)" : res.separator == ';' ? " (semicolon)" : " (comma)")
              << ".\n";
    for (const ImportedColumn& col : res.columns)
        if (col.asked) std::cerr << "Column \"" << Cp1252ToUtf8(col.name) << "\" went to the text.\n";
    if (res.withoutCategory > 0)
        std::cerr << res.withoutCategory << " articles went to \"" << kWithoutCategory << "\".\n";
    if (res.datesFailed) std::cerr << kImportDatesFailed << "\n";
    // Every line left out and every value not read, by line; a script learns of them by the exit code.
    if (res.problems.count > 0) {
        std::cerr << Cp1252ToUtf8(res.problems.Summary());
        return 1;
    }
    return 0;
}

} // namespace kv::cli
