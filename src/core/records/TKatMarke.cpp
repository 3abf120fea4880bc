/*
 * Sets one mark for each field id that has its own column in a layout. Compute clears all marks
 * first, so marks from an earlier layout never remain. Ids without a mark are ignored, and
 * duplicates only set the same mark again.
 */
#include "core/records/TKatMarke.h"

namespace kv {

void TKatMarke::Compute(const ColumnLayout& layout) {
    Reset();
    for (const TZelle& z : layout) {
        switch (z.Feld) {
        case 2:
            NummerPraefix = true;
            break;
        case 4:
            NummerSuffix = true;
            break;
        case 10:
            Baureihe = true;
            break;
        case 16:
            Farbe = true;
            break;
        case 9:
            Bahngesell = true;
            break;
        case 13:
            Art = true;
            break;
        case 46:
            Wappen = true;
            break;
        case 47:
            Name = true;
            break;
        default:
            break;
        }
    }
}

} // namespace kv
