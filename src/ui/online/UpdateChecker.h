#pragma once
// The update check of the main window: automatic at start-up (the outcome goes to a status
// text) and on request (the wait window while it runs, then a message box). A newer version
// is offered with Yes and No; Yes hands its page to the browser.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/online/OnlineService.h"
#include "core/online/UpdateCheck.h"
#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"
#include "core/settings/Settings.h"
#include "ui/dialogs/TWaitwindow.h"

class QWidget;

namespace kv {

class QtHttpClient;

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    UpdateChecker(const Settings& settings, Prompter& prompter, Shell& shell, QWidget* window);
    ~UpdateChecker() override;

    // No window: `status` gets "This software is up-to-date" or "Unable to connect with update
    // server"; a newer version is offered.
    void CheckAutomatically(std::function<void(const std::string&)> status);
    // The wait window with its moving bar until the answer; then the offer or an information box.
    void CheckManually();
    bool Running() const;
    // The wait window while a manual check runs.
    TWaitwindow* WaitWindow() const { return wait_; }

    OnlineLimits limits;

private:
    void Begin(UpdateCheckEvents events);
    void Offer(const UpdateOffer& offer);
    void CloseWaitWindow();

    const Settings& settings_;
    Prompter& prompter_;
    Shell& shell_;
    QWidget* window_;
    QtHttpClient* http_ = nullptr;
    std::unique_ptr<UpdateCheck> check_;
    QPointer<TWaitwindow> wait_;
};

} // namespace kv
