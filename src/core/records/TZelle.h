#pragma once
// One column of the article list and the column layouts built from them.
#include <cstdint>
#include <vector>

namespace kv {

enum Ausrichtung : int32_t { kLinksbuendig = 0, kRechtsbuendig = 1, kZentriert = 2 };

struct TZelle {
    int32_t Feld = 0;            // field id of the column
    int32_t Spaltenbreite = 100; // width in pixels
    int32_t Ausrichtung = kLinksbuendig;

    void Assign(const TZelle& source) { *this = source; }
    bool operator==(const TZelle&) const = default;
};

using ColumnLayout = std::vector<TZelle>;

bool LayoutContains(const ColumnLayout& layout, int32_t fieldId);
// The seven columns a new collection shows in the all-articles view.
ColumnLayout DefaultAllArticlesLayout();

} // namespace kv
