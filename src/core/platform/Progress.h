#pragma once
// Progress of long operations (loading, saving, conversions) as the status bar shows it.
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

// A long operation stopped because the user asked for it (the Cancel beside its progress). Thrown
// by the operation's progress reports, so it leaves the operation the way an error does: whatever
// the operation builds or writes is left unfinished and dropped.
class EOperationCancelled : public std::runtime_error {
public:
    EOperationCancelled() : std::runtime_error("The operation was cancelled.") {}
};

// What a long operation reports.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A non-empty caption starts the display; an empty one ends it.
    virtual void Start(std::string_view caption) = 0;
    virtual void Total(long long steps) = 0;
    virtual void Position(long long step) = 0;
    virtual void Step() = 0;
    // True once the user asked to stop the operation; the operation then stops at its next step
    // (ThrowIfCancelled).
    virtual bool Cancelled() const { return false; }
};

// Throws EOperationCancelled when `sink` is given and its operation is to stop.
inline void ThrowIfCancelled(const ProgressSink* sink) {
    if (sink && sink->Cancelled()) throw EOperationCancelled();
}

// Reports nothing; for operations nobody watches.
class NullProgress : public ProgressSink {
public:
    void Start(std::string_view) override {}
    void Total(long long) override {}
    void Position(long long) override {}
    void Step() override {}
};

// Where the progress text goes (the status bar's simple panel).
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Switches to the simple panel showing `text`; an empty text switches back to the panels.
    virtual void ShowProgressText(const std::string& text) = 0;
};

// Shows `caption` while it lives and ends the display when it goes, on every way out of the
// operation, an exception included: a load or save that fails never leaves the status bar (and
// whatever waits for the end of the work) behind. An empty caption shows nothing yet (the
// operation shows its own); a null sink reports nothing. Total, Position and Step throw
// EOperationCancelled once the sink's operation is to stop.
class ProgressScope {
public:
    ProgressScope(ProgressSink* sink, std::string_view caption);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // Another caption for the same display.
    void Show(std::string_view caption);
    void Total(long long steps);
    void Position(long long step);
    void Step();
    // Ends the display now (the scope then has nothing left to end).
    void End();

private:
    ProgressSink* sink_;
};

// The status bar's rule: the caption followed by the percentage, redrawn only when the
// percentage has grown by at least 5 points or reaches 100.
class ProgressDisplay : public ProgressSink {
public:
    explicit ProgressDisplay(ProgressView& view) : view_(view) {}
    void Start(std::string_view caption) override;
    void Total(long long steps) override { total_ = steps; }
    void Position(long long step) override;
    void Step() override { Position(position_ + 1); }
    int LastShownPercent() const { return lastShown_; }

private:
    ProgressView& view_;
    std::string caption_;
    long long total_ = 0;
    long long position_ = 0;
    int lastShown_ = 0;
};

} // namespace kv
