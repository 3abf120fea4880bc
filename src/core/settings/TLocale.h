#pragma once
// A language file: INI-style sections, one per window, each holding "key=text" lines. The key
// is the window's name for its caption, a component's name for its text, and the component's
// name followed by "_HINTENTRY" for its hint. Sections and keys match ignoring case; an empty
// text leaves the designed one. Texts are Windows-1252 bytes as the file holds them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/ELocaleException.h"

namespace kv {

class TLocale {
public:
    // Path of the language file.
    std::filesystem::path LocaleFile;

    // Reads the whole file, replacing what was loaded before. Throws ELocaleException when no
    // file is named, it does not exist, or it cannot be read (or is unreasonably large).
    void Load();
    // The same from the file's bytes.
    void LoadFromBytes(std::string_view bytes);
    bool IsLoaded() const { return loaded_; }

    // Chooses the section of the window named `windowName`. Throws ELocaleException when
    // nothing is loaded or the file has no such section.
    void SelectSection(std::string_view windowName);

    // The text of `key` in the chosen section, or `defaultText` when it is empty or missing.
    std::string LookUp(std::string_view key, std::string_view defaultText) const;
    // The text of `key` in the chosen section when it is present and not empty.
    std::optional<std::string> Text(std::string_view key) const;

    // Section names in file order.
    std::vector<std::string> Sections() const;
    // Key-value lines of a section (ignoring case), in file order; empty when absent.
    std::vector<std::pair<std::string, std::string>> SectionLines(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
    bool loaded_ = false;
    std::ptrdiff_t chosen_ = -1; // index into sections_
};

} // namespace kv
