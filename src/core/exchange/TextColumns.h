#pragma once
// The 105 columns of a delimited text file: the header each column is written with, the element
// name the import's mapping list shows, what kind of value the column carries and which article
// field it is. Export and import both walk this one table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"

namespace kv {

inline constexpr int kTextColumnCount = 105;
// Elements 1 and 2 of the mapping list are the two category columns; above this one every element
// (the text block, an unmapped column) adds to the article's text.
inline constexpr int kLastFieldElement = 103;
inline constexpr int kTextElement = 104;

enum class ColumnKind {
    Text,           // a text field, written and read as it is
    CategoryName,   // the article's category name; read as category text
    CategoryNumber, // `Kategorie`; read as category text
    Whole,          // a 32-bit whole number
    Circulation,    // `Auflage`: written only when at least 1
    Decimal,        // an amount or a measure
    Total,          // a computed amount, ignored on import
    Increase,       // increase in value, ignored on import
    Date,           // a date, "?" when not set
    DateOnly,       // `Angelegt` and `Geaendert`: the date without the time of day
    Flag,           // a switch written as a fixed text
    Lieferbar,      // "Lieferbar" or "-"
    Kinematik,      // "K" or empty
    Condition,      // the condition's name
    Extra,          // one of the eleven extra fields
    Picture,        // a picture name; the export puts the picture folder before a bare name
    TextBlock,      // the accompanying text
};

struct TextColumn {
    std::string_view header;  // in the export header
    std::string_view element; // in the import's element list (position = element number)
    ColumnKind kind = ColumnKind::Text;
    CompactString TDatenFelder::*text = nullptr;
    int32_t TDatenFelder::*whole = nullptr;
    double TDatenFelder::*real = nullptr;
    bool TDatenFelder::*flag = nullptr;
    std::string_view flagText; // Flag columns: the text written when the switch is set
    int extra = 0;             // Extra columns: 1..11; Total columns: which amount
};

// Columns by position; the element list is the `element` names in the same order.
const std::array<TextColumn, kTextColumnCount>& TextColumns();
// The column an element number stands for (elements 1 and 2 are the two category columns in
// swapped order); nullptr outside 0..104.
const TextColumn* ColumnOfElement(int element);
// The first element whose name equals `name` ignoring ASCII case; -1 when none does.
int ElementByName(std::string_view name);

} // namespace kv
