#pragma once
// The window's BackgroundWork: large work runs on a thread of its own while the window's event
// loop goes on (repaints, moving the window); its progress reaches the status bar through the
// window's progress display, polled on the window's thread, and the display's Cancel stops it.
// Small work runs at once, as before. The window is told when work starts and ends, so that no
// command starts meanwhile.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "core/platform/BackgroundWork.h"

namespace kv {

class WorkerProgress;

class QtBackgroundWork : public QObject, public BackgroundWork {
public:
    // Work of fewer bytes runs at once (a file of some 8,000 articles reads in a few
    // hundredths of a second: a thread would only add a flicker of the status bar).
    static constexpr std::uint64_t kDefaultInlineLimit = 4u << 20;

    // `display` shows the progress (on this thread); `working` is told true when work starts in
    // the background and false when it has ended, before its `done` runs; `boundary` runs `done`
    // (the window's command boundary: an exception is shown, not let into the event loop).
    QtBackgroundWork(ProgressSink& display, std::function<void(bool)> working,
                     std::function<void(const std::function<void()>&)> boundary, QObject* parent = nullptr);
    // Work still running is cancelled and waited for; its `done` is not run.
    ~QtBackgroundWork() override;

    void Run(std::uint64_t bytes, std::function<void(ProgressSink&)> work,
             std::function<void(std::exception_ptr)> done) override;
    bool Busy() const override { return busy_; }
    // Asks the running work to stop (the Cancel of the status bar).
    void Cancel();

    // For tests: work from `bytes` on runs in the background; each progress step of the work
    // takes at least `delay` (a slow disk).
    void SetInlineLimit(std::uint64_t bytes) { inlineLimit_ = bytes; }
    void SetStepDelay(std::chrono::microseconds delay) { stepDelay_ = delay; }

private:
    void Poll();
    void Finish(std::exception_ptr error);

    ProgressSink& display_;
    std::function<void(bool)> working_;
    std::function<void(const std::function<void()>&)> boundary_;
    std::uint64_t inlineLimit_ = kDefaultInlineLimit;
    std::chrono::microseconds stepDelay_{0};
    bool busy_ = false;
    std::shared_ptr<WorkerProgress> sink_;
    std::function<void(std::exception_ptr)> done_;
    std::thread thread_;
    QTimer poll_;
    std::uint64_t shownCaption_ = 0;
};

} // namespace kv
