#include "core/exchange/TextImportCommand.h"

#include <memory>

#include "core/fileio/RegularFile.h"
#include "core/history/CollectionStep.h"
#include "core/sort/CollectionSort.h"

namespace kv {

namespace {

// One import from its question to its step: kept by the stages' continuations.
struct ImportRun {
    ImportRun(Document& d, Prompter& p, ImportDialogs& q, std::function<void()> key,
              std::function<void(const std::optional<ImportResult>&)> done)
        : doc(d), step(std::make_unique<StepRecorder>(d)), prompter(p), dialogs(q), onKey(std::move(key)),
          finished(std::move(done)) {}

    Document& doc;
    std::unique_ptr<StepRecorder> step; // from the first question to the end
    Prompter& prompter;
    ImportDialogs& dialogs;
    std::unique_ptr<TextImportPlan> plan;
    std::function<void()> onKey;
    std::function<void(const std::optional<ImportResult>&)> finished;
    std::unique_ptr<ImmediateWork> immediate; // when the document has no background work
    std::uint64_t bytes = 0;
    std::optional<ImportResult> outcome;
    bool ended = false;

    BackgroundWork& Work() {
        if (doc.background) return *doc.background;
        if (!immediate) immediate = std::make_unique<ImmediateWork>(doc.progress);
        return *immediate;
    }
};

// The command ends: a step not committed puts back whatever it watched, then the caller is told.
std::optional<ImportResult> End(const std::shared_ptr<ImportRun>& run, std::optional<ImportResult> result) {
    if (run->ended) return run->outcome;
    run->ended = true;
    run->step.reset();
    run->plan.reset();
    run->outcome = std::move(result);
    if (run->finished) run->finished(run->outcome);
    return run->outcome;
}

// Runs `work` (which reads) in the background, then `next` on this thread; a refusal is told, a
// Cancel ends the import quietly, anything else ends it and goes on to the caller's boundary.
void Stage(const std::shared_ptr<ImportRun>& run, std::function<void(ProgressSink&)> work,
           std::function<void()> next) {
    run->Work().Run(run->bytes, std::move(work), [run, next = std::move(next)](std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
            next();
        } catch (const EImportRefused& e) {
            run->prompter.Tell(e.what(), MessageKind::Error);
            End(run, std::nullopt);
        } catch (const EOperationCancelled&) {
            End(run, std::nullopt);
        } catch (...) {
            End(run, std::nullopt);
            throw;
        }
    });
}

// The category questions, the articles appended, the messages, the sort and the step. A file of
// no lines appends nothing, but is an import all the same.
void Finish(const std::shared_ptr<ImportRun>& run, bool lines) {
    TextImportPlan& plan = *run->plan;
    if (lines) {
        plan.AskCategories(run->dialogs);
        plan.Apply(run->step->Edit());
    }
    ImportResult r = std::move(plan.Result());
    TellImportOutcome(r, run->prompter);
    SortCollection(run->step->Edit(), run->onKey);
    // The imported articles are shown with all the others: the step's view after it.
    run->doc.ShowView(kAllCategories);
    run->step->Commit("text import");
    End(run, std::move(r));
}

void ReadRowsThenFinish(const std::shared_ptr<ImportRun>& run) {
    TextImportPlan* plan = run->plan.get();
    Stage(
        run, [plan](ProgressSink& sink) { plan->ReadRows(&sink); }, [run] { Finish(run, true); });
}

// The columns' questions, the dates read whole, the order's question when they need one, the rows.
void AskThenRead(const std::shared_ptr<ImportRun>& run) {
    run->plan->AskColumns(run->dialogs);
    auto question = std::make_shared<std::optional<DateOrderQuestion>>();
    TextImportPlan* plan = run->plan.get();
    Stage(
        run, [plan, question](ProgressSink& sink) { *question = plan->CheckDates(&sink); },
        [run, question] {
            if (!*question) {
                Finish(run, true);
                return;
            }
            const std::optional<DateOrder> answer = run->dialogs.ChooseDateOrder(**question);
            if (!answer) { // the user chose not to import
                End(run, std::nullopt);
                return;
            }
            run->plan->SetDateOrder(*answer);
            ReadRowsThenFinish(run);
        });
}

} // namespace

std::optional<ImportResult> ImportTextFile(Document& doc, const std::filesystem::path& file,
                                           Prompter& prompter, ImportDialogs& dialogs,
                                           const ImportSettings& settings, const std::function<void()>& onKey,
                                           std::function<void(const std::optional<ImportResult>&)> finished) {
    auto run = std::make_shared<ImportRun>(doc, prompter, dialogs, onKey, std::move(finished));
    const std::optional<ImportSettings> s =
        BeginTextImport(doc.Loaded() && doc.Writable(), file, prompter, settings);
    if (!s) return End(run, std::nullopt);
    std::shared_ptr<RegularFileReader> in = OpenImportFile(file, *s, prompter);
    if (!in) return End(run, std::nullopt);
    run->plan = std::make_unique<TextImportPlan>(doc.collection.categories, *s);
    run->bytes = in->Size();
    struct Read {
        bool empty = true;
        bool lines = false;
    };
    auto read = std::make_shared<Read>();
    TextImportPlan* plan = run->plan.get();
    Stage(
        run,
        [in, plan, read, with = *s](ProgressSink& sink) {
            std::string bytes = TextImportPlan::ReadFile(*in, with, &sink);
            read->empty = bytes.empty();
            if (!read->empty) read->lines = plan->Parse(std::move(bytes), &sink);
        },
        [run, read] {
            if (read->empty) {
                End(run, std::nullopt);
                return;
            }
            if (!read->lines) {
                Finish(run, false);
                return;
            }
            AskThenRead(run);
        });
    return run->ended ? run->outcome : std::nullopt;
}

} // namespace kv
