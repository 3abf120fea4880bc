// The maintenance dialog of the subsidiary data: it edits copies that reach the program's lists
// only on OK, adds entries through the entry dialog, asks before deleting, and saves and loads
// backups (a damaged one changes nothing).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/subsidiary/DefaultLists.h"
#include "core/support/Fakes.h"
#include "ui/subsidiary/THilfsDBPflegeformular.h"
#include "ui/subsidiary/THilfsDBformular.h"

using namespace kv;
namespace fs = std::filesystem;

// Fixture shared by the tests: the fakes script the prompts, record the shell and answer file
// choices, and the two list sets are the program's lists that the dialog copies from and, on
// HandBack, writes back to.
class TestHilfsDBPflege : public QObject {
    Q_OBJECT

    test::ScriptedPrompter prompter;
    test::RecordingShell shell;
    test::ScriptedChooser chooser;
    TAddressLists addresses;
    THilfsDBLists lookups;
    fs::path dir;

    // Builds the dialog over the fixture's current lists and shows it, so visibility checks on its
    // children and the modal entry dialog it opens behave as on screen; the caller owns the
    // dialog.
    std::unique_ptr<THilfsDBPflegeformular> Open() {
        auto d = std::make_unique<THilfsDBPflegeformular>(addresses, lookups, prompter, shell, chooser, dir);
        d->show();
        return d;
    }
    // The selection box lists the address lists first and then the lookup lists, as the count
    // check in the first test shows, so lookup list 22 (the colours) sits at addresses.Count() +
    // 22.
    static int FarbenIndex(const TAddressLists& a) { return a.Count() + 22; }
    // Texts of the data list from top to bottom, in the order the dialog shows them.
    static QStringList Shown(THilfsDBPflegeformular& d) {
        QStringList out;
        auto* l = d.findChild<QListWidget*>("Datenbox");
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }

private slots:
    void initTestCase() {
        dir = fs::temp_directory_path() / "kv_hilfsdb_pflege";
        fs::create_directories(dir);
    }
    void cleanupTestCase() { fs::remove_all(dir); }
    // Before each test the defaults are built and two colours added, blau before rot; the
    // prompter's record and answers are emptied so Saw and the scripted answers belong to this
    // test alone.
    void init() {
        CreateDefaultLists(addresses, lookups);
        lookups.Items(22).AddNew().Name = "blau";
        lookups.Items(22).AddNew().Name = "rot";
        prompter.shown.clear();
        prompter.answers.clear();
    }

