/*
 * ProgressDisplay turns step reports into a caption with a percentage for its view, and
 * ProgressScope wraps any sink so that each Total, Position and Step first checks for
 * cancellation. The scope shows its caption when built and, through End or its destructor, sends
 * the empty caption that ends the display once.
 */
#include "core/platform/Progress.h"

#include <cmath>
#include <utility>

namespace kv {

void ProgressDisplay::Start(std::string_view caption) {
    caption_ = std::string(caption);
    position_ = 0;
    lastShown_ = 0;
    view_.ShowProgressText(caption_);
}

void ProgressDisplay::Position(long long step) {
    position_ = step;
    // Going back to step 0 resets the last shown value so the percentages that follow are shown
    // again.
    if (step == 0) lastShown_ = 0;
    // Rounded to the nearest point: with 200 steps, step 13 gives 6.5, which rounds to 7 and is
    // shown after 0; step 14 also gives 7 and is skipped.
    int percent = total_ > 0 ? static_cast<int>(std::llround(static_cast<double>(step) * 100.0 / total_)) : 0;
    if (percent >= lastShown_ + 5 || percent == 100) {
        lastShown_ = percent;
        view_.ShowProgressText(caption_ + " " + std::to_string(percent) + "%");
    }
}

ProgressScope::ProgressScope(ProgressSink* sink, std::string_view caption) : sink_(sink) {
    if (sink_ && !caption.empty()) sink_->Start(caption);
}

ProgressScope::~ProgressScope() {
    try {
        End();
    } catch (...) {
        // Ending the display must not end the program while an error unwinds.
    }
}

void ProgressScope::End() {
    if (!sink_) return;
    // The sink is cleared before it is told to end, so a later End or the destructor finds nothing
    // left and the end is sent once.
    ProgressSink* sink = std::exchange(sink_, nullptr);
    sink->Start("");
}

void ProgressScope::Show(std::string_view caption) {
    if (sink_) sink_->Start(caption);
}
void ProgressScope::Total(long long steps) {
    ThrowIfCancelled(sink_);
    if (sink_) sink_->Total(steps);
}
void ProgressScope::Position(long long step) {
    ThrowIfCancelled(sink_);
    if (sink_) sink_->Position(step);
}
void ProgressScope::Step() {
    ThrowIfCancelled(sink_);
    if (sink_) sink_->Step();
}

} // namespace kv
