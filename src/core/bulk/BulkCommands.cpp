/*
 * Runs the two bulk plans as document commands. The price command tells the step recorder in Watch
 * which number field to keep, and for estimates where valuations come from, so the recorder keeps
 * the old values. The field command adds its own undo step, built from what ApplyBulkEdit changed.
 * Both sort afterwards when a sort is pending.
 */
#include "core/bulk/BulkCommands.h"

#include <memory>

#include "core/history/CollectionStep.h"
#include "core/sort/CollectionSort.h"

namespace kv {

void PriceChangeCommand::Watch(StepRecorder& step) {
    switch (plan_.spec.field) {
    case PriceField::Purchase:
        step.WatchNumbers({NumberField{&TDatenFelder::Kaufpreis, nullptr}});
        return;
    case PriceField::Estimate:
        step.WatchNumbers({NumberField{&TDatenFelder::Schaetzwert, nullptr}});
        step.SetValuationSource(plan_.valuationSource);
        return;
    case PriceField::Catalogue:
        break;
    }
    // Catalogue prices, and any field value not handled above, watch Preis.
    step.WatchNumbers({NumberField{&TDatenFelder::Preis, nullptr}});
}

void PriceChangeCommand::Apply(Collection& c, StepRecorder&) {
    ApplyPriceChange(c, plan_);
    SortIfPending(c, onKey_);
}

std::string PriceChangeCommand::Name() const {
    return CountedName("price change", plan_.changing);
}

void BulkEditCommand::Apply(Collection& c, StepRecorder& step) {
    BulkEditUndo undo = ApplyBulkEdit(c, plan_);
    // An empty undo means no article changed, so no step is added.
    if (!undo.Empty()) step.Include(std::make_unique<BulkEditStep>(plan_, std::move(undo)));
    SortIfPending(c, onKey_);
}

std::string BulkEditCommand::Name() const {
    const bool moveOnly = plan_.edit.fields.empty() && !plan_.edit.tenderBox && plan_.edit.category;
    return CountedName(moveOnly ? "move to another category" : "change", plan_.articles.size());
}

} // namespace kv
