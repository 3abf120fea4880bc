#include "ui/prices/PriceCommands.h"

#include <set>

#include "core/history/CollectionStep.h"
#include "core/prices/PriceChange.h"
#include "core/text/NumberFormat.h"
#include "ui/prices/TPreisfenster.h"

namespace kv {

PriceCommands::PriceCommands(Document& doc, Prompter& prompter, QWidget* parent, PriceHost host)
    : doc_(doc), prompt_(prompter), parent_(parent), host_(std::move(host)) {}

void PriceCommands::Run() {
    if (!doc_.Loaded() || !doc_.Writable()) return;
    PriceWalk walk(host_.rows(), host_.selected());
    ArticleHandle a = walk.Current();
    if (!a) return;
    TPreisfenster dialog(prompt_, parent_);
    const LocaleFormats loc = host_.locale();
    ArticleHandle last = a;
    // The whole run is one step, which keeps the old prices of the articles it changed.
    StepRecorder step(doc_);
    step.WatchNumbers(PriceFields());
    std::set<ArticleHandle> changed;
    while (a) {
        last = a;
        dialog.ShowArticle(*a, FormatNumber(a->Preis, 2, loc), host_.currencySymbol());
        if (!walk.HasNext()) dialog.DisableNext();
        const int outcome = dialog.exec();
        if (outcome == TPreisfenster::Cancelled) break;
        if (dialog.NewPrice() && *dialog.NewPrice() != a->Preis) {
            a->Preis = *dialog.NewPrice();
            changed.insert(a);
        }
        if (outcome != TPreisfenster::NextArticle) break;
        a = walk.Next();
        if (a) host_.rebuildAndSelect(a);
    }
    // A changed price may move the article: the list is sorted again as it is rebuilt.
    step.Edit().sortPending = true;
    host_.rebuildAndSelect(last);
    step.Commit(CountedName("price change", changed.size()), last);
}

} // namespace kv
