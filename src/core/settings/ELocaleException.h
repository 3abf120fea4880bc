#pragma once
// Errors of the language files. The messages of the first two are given in English, German
// and French, one per line.
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::string_view kLocaleNoFile =
    "No language file stated.\r\nKeine Sprachdatei angegeben.\r\nN'est pas donner un ensemble de langue.";
inline constexpr std::string_view kLocaleFileNotFound =
    "Language file not found.\r\nSprachdatei nicht gefunden.\r\nN'est pas trouver l'ensemble de langue.";
inline constexpr std::string_view kLocaleNotLoaded = "Error: Please load language file first";
inline constexpr std::string_view kLocaleNoSection = "Error: Formular not localized";
inline constexpr std::string_view kLocaleUnreadable = "The language file could not be read.";

// Told once at start-up when the program's language file is there but cannot be used.
inline std::string LanguageFileUnreadableMessage(const std::string& file) {
    return "The language file \"" + file +
           "\" could not be read (it is unreadable or too large). The program "
           "shows its German texts.";
}

class ELocaleException : public std::runtime_error {
public:
    explicit ELocaleException(std::string_view message) : std::runtime_error(std::string(message)) {}
};

} // namespace kv
