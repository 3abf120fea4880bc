#include "core/platform/Progress.h"

#include <cmath>

namespace kv {

void ProgressDisplay::Start(std::string_view caption) {
    caption_ = std::string(caption);
    position_ = 0;
    lastShown_ = 0;
    view_.ShowProgressText(caption_);
}

void ProgressDisplay::Position(long long step) {
    position_ = step;
    if (step == 0) lastShown_ = 0;
    int percent = total_ > 0 ? static_cast<int>(std::llround(static_cast<double>(step) * 100.0 / total_)) : 0;
    if (percent >= lastShown_ + 5 || percent == 100) {
        lastShown_ = percent;
        view_.ShowProgressText(caption_ + " " + std::to_string(percent) + "%");
    }
}

} // namespace kv
