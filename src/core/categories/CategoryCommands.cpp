/*
 * Runs the two category commands: a definition's Apply, followed by recomputing marks and extra
 * captions, and the adoption of the ticked candidates.
 */
#include "core/categories/CategoryCommands.h"

#include "core/categories/CategoryAdoption.h"
#include "core/history/CollectionStep.h"

namespace kv {

void DefineCategoriesCommand::Watch(StepRecorder& step) {
    // The article category numbers that Apply rewrites are the values watched for the step.
    step.WatchNumbers(CategoryField());
}

void DefineCategoriesCommand::Apply(Collection& c, StepRecorder&) {
    definition_.Apply(c, progress_);
    c.RecomputeMarks();
    c.RecomputeExtraCaptions();
}

void AdoptCategoriesCommand::Apply(Collection& c, StepRecorder&) {
    AdoptCategories(c, candidates_, ticked_, allAlike_);
}

} // namespace kv
