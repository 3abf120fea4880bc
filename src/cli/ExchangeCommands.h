#pragma once
// "export" and "import": delimited text files from and into a collection, with the same number and
// date conventions on every machine (ISO dates unless told otherwise).
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/ImportDialogs.h"

namespace kv::cli {

struct ExchangeUsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct ExchangeArgs {
    std::vector<std::string> positional;
    std::optional<std::string> separator; // tab, comma, semicolon, csv
    std::optional<std::string> out;
    std::optional<std::string> dateFormat; // d, dd, m, mm, yy, yyyy and separators
    std::optional<std::string> decimal;    // one character
    std::optional<std::string> thousands;  // one character, or "" / "none" for no grouping
};

using CollectionLoader = std::function<LoadResult(const std::filesystem::path&, Collection&)>;

extern const char* const kExchangeUsage;

// What the tool says when an import stops because the order of its dates is not settled.
std::string UnsettledDatesMessage(const DateOrderQuestion& q);

int ExportCommand(const ExchangeArgs& a, const CollectionLoader& load);
int ImportCommand(const ExchangeArgs& a, const CollectionLoader& load);

} // namespace kv::cli
