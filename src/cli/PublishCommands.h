#pragma once
// "publish": a collection as a web catalogue folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fileformat/CollectionFile.h"

namespace kv::cli {

struct PublishArgs {
    std::vector<std::string> positional; // COLLECTION DIR
    bool withPrices = false, withDealers = false, withStorage = false, withTexts = false;
    bool passwordGiven = false;
    std::filesystem::path programFolder;
};

extern const char* const kPublishUsage;

// Returns the exit code; throws std::invalid_argument for a wrong call.
int PublishCommand(const PublishArgs& a,
                   const std::function<LoadResult(const std::filesystem::path&, Collection&)>& load);

} // namespace kv::cli
