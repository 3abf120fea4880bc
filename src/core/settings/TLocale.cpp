/*
 * Reads a language file into memory as a list of sections, each a list of key/text pairs in file
 * order, and answers text lookups against one chosen section. Load checks and reads the file, then
 * hands its bytes to LoadFromBytes, which replaces all sections and clears the choice.
 * SelectSection must be called after each load before Text or LookUp return anything, and it
 * throws until some bytes have been loaded. A Load that throws leaves the earlier content as it
 * was.
 */
#include "core/settings/TLocale.h"

#include <fstream>
#include <system_error>

#include "core/text/Ascii.h"

namespace kv {
namespace {

// A language file is a few hundred kilobytes at most; anything far larger is not one.
constexpr std::uintmax_t kMaxFileSize = 8u * 1024 * 1024;

std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

} // namespace

void TLocale::Load() {
    if (LocaleFile.empty()) throw ELocaleException(kLocaleNoFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(LocaleFile, ec)) throw ELocaleException(kLocaleFileNotFound);
    std::uintmax_t size = std::filesystem::file_size(LocaleFile, ec);
    if (ec || size > kMaxFileSize) throw ELocaleException(kLocaleUnreadable);
    std::ifstream in(LocaleFile, std::ios::binary);
    if (!in) throw ELocaleException(kLocaleUnreadable);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Shrinks the buffer to what was actually read, so a file that got shorter after file_size
    // still loads. Only a bad stream is an error; reaching the end of the file is not.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw ELocaleException(kLocaleUnreadable);
    LoadFromBytes(bytes);
}

void TLocale::LoadFromBytes(std::string_view bytes) {
    sections_.clear();
    chosen_ = -1;
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        // Trimming '\r' makes files with CRLF line ends parse the same as LF ones.
        std::string_view line = TrimView(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // `current` is taken after push_back, so it never points into a buffer that push_back
            // reallocated. Duplicate section names are all kept, and FindSection returns the
            // first.
            sections_.push_back(Section{std::string(TrimView(line.substr(1, line.size() - 2))), {}});
            current = &sections_.back();
            continue;
        }
        std::size_t eq = line.find('=');
        // Lines before the first section and lines without '=' are dropped. The split is at the
        // first '=', so a text may itself contain '='.
        if (current == nullptr || eq == std::string_view::npos) continue;
        current->lines.emplace_back(std::string(TrimView(line.substr(0, eq))),
                                    std::string(TrimView(line.substr(eq + 1))));
    }
    // Set even when nothing was parsed, so an empty file counts as loaded.
    loaded_ = true;
}

const TLocale::Section* TLocale::FindSection(std::string_view name) const {
    for (const Section& s : sections_)
        if (EqualsIgnoringCase(s.name, name)) return &s;
    return nullptr;
}

void TLocale::SelectSection(std::string_view windowName) {
    if (!loaded_) throw ELocaleException(kLocaleNotLoaded);
    const Section* s = FindSection(windowName);
    if (s == nullptr) throw ELocaleException(kLocaleNoSection);
    // Stores an index rather than a pointer. It stays valid because sections_ changes only in
    // LoadFromBytes, which resets it.
    chosen_ = s - sections_.data();
}

std::optional<std::string> TLocale::Text(std::string_view key) const {
    if (chosen_ < 0) return std::nullopt;
    for (const auto& [k, v] : sections_[static_cast<std::size_t>(chosen_)].lines) {
        if (EqualsIgnoringCase(k, key)) {
            // The first matching key decides: an empty text there gives nullopt even if a later
            // duplicate of the key has text.
            if (v.empty()) return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}

std::string TLocale::LookUp(std::string_view key, std::string_view defaultText) const {
    std::optional<std::string> v = Text(key);
    return v ? *v : std::string(defaultText);
}

std::vector<std::string> TLocale::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> TLocale::SectionLines(std::string_view section) const {
    const Section* s = FindSection(section);
    return s ? s->lines : std::vector<std::pair<std::string, std::string>>{};
}

} // namespace kv
