/*
 * Keeps the autosave timer and a retry timer that both call the same tick. It sets the autosave
 * interval and running state from the settings and pauses the timer around a save. BeginStartup
 * latches the start-up flag on its first call.
 */
#include "ui/mainwindow/MainWindowSession.h"

namespace kv {

MainWindowSession::MainWindowSession(QObject* parent, std::function<void()> tick)
    : autosave_(new QTimer(parent)), retry_(new QTimer(parent)) {
    autosave_->setObjectName(QStringLiteral("SpeicherIntervall"));
    QObject::connect(autosave_, &QTimer::timeout, parent, tick);
    // Single shot: each RetryAutosaveSoon call restarts the one pending shot, so the tick runs
    // once, 500 ms after the last call.
    retry_->setSingleShot(true);
    retry_->setInterval(500);
    QObject::connect(retry_, &QTimer::timeout, parent, std::move(tick));
}

bool MainWindowSession::BeginStartup() {
    if (startupDone_) return false;
    startupDone_ = true;
    return true;
}

void MainWindowSession::SetUpAutosave(const AutoSaveTimerSetup& setup) {
    autosave_->setInterval(setup.intervalMs);
    if (setup.enabled) {
        if (*setup.enabled)
            autosave_->start();
        else
            autosave_->stop();
    }
}

void MainWindowSession::ChangeAutosave(const AutoSaveTimerSetup& setup) {
    autosave_->setInterval(setup.intervalMs);
    // With no enabled value given, the timer keeps its current running state under the new
    // interval.
    if (setup.enabled.value_or(autosave_->isActive()))
        autosave_->start();
    else
        autosave_->stop();
}

void MainWindowSession::SaveWithAutosavePaused(const std::function<void()>& save) {
    bool running = autosave_->isActive();
    autosave_->stop();
    save();
    if (running) autosave_->start();
}

} // namespace kv
