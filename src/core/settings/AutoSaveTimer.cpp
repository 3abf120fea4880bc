/*
 * Turns the "AutoSaveTime" text into minutes, then into a timer interval and an on/off state. Both
 * setup functions share this parse and differ only in what a failed parse does to the timer.
 */
#include "core/settings/AutoSaveTimer.h"

#include <climits>

namespace kv {
namespace {

constexpr int kMinuteMs = 60000;
// 35791 minutes, the largest count whose milliseconds still fit an int, so the multiplications
// below cannot overflow.
constexpr int kMaxMinutes = INT_MAX / kMinuteMs;

} // namespace

std::optional<int> AutoSaveMinutes(const Settings& s) {
    const std::string& t = s.AutoSaveTime;
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    // A sign is accepted, but a minus makes the text unusable: "+5" gives 5, while "-0" gives
    // nothing.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        // Only digits may follow, so a trailing space, a point or a comma makes the whole text
        // unusable.
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
        // Checked after every digit, so a long digit string stops before v can grow without bound.
        if (v > kMaxMinutes) return std::nullopt;
    }
    if (negative || v < 1) return std::nullopt;
    return static_cast<int>(v);
}

AutoSaveTimerSetup AutoSaveTimerAtStart(const Settings& s) {
    std::optional<int> minutes = AutoSaveMinutes(s);
    if (!minutes) return AutoSaveTimerSetup{10 * kMinuteMs, std::nullopt};
    return AutoSaveTimerSetup{*minutes * kMinuteMs, s.AutoSave};
}

AutoSaveTimerSetup AutoSaveTimerAfterOptions(const Settings& s) {
    std::optional<int> minutes = AutoSaveMinutes(s);
    if (!minutes) return AutoSaveTimerSetup{10 * kMinuteMs, false};
    return AutoSaveTimerSetup{*minutes * kMinuteMs, s.AutoSave};
}

} // namespace kv
