#pragma once
// `kvrolvenda-cli roster ...`: locomotive lists of layout-control programs (JMRI, Rocrail).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/fileformat/CollectionFile.h"

namespace kv {

using RosterLoader = std::function<LoadResult(const std::filesystem::path&, Collection&,
                                              const std::optional<std::string>& password,
                                              const std::optional<std::string>& passwordFile)>;

// argv[1] is "roster". Returns the exit code: 0 success, 1 nothing written or the roster refused,
// 2 usage, 3 the collection cannot be read, 4 wrong password.
int RunRoster(int argc, char** argv, const RosterLoader& load);

} // namespace kv
