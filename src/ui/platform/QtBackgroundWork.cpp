/*
 * Runs work either at once or on a thread of its own while the window's event loop keeps going.
 * Run picks the way by size: below the inline limit the work runs through ImmediateWork; otherwise
 * it starts a thread that reports into a WorkerProgress, which the thread shares with this object.
 * A 50 ms timer on the window's thread copies that progress to the display. When the work ends, a
 * queued call runs Finish on the window's thread, which joins the thread, clears the state and
 * then runs `done`. Run may not be called again until Finish has cleared `busy_`.
 */
#include "ui/platform/QtBackgroundWork.h"

#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <string>

namespace kv {

// What the work reports, from its thread; the window's thread reads it when it polls.
class WorkerProgress : public ProgressSink {
public:
    // `delay` is slept after each Position or Step so that a slow disk can be imitated.
    explicit WorkerProgress(std::chrono::microseconds delay) : delay_(delay) {}

    // The caption is a string, so it is guarded by the mutex; the poller reads it together with
    // its number.
    void Start(std::string_view caption) override {
        std::lock_guard<std::mutex> lock(mutex_);
        caption_ = std::string(caption);
        // The number changes even when the same text is set again, so the poller still sees a new
        // caption.
        ++captionNumber_;
        position_ = 0;
    }
    // Total and position are atomics written without the lock; the poller may read a total and
    // position from different moments.
    void Total(long long steps) override { total_ = steps; }
    void Position(long long step) override {
        position_ = step;
        Wait();
    }
    void Step() override {
        ++position_;
        Wait();
    }
    bool Cancelled() const override { return cancelled_; }

    void Cancel() { cancelled_ = true; }
    // The caption and its number (which grows with every new caption).
    std::string Caption(std::uint64_t& number) const {
        std::lock_guard<std::mutex> lock(mutex_);
        number = captionNumber_;
        return caption_;
    }
    long long TotalSteps() const { return total_; }
    long long PositionNow() const { return position_; }

private:
    // Once cancelled, steps no longer sleep, so work that has been cancelled reaches its end
    // quickly.
    void Wait() const {
        if (delay_.count() > 0 && !cancelled_) std::this_thread::sleep_for(delay_);
    }

    const std::chrono::microseconds delay_;
    mutable std::mutex mutex_;
    std::string caption_;
    std::uint64_t captionNumber_ = 0;
    std::atomic<long long> total_{0};
    std::atomic<long long> position_{0};
    std::atomic<bool> cancelled_{false};
};

QtBackgroundWork::QtBackgroundWork(ProgressSink& display, std::function<void(bool)> working,
                                   std::function<void(const std::function<void()>&)> boundary,
                                   QObject* parent)
    : QObject(parent), display_(display), working_(std::move(working)), boundary_(std::move(boundary)) {
    // The display is refreshed at most about twenty times a second, however fast the work steps.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

QtBackgroundWork::~QtBackgroundWork() {
    // The thread is joinable only while work runs and Finish has not joined it yet; cancelling
    // first lets the work stop at its next Cancelled check.
    if (thread_.joinable()) {
        sink_->Cancel();
        thread_.join();
    }
}

void QtBackgroundWork::Run(std::uint64_t bytes, std::function<void(ProgressSink&)> work,
                           std::function<void(std::exception_ptr)> done) {
    if (busy_) throw std::logic_error("Another file is still being read or written.");
    // Below the limit the work uses the window's display directly and `done` runs before Run
    // returns.
    if (bytes < inlineLimit_) {
        ImmediateWork now(&display_);
        now.Run(bytes, std::move(work), std::move(done));
        return;
    }
    busy_ = true;
    // Each run gets a fresh sink; the thread holds its own reference to it through the capture.
    sink_ = std::make_shared<WorkerProgress>(stepDelay_);
    // Captions are numbered from 1, so after this reset the work's first caption is always shown.
    shownCaption_ = 0;
    done_ = std::move(done);
    if (working_) working_(true);
    poll_.start();
    thread_ = std::thread([this, sink = sink_, work = std::move(work)] {
        std::exception_ptr error;
        try {
            // An exception thrown by the work does not end the thread; it is carried to `done`.
            work(*sink);
        } catch (...) {
            error = std::current_exception();
        }
        // Posted to the window's thread; dropped when this object is gone meanwhile.
        QMetaObject::invokeMethod(
            this, [this, error] { Finish(error); }, Qt::QueuedConnection);
    });
}

void QtBackgroundWork::Cancel() {
    if (busy_ && sink_) sink_->Cancel();
}

void QtBackgroundWork::Poll() {
    // A poll that is still queued after Finish has reset the sink does nothing.
    if (!sink_) return;
    std::uint64_t number = 0;
    const std::string caption = sink_->Caption(number);
    // The work's own end of its display is left to Finish.
    if (number != shownCaption_ && !caption.empty()) {
        shownCaption_ = number;
        display_.Start(caption);
    }
    // Until the work has set a caption, no total or position is shown.
    if (shownCaption_ == 0) return;
    display_.Total(sink_->TotalSteps());
    display_.Position(sink_->PositionNow());
}

void QtBackgroundWork::Finish(std::exception_ptr error) {
    // Finish runs only after the thread has posted this call, so the join waits just for the
    // thread's last instructions.
    thread_.join();
    poll_.stop();
    sink_.reset();
    busy_ = false;
    // An empty caption ends the progress in the status bar.
    display_.Start("");
    // `done` is moved out first and `busy_` is already false, so `done` may start the next Run.
    std::function<void(std::exception_ptr)> done = std::move(done_);
    done_ = nullptr;
    if (working_) working_(false);
    // The lambda refers to the locals `done` and `error`, so it is valid only while `boundary_`
    // runs it.
    if (boundary_)
        boundary_([&] { done(error); });
    else
        done(error);
}

} // namespace kv
