/*
 * Handlers for the export and import commands. Both turn the options into LocaleFormats through
 * Conventions and load the collection with the loader the caller passes in. Results and refusals
 * go to standard error, with exit code 0 or 1. Bad options throw ExchangeUsageError. Export checks
 * its target before loading. Import refuses a damaged, write-protected or template collection, a
 * file naming no known column, and dates of unsettled order; only then does it sort and save, to
 * --out or over the collection.
 */
#include "cli/ExchangeCommands.h"

#include <cctype>
#include <iostream>

#include "cli/ExchangeChecks.h"
#include "core/exchange/ImportDates.h"
#include "core/exchange/TextColumns.h"
#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/records/PictureNames.h"
#include "core/sort/CollectionSort.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DatePatterns.h"

namespace kv::cli {

const char* const kExchangeUsage =
    "  kvrolvenda-cli export IN OUT.txt [--separator tab|comma|semicolon|csv] [--password P]\n"
    "                 [--date-format FORMAT] [--decimal C] [--thousands C]\n"
    "  kvrolvenda-cli import COLLECTION IN.txt [--out OUT] [--password P]\n"
    "                 [--date-format FORMAT] [--decimal C] [--thousands C]\n"
    "Text files are written and read with dates as yyyy-mm-dd, \".\" as the decimal point and \",\"\n"
    "grouping thousands, whatever the machine's settings; --date-format (e.g. dd.mm.yyyy, mm/dd/yyyy),\n"
    "--decimal and --thousands (\"none\" for no grouping) choose others. csv (UTF-8, quoted fields)\n"
    "always writes ISO dates and point decimals. Dates written year first are read in every import; an\n"
    "import whose dates read only with day and month the other way round stops and imports nothing.\n"
    "On import unknown columns go to the article's text and unknown categories to \"Without category\".\n";

namespace {

// The conventions of the command line: ISO dates, "." decimals and "," thousands unless the
// options say otherwise. A default never collides with an option given or with the field
// separator `fieldSeparator` ('\0' when the file has none to fear, as on import): "--decimal ,"
// groups with ".", "--thousands ." takes "," as its decimal mark, a comma-separated file gets no
// grouping and a "." decimal. Only what the user gave explicitly is refused.
LocaleFormats Conventions(const ExchangeArgs& a, char fieldSeparator = '\0') {
    // Traced cases: no options give '.' and ','. "--decimal ," gives ',' and '.' (step 721).
    // "--thousands none" or an empty value gives no grouping and '.'. A comma file with defaults
    // drops its ',' grouping (step 726). A comma file with "--thousands ." takes ',' as decimal
    // (step 720), moves it to '.' (step 727) and then fails the final check, which asks for
    // --decimal.
    LocaleFormats l;
    // "DD.MM.YYYY" means the same as "dd.mm.yyyy" here: a date has no minutes.
    l.shortDateFormat = AsciiLowerCase(a.dateFormat.value_or(std::string(kIsoDatePattern)));
    if (!IsNumericDatePattern(l.shortDateFormat))
        throw ExchangeUsageError("--date-format takes day, month and year as numbers with separators between "
                                 "them, such as dd.mm.yyyy, mm/dd/yyyy or yyyy-mm-dd");
    l.dateSeparator = '-';
    // The separator is the last character of the pattern that is no letter; "dd.mm.yyyy" gives
    // '.'. The default is '-'.
    for (char ch : l.shortDateFormat)
        if (ch != 'd' && ch != 'D' && ch != 'm' && ch != 'y' && ch != 'Y') l.dateSeparator = ch;
    // A mark is exactly one character that is no letter or digit and is not '-' or '+'.
    auto isMark = [](const std::string& v) {
        const char ch = v.empty() ? '\0' : v[0];
        return v.size() == 1 && !std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '+';
    };
    if (a.decimal && !isMark(*a.decimal))
        throw ExchangeUsageError("--decimal takes one character such as . or ,");
    if (a.thousands && !a.thousands->empty() && *a.thousands != "none" && !isMark(*a.thousands))
        throw ExchangeUsageError("--thousands takes one character such as , or . or \"none\"");
    const bool decimalGiven = a.decimal.has_value();
    const bool thousandsGiven = a.thousands.has_value();
    l.decimalSeparator = decimalGiven ? (*a.decimal)[0] : '.';
    l.thousandSeparator = !thousandsGiven ? ',' : isMark(*a.thousands) ? (*a.thousands)[0] : '\0';
    if (!decimalGiven && l.thousandSeparator == '.') l.decimalSeparator = ',';
    if (!thousandsGiven && l.decimalSeparator == ',') l.thousandSeparator = '.';
    if (fieldSeparator != '\0') {
        if ((decimalGiven && l.decimalSeparator == fieldSeparator) ||
            (thousandsGiven && l.thousandSeparator == fieldSeparator))
            throw ExchangeUsageError("--decimal and --thousands must differ from the field separator");
        if (l.thousandSeparator == fieldSeparator) l.thousandSeparator = '\0';
        if (l.decimalSeparator == fieldSeparator) l.decimalSeparator = fieldSeparator == '.' ? ',' : '.';
    }
    if (l.decimalSeparator == l.thousandSeparator)
        throw ExchangeUsageError(decimalGiven && thousandsGiven
                                     ? "--decimal and --thousands need two different characters"
                                     : "--thousands leaves no decimal mark apart from it and the field "
                                       "separator: give --decimal as well");
    return l;
}

// With no --separator the format is tab. An unknown name is a usage error.
ExchangeFormat FormatOf(const std::optional<std::string>& s) {
    if (!s || *s == "tab") return ExchangeFormat::Tab;
    if (*s == "comma") return ExchangeFormat::Comma;
    if (*s == "semicolon") return ExchangeFormat::Semicolon;
    if (*s == "csv") return ExchangeFormat::Csv;
    throw ExchangeUsageError("--separator is tab, comma, semicolon or csv");
}

} // namespace

// The examples are quoted and joined with commas. The two suggested patterns use the separator of
// the file's own dates.
std::string UnsettledDatesMessage(const DateOrderQuestion& q) {
    std::string examples;
    for (const std::string& e : q.examples)
        examples += (examples.empty() ? "\"" : ", \"") + Cp1252ToUtf8(e) + "\"";
    return "The column \"" + Cp1252ToUtf8(q.column) + "\" holds dates that do not read as " +
           q.expectedFormat + " but do read " + std::string(OtherOrderText(q.expectedFormat)) +
           " (for example " + examples +
           "). Nothing was imported. Tell which order the file uses: --date-format " +
           DatePatternOf(DateOrder::DayMonthYear, q.separator) + " (day first) or --date-format " +
           DatePatternOf(DateOrder::MonthDayYear, q.separator) + " (month first).";
}

// The target is checked before the collection is loaded, so a refused export reads nothing.
int ExportCommand(const ExchangeArgs& a, const CollectionLoader& load) {
    if (a.positional.size() != 2) throw ExchangeUsageError("export takes IN and OUT");
    if (const auto refused = ExportTargetRefusal(a.positional[0], a.positional[1])) {
        std::cerr << *refused << "\n";
        return 1;
    }
    ExportSettings s;
    s.format = FormatOf(a.separator);
    // Csv takes no number or date options. It is given '\0' as its separator because its fields
    // are quoted.
    if (s.format == ExchangeFormat::Csv && (a.dateFormat || a.decimal || a.thousands))
        throw ExchangeUsageError(
            "csv always writes ISO dates and \".\" decimals; --date-format, --decimal and "
            "--thousands are for tab, comma and semicolon files");
    s.loc = Conventions(a, s.format == ExchangeFormat::Csv ? '\0' : SeparatorOf(s.format));
    Collection c;
    LoadResult r = load(a.positional[0], c);
    // On export, damage is only a warning, while import refuses a damaged collection.
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    // This must run before the loop, which reads extraCaptionSame.
    c.RecomputeExtraCaptions();
    s.pictureFolder = PictureFolderFor(a.positional[0]);
    // The captions all categories share, as the all-articles view shows them.
    for (std::size_t i = 0; i < s.extraCaptions.size(); ++i)
        if (!c.categories.empty() && c.extraCaptionSame[i] && !Trim(c.categories.front().ZusatzB[i]).empty())
            s.extraCaptions[i] = c.categories.front().ZusatzB[i];
    // Returns the number of articles written, which is reported on standard error.
    std::size_t n = ExportArticlesToFile(a.positional[1], c, {}, s);
    std::cerr << "Exported " << n << " articles.\n";
    return 0;
}

// Conventions runs before the load, so bad options fail before anything is read.
int ImportCommand(const ExchangeArgs& a, const CollectionLoader& load) {
    if (a.positional.size() != 2) throw ExchangeUsageError("import takes COLLECTION and IN");
    const LocaleFormats conventions = Conventions(a);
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
    s.shortDateFormat = conventions.shortDateFormat;
    // The separators are fixed only when --decimal or --thousands was given. Otherwise the import
    // settings keep their own. The date pattern is always passed on.
    if (a.decimal || a.thousands) {
        s.fixedNumberSeparators = true;
        s.decimalSeparator = conventions.decimalSeparator;
        s.thousandSeparator = conventions.thousandSeparator;
    }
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
    if (res.unsettledDates) {
        std::cerr << UnsettledDatesMessage(*res.unsettledDates) << "\n";
        return 1;
    }
    SortCollection(c);
    // Saving happens only after every refusal check has passed. It goes to --out when given, or
    // else over the collection that was read.
    SaveCollection(a.out ? std::filesystem::path(*a.out) : std::filesystem::path(a.positional[0]), c);

    std::cerr << "Imported " << res.articles << " articles"
              << (res.csv                 ? " (CSV)"
                  : res.separator == '\t' ? " (tab)"
                  : res.separator == ';'  ? " (semicolon)"
                                          : " (comma)")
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
