// The program as a user or an installation check starts it: --help, --version, and an unattended
// start that opens a collection and quits, finding the program folder from the executable's place.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgram = QStringLiteral(KV_DATA_DIR "/kvrolvenda");

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program with a home of its own (settings and subsidiary file land there) in workDir.
Run Start(const QString& program, const QStringList& arguments, const QString& home, const QString& workDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersionNeedNoDisplay() {
        QTemporaryDir home;
        Run v = Start(kProgram, {QStringLiteral("--version")}, home.path(), home.path());
        QCOMPARE(v.code, 0);
        QCOMPARE(v.out, QStringLiteral("kvrolvenda 4.0.0\n"));
        Run h = Start(kProgram, {QStringLiteral("--help")}, home.path(), home.path());
        QCOMPARE(h.code, 0);
        QVERIFY(h.out.contains(QStringLiteral("--quit-after-start")));
        QVERIFY(h.out.contains(QStringLiteral("-nothemes")));
        // What the password is not, and where protection is.
        QVERIFY(h.out.contains(QStringLiteral("it is no encryption")));
        QVERIFY(h.out.contains(QStringLiteral("encrypted collection")));
    }

    // A name without a folder is the program folder's, wherever the program is started from;
    // the settings and the subsidiary file are written into the user's folders.
    void opensTheDemoCollectionAndQuits() {
        QTemporaryDir home, elsewhere;
        Run r = Start(kProgram, {QStringLiteral("--quit-after-start"), QStringLiteral("demo.fvd")},
                      home.path(), elsewhere.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 QStringLiteral("Opened %1/demo.fvd: 600 articles\n").arg(QStringLiteral(KV_DATA_DIR)));
        // (the offscreen platform adds notes of its own to the error output)
        QVERIFY2(!r.err.contains(QStringLiteral("error:")) && !r.err.contains(QStringLiteral("warning:")),
                 qPrintable(r.err));
        QVERIFY(QFile::exists(home.filePath(QStringLiteral(".config/Kovantis/Rolvenda.conf"))));
        QVERIFY(QFile::exists(
            home.filePath(QStringLiteral("Documents/Kovantis/KV Rolvenda/subsidiarydata.rvh"))));
    }

    // Nothing waits for an answer: a file that cannot be read and a protected one (its password
    // dialog is cancelled) both end the run with a failure.
    void aCollectionThatCannotBeOpenedFails() {
        QTemporaryDir home;
        const QString locked = home.filePath(QStringLiteral("locked.fvd"));
        QCOMPARE(QProcess::execute(QStringLiteral(KV_DATA_DIR "/kvrolvenda-cli"),
                                   {QStringLiteral("generate"), locked, QStringLiteral("--articles"),
                                    QStringLiteral("2"), QStringLiteral("--password"), QStringLiteral("x")}),
                 0);
        for (const QString& file : {home.filePath(QStringLiteral("none.fvd")), locked}) {
            Run r = Start(kProgram, {QStringLiteral("--quit-after-start"), file}, home.path(), home.path());
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("No collection was opened.")), qPrintable(r.err));
        }
    }

    // An installed layout whose language file is missing: the message names the file and the
    // folder searched; the collection still opens.
    void aMissingDataFileIsNamedWithItsFolder() {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
        QDir(root.path()).mkpath(QStringLiteral("usr/share/kvrolvenda"));
        const QString program = root.filePath(QStringLiteral("usr/bin/kvrolvenda"));
        const QString data = root.filePath(QStringLiteral("usr/share/kvrolvenda"));
        QVERIFY(QFile::copy(kProgram, program));
        QVERIFY(
            QFile::copy(QStringLiteral(KV_DATA_DIR "/normally.fvv"), data + QStringLiteral("/normally.fvv")));
        QVERIFY(QFile::copy(QStringLiteral(KV_DATA_DIR "/demo.fvd"), data + QStringLiteral("/demo.fvd")));
        Run r = Start(program, {QStringLiteral("--quit-after-start"), QStringLiteral("demo.fvd")},
                      root.path(), root.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("error: The program's data file \"english.lng\" is missing.\n"
                                               "Folder searched: %1\n")
                                    .arg(data)),
                 qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("Opened %1/demo.fvd: 600 articles\n").arg(data));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "TestProgramStart.moc"
