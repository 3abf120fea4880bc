/*
 * Sends HTTP GET and POST requests through a QNetworkAccessManager and reports each answer once,
 * through its `done`, from the event loop. Send stores a Transfer under a new id and wires the
 * reply's signals and a deadline timer to handlers that look the id up in `pending_`. OnReadyRead
 * collects the body under the size cap, OnFinished classifies the outcome, and Deliver removes the
 * entry and calls `done`. Cancel and the destructor remove entries without calling `done`. Because
 * handlers find their transfer by id, a signal that arrives after the entry is gone does nothing.
 */
#include "ui/platform/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include "ui/platform/QtText.h"

namespace kv {

namespace {
// Redirects beyond this count fail the request.
constexpr int kMaxRedirects = 5;

// The certificate flag wins over the network error; otherwise an unlisted error is an HTTP status
// failure when the server sent a status, and Other when it sent none.
HttpReply::Failure FailureOf(const QNetworkReply& reply, bool certificateRefused, int status) {
    if (certificateRefused) return HttpReply::Failure::CertificateRefused;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return HttpReply::Failure::ConnectionRefused;
    case QNetworkReply::HostNotFoundError:
        return HttpReply::Failure::HostNotFound;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpReply::Failure::SecureConnectionFailed;
    case QNetworkReply::RemoteHostClosedError:
        return HttpReply::Failure::ConnectionClosed;
    default:
        break;
    }
    return status != 0 ? HttpReply::Failure::HttpStatus : HttpReply::Failure::Other;
}
} // namespace

QtHttpClient::QtHttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // Until SetProxy says otherwise, no proxy is used, not even the system's.
    manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpClient::~QtHttpClient() {
    // No answer runs once the client is gone.
    std::map<RequestId, Transfer> left;
    left.swap(pending_);
    for (auto& [id, p] : left) Stop(p);
}

void QtHttpClient::SetProxy(const ProxySetup& proxy) {
    if (!proxy.use) {
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, ToQt(proxy.host), proxy.port, ToQt(proxy.user),
                                     ToQt(proxy.password)));
}