    void deleteAndAddWorkOnCopiesUntilOk() {
        addresses.Items(0).AddNew().Anzeigename = "Bergwald Modellbahnen";
        auto d = Open();
        auto* auswahl = d->findChild<QComboBox*>("Auswahlbox");
        QCOMPARE(auswahl->count(), addresses.Count() + lookups.Count());
        // The first list (manufacturers) shows its entries without being chosen first.
        QCOMPARE(auswahl->currentIndex(), 0);
        QCOMPARE(Shown(*d), QStringList{"Bergwald Modellbahnen"});
        auswahl->setCurrentIndex(FarbenIndex(addresses));
        QCOMPARE(Shown(*d), (QStringList{"blau", "rot"}));
        if (QByteArray shots = qgetenv("KV_SHOT_DIR"); !shots.isEmpty())
            d->grab().save(QString::fromUtf8(shots) + "/hilfsdb-pflege.png");

        d->findChild<QPushButton*>("ButtonLoeschen")->click(); // nothing selected
        QVERIFY(prompter.Saw("No item selected!"));
        // Row 1 is rot: the first click answers No and keeps both entries, the second answers Yes
        // and removes it, after which the selection falls back to row 0.
        d->findChild<QListWidget*>("Datenbox")->setCurrentRow(1);
        prompter.answers = {Answer::No};
        d->findChild<QPushButton*>("ButtonLoeschen")->click();
        QCOMPARE(Shown(*d).size(), 2);
        prompter.answers = {Answer::Yes};
        d->findChild<QPushButton*>("ButtonLoeschen")->click();
        QCOMPARE(Shown(*d), QStringList{"blau"});
        QCOMPARE(d->findChild<QListWidget*>("Datenbox")->currentRow(), 0);

        // The click on ButtonNeu blocks in the modal entry dialog; this zero-delay timer runs
        // inside that modal loop, waits for the dialog, types a name so OK becomes enabled, and
        // closes it, after which the click returns.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<THilfsDBformular*>(QApplication::activeModalWidget()));
            auto* e = qobject_cast<THilfsDBformular*>(QApplication::activeModalWidget());
            QVERIFY(!e->findChild<QLineEdit*>("Kuerzel")->isVisible()); // colours have no short form
            QVERIFY(!e->findChild<QPushButton*>("ButtonOk")->isEnabled());
            QTest::keyClicks(e->findChild<QLineEdit*>("Name"), "Anthrazit");
            e->findChild<QPushButton*>("ButtonOk")->click();
        });
        d->findChild<QPushButton*>("ButtonNeu")->click();
        QCOMPARE(Shown(*d), (QStringList{"Anthrazit", "blau"}));
        QCOMPARE(lookups.Items(22).Count(), 2); // the program's list is untouched so far

        // Cancel: the caller takes nothing.
        d->findChild<QPushButton*>("ButtonAbbruch")->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(lookups.Items(22).Items(1).Name, std::string("rot"));

        // OK: the caller hands the copies back.
        auto again = Open();
        again->findChild<QComboBox*>("Auswahlbox")->setCurrentIndex(FarbenIndex(addresses));
        again->findChild<QListWidget*>("Datenbox")->setCurrentRow(0);
        prompter.answers = {Answer::Yes};
        again->findChild<QPushButton*>("ButtonLoeschen")->click();
        again->findChild<QPushButton*>("ButtonOK")->click();
        QCOMPARE(again->result(), int(QDialog::Accepted));
        again->HandBack(addresses, lookups);
        QCOMPARE(lookups.Items(22).Count(), 1);
        QCOMPARE(lookups.Items(22).Items(0).Name, std::string("rot"));
    }

    // The backup is written from the dialog's copies; after the copied colours are emptied, a file
    // that is not a valid backup is refused with a message and the copy keeps its list count and
    // empty colour list, and the good backup then brings blau and rot back.
    void backupsSaveLoadAndADamagedOneChangesNothing() {
        auto d = Open();
        const fs::path backup = dir / "b.rvh";
        chooser.answers = {backup};
        d->SaveBackupClick();
        // The chooser records each request, so the last one holds the options the save asked with.
        QCOMPARE(chooser.asked.back().defaultExtension, std::string("rvh"));
        QVERIFY(fs::exists(backup));

        d->findChild<QComboBox*>("Auswahlbox")->setCurrentIndex(FarbenIndex(addresses));
        d->Data().lookups.Items(22).Clear();
        std::ofstream(dir / "bad.rvh", std::ios::binary) << "HDB garbage";
        chooser.answers = {dir / "bad.rvh"};
        d->LoadBackupClick();
        QVERIFY(prompter.Saw("left as they were"));
        QCOMPARE(d->Data().lookups.Count(), kDefaultLookupLists);
        QCOMPARE(d->Data().lookups.Items(22).Count(), 0);

        chooser.answers = {backup};
        d->LoadBackupClick();
        QCOMPARE(Shown(*d), (QStringList{"blau", "rot"}));
        QCOMPARE(d->findChild<QListWidget*>("Datenbox")->currentRow(), 1);
        QCOMPARE(d->findChild<QComboBox*>("Auswahlbox")->count(), addresses.Count() + kDefaultLookupLists);
    }
};

QTEST_MAIN(TestHilfsDBPflege)
#include "TestHilfsDBPflege.moc"
