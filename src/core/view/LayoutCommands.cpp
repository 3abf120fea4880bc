/*
 * Wraps layout changes as named SimpleEditCommands whose lambdas capture their arguments by value
 * and work on the collection passed when they run.
 */
#include "core/view/LayoutCommands.h"

#include "core/view/LayoutEditing.h"
#include "core/view/ViewState.h"

namespace kv {

namespace {
// Both width commands share this name, so a drag's widths and its closing equalising answer read
// as the same kind of step.
constexpr const char* kWidthStep = "change of a column width";
}

void ApplyEqualisingAnswer(Collection& c, bool equalise) {
    // False only clears the equal flag; true copies the active layout everywhere and recomputes
    // the marks itself.
    if (equalise)
        EqualiseLayouts(c);
    else
        c.equalLayout = false;
}

SimpleEditCommand ChooseColumnsCommand(ColumnLayout layout, bool equalise) {
    return SimpleEditCommand("choice of columns", [layout = std::move(layout), equalise](Collection& c) {
        ActiveLayout(c) = layout;
        ApplyEqualisingAnswer(c, equalise);
        c.RecomputeMarks();
    });
}

SimpleEditCommand MoveColumnCommand(std::size_t from, std::size_t to) {
    return SimpleEditCommand("move of a column", [from, to](Collection& c) {
        if (MoveColumn(ActiveLayout(c), from, to)) c.RecomputeMarks();
    });
}

SimpleEditCommand ColumnWidthCommand(std::size_t column, int32_t width) {
    return SimpleEditCommand(kWidthStep, [column, width](Collection& c) {
        ColumnLayout& layout = ActiveLayout(c);
        if (column < layout.size()) layout[column].Spaltenbreite = width;
    });
}

SimpleEditCommand ColumnWidthEqualiseCommand(bool equalise) {
    return SimpleEditCommand(kWidthStep, [equalise](Collection& c) { ApplyEqualisingAnswer(c, equalise); });
}

} // namespace kv
