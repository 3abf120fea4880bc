#pragma once
// How core hands things to the desktop: web and mail addresses, documents, the user's tools.
// Texts are Windows-1252 bytes like every text of core.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a URL ("http://...", "mailto:...") with the desktop's handler. False when it failed.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Opens a file (a document, the manual) with the program the desktop associates with it.
    virtual bool OpenFile(const std::filesystem::path& file) = 0;
    // Starts a program with its arguments, detached and without a shell in between.
    virtual bool StartProgram(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) = 0;
};

} // namespace kv
