#pragma once
// Import of a delimited text file into the open collection: the header line names the columns,
// every further line becomes an article appended to the stored chain. Unknown column names and
// unknown categories are asked through the ImportDialogs port.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/ImportChecks.h"
#include "core/platform/ImportDialogs.h"
#include "core/platform/Progress.h"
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

class RegularFileReader;

// The import in its stages, so that a large file can be read away from the window: reading the
// file (ReadFile, Parse, ReadRows) touches only the plan's own data and a copy of the categories,
// the questions (AskColumns, the date order, AskCategories) are asked between the stages in the
// order a reading in one go would ask them, and only Apply changes the collection. The stages
// that read report to `progress` (when given), whose Cancel stops them (EOperationCancelled).
class TextImportPlan {
public:
    // `categories`: the collection's categories when the import starts; it must not change until
    // Apply.
    TextImportPlan(std::vector<TKategorie> categories, ImportSettings s);
    ~TextImportPlan();
    TextImportPlan(const TextImportPlan&) = delete;
    TextImportPlan& operator=(const TextImportPlan&) = delete;

    // The bytes of an opened file, bounded by the settings' size (EImportRefused with the user's
    // message when it is larger or cannot be read).
    static std::string ReadFile(RegularFileReader& in, const ImportSettings& s, ProgressSink* progress);
    // The records, the separator and the header: the columns known by name, and the first values
    // of the others. Throws EImportRefused. False when the file holds nothing to import.
    bool Parse(std::string bytes, ProgressSink* progress);
    // Asks the element of every column whose name is unknown, in the header's order.
    void AskColumns(ImportDialogs& dialogs);
    // Reads every date column whole: the question when the file's order must be asked (the rows
    // are then not read yet); otherwise the rows are read in the expected order at once.
    std::optional<DateOrderQuestion> CheckDates(ProgressSink* progress);
    // The order the user gave; the rows are still to be read (ReadRows).
    void SetDateOrder(DateOrder order);
    // Reads every line into an article of the plan's own.
    void ReadRows(ProgressSink* progress);
    bool RowsRead() const;
    // Asks the category of every article whose category text is unknown, as the articles are
    // appended (an answer applies to the later articles of the same text).
    void AskCategories(ImportDialogs& dialogs);
    // Appends the articles to `c` (whose categories are still those the plan was given), with
    // the category the import adds, and numbers the articles the file gave no item number.
    void Apply(Collection& c);

    ImportResult& Result();

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// Appends the file's articles to `c`, asking `dialogs` for unknown columns, the order of dates that
// do not read in the expected order but do the other way round, and unknown categories; the
// highest inventory number is recomputed afterwards. When the order is not given, nothing is
// appended and `unsettledDates` holds the question. Throws EImportRefused.
ImportResult ImportArticles(Collection& c, std::string_view bytes, ImportDialogs& dialogs,
                            const ImportSettings& s);

// The import's first part: only into an open collection that may be changed, and only when the
// user agrees. The settings to import with (a ".csv" file is read quoted); nothing when not.
std::optional<ImportSettings> BeginTextImport(bool collectionOpenAndWritable,
                                              const std::filesystem::path& file, Prompter& prompter,
                                              const ImportSettings& settings);
// The file opened for reading (only a regular file no larger than the settings allow); null when
// it cannot be, the reason told.
std::unique_ptr<RegularFileReader> OpenImportFile(const std::filesystem::path& file, const ImportSettings& s,
                                                  Prompter& prompter);
// The messages after an import: dates not read, values and lines left out.
void TellImportOutcome(const ImportResult& r, Prompter& prompter);

// The whole command: the question, reading the file (bounded), the import and the date message.
// Nothing when nothing was imported (also when the order of the dates was not given). The caller re-sorts,
// rebuilds its menus and list and marks the collection modified.
std::optional<ImportResult> RunTextImport(Collection& c, bool collectionOpenAndWritable,
                                          const std::filesystem::path& file, Prompter& prompter,
                                          ImportDialogs& dialogs, const ImportSettings& s);

} // namespace kv
