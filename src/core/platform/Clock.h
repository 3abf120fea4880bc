#pragma once
// The time of day and waiting, so that flows which pause or stamp a time run in tests without
// the real clock.
#include <chrono>

namespace kv {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time as days since 1899-12-30 (the fraction is the time of day).
    virtual double Now() = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

} // namespace kv
