/*
 * Keeps a collection's undo list. steps_[0, done_) are done and the rest undone; bytes_ tracks
 * their summed Bytes(), and clean_ is the position of the clean state, or -1 once it cannot be
 * reached. Undo and Redo move done_ and apply the step, which reverses itself. Push discards the
 * undone steps and trims the oldest to the count and byte limits. JoinNewest merges a step into
 * the newest one so both undo together. changes_ counts every change of the list.
 */
#include "core/history/History.h"

namespace kv {

namespace {

// Two steps undone and done again as one: undo applies the later first, redo the earlier first.
class JoinedStep : public HistoryStep {
public:
    JoinedStep(std::unique_ptr<HistoryStep> first, std::unique_ptr<HistoryStep> later) {
        name = first->name;
        view = first->view;
        viewAfter = first->viewAfter;
        selectedBefore = first->selectedBefore;
        selectedAfter = first->selectedAfter;
        parts_.push_back(std::move(first));
        parts_.push_back(std::move(later));
    }
    // When done, the parts are undone in reverse order.
    void Apply(Collection& c) override {
        if (done_)
            for (auto p = parts_.rbegin(); p != parts_.rend(); ++p) (*p)->Apply(c);
        else
            for (auto& p : parts_) p->Apply(c);
        done_ = !done_;
    }
    void Release(Collection& c) override {
        for (auto& p : parts_) p->Release(c);
    }
    std::size_t Bytes() const override {
        std::size_t n = sizeof(*this) + name.capacity();
        for (const auto& p : parts_) n += p->Bytes();
        return n;
    }
    void ForEachPictureName(const std::function<void(CompactString&)>& visit) override {
        for (auto& p : parts_) p->ForEachPictureName(visit);
    }
    void ForEachCompanionChangeset(const std::function<void(std::string&)>& visit) override {
        for (auto& p : parts_) p->ForEachCompanionChangeset(visit);
    }
    // Only the last part can absorb, because the later step follows it directly.
    bool Absorb(HistoryStep& later) override { return parts_.back()->Absorb(later); }
    void Append(std::unique_ptr<HistoryStep> later) { parts_.push_back(std::move(later)); }

private:
    std::vector<std::unique_ptr<HistoryStep>> parts_;
    bool done_ = true;
};

} // namespace

void History::Push(Collection& c, std::unique_ptr<HistoryStep> step) {
    if (!step) return;
    // The undone steps go, newest first: an article created by an undone step is freed.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back()->Bytes();
        steps_.back()->Release(c);
        steps_.pop_back();
    }
    // A clean state among the discarded steps can no longer be reached.
    if (clean_ > static_cast<std::ptrdiff_t>(done_)) clean_ = -1;
    bytes_ += step->Bytes();
    steps_.push_back(std::move(step));
    ++done_;
    ++changes_;
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) DropOldest(c);
}

void History::JoinNewest(Collection& c, std::unique_ptr<HistoryStep> step) {
    if (!step) return;
    // Joining needs a done newest step with no undone step after it; otherwise the step becomes a
    // step of its own.
    if (!CanUndo() || CanRedo()) {
        Push(c, std::move(step));
        return;
    }
    std::unique_ptr<HistoryStep>& newest = steps_[done_ - 1];
    // Subtracted before and added back after, because Absorb or Append changes the newest step's
    // size.
    bytes_ -= newest->Bytes();
    if (!newest->Absorb(*step)) {
        if (auto* joined = dynamic_cast<JoinedStep*>(newest.get()))
            joined->Append(std::move(step));
        else
            newest = std::make_unique<JoinedStep>(std::move(newest), std::move(step));
    }
    bytes_ += newest->Bytes();
    // The clean state lay right after the newest step, which now includes the later change.
    if (clean_ == static_cast<std::ptrdiff_t>(done_)) clean_ = -1;
    ++changes_;
    while (steps_.size() > 1 && bytes_ > kMaxBytes) DropOldest(c);
}

void History::DropOldest(Collection& c) {
    bytes_ -= steps_.front()->Bytes();
    steps_.front()->Release(c);
    steps_.erase(steps_.begin());
    --done_;
    // The state before the dropped step cannot be reached any more.
    if (clean_ == 0)
        clean_ = -1;
    else if (clean_ > 0)
        --clean_;
}

void History::Clear() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    // The current state becomes the clean one.
    clean_ = 0;
    ++changes_;
}

const HistoryStep* History::Undo(Collection& c) {
    if (!CanUndo()) return nullptr;
    ++changes_;
    HistoryStep* s = steps_[--done_].get();
    // Measured on both sides of Apply, since swapping changes the step's size.
    bytes_ -= s->Bytes();
    s->Apply(c);
    bytes_ += s->Bytes();
    return s;
}

const HistoryStep* History::Redo(Collection& c) {
    if (!CanRedo()) return nullptr;
    ++changes_;
    HistoryStep* s = steps_[done_++].get();
    bytes_ -= s->Bytes();
    s->Apply(c);
    bytes_ += s->Bytes();
    return s;
}

} // namespace kv
