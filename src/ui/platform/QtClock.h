#pragma once
// The Clock port on the machine's local time.
#include "core/platform/Clock.h"

namespace kv {

class QtClock : public Clock {
public:
    double Now() override;
    void Sleep(std::chrono::milliseconds duration) override;
};

} // namespace kv