void QtHttpClient::Stop(Transfer& p) {
    if (p.deadline) p.deadline->deleteLater();
    p.deadline = nullptr;
    if (QNetworkReply* r = p.reply) {
        // Disconnecting first keeps the `finished` that the abort emits from reaching OnFinished.
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

HttpClient::RequestId QtHttpClient::Send(HttpRequest request, Done done) {
    const RequestId id = nextId_++;
    // The entry exists before the address check, so a refused request is also answered through
    // Deliver.
    Transfer& p = pending_[id];
    p.done = std::move(done);
    p.maxBytes = request.maxBytes;
    p.cutAtLimit = request.cutAtLimit;

    // The address is outside input: only the web's two schemes are fetched (Qt would read
    // file: and qrc: addresses too).
    const QUrl url(QString::fromUtf8(request.url.data(), static_cast<qsizetype>(request.url.size())),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!IsWebAddress(request.url) || !url.isValid() || (scheme != "http" && scheme != "https") ||
        url.host().isEmpty()) {
        HttpReply refused;
        refused.outcome = HttpReply::Outcome::RefusedScheme;
        refused.error = "not an http or https address";
        // The refusal is posted, not called, so `done` never runs before Send has returned the id.
        QTimer::singleShot(0, this, [this, id, refused] { Deliver(id, refused); });
        return id;
    }

    QNetworkRequest r(url);
    r.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(request.userAgent));
    if (!request.contentType.empty())
        r.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(request.contentType));
    for (const auto& [name, value] : request.headers)
        r.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // Redirects from https to http are not followed.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    r.setMaximumRedirectsAllowed(kMaxRedirects);
    // Nothing is read from or saved to a cache, and cookies are never stored automatically.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The idle timeout aborts the transfer when no data arrives for that long; the deadline below
    // bounds the whole request.
    r.setTransferTimeout(static_cast<int>(request.idleTimeout.count()));

    QNetworkReply* reply = request.method == HttpRequest::Method::Post
                               ? manager_->post(r, QByteArray::fromStdString(request.body))
                               : manager_->get(r);
    p.reply = reply;
    p.deadline = new QTimer(this);
    p.deadline->setSingleShot(true);
    connect(p.deadline, &QTimer::timeout, this, [this, id] {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        it->second.timedOut = true;
        // `timedOut` is set before the abort, so OnFinished reports a timeout, not a failure.
        if (QNetworkReply* r = it->second.reply) r->abort(); // finished follows
    });
    p.deadline->start(static_cast<int>(request.deadline.count()));
    // Certificates are verified and never ignored: their errors only say why the request failed.
    connect(reply, &QNetworkReply::sslErrors, this, [this, id](const QList<QSslError>&) {
        auto it = pending_.find(id);
        if (it != pending_.end()) it->second.certificateRefused = true;
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { OnReadyRead(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { OnFinished(id); });
    return id;
}

void QtHttpClient::Cancel(RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // The entry is erased and its `done` dropped without a call.
    Transfer t = std::move(it->second);
    pending_.erase(it);
    Stop(t);
}

void QtHttpClient::OnReadyRead(RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.reply) return;
    Transfer& p = it->second;
    QNetworkReply* reply = p.reply;
    const QByteArray chunk = reply->readAll();
    // With maxBytes 100 and 80 bytes held, room is 20; a chunk of 30 then keeps 20 when cutting.
    // Once the body has reached the cap, room is 0.
    const std::size_t room =
        p.maxBytes > static_cast<std::size_t>(p.body.size()) ? p.maxBytes - p.body.size() : 0;
    if (static_cast<std::size_t>(chunk.size()) <= room) {
        p.body += chunk;
        return;
    }
    // Past the cap: keep what fits (when cutting) and stop the transfer; finished follows.
    if (p.cutAtLimit) {
        p.body += chunk.left(static_cast<qsizetype>(room));
        p.cut = true;
    } else {
        p.tooLarge = true;
        p.body.clear();
    }
    // The abort makes `finished` follow, and OnFinished reports the cut or the size.
    reply->abort();
}

void QtHttpClient::OnFinished(RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.reply) return;
    Transfer& p = it->second;
    QNetworkReply* reply = p.reply;
    // Data still buffered in the reply is read, unless the cap has already stopped the transfer.
    if (!p.cut && !p.tooLarge && reply->isOpen()) OnReadyRead(id); // whatever is left
    it = pending_.find(id);
    if (it == pending_.end()) return;

    HttpReply out;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status 0 means that no HTTP response arrived.
    out.status = status.isValid() ? status.toInt() : 0;
    // The checks run in order: too large first, then a cut body that still had a 2xx status, then
    // aborts and timeouts, then errors or non-2xx statuses.
    const bool success = out.status >= 200 && out.status < 300;
    if (p.tooLarge) {
        out.outcome = HttpReply::Outcome::TooLarge;
        out.error = "reply larger than allowed";
    } else if (p.cut && success) {
        out.outcome = HttpReply::Outcome::Ok;
        out.cut = true;
        out.body = p.body.toStdString();
    } else if (p.timedOut || reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        out.outcome = HttpReply::Outcome::TimedOut;
        out.error = "timed out";
    } else if (reply->error() != QNetworkReply::NoError || !success) {
        out.outcome = HttpReply::Outcome::Failed;
        out.error = reply->errorString().toStdString();
        out.failure = FailureOf(*reply, p.certificateRefused, out.status);
    } else {
        out.outcome = HttpReply::Outcome::Ok;
        out.body = p.body.toStdString();
    }
    Deliver(id, std::move(out));
}

void QtHttpClient::Deliver(RequestId id, HttpReply reply) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // `done` is taken and the entry removed before the call, so `done` may send, cancel or destroy
    // the client.
    Done done = std::move(it->second.done);
    Stop(it->second);
    pending_.erase(it);
    // Last: the answer may start requests or destroy this client.
    if (done) done(std::move(reply));
}

} // namespace kv
