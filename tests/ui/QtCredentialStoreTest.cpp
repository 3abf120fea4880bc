// The proxy password in the platform's credential store. The ordinary run has no keychain
// (the session bus points nowhere), so secrets last for the run only. The keychain itself is
// tried in a private session bus with its own keyring daemon and home folder when both tools
// are installed; a machine without them skips that part.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "core/settings/SettingsPersistence.h"
#include "ui/platform/QtCredentialStore.h"
#include "ui/platform/QtSettingsStore.h"

using namespace kv;

namespace {

const QString kService = QStringLiteral("KV Rolvenda test");
constexpr const char* kInnerFlag = "--inside-private-session";

} // namespace

// Runs inside dbus-run-session with a keyring daemon of its own.
class KeychainSession : public QObject {
    Q_OBJECT

private slots:
    void secretSurvivesTheStoreObject() {
        {
            QtCredentialStore store(kService);
            if (!store.WriteSecret("Online_Proxy_Password", "p\xe4sswort") || !store.KeychainAvailable())
                QSKIP("the keyring daemon offers no secret service here");
        }
        {
            QtCredentialStore store(kService);
            QCOMPARE(store.ReadSecret("Online_Proxy_Password"), std::optional<std::string>("p\xe4sswort"));
            QVERIFY(store.WriteSecret("Online_Proxy_Password", ""));
        }
        QtCredentialStore store(kService);
        QCOMPARE(store.ReadSecret("Online_Proxy_Password"), std::optional<std::string>());
        QVERIFY(store.KeychainAvailable());
    }

    // The settings of one run come back in the next, the password from the keychain only.
    void settingsWithPasswordAcrossRuns() {
        Settings written;
        written.OnlineProxyServer = "proxy.example";
        written.OnlineProxyPasswort = "Z\xfcge fahren";
        {
            QtSettingsStore store;
            QtCredentialStore secrets(kService);
            QCOMPARE(SaveSettings(written, store, secrets), StoreOutcome::Done);
        }
        QtSettingsStore store;
        QtCredentialStore secrets(kService);
        Settings read;
        QVERIFY(LoadSettings(read, store, secrets, "/docs"));
        QCOMPARE(read.OnlineProxyServer, std::string("proxy.example"));
        QCOMPARE(read.OnlineProxyPasswort, std::string("Z\xfcge fahren"));
        QCOMPARE(store.ReadString("Online_Proxy_Password"), std::optional<std::string>(""));
    }
};

class QtCredentialStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void withoutKeychainSecretsLastForTheRun() {
        QtCredentialStore store(kService);
        QCOMPARE(store.ReadSecret("Online_Proxy_Password"), std::optional<std::string>());
        QVERIFY(!store.WriteSecret("Online_Proxy_Password", "geheim"));
        QVERIFY(!store.KeychainAvailable());
        QCOMPARE(store.ReadSecret("Online_Proxy_Password"), std::optional<std::string>("geheim"));
        QVERIFY(!store.WriteSecret("Online_Proxy_Password", ""));
        QCOMPARE(store.ReadSecret("Online_Proxy_Password"), std::optional<std::string>());

        QVERIFY(!store.WriteSecret("Online_Proxy_Password", "geheim"));
        QtCredentialStore nextRun(kService);
        QCOMPARE(nextRun.ReadSecret("Online_Proxy_Password"), std::optional<std::string>());
    }

    void withKeychainInPrivateSession() {
        const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (runSession.isEmpty() || daemon.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon missing");
        QVERIFY(dir_.isValid());
        QDir root(dir_.path());
        QVERIFY(root.mkpath(QStringLiteral("runtime")) && root.mkpath(QStringLiteral("data")) &&
                root.mkpath(QStringLiteral("config")));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A home of its own, so no real keyring is ever touched; its keyring gets a throwaway
        // password (the daemon wants one to create it without asking).
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), root.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));

        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(runSession,
                {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("printf 'kv-test' | \"$1\" --unlock --components=secrets >/dev/null && "
                                "exec \"$2\" %1")
                     .arg(QLatin1String(kInnerFlag)),
                 QStringLiteral("sh"), daemon, QCoreApplication::applicationFilePath()});
        QVERIFY(p.waitForStarted());
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("the private session did not end");
        }
        const QString out = QString::fromLocal8Bit(p.readAll());
        if (out.contains(QStringLiteral("SKIP   :"))) QSKIP("no secret service in the private session");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
            !out.contains(QStringLiteral("PASS   : KeychainSession::secretSurvivesTheStoreObject()")) ||
            !out.contains(QStringLiteral("PASS   : KeychainSession::settingsWithPasswordAcrossRuns()")))
            QFAIL(qPrintable(out));
    }
};

int main(int argc, char** argv) {
    bool inner = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kInnerFlag) == 0) inner = true;
    if (!inner) {
        // The ordinary run never reaches a real session bus (or a real keychain).
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kv-no-session-bus");
    }
    QCoreApplication app(argc, argv);
    if (inner) {
        KeychainSession t;
        return QTest::qExec(&t, 1, argv);
    }
    QtCredentialStoreTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "QtCredentialStoreTest.moc"
