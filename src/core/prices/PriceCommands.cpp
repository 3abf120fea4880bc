/*
 * Carries out the quick price run and the currency conversion as commands. Watch tells the step
 * recorder which number fields Apply is about to change, and Apply then writes them.
 */
#include "core/prices/PriceCommands.h"

#include "core/history/CollectionStep.h"
#include "core/prices/PriceChange.h"
#include "core/sort/CollectionSort.h"

namespace kv {

void QuickPriceCommand::Watch(StepRecorder& step) {
    step.WatchNumbers(PriceFields());
}

void QuickPriceCommand::Apply(Collection& c, StepRecorder&) {
    changed_ = 0;
    for (const auto& [id, price] : prices_) {
        ArticleHandle a = c.articles.FindLinked(id);
        // An article that is no longer found, or whose price already equals the typed one, is
        // neither written nor counted. Name therefore reports only real changes, and a run that
        // changes nothing skips the sort.
        if (!a || a->Preis == price) continue;
        a->Preis = price;
        ++changed_;
    }
    if (changed_ > 0) SortCollection(c, onKey_);
}

std::string QuickPriceCommand::Name() const {
    return CountedName("price change", changed_);
}

void CurrencyConversionCommand::Watch(StepRecorder& step) {
    step.WatchNumbers(CurrencyFields());
}

void CurrencyConversionCommand::Apply(Collection& c, StepRecorder&) {
    c.currency = currency_;
    ConvertCurrency(c, from_, to_, progress_);
}

} // namespace kv
