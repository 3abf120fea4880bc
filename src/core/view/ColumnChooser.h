#pragma once
// The column chooser's data: one check box per field id in the dialog's order, and the rule
// that turns the checked boxes into the new layout.
#include <span>
#include <string_view>
#include <vector>

#include "core/records/TZelle.h"

namespace kv {

struct ChooserBox {
    std::string_view objectName;
    int id;
    std::string_view caption; // Windows-1252; ids 6 and 101..111 get their caption at run time
};
// In the dialog's component order. Ids 26, 36, 37 and 95..100 have no box.
std::span<const ChooserBox> ChooserBoxes();

// The new layout: first the old columns whose box is still checked, in their old order with
// their widths and alignments, then every other checked id in the dialog's order as a new
// column 100 wide, left aligned. No id occurs twice; ids without a box are dropped.
ColumnLayout ChosenLayout(const ColumnLayout& old, const std::vector<int>& checkedIds);

} // namespace kv
