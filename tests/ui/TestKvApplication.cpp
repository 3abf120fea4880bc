// An exception that escapes an event handler is shown in the error box; the program goes on.
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "ui/mainwindow/KvApplication.h"

namespace {
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Stream read error");
        return QObject::event(e);
    }
};
} // namespace

int main(int argc, char** argv) {
    kv::KvApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Thrower thrower;
    bool wentOn = false;
    int boxes = 0;
    // Close the error box as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    closer.start(20);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(500, &app, [&] {
        wentOn = true;
        QCoreApplication::quit();
    });
    app.exec(); // the exception must not end the event loop
    if (!wentOn || app.lastError != QStringLiteral("Stream read error") || boxes != 1) {
        qCritical("expected one error box with the message, got %d: %s", boxes, qPrintable(app.lastError));
        return 1;
    }
    return 0;
}
