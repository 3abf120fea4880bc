// An exception that escapes a command is shown in the error box and the program goes on; the
// application object itself lets nothing pass through the event loop.
#include <QAction>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "ui/mainwindow/KvApplication.h"
#include "ui/platform/CommandBoundary.h"
#include "ui/platform/QtPrompter.h"

int main(int argc, char** argv) {
    kv::KvApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    kv::QtPrompter prompter;
    QAction command;
    int ran = 0;
    QObject::connect(&command, &QAction::triggered, &command,
                     kv::Guarded(
                         &command, [&]() -> kv::Prompter& { return prompter; },
                         [&] {
                             ++ran;
                             throw std::runtime_error("Stream read error");
                         }));
    bool wentOn = false;
    QStringList shown;
    // Close the error box as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            if (box->icon() != QMessageBox::Critical) shown << QStringLiteral("(not an error box)");
            box->accept();
        }
    });
    closer.start(20);
    QTimer::singleShot(0, &command, &QAction::trigger);
    QTimer::singleShot(500, &app, [&] {
        wentOn = true;
        QCoreApplication::quit();
    });
    app.exec(); // the exception must not end the event loop
    if (!wentOn || ran != 1 || shown != QStringList{QStringLiteral("Stream read error")}) {
        qCritical("expected one error box with the message, got: %s", qPrintable(shown.join(u'|')));
        return 1;
    }
    return 0;
}
