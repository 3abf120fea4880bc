#pragma once
// The HttpClient port on Qt Network: QNetworkAccessManager with TLS through Qt's OpenSSL
// backend (certificates verified, never ignored), the proxy from the settings, only http: and
// https: addresses, a transfer timeout, a deadline and a size cap per request. Answers arrive
// through the event loop of the thread that owns the client.
#include <QObject>
#include <QPointer>
#include <map>

#include "core/online/OnlineService.h"
#include "core/platform/HttpClient.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kv {

class QtHttpClient : public QObject, public HttpClient {
    Q_OBJECT
public:
    explicit QtHttpClient(QObject* parent = nullptr);
    ~QtHttpClient() override;

    // No proxy unless `proxy.use`; the system's proxy settings are never taken.
    void SetProxy(const ProxySetup& proxy);

    RequestId Send(HttpRequest request, Done done) override;
    void Cancel(RequestId id) override;
    // Requests still waiting for their answer.
    std::size_t PendingCount() const { return pending_.size(); }

private:
    struct Transfer {
        QPointer<QNetworkReply> reply;
        Done done;
        QByteArray body;
        std::size_t maxBytes = 0;
        bool cutAtLimit = false;
        bool cut = false;
        bool tooLarge = false;
        bool timedOut = false;
        bool certificateRefused = false; // the TLS layer reported certificate errors
        QTimer* deadline = nullptr;
    };
    void OnReadyRead(RequestId id);
    void OnFinished(RequestId id);
    void Deliver(RequestId id, HttpReply reply);
    void Stop(Transfer& p);

    QNetworkAccessManager* manager_ = nullptr;
    std::map<RequestId, Transfer> pending_;
    RequestId nextId_ = 1;
};

} // namespace kv
