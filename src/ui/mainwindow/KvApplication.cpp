#include "ui/mainwindow/KvApplication.h"

#include <QMessageBox>
#include <exception>

#include "core/text/Cp1252.h"

namespace kv {

KvApplication::KvApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("KV Rolvenda"));
    // No display name: Qt would append it to every caption, and the main window's caption
    // already starts with the program's name.
    setOrganizationName(QStringLiteral("Kovantis"));
}

bool KvApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        lastError = QString::fromStdString(Cp1252ToUtf8(e.what()));
    } catch (...) {
        lastError = QStringLiteral("Unknown error");
    }
    beep();
    QMessageBox::critical(activeWindow(), QStringLiteral("KV Rolvenda"), lastError);
    return false;
}

} // namespace kv
