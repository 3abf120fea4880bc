/*
 * Walks the display chain from one article to the nearest neighbour that the view accepts.
 */
#include "core/view/ViewStepping.h"

namespace kv {

ArticleView StepInView(ArticleView from, StepDirection direction, const ViewPredicate& view) {
    if (!from) return nullptr;
    auto step = [direction](ArticleView a) -> ArticleView {
        return direction == StepDirection::Next ? a->GetAnzeigeNaechster() : a->GetAnzeigeVorheriger();
    };
    // The walk starts at the neighbour, so from itself is never returned.
    for (ArticleView a = step(from); a; a = step(a))
        if (view.IsRow(*a)) return a;
    return nullptr;
}

} // namespace kv
