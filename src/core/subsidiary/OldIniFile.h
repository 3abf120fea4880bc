#pragma once
// The INI-style data files of older versions ("db.fvb"): sections in brackets, lines of the form
// key=value. Section names and keys match ignoring ASCII case; for a section named twice the first
// one counts, as for every INI reader of the platform.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

class OldIniFile {
public:
    struct Line {
        std::string key;
        std::string value;
    };

    static OldIniFile Parse(std::string_view bytes);
    // Throws EReadError when the file cannot be read.
    static OldIniFile Load(const std::filesystem::path& path);

    // The key=value lines of a section in file order; empty when there is no such section.
    const std::vector<Line>& Section(std::string_view name) const;
    // Each line of the section paired with the value of the first line carrying its key, as the
    // old lists were read: a repeated key always gives the first value.
    std::vector<Line> SectionWithFirstValues(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::vector<Line>>> sections_;
};

} // namespace kv
