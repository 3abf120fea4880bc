/*
 * Parses the old INI-style data into sections of key/value lines kept in file order; lookups by
 * section name ignore ASCII case. Lines are split on '\n' only and trimmed, and blank lines and
 * lines starting with ';' are skipped. A section header that repeats an earlier name (ignoring
 * case) is dropped together with its lines. SectionWithFirstValues builds on Section to give every
 * line the value of the first line with the same key.
 */
#include "core/subsidiary/OldIniFile.h"

#include <unordered_map>

#include "core/fileio/FileIo.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {
// Lets Section return a reference even when no section matches.
const std::vector<OldIniFile::Line> kNoLines;

std::string Unquote(std::string v) {
    // Strips exactly one pair of surrounding double quotes; a lone '"' is kept because of the size
    // check.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}
} // namespace

OldIniFile OldIniFile::Parse(std::string_view bytes) {
    OldIniFile ini;
    std::vector<Line>* current = nullptr;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line = Trim(bytes.substr(pos, end - pos));
        // For a last line without '\n' this passes the end and ends the loop.
        pos = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']');
            // A header without ']' takes the rest of the line as its name.
            std::string name = Trim(
                std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // Reset before the duplicate check so lines under a repeated header fall to the null
            // check below.
            current = nullptr;
            bool seen = false;
            for (auto& s : ini.sections_) seen = seen || EqualsIgnoringCase(s.first, name);
            if (!seen) {
                ini.sections_.emplace_back(std::move(name), std::vector<Line>{});
                current = &ini.sections_.back().second;
            }
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines before any section, or without '=', are ignored.
        if (!current || eq == std::string::npos) continue;
        std::string key = Trim(std::string_view(line).substr(0, eq));
        if (key.empty()) continue;
        // Only the first '=' splits, so a value may itself contain '='.
        current->push_back({std::move(key), Unquote(Trim(std::string_view(line).substr(eq + 1)))});
    }
    return ini;
}

OldIniFile OldIniFile::Load(const std::filesystem::path& path) {
    return Parse(ReadWholeFile(path));
}

const std::vector<OldIniFile::Line>& OldIniFile::Section(std::string_view name) const {
    for (const auto& s : sections_)
        if (EqualsIgnoringCase(s.first, name)) return s.second;
    return kNoLines;
}

std::vector<OldIniFile::Line> OldIniFile::SectionWithFirstValues(std::string_view name) const {
    const std::vector<Line>& lines = Section(name);
    std::unordered_map<std::string, const std::string*> first;
    // emplace keeps the first pointer per lowered key: lines a=1 and A=2 both come out with value
    // 1 but keep their own keys.
    for (const Line& l : lines) first.emplace(AsciiLowerCase(l.key), &l.value);
    std::vector<Line> out;
    out.reserve(lines.size());
    for (const Line& l : lines) out.push_back({l.key, *first.at(AsciiLowerCase(l.key))});
    return out;
}

} // namespace kv
