#pragma once
// Import of the oldest data files (versions 110 to 150): a data file with the articles and a
// companion text file (same name ending in "fvt") with their texts.
#include <filesystem>
#include <string_view>

#include "core/fileformat/CollectionFile.h"
#include "core/records/Collection.h"

namespace kv {

// The 48-bit real of the oldest files, as a double.
double Real48ToDouble(const unsigned char bytes[6]);

std::filesystem::path CompanionTextFile(const std::filesystem::path& dataFile);

struct OldImportResult {
    int version = 0; // 110, 120, 121 or 150
    std::size_t articlesRead = 0;
    bool damaged = false; // the last record ended early
};

// Appends the articles of an old data file to `c`, which the caller has started from the template
// as for a new collection, then attaches the texts of the companion file. The collection keeps the
// old version number. Throws EFileFormatError for a foreign signature (data or text file) and for a
// text file whose count differs ("<texts>-<articles> The text file is incompatible to the data
// file"); the articles read stay in the collection. EReadError when a file cannot be opened.
OldImportResult ImportOldFormat(const std::filesystem::path& dataFile, Collection& c,
                                const LoadOptions& options = {});
OldImportResult ImportOldFormatFromBytes(std::string_view data, std::string_view texts, Collection& c,
                                         const LoadOptions& options = {});

} // namespace kv
