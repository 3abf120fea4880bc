#pragma once
// Import of a delimited text file into the open collection: the header line names the columns,
// every further line becomes an article appended to the stored chain. Unknown column names and
// unknown categories are asked through the ImportDialogs port.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/ImportChecks.h"
#include "core/platform/ImportDialogs.h"
#include "core/platform/Prompter.h"
#include "core/records/Collection.h"

namespace kv {

inline constexpr const char* kWithoutCategory = "Without category";
inline constexpr const char* kImportQuestion = "NOTE: The data will be added to the open file. Continue?";
inline constexpr const char* kImportReadError1 = "Error while reading source file! (Err 1)";
inline constexpr const char* kImportReadError2 = "Error while reading source file! (Err 2) - Please check "
                                                 "whether this file is opened for writing by another "
                                                 "software (e. g. Excel).";
inline constexpr const char* kImportDatesFailed =
    "Could not read all purchasing dates and maintenance dates.";
inline constexpr const char* kImportNeedsCollection =
    "Text files can only be imported into an open collection that may be changed.";

struct ImportSettings {
    // The order dates are expected in (CSV files carry ISO dates, and dates written year first
    // read the same in every file).
    std::string shortDateFormat = "dd.mm.yyyy";
    // Amounts: with fixed separators the thousands separator (none when '\0') is dropped and the
    // decimal separator is the point; otherwise every comma and point but the last one groups.
    bool fixedNumberSeparators = false;
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    // Larger files are refused before they are read.
    std::size_t maxBytes = std::size_t{256} << 20;
    // Files with more data lines are refused: every line becomes an article in memory.
    std::size_t maxLines = 500000;
    // Read the file as CSV (quoted fields, UTF-8) even without a byte-order mark, as spreadsheets
    // write ".csv" files; the separator is still found from the header line.
    bool quotedFields = false;
};

struct ImportedColumn {
    std::string name;
    int element = -1;   // -1: none chosen, the values went to the text
    bool asked = false; // the name was unknown and the mapping dialog was asked
};

struct ImportResult {
    std::size_t articles = 0;
    bool csv = false;
    char separator = '\t';
    std::vector<ImportedColumn> columns;
    bool datesFailed = false;
    // The dates' order was asked for and not given: nothing was imported.
    std::optional<DateOrderQuestion> unsettledDates;
    std::size_t withoutCategory = 0;        // articles put into "Without category"
    std::vector<std::string> newCategories; // categories the import added
    ImportProblems problems;                // lines left out and values not read, by line
};

// Thrown when the file is too large or holds too many lines; the message is the user's.
class EImportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The separator of a text file, from its first line: tab when it holds more than one tab,
// otherwise ';' when it holds more than one ';'; a line of two columns (one tab, or one ';' and no
// ',') has that one; otherwise ','.
char DetectSeparator(std::string_view firstLine);
// A file that starts with the UTF-8 byte-order mark is read as CSV (UTF-8), and so is a ".csv" file
// (RunTextImport), whatever separator its header line shows.
bool IsCsvUtf8(std::string_view bytes);
// Splits CSV text (RFC 4180: quoted fields, doubled quotes, line breaks inside quotes) into records
// of fields; the byte-order mark is skipped. At most `maxRecords` records are kept.
std::vector<std::vector<std::string>> SplitCsv(std::string_view bytes, std::size_t maxRecords);

// Appends the file's articles to `c`, asking `dialogs` for unknown columns, the order of dates that
// do not read in the expected order but do the other way round, and unknown categories; the
// highest inventory number is recomputed afterwards. When the order is not given, nothing is
// appended and `unsettledDates` holds the question. Throws EImportRefused.
ImportResult ImportArticles(Collection& c, std::string_view bytes, ImportDialogs& dialogs,
                            const ImportSettings& s);

// The whole command: the question, reading the file (bounded), the import and the date message.
// Nothing when nothing was imported (also when the order of the dates was not given). The caller re-sorts,
// rebuilds its menus and list and marks the collection modified.
std::optional<ImportResult> RunTextImport(Collection& c, bool collectionOpenAndWritable,
                                          const std::filesystem::path& file, Prompter& prompter,
                                          ImportDialogs& dialogs, const ImportSettings& s);

} // namespace kv
