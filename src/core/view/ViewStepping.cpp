#include "core/view/ViewStepping.h"

namespace kv {

ArticleHandle StepInView(ArticleHandle from, StepDirection direction, const ViewPredicate& view) {
    if (!from) return nullptr;
    auto step = [direction](ArticleHandle a) {
        return direction == StepDirection::Next ? a->GetAnzeigeNaechster() : a->GetAnzeigeVorheriger();
    };
    for (ArticleHandle a = step(from); a; a = step(a))
        if (view.IsRow(*a)) return a;
    return nullptr;
}

} // namespace kv
