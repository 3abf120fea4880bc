// The stand-in server of scripts/online-test-server.py, started on 127.0.0.1 with any free
// port, answers the program's picture search and update check as the manual describes.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/support/Fakes.h"
#include "ui/online/OnlinePictureSearch.h"
#include "ui/online/UpdateChecker.h"

using namespace kv;
namespace fs = std::filesystem;

// Starts the Python server once for all slots, reads the address it reports, and kills it when the
// test case ends. Both slots point OnlineServiceHost at that address.
class TestOnlineStandIn : public QObject {
    Q_OBJECT

    QProcess server;
    std::string base;

private slots:
    void initTestCase() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!python.isEmpty(), "python3 is needed for the stand-in server");
        // Port 0 lets the system pick a free port; the server then prints the one it got. The
        // version and link passed here are what the update check later expects.
        server.start(python, {QStringLiteral(KV_SOURCE_DIR "/scripts/online-test-server.py"), "--port", "0",
                              "--quiet", "--version", "4.1.0", "--whatsnew", "https://k.example/4.1"});
        QVERIFY(server.waitForStarted());
        // The first output line may come some time after the process has started, so the test
        // waits for it instead of reading at once.
        QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 10000));
        const QString line =
            QString::fromUtf8(server.readLine()).trimmed(); // "Serving on http://127.0.0.1:<port>"
        QVERIFY2(line.startsWith(QStringLiteral("Serving on http://127.0.0.1:")), qPrintable(line));
        base = line.mid(11).toStdString();
    }
    void cleanupTestCase() {
        server.kill();
        // The process is waited for after kill, so it has ended before the QProcess member is
        // destroyed.
        server.waitForFinished();
    }

    void pictureSearchFindsTheSamplePicture() {
        Settings s;
        s.OnlineServiceHost = base;
        QTemporaryDir tmp;
        OnlinePictureSearch search;
        std::optional<std::string> stored;
        PictureSearchEvents ev;
        ev.OnFinished = [&](const std::string& name, ArticleView) { stored = name; };
        search.Start(s, tmp.path().toStdString(), {"Roco", "BR 123"}, nullptr, ev);
        QVERIFY(QTest::qWaitFor([&] { return stored.has_value(); }, 10000));
        QCOMPARE(*stored, std::string("inet_Roco_sample.png"));
        QVERIFY(fs::file_size(fs::path(tmp.path().toStdString()) / *stored) > 0);
    }

    void updateCheckOffersItsVersion() {
        Settings s;
        s.OnlineServiceHost = base;
        test::ScriptedPrompter prompter;
        test::RecordingShell shell;
        QWidget window;
        UpdateChecker checker(s, prompter, shell, &window);
        prompter.answers = {Answer::Yes};
        // The server reports 4.1.0 as the current version, so the manual check asks the question,
        // and the scripted Yes opens the link passed on the command line.
        checker.CheckManually();
        QVERIFY(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 10000));
        QCOMPARE(prompter.shown.front(),
                 std::string("A newer program version (4.1.0) found. Do you want to download it?"));
        QCOMPARE(shell.urls, std::vector<std::string>{"https://k.example/4.1"});
    }
};

QTEST_MAIN(TestOnlineStandIn)
#include "TestOnlineStandIn.moc"
