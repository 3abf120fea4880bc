#pragma once
// The formats of a text file the collection is exported to or imported from, and which entry of
// the save dialog's type list gives which format.
#include <optional>

#include "core/platform/DocumentDialogs.h"

namespace kv {

enum class ExchangeFormat { Tab, Comma, Semicolon, Csv };

// The text format of a save dialog entry; nothing for the collection formats.
constexpr std::optional<ExchangeFormat> ExchangeFormatOf(SaveFormat f) {
    switch (f) {
    case SaveFormat::TextTab:
        return ExchangeFormat::Tab;
    case SaveFormat::TextComma:
        return ExchangeFormat::Comma;
    case SaveFormat::TextSemicolon:
        return ExchangeFormat::Semicolon;
    case SaveFormat::TextCsv:
        return ExchangeFormat::Csv;
    case SaveFormat::Current:
    case SaveFormat::Version170:
    case SaveFormat::Encrypted:
        break;
    }
    return std::nullopt;
}

} // namespace kv
