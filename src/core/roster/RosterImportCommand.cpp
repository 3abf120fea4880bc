/*
 * Runs a confirmed import plan as an edit command. Watch hands the step recorder each line's
 * matched article, which is null for lines without a match. Apply imports, keeps the imported
 * decoder settings dated with the import day, and sorts the collection.
 */
#include "core/roster/RosterImportCommand.h"

#include "core/companion/DecoderSettings.h"
#include "core/history/CollectionStep.h"
#include "core/roster/RosterFiles.h"
#include "core/sort/CollectionSort.h"

namespace kv {

void RosterImportCommand::Watch(StepRecorder& step) {
    for (const RosterImportLine& line : plan_.lines) step.WatchArticle(line.match);
}

void RosterImportCommand::Apply(Collection& c, StepRecorder&) {
    outcome_ = ApplyRosterImport(c, plan_, category_, pictureFolder_, now_);
    KeepImportedDecoderSettings(c, plan_, outcome_, IsoDate(now_));
    SortCollection(c, onKey_);
}

std::string RosterImportCommand::Name() const {
    // Reads outcome_, so the count is filled only after Apply.
    return CountedName("import of locomotives",
                       static_cast<std::size_t>(outcome_.added + outcome_.updated + outcome_.settingsOnly));
}

} // namespace kv
