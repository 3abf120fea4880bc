#pragma once
// One change of the open collection as the document runs it: the window asks the user first and
// hands the answers to the command; the document opens the step, lets the command say what it
// may change, applies it, and records the step (nothing when nothing changed). A command that
// throws leaves the collection as it was, with no step.
#include <functional>
#include <string>
#include <utility>

#include "core/history/CollectionStep.h"
#include "core/records/Collection.h"

namespace kv {

class EditCommand {
public:
    virtual ~EditCommand() = default;
    // What the command may change besides the header values and the order of the articles, which
    // every step notes: numbers of every article (WatchNumbers) or whole articles (WatchArticle).
    virtual void Watch(StepRecorder& step) { (void)step; }
    // The change. `step` is there for a change that reverses itself (StepRecorder::Include).
    virtual void Apply(Collection& c, StepRecorder& step) = 0;
    // The step's name in the Edit menu ("sort", "price change (3 articles)"), asked after Apply.
    virtual std::string Name() const = 0;
    // The article selected after the change (none: the one selected now).
    virtual ArticleId Selected() const { return kNoArticle; }
};

// A command made of a name and two functions, for changes too small for a class of their own.
class SimpleEditCommand : public EditCommand {
public:
    SimpleEditCommand(std::string name, std::function<void(Collection&)> apply,
                      std::function<void(StepRecorder&)> watch = {})
        : name_(std::move(name)), apply_(std::move(apply)), watch_(std::move(watch)) {}
    void Watch(StepRecorder& step) override {
        if (watch_) watch_(step);
    }
    void Apply(Collection& c, StepRecorder&) override { apply_(c); }
    std::string Name() const override { return name_; }

private:
    std::string name_;
    std::function<void(Collection&)> apply_;
    std::function<void(StepRecorder&)> watch_;
};

} // namespace kv
