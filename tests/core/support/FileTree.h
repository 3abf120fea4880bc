#pragma once
// Files of a test's folder: writing one (with its folders), reading one back ("" when it cannot be
// read), and a snapshot of a whole tree that follows no link, to show that nothing in it changed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace kv::test {

inline void Put(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string Get(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry below `root` with its bytes (a link: where it points; a folder: "(folder)").
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        out[fs::relative(it->path(), root).generic_string()] =
            it->is_symlink()     ? "-> " + fs::read_symlink(it->path()).string()
            : it->is_directory() ? "(folder)"
                                 : Get(it->path());
    return out;
}

} // namespace kv::test
