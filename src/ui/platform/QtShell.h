#pragma once
// The Shell port: URLs and files through QDesktopServices, tools through QProcess without a shell.
#include "core/platform/Shell.h"

namespace kv {

class QtShell : public Shell {
public:
    bool OpenUrl(std::string_view url) override;
    bool OpenFile(const std::filesystem::path& file) override;
    bool StartProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override;
};

} // namespace kv
