#pragma once
// Stepping from one row of the list to the next or previous one without the grid: along the
// display chain, over the articles the view shows.
#include "core/records/TDaten.h"
#include "core/view/ViewPredicate.h"

namespace kv {

enum class StepDirection { Next, Previous };

// The nearest article after (or before) `from` in the display chain that is a row of the view;
// null when there is none.
ArticleView StepInView(ArticleView from, StepDirection direction, const ViewPredicate& view);

} // namespace kv
