#pragma once
// The one table of article fields. Everything that walks fields by name or by field id (list
// cells, sort keys, filter and search comparisons, text export and import, the detail view, the
// printout, the file dump) uses it; adding a field is one row.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"

namespace kv {

enum class FieldType { Text, Int, Bool, Real, Date };

struct ArticleField {
    std::string_view name; // the field's name in TDaten
    FieldType type;
    std::string_view label;  // English caption as the text export writes it
    int listId;              // field id of its list column, 0 when it has none
    std::string_view header; // header of that column
    bool TKategorie::*flag;  // category flag that decides whether the field is used; null: always
    int extra;               // 0..10 for Zusatz1..Zusatz11, else -1
    void* (*ref)(TDatenFelder&);

    CompactString& Text(TDatenFelder& d) const { return *static_cast<CompactString*>(ref(d)); }
    int32_t& Int(TDatenFelder& d) const { return *static_cast<int32_t*>(ref(d)); }
    bool& Bool(TDatenFelder& d) const { return *static_cast<bool*>(ref(d)); }
    double& Real(TDatenFelder& d) const { return *static_cast<double*>(ref(d)); } // Real and Date
    const CompactString& Text(const TDatenFelder& d) const { return Text(const_cast<TDatenFelder&>(d)); }
    int32_t Int(const TDatenFelder& d) const { return Int(const_cast<TDatenFelder&>(d)); }
    bool Bool(const TDatenFelder& d) const { return Bool(const_cast<TDatenFelder&>(d)); }
    double Real(const TDatenFelder& d) const { return Real(const_cast<TDatenFelder&>(d)); }

    bool UsedBy(const TKategorie& k) const;
};

// Computed list columns.
enum class Computed {
    None,
    TotalPrice,
    IncreaseInValue,
    TotalPurchasePrice,
    TotalEstimate,
    TotalLength,
    TotalWeight
};

struct ListField {
    int id;
    std::string_view header;
    const ArticleField* field; // the shown field, or null for a computed column
    Computed computed;
    int flagOf; // computed columns: the field id whose category flag counts
};

// All stored fields of TDaten in declared order (the text block excluded).
std::span<const ArticleField> ArticleFields();
const ArticleField* FindArticleField(std::string_view name);
// Field ids 1..111; null for numbers that name no column (26, 95..100, out of range).
const ListField* FindListField(int id);
inline constexpr int kMaxFieldId = 111;

} // namespace kv
