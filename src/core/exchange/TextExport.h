#pragma once
// Export of articles to a delimited text file: a header line and one line of 105 values per
// article, in the stored order. Tab, comma and semicolon files are plain Windows-1252 text without
// quoting (a separator inside a value is replaced); "CSV (UTF-8)" quotes as spreadsheets expect and
// keeps every value exactly.
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "core/exchange/ExchangeFormat.h"
#include "core/records/Collection.h"
#include "core/text/LocaleFormats.h"

namespace kv {

// The separator of a format ('\t', ',', ';', and ',' for CSV).
char SeparatorOf(ExchangeFormat f);
// What replaces the separator inside a value of a text file: a blank for tab, "," for ";", "." for
// ",".
char SeparatorReplacement(char separator);

struct ExportSettings {
    ExchangeFormat format = ExchangeFormat::Tab;
    // Thousands and decimal separators and the short date format of the text formats.
    LocaleFormats loc;
    // Put before a picture name without a folder (text formats).
    std::filesystem::path pictureFolder;
    // Header of the eleven extra-field columns.
    std::array<std::string, 11> extraCaptions{"Extra 1", "Extra 2",  "Extra 3", "Extra 4",
                                              "Extra 5", "Extra 6",  "Extra 7", "Extra 8",
                                              "Extra 9", "Extra 10", "Extra 11"};
};

// Every article of the stored chain for which `inView` holds (all when it is empty).
using ExportSelection = std::function<bool(const TDaten&)>;

struct ExportOutcome {
    std::string bytes;
    std::size_t articles = 0;
};

ExportOutcome ExportArticles(const Collection& c, const ExportSelection& inView, const ExportSettings& s);
// Writes the export beside `file` and renames it over it (a failed export leaves an older file as
// it was). Throws EWriteError.
std::size_t ExportArticlesToFile(const std::filesystem::path& file, const Collection& c,
                                 const ExportSelection& inView, const ExportSettings& s);

// The warning before a protected collection is written as readable text.
inline constexpr const char* kExportProtectedWarning =
    "Wenn Sie die Daten in eine Textdatei speichern, so sind Ihre Daten unverschl\xFCsselt zu lesen. Wollen "
    "Sie "
    "fortsetzen?";

// Amounts of the CSV format: the shortest text with a point that reads back as the same number.
std::string CsvNumber(double value);
// Dates of the CSV format: "yyyy-mm-dd", with "Thh:mm:ss" when there is a time of day; empty when
// not set.
std::string CsvDate(double date);

} // namespace kv
