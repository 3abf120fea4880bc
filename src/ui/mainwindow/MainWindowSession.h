#pragma once
// The main window's session state: whether the start-up sequence has run, whether a load or save
// is under way (the window is repainted meanwhile, but nothing else may touch the document: no
// autosave, no closing, no dropped file), whether the window is asking to close, and the autosave
// timer.
#include <QObject>
#include <QTimer>
#include <functional>

#include "core/settings/AutoSaveTimer.h"

namespace kv {

class MainWindowSession {
public:
    // `tick` runs on the autosave timer (inside the command boundary the caller gives it).
    MainWindowSession(QObject* parent, std::function<void()> tick);

    // True the first time only: the start-up sequence is to run.
    bool BeginStartup();
    bool StartupDone() const { return startupDone_; }

    bool Working() const { return working_; }
    void SetWorking(bool working) { working_ = working; }
    bool Closing() const { return closing_; }
    // Neither loading, saving nor closing: a file dropped on the window may be opened.
    bool Idle() const { return !working_ && !closing_; }

    // Marks the window as closing while it lives (the close question is being asked).
    class ClosingScope {
    public:
        explicit ClosingScope(MainWindowSession& s) : s_(s) { s_.closing_ = true; }
        ~ClosingScope() { s_.closing_ = false; }
        ClosingScope(const ClosingScope&) = delete;
        ClosingScope& operator=(const ClosingScope&) = delete;

    private:
        MainWindowSession& s_;
    };

    QTimer& Autosave() { return *autosave_; }
    // The autosave waits while a dialog stands or a command is open: it tries again shortly
    // (once, however often it was put off).
    void RetryAutosaveSoon() { retry_->start(); }
    // The timer as the settings set it at start-up (nothing said: left as it is).
    void SetUpAutosave(const AutoSaveTimerSetup& setup);
    // The timer after the options changed (nothing said: running on when it runs).
    void ChangeAutosave(const AutoSaveTimerSetup& setup);
    // Runs `save` with the timer stopped, and starts it again when it ran.
    void SaveWithAutosavePaused(const std::function<void()>& save);

private:
    QTimer* autosave_;
    QTimer* retry_;
    bool startupDone_ = false;
    bool working_ = false;
    bool closing_ = false;
};

} // namespace kv
