/*
 * Opens URLs and files with the desktop's handlers and starts programs detached, each reporting
 * success as a bool.
 */
#include "ui/platform/QtShell.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "ui/platform/QtText.h"

namespace kv {

namespace {
QString PathToQt(const std::filesystem::path& p) {
    // Decodes the path's narrow string with Qt's file-name encoding.
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}
} // namespace

bool QtShell::OpenUrl(std::string_view url) {
    QUrl u(ToQt(url), QUrl::TolerantMode);
    // Text without a scheme, such as a bare host name, is refused.
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(u);
}

bool QtShell::OpenFile(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(file)));
}

bool QtShell::StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments) args << ToQt(a);
    // Arguments go through unchanged; no shell splits them.
    return QProcess::startDetached(PathToQt(program), args);
}

} // namespace kv
