#include "core/exchange/TextImportCommand.h"

#include "core/history/CollectionStep.h"
#include "core/sort/CollectionSort.h"

namespace kv {

std::optional<ImportResult> ImportTextFile(Document& doc, const std::filesystem::path& file,
                                           Prompter& prompter, ImportDialogs& dialogs,
                                           const ImportSettings& settings,
                                           const std::function<void()>& onKey) {
    StepRecorder step(doc);
    std::optional<ImportResult> r =
        RunTextImport(step.Edit(), doc.Loaded() && doc.Writable(), file, prompter, dialogs, settings);
    if (!r) return r; // the recorder puts back whatever was touched
    SortCollection(step.Edit(), onKey);
    // The imported articles are shown with all the others: the step's view after it.
    doc.ShowView(kAllCategories);
    step.Commit("text import");
    return r;
}

} // namespace kv
