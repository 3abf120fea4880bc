#pragma once
// The changes of the active column layout made from the list and the column dialog, as commands
// the document runs (Document::Run). `equalise` is the equalising rule's answer, asked by the
// window before (EqualisesLayouts, AsksBeforeEqualising): true copies the active layout to every
// layout, false leaves the others and the layouts no longer count as equal.
#include <cstddef>
#include <cstdint>

#include "core/document/EditCommand.h"

namespace kv {

// The column dialog's columns become the active layout.
SimpleEditCommand ChooseColumnsCommand(ColumnLayout layout, bool equalise);
// A column dragged from position `from` to `to` (nothing when either lies outside or both agree).
SimpleEditCommand MoveColumnCommand(std::size_t from, std::size_t to);
// One width of a column drag. Run every width of one drag, and the equalising rule when the mouse
// is let go, with one Document::StepSeries: the whole drag is one step.
SimpleEditCommand ColumnWidthCommand(std::size_t column, int32_t width);
SimpleEditCommand ColumnWidthEqualiseCommand(bool equalise);

// The equalising rule on the collection itself, for the commands above.
void ApplyEqualisingAnswer(Collection& c, bool equalise);

} // namespace kv
