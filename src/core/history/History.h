#pragma once
// The undo history of an open collection: the steps done so far and the steps undone, bounded in
// number and in memory, and the step at which the collection was last saved or opened (the clean
// state), from which the modified mark follows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

// One change of a collection. A step keeps the collection's other state: made after its change,
// it holds the state before; Apply exchanges the collection's state with the one it holds, so
// the same call undoes the change and does it again.
class HistoryStep {
public:
    virtual ~HistoryStep() = default;
    virtual void Apply(Collection& c) = 0;
    // The step leaves the history while the collection lives: articles only it still holds (a
    // deleted article, or a new one whose creation was undone) are freed.
    virtual void Release(Collection& c) = 0;
    // The memory the step holds.
    virtual std::size_t Bytes() const = 0;
    // Every picture name the step holds to bring back (of articles it keeps aside or copies of
    // fields), for a change of the picture folder that names resolve against.
    virtual void ForEachPictureName(const std::function<void(CompactString&)>& visit) { (void)visit; }
    // Every companion changeset the step holds (their picture files are names like those).
    virtual void ForEachCompanionChangeset(const std::function<void(std::string&)>& visit) { (void)visit; }
    // `later`, made right after this step, becomes part of it when this step can hold it without
    // growing (true); `later` then holds nothing that needs freeing.
    virtual bool Absorb(HistoryStep& later) {
        (void)later;
        return false;
    }

    std::string name;                      // for the menu: "delete of GR 10231 Tenderlok"
    int32_t view = kAllCategories;         // the view (category code) the step was made in
    int32_t viewAfter = kAllCategories;    // the view after its change
    ArticleId selectedBefore = kNoArticle; // selected when the step was made
    ArticleId selectedAfter = kNoArticle;  // selected after its change
};

class History {
public:
    static constexpr std::size_t kMaxSteps = 100;
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    // A new step, done already: the undone steps go; then the oldest steps go until at most 100
    // are left and they hold at most 64 MiB. A step larger than the bound alone stays as the
    // only step (the last change can always be taken back) and goes with the next step.
    void Push(Collection& c, std::unique_ptr<HistoryStep> step);
    // A step done right after the newest step that becomes part of it: undo takes back both at
    // once. Without a newest step to join (none, or one undone) it is pushed as a step of its own.
    // The state saved between the two cannot be reached any more.
    void JoinNewest(Collection& c, std::unique_ptr<HistoryStep> step);
    // Forgets every step without touching the collection: for a collection about to be freed.
    void Clear();
    // Every picture name held by any step (done or undone).
    void ForEachPictureName(const std::function<void(CompactString&)>& visit) {
        for (auto& s : steps_) s->ForEachPictureName(visit);
    }
    // Every companion changeset held by any step; a step's size is counted anew afterwards.
    void ForEachCompanionChangeset(const std::function<void(std::string&)>& visit) {
        for (auto& s : steps_) {
            bytes_ -= s->Bytes();
            s->ForEachCompanionChangeset(visit);
            bytes_ += s->Bytes();
        }
    }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The step the next Undo or Redo applies (null when there is none).
    const HistoryStep* NextUndo() const { return CanUndo() ? steps_[done_ - 1].get() : nullptr; }
    const HistoryStep* NextRedo() const { return CanRedo() ? steps_[done_].get() : nullptr; }
    // Applies the step and returns it (null when there is none).
    const HistoryStep* Undo(Collection& c);
    const HistoryStep* Redo(Collection& c);

    // The present state is the one last saved or opened.
    void MarkClean() { clean_ = static_cast<std::ptrdiff_t>(done_); }
    // A change made outside the history: the saved state cannot be reached by undo or redo.
    void ForgetClean() { clean_ = -1; }
    bool IsClean() const { return clean_ == static_cast<std::ptrdiff_t>(done_); }

    std::size_t Count() const { return steps_.size(); }
    std::size_t Done() const { return done_; }
    std::size_t Bytes() const { return bytes_; }
    // Counts every step pushed, joined, undone, done again or forgotten: equal counts mean the
    // newest step is still the same one.
    std::uint64_t Changes() const { return changes_; }

private:
    void DropOldest(Collection& c);

    std::vector<std::unique_ptr<HistoryStep>> steps_;
    std::size_t done_ = 0;
    std::size_t bytes_ = 0;
    std::ptrdiff_t clean_ = 0;
    std::uint64_t changes_ = 0;
};

} // namespace kv
