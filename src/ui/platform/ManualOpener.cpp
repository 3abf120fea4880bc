/*
 * Builds a file URL for the manual, with the fragment when one is given. On Unix other than macOS,
 * where xdg-open is found, it starts xdg-open as a QProcess owned by owner and tells the user from
 * the process's exit code or its failure to start, without blocking. Elsewhere, or without
 * xdg-open, it calls QDesktopServices::openUrl and tells the user on a zero-delay timer when that
 * fails. Either way the message names the file's native path so the user can open the manual by
 * hand.
 */
#include "ui/platform/ManualOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "core/platform/Prompter.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

void TellNoBrowser(Prompter& prompter, const QString& file) {
    const QString text = QStringLiteral("The manual could not be shown: no web browser could be started.\n\n"
                                        "Open it in a browser yourself:\n%1")
                             .arg(QDir::toNativeSeparators(file));
    prompter.Tell(FromQt(text), MessageKind::Warning);
}

} // namespace

void OpenManual(QObject* owner, Prompter& prompter, const QString& file, const QString& fragment) {
    QUrl url = QUrl::fromLocalFile(file);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    // The later lambdas hold only this pointer, so prompter must still exist when the opener ends.
    Prompter* tell = &prompter;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener reports a missing browser only by its exit code.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        // Parented to owner, and deleted later once it has finished or failed to start.
        auto* process = new QProcess(owner);
        process->setProgram(opener);
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, tell, file](int code, QProcess::ExitStatus status) {
                             process->deleteLater();
                             if (code != 0 || status != QProcess::NormalExit) TellNoBrowser(*tell, file);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, tell, file](QProcess::ProcessError e) {
                             // A process that fails to start emits no finished, so only that error
                             // is reported here; the other errors are followed by finished, which
                             // reports them.
                             if (e != QProcess::FailedToStart) return;
                             process->deleteLater();
                             TellNoBrowser(*tell, file);
                         });
        process->start();
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url)) {
        // Told after the key or click that asked for it has been handled.
        QTimer::singleShot(0, owner, [tell, file] { TellNoBrowser(*tell, file); });
    }
}

} // namespace kv
