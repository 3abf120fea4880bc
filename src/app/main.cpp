// KV Rolvenda: the program entry.
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QLockFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>

#include "core/platform/StreamPrompter.h"
#include "core/platform/UnattendedDialogs.h"
#include "core/program/CommandLine.h"
#include "core/program/ProgramFolder.h"
#include "core/text/Cp1252.h"
#include "ui/mainwindow/KvApplication.h"
#include "ui/mainwindow/StartTimings.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtPrompter.h"

namespace {

const char* const kHelp =
    "Usage: kvrolvenda [OPTION]... [FILE]\n"
    "KV Rolvenda catalogues a model-railway collection. FILE is a collection (.fvd), an encrypted\n"
    "collection (.fvdx, opened with its passphrase) or a template (.fvv) to open at start; a name\n"
    "without a folder is taken from the program folder.\n"
    "\n"
    "  -nothemes            draw the windows in the plain classic style\n"
    "  --quit-after-start   open FILE without any window asking anything, then quit: messages go\n"
    "                       to the standard error output; the exit status is 0 when FILE was\n"
    "                       opened, 1 otherwise (for checking an installation)\n"
    "  --help               print this help and quit\n"
    "  --version            print the version and quit\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/Kovantis/Rolvenda.conf (usually ~/.config), the\n"
    "lookup lists and address book in Documents/Kovantis/KV Rolvenda/subsidiarydata.rvh.\n"
    "\n"
    "A collection's password (File > Password) only keeps it from being opened with this program\n"
    "without the password: it is no encryption, other tools read the file. To protect the contents,\n"
    "save an encrypted collection (File > Encrypt) or keep the file on an encrypted disk.\n";

// Matches whole arguments only, anywhere on the command line, so "--help" counts even after FILE,
// but "--help=x" does not.
bool Has(const std::vector<std::string>& arguments, const char* option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

} // namespace

// The help and version options are answered before the application object is built, so they print
// and return without a display.
int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The program name in argv[0] is left out; argv[0] is still used on its own to find the
    // executable's folder.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (Has(arguments, "--help")) {
        std::cout << kHelp;
        return 0;
    }
    if (Has(arguments, "--version")) {
        std::cout << "kvrolvenda " << KV_VERSION << "\n";
        return 0;
    }
    const bool quitAfterStart = Has(arguments, "--quit-after-start");
    const std::filesystem::path programFolder = kv::FindProgramFolder(kv::ExecutableFolder(argv[0]));

    // The style wish is read before the application exists, but the style itself can only be set
    // once it does.
    const bool plain = kv::WantsPlainStyle(arguments);
    kv::KvApplication app(argc, argv);
    std::unique_ptr<kv::StartTimings> timings;
    // Timings are kept only when wanted, and they count from the timer started at entry, so they
    // include the work before the application object.
    if (kv::StartTimings::Wanted()) timings = std::make_unique<kv::StartTimings>(sinceStart);
    if (plain) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kovantis.kvrolvenda"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kvrolvenda.png")));

    // A run nobody watches answers every question by itself and cancels every dialog.
    kv::StreamPrompter streamPrompter(std::cerr);
    kv::CancellingFileChooser cancelling;
    kv::CancellingDocumentDialogs cancellingDialogs;
    kv::QtPrompter boxPrompter;
    // In a check run the stream prompter writes to the standard error output and counts the
    // problems it reports; that count later decides the exit status.
    kv::Prompter& prompter = quitAfterStart ? static_cast<kv::Prompter&>(streamPrompter) : boxPrompter;

    // Missing data files are only reported; the start goes on either way.
    if (auto missing = kv::MissingDataFilesMessage(programFolder))
        prompter.Tell(kv::Utf8ToCp1252(*missing), kv::MessageKind::Error);

    // One marker of the running program (nothing depends on it).
    QLockFile lock(
        QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath("KV-Rolvenda.lock"));
    // Waits zero milliseconds and ignores whether the lock was taken, so a second running program
    // starts all the same.
    lock.tryLock(0);

    kv::MainWindowStart start;
    start.arguments = arguments;
    start.programFolder = programFolder;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents location the home folder stands in.
    if (documents.isEmpty()) documents = QDir::homePath();
    start.documentsFolder = documents.toStdString();
    // An unattended check run asks no web service.
    start.checkForUpdatesAtStart = !quitAfterStart;
    if (quitAfterStart) {
        start.prompter = &streamPrompter;
        start.chooser = &cancelling;
        start.dialogs = &cancellingDialogs;
        start.openDialogWhenNothingLoaded = false;
    }

    // Null until the window is built further down; the startup-finished callback dereferences it,
    // so that callback has to run only after the window exists.
    kv::THauptfenster* shown = nullptr;
    int status = 0;
    if (quitAfterStart) {
        start.startupFinished = [&] {
            kv::Document& doc = shown->document();
            if (doc.Loaded()) {
                std::cout << "Opened " << doc.FileName().string() << ": " << doc.collection.articles.Count()
                          << " articles\n";
            } else {
                std::cerr << "No collection was opened.\n";
            }
            // For example, a file that opened while the prompter reported one problem still gives
            // status 1.
            status = doc.Loaded() && streamPrompter.Problems() == 0 ? 0 : 1;
            doc.options.askOnQuit = false; // nobody is there to answer "Do you really want to quit?"
            // Closing saves the settings and the subsidiary file as on any ordinary end; should
            // the window refuse to close, the run ends all the same.
            QTimer::singleShot(0, shown, [&] {
                if (!shown->close()) QCoreApplication::exit(1);
            });
        };
    }

    // Any other window that waits for an answer (a tip, an error box) is closed as it shows.
    QTimer modalCloser;
    if (quitAfterStart) {
        // Every 100 ms the active modal dialog, if there is one, is rejected and its title logged,
        // so a run without a window-watching user cannot hang on a question.
        QObject::connect(&modalCloser, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                std::cerr << "closed the window \"" << dialog->windowTitle().toStdString() << "\"\n";
                dialog->reject();
            }
        });
        modalCloser.start(100);
    }

    kv::THauptfenster window(start);
    shown = &window;
    window.show();
    const int result = app.exec();
    // In a check run the worse of the loop's result and the open status wins: a refused close (1)
    // or a failed open (1) beats a clean 0.
    return quitAfterStart ? std::max(result, status) : result;
}
