/*
 * Runs UpdateCheck over a new QtHttpClient for each check. CheckAutomatically reports the outcome
 * to a status callback; CheckManually shows a wait window and then a message box. Both hand a
 * newer version to Offer, which asks the user and then opens the offered link in the browser.
 * Begin destroys any earlier check before it starts the new one.
 */
#include "ui/online/UpdateChecker.h"

#include <QTimer>

#include "core/text/Cp1252.h"
#include "ui/dialogs/TWaitwindow.h"
#include "ui/online/SoapResult.h"
#include "ui/platform/QtHttpClient.h"

namespace kv {

UpdateChecker::UpdateChecker(const Settings& settings, Prompter& prompter, Shell& shell, QWidget* window)
    : QObject(window), settings_(settings), prompter_(prompter), shell_(shell), window_(window) {}

UpdateChecker::~UpdateChecker() {
    check_.reset();
    CloseWaitWindow();
}

bool UpdateChecker::Running() const {
    return check_ && check_->Running();
}

// wait_ is a QPointer, so a wait window destroyed elsewhere reads as null here and is not touched.
void UpdateChecker::CloseWaitWindow() {
    if (wait_) {
        wait_->SetAutoProgress(false);
        wait_->close();
        wait_->deleteLater();
    }
    wait_ = nullptr;
}

void UpdateChecker::Begin(UpdateCheckEvents events) {
    // The old check is destroyed before its client is handed to deleteLater and replaced.
    check_.reset();
    if (http_) http_->deleteLater();
    http_ = new QtHttpClient(this);
    UpdateCheckSetup setup;
    setup.endpoint = ServiceAddress(settings_, kProgramServicesPath);
    setup.limits = limits;
    // The beta setting is read when the check asks for it, not when the check begins.
    setup.betasWanted = [this] { return settings_.OnlineAutoCheckUpdatesBeta; };
    setup.readSoapResult = [](const std::string& xml) { return ReadSoapResult(xml); };
    // A bad proxy port empties the endpoint instead of throwing, so the check still starts but has
    // no address to connect to.
    try {
        http_->SetProxy(ProxyFromSettings(settings_));
    } catch (const EProxyPortError&) {
        // A proxy that cannot be used is a connection that cannot be made.
        setup.endpoint.clear();
    }
    check_ = std::make_unique<UpdateCheck>(*http_, std::move(setup), std::move(events));
    check_->Start();
}

void UpdateChecker::CheckAutomatically(std::function<void(const std::string&)> status) {
    if (Running()) return;
    UpdateCheckEvents ev;
    ev.OnNewVersion = [this](const UpdateOffer& offer) { Offer(offer); };
    ev.OnUpToDate = [status](const std::string& message) {
        if (status) status(message);
    };
    // The error detail is dropped; the status gets the fixed "unreachable" text.
    ev.OnError = [status](const std::string&) {
        if (status) status(std::string(kUpdateServerUnreachable));
    };
    Begin(std::move(ev));
}

void UpdateChecker::CheckManually() {
    // A manual check takes the place of a quiet one that is still running.
    if (Running() && wait_) return;
    CloseWaitWindow();
    wait_ = new TWaitwindow(QString(), window_);
    wait_->SetAutoProgress(true);
    wait_->show();
    UpdateCheckEvents ev;
    ev.OnNewVersion = [this](const UpdateOffer& offer) {
        CloseWaitWindow();
        Offer(offer);
    };
    auto tell = [this](const std::string& message) {
        CloseWaitWindow();
        prompter_.Tell(message, MessageKind::Information);
    };
    // Both outcomes close the wait window and show the message as information.
    ev.OnUpToDate = tell;
    ev.OnError = tell;
    Begin(std::move(ev));
}

void UpdateChecker::Offer(const UpdateOffer& offer) {
    // The version and the link arrive as UTF-8 and are converted to CP1252 before they are shown
    // or opened.
    const std::string question = NewerVersionQuestion(Utf8ToCp1252(offer.version));
    if (prompter_.Ask(question, MessageKind::Question, Buttons::YesNo) != Answer::Yes) return;
    // The link comes from the reply: only a web address goes to the browser.
    const std::string link = Utf8ToCp1252(offer.link);
    // A link that is not a web address gets the same error as a browser that fails to open.
    if (!IsWebAddress(link) || !shell_.OpenUrl(link)) prompter_.Tell(kBrowserFailed, MessageKind::Error);
}

} // namespace kv
