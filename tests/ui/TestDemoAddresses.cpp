// The very first start fills the new lookup lists with their standard values whatever collection
// it opens. The demo collection's invented manufacturers and dealers join the address book made
// then only when the demo collection, or a copy of it under another name, is opened; an address
// book that was there before is left as it is.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestDemoAddresses : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;

    static constexpr const char* kDemoMaker = "Bergwald Modellbahnen";

    // Starts on `file` with `documents` as the documents folder and closes again; tells whether the
    // address book held the demo's manufacturer while the window was open.
    bool DemoFirmsAfterStart(const fs::path& file, const fs::path& documents) {
        THauptfenster w(TestStart({file.string()}, documents, prompter, dialogs, noFiles));
        w.show();
        if (!QTest::qWaitFor([&] { return w.StartupDone(); })) qFatal("no start-up");
        const bool found = w.addressLists().Items(0).ContainsAnzeigename(kDemoMaker);
        w.document().SetModified(false);
        if (!w.close()) qFatal("the window did not close");
        return found;
    }
    static bool DemoFirmsInFile(const fs::path& documents) {
        TAddressLists addresses;
        THilfsDBLists lookups;
        LoadSubsidiaryDatabase(DefaultSubsidiaryPath(documents), addresses, lookups);
        return addresses.Items(0).ContainsAnzeigename(kDemoMaker);
    }
    // Whether the saved lookup lists hold standard values: an epoch, and a railway company with
    // its short form (the edit window and the statistics show the long name for it).
    static bool StandardLookupsInFile(const fs::path& documents) {
        TAddressLists addresses;
        THilfsDBLists lookups;
        LoadSubsidiaryDatabase(DefaultSubsidiaryPath(documents), addresses, lookups);
        if (lookups.Count() < 3 || !lookups.Items(0).ContainsName("IV")) return false;
        return lookups.Items(1).ContainsName("Deutsche Bundesbahn") &&
               lookups.Items(1).FindByName("Deutsche Bundesbahn").Kuerzel == "DB";
    }
    static void ForgetSubsidiaryPlace() {
        QSettings(QStringLiteral("Kovantis"), QStringLiteral("Rolvenda"))
            .remove(QStringLiteral("4.0/HilfsdatenbankenOrt"));
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void onlyTheDemoFillsANewAddressBook() {
        const fs::path root(tmp.path().toStdString());
        Collection own;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", own);
        own.version = 250;
        own.AppendArticle()->Kategorie = 1;
        const fs::path ownFile = root / "Eigene.fvd";
        SaveCollection(ownFile, own);
        const fs::path demo = fs::path(KV_DATA_DIR) / "demo.fvd";

        // First start on one's own collection: a new address book without the invented firms.
        fs::create_directories(root / "first");
        ForgetSubsidiaryPlace();
        QVERIFY(!DemoFirmsAfterStart(ownFile, root / "first"));
        QVERIFY(!DemoFirmsInFile(root / "first"));
        QVERIFY(StandardLookupsInFile(root / "first"));

        // The demo later opened with that address book: it stays as it is.
        QVERIFY(!DemoFirmsAfterStart(demo, root / "first"));
        QVERIFY(!DemoFirmsInFile(root / "first"));

        // First start on the demo collection: its firms are in the new address book, and saved.
        fs::create_directories(root / "demo");
        ForgetSubsidiaryPlace();
        QVERIFY(DemoFirmsAfterStart(demo, root / "demo"));
        QVERIFY(DemoFirmsInFile(root / "demo"));

        // First start on a copy of the demo under another name: the same.
        const fs::path copy = root / "Meine Sammlung.fvd";
        fs::copy_file(demo, copy);
        fs::create_directories(root / "copy");
        ForgetSubsidiaryPlace();
        QVERIFY(DemoFirmsAfterStart(copy, root / "copy"));
        QVERIFY(DemoFirmsInFile(root / "copy"));
        QVERIFY(StandardLookupsInFile(root / "copy"));
    }
};

QTEST_MAIN(TestDemoAddresses)
#include "TestDemoAddresses.moc"
