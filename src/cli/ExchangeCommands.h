#pragma once
// "export" and "import": delimited text files from and into a collection, with fixed number and
// date conventions so that a file reads the same on every machine.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/CollectionFile.h"

namespace kv::cli {

struct ExchangeUsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct ExchangeArgs {
    std::vector<std::string> positional;
    std::optional<std::string> separator; // tab, comma, semicolon, csv
    std::optional<std::string> out;
};

using CollectionLoader = std::function<LoadResult(const std::filesystem::path&, Collection&)>;

extern const char* const kExchangeUsage;

int ExportCommand(const ExchangeArgs& a, const CollectionLoader& load);
int ImportCommand(const ExchangeArgs& a, const CollectionLoader& load);

} // namespace kv::cli
