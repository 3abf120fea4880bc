#include "ui/mainwindow/KvApplication.h"

namespace kv {

KvApplication::KvApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("KV Rolvenda"));
    // No display name: Qt would append it to every caption, and the main window's caption
    // already starts with the program's name.
    setOrganizationName(QStringLiteral("Kovantis"));
}

} // namespace kv
