#include "core/history/History.h"

namespace kv {

void History::Push(Collection& c, std::unique_ptr<HistoryStep> step) {
    if (!step) return;
    // The undone steps go, newest first: an article created by an undone step is freed.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back()->Bytes();
        steps_.back()->Release(c);
        steps_.pop_back();
    }
    if (clean_ > static_cast<std::ptrdiff_t>(done_)) clean_ = -1;
    bytes_ += step->Bytes();
    steps_.push_back(std::move(step));
    ++done_;
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) DropOldest(c);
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
    clean_ = 0;
}

const HistoryStep* History::Undo(Collection& c) {
    if (!CanUndo()) return nullptr;
    HistoryStep* s = steps_[--done_].get();
    bytes_ -= s->Bytes();
    s->Apply(c);
    bytes_ += s->Bytes();
    return s;
}

const HistoryStep* History::Redo(Collection& c) {
    if (!CanRedo()) return nullptr;
    HistoryStep* s = steps_[done_++].get();
    bytes_ -= s->Bytes();
    s->Apply(c);
    bytes_ += s->Bytes();
    return s;
}

} // namespace kv
