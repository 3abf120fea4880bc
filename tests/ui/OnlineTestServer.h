#pragma once
// A small HTTP(S) server on 127.0.0.1 for the online tests, inside the test's own event loop:
// each path answers from a table (status, body, or no answer at all), and every request is
// recorded. With TLS it presents a self-signed certificate for 127.0.0.1 (made for these tests
// only, valid for a hundred years); TrustTestCertificate makes the process trust it.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

namespace kv::test {

// A small picture as a server sends it.
inline QByteArray PngBytes(int width = 2, int height = 2, QColor colour = Qt::blue) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline const char* const kTestCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUK2CMrDEi+lCduyyOIqC1BuF7ZdUwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzA2MDcyNFoYDzIxMjYxMTE5
MDYwNzI0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATwe8giB1VRVPTOgjTt7jsYhoCuZwkTlaj2wqEWkMgTd8iaHA3sSZqo
JQMyVDZBA3l/b+R+bgL8VLYdje19E33Lo28wbTAdBgNVHQ4EFgQUdcADWPtpn48h
ilTsNntnJoBX7UgwHwYDVR0jBBgwFoAUdcADWPtpn48hilTsNntnJoBX7UgwGgYD
VR0RBBMwEYcEfwAAAYIJbG9jYWxob3N0MA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZI
zj0EAwIDRwAwRAIgHtqFcXsaWQiR0rMcYol4xcMYUgqs2NM7rI6tGzmRH50CICK+
zvnmXij5cLp+LEyXtc4+eH0qRnTbiGrdXodhTQVJ
-----END CERTIFICATE-----
)";

inline const char* const kTestKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgWZkc6QlPR97TYU0x
4rfS2GkvWKCw7oAMW32VFME2vVehRANCAATwe8giB1VRVPTOgjTt7jsYhoCuZwkT
laj2wqEWkMgTd8iaHA3sSZqoJQMyVDZBA3l/b+R+bgL8VLYdje19E33L
-----END PRIVATE KEY-----
)";

inline QSslCertificate TestCertificate() {
    return QSslCertificate(QByteArray(kTestCertificate), QSsl::Pem);
}

// Every request of the process trusts (or no longer trusts) the test certificate.
inline void TrustTestCertificate(bool trust) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = c.caCertificates();
    cas.removeAll(TestCertificate());
    if (trust) cas.append(TestCertificate());
    c.setCaCertificates(cas);
    QSslConfiguration::setDefaultConfiguration(c);
}

struct TestAnswer {
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray body;
    bool hang = false;  // read the request, never answer
    QByteArray headers; // further header lines, each ending in CR LF
    int trickleMs = 0;  // when set, the body goes out one byte per this many milliseconds
};

struct SeenRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(bool tls) {
        if (tls) {
            auto* s = new QSslServer;
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(TestCertificate());
            c.setPrivateKey(QSslKey(QByteArray(kTestKey), QSsl::Ec, QSsl::Pem));
            c.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
            s->setSslConfiguration(c);
            server_.reset(s);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) Serve(socket);
        });
        if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("cannot listen on 127.0.0.1");
        scheme_ = tls ? "https" : "http";
    }
    ~LocalHttpServer() {
        for (QTcpSocket* s : open_) s->abort();
    }

    // "https://127.0.0.1:<port>"
    QString Base() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme_).arg(server_->serverPort());
    }
    std::string Url(const char* path) const { return (Base() + QString::fromLatin1(path)).toStdString(); }

    QHash<QByteArray, TestAnswer> answers; // by path; others get 404
    std::vector<SeenRequest> seen;

private:
    void Serve(QTcpSocket* socket) {
        open_.append(socket);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            open_.removeAll(socket);
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            SeenRequest r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                     lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = r.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < end + 4 + length) return;
            r.body = buffer->mid(end + 4, length);
            buffer->clear();
            seen.push_back(r);
            const auto it = answers.constFind(r.path);
            const TestAnswer a =
                it == answers.constEnd() ? TestAnswer{404, "text/plain", "not here", false, {}} : *it;
            if (a.hang) return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) +
                              " X\r\nContent-Type: " + a.contentType +
                              "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                              "\r\nConnection: close\r\n" + a.headers + "\r\n";
            if (a.trickleMs > 0) {
                socket->write(head);
                auto* timer = new QTimer(socket);
                auto left = std::make_shared<QByteArray>(a.body);
                QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, left] {
                    if (left->isEmpty()) {
                        timer->stop();
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(left->left(1));
                    left->remove(0, 1);
                });
                timer->start(a.trickleMs);
                return;
            }
            socket->write(head + a.body);
            socket->disconnectFromHost();
        });
    }

    std::unique_ptr<QTcpServer> server_;
    QList<QTcpSocket*> open_;
    QString scheme_;
};

} // namespace kv::test
