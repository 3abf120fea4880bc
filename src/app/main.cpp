// KV Rolvenda: the program entry.
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QStyleFactory>

#include "core/data/CommandLine.h"
#include "ui/mainwindow/KvApplication.h"
#include "ui/mainwindow/THauptfenster.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool plain = kv::WantsPlainStyle(arguments);
    kv::KvApplication app(argc, argv);
    if (plain) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));

    // One marker of the running program (nothing depends on it).
    QLockFile lock(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath("KV-Rolvenda.lock"));
    lock.tryLock(0);

    kv::MainWindowStart start;
    start.arguments = arguments;
    start.programFolder = QCoreApplication::applicationDirPath().toStdString();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    start.documentsFolder = documents.toStdString();
    start.checkForUpdatesAtStart = true;

    kv::THauptfenster window(start);
    window.show();
    return app.exec();
}
