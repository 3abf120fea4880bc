#pragma once
// Long work (reading or writing a large file) done away from the window, so that the window keeps
// repainting meanwhile. The work itself touches nothing the window shows: it builds or writes
// something of its own and reports to the progress sink it is given (whose Cancel stops it); what
// follows it runs afterwards on the window's side, in `done`.
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

#include "core/platform/Progress.h"

namespace kv {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    // Runs `work`, then `done` with what `work` threw (null when it ended normally; an
    // EOperationCancelled when the user stopped it). `bytes` is how much the work reads or writes:
    // small work may run at once, `done` included, before Run returns; otherwise Run returns at
    // once and `done` follows later on the caller's thread. Nothing else may change what `work`
    // reads until `done` has run.
    virtual void Run(std::uint64_t bytes, std::function<void(ProgressSink&)> work,
                     std::function<void(std::exception_ptr)> done) = 0;
    // True from Run until its `done` starts.
    virtual bool Busy() const = 0;
};

// Runs the work at once on the calling thread, reporting to `progress` (when given).
class ImmediateWork : public BackgroundWork {
public:
    explicit ImmediateWork(ProgressSink* progress = nullptr) : progress_(progress) {}
    void Run(std::uint64_t, std::function<void(ProgressSink&)> work,
             std::function<void(std::exception_ptr)> done) override {
        NullProgress none;
        std::exception_ptr error;
        busy_ = true;
        try {
            work(progress_ ? *progress_ : none);
        } catch (...) {
            error = std::current_exception();
        }
        busy_ = false;
        done(error);
    }
    bool Busy() const override { return busy_; }
    void SetProgress(ProgressSink* progress) { progress_ = progress; }

private:
    ProgressSink* progress_;
    bool busy_ = false;
};

} // namespace kv
