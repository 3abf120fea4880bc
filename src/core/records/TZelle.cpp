/*
 * Tells whether a column layout shows a given field id, and builds the default all-articles layout
 * of seven columns, each with a field id, a width and an alignment.
 */
#include "core/records/TZelle.h"

#include <algorithm>

namespace kv {

bool LayoutContains(const ColumnLayout& layout, int32_t fieldId) {
    return std::any_of(layout.begin(), layout.end(), [&](const TZelle& z) { return z.Feld == fieldId; });
}

ColumnLayout DefaultAllArticlesLayout() {
    return {{1, 30, kZentriert},      {3, 63, kRechtsbuendig},  {5, 15, kLinksbuendig},
            {7, 34, kRechtsbuendig},  {12, 272, kLinksbuendig}, {17, 80, kRechtsbuendig},
            {18, 100, kRechtsbuendig}};
}

} // namespace kv
