#pragma once
// The two changes of the category list: the definition dialog's OK and the adoption of standard
// categories. The window shows its dialog and hands what the user chose to the command, which
// the document runs (Document::Run) as one undo step.
#include <functional>
#include <string>
#include <vector>

#include "core/categories/CategoryDefinition.h"
#include "core/document/EditCommand.h"

namespace kv {

// The categories, switches and gauge of a definition into the collection; every article follows
// its category to its new number. `progress` advances once a category and once an article.
class DefineCategoriesCommand : public EditCommand {
public:
    explicit DefineCategoriesCommand(CategoryDefinition& definition, std::function<void()> progress = {})
        : definition_(definition), progress_(std::move(progress)) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override { return "category definition"; }

private:
    CategoryDefinition& definition_;
    std::function<void()> progress_;
};

// The ticked standard categories appended (AdoptCategories); nothing ticked changes nothing.
class AdoptCategoriesCommand : public EditCommand {
public:
    AdoptCategoriesCommand(std::vector<TKategorie> candidates, std::vector<bool> ticked, bool allAlike)
        : candidates_(std::move(candidates)), ticked_(std::move(ticked)), allAlike_(allAlike) {}
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override { return "adoption of categories"; }

private:
    std::vector<TKategorie> candidates_;
    std::vector<bool> ticked_;
    bool allAlike_;
};

} // namespace kv
