#pragma once
// The periodic save timer: its interval comes from "AutoSaveTime" (minutes as text).
#include <optional>

#include "core/settings/Settings.h"

namespace kv {

struct AutoSaveTimerSetup {
    int intervalMs = 600000;
    // Nothing: the timer keeps the state it has.
    std::optional<bool> enabled;
};

// The minutes of "AutoSaveTime" when it is a whole number from 1 to the largest interval the
// timer can hold; nothing otherwise.
std::optional<int> AutoSaveMinutes(const Settings& s);

// At start-up: a text that is no usable number gives ten minutes and leaves the timer as it is;
// otherwise the timer runs exactly when "AutoSave" is on.
AutoSaveTimerSetup AutoSaveTimerAtStart(const Settings& s);
// After the options dialog was confirmed: a text that is no usable number stops the timer.
AutoSaveTimerSetup AutoSaveTimerAfterOptions(const Settings& s);

} // namespace kv
