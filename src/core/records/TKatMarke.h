#pragma once
// Column marks: which text fields already have a column of their own in a layout, so that the
// combined description column does not show them a second time.
#include "core/records/TZelle.h"

namespace kv {

struct TKatMarke {
    bool NummerPraefix = false; // field id 2
    bool NummerSuffix = false;  // 4
    bool Baureihe = false;      // 10
    bool Farbe = false;         // 16
    bool Bahngesell = false;    // 9
    bool Art = false;           // 13
    bool Wappen = false;        // 46
    bool Name = false;          // 47

    void Reset() { *this = TKatMarke{}; }
    // Resets the marks and sets each one whose field id occurs in the layout.
    void Compute(const ColumnLayout& layout);
    bool operator==(const TKatMarke&) const = default;
};

} // namespace kv
