#pragma once
// The changes of many articles at once that the window plans and confirms with the user first:
// a price change (BulkPrice) and a change of fields or category (BulkEdit). Each is one command
// the document runs (Document::Run): the articles are sorted again within its step when a
// written value may be a sort key. `onKey` as SortCollection calls it.
#include <functional>
#include <string>

#include "core/bulk/BulkEdit.h"
#include "core/bulk/BulkPrice.h"
#include "core/document/EditCommand.h"

namespace kv {

// The prices of a plan; the step keeps the old prices of the field changed.
class PriceChangeCommand : public EditCommand {
public:
    explicit PriceChangeCommand(PricePlan plan, std::function<void()> onKey = {})
        : plan_(std::move(plan)), onKey_(std::move(onKey)) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override;

private:
    PricePlan plan_;
    std::function<void()> onKey_;
};

// The values of a plan; the step keeps the old values of the fields written only.
class BulkEditCommand : public EditCommand {
public:
    explicit BulkEditCommand(BulkEditPlan plan, std::function<void()> onKey = {})
        : plan_(std::move(plan)), onKey_(std::move(onKey)) {}
    void Apply(Collection& c, StepRecorder& step) override;
    // "move to another category (3 articles)" when only the category is written, else
    // "change (3 articles)".
    std::string Name() const override;

private:
    BulkEditPlan plan_;
    std::function<void()> onKey_;
};

} // namespace kv
