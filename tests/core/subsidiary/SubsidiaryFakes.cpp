/*
 * Creates and removes the temporary folders used by the subsidiary tests.
 */
#include "SubsidiaryFakes.h"

#include <random>
#include <system_error>

namespace kv::test {

TempFolder::TempFolder() {
    std::random_device rd;
    // Two random_device values in the name keep folders from different runs apart.
    path_ = std::filesystem::temp_directory_path() / ("kv-subsidiary-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

} // namespace kv::test
