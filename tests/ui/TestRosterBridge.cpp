// The bridge to layout-control programs in the real main window: the address clash view, the edit
// window's status-line warning, the import preview and the export from the File menu.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/article/ArticleForm.h"
#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

// Hands out the files a test names.
struct PresetFiles : FileChooser {
    // Each chooser returns what the test stored; an unset one gives no file.
    std::optional<fs::path> open, save;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return open; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override { return save; }
};

} // namespace

class TestRosterBridge : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // These objects live as long as the test object and are shared by all test functions; only the
    // window is made anew for each.
    PresetFiles files;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<THauptfenster> w;

    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // Locomotives (1), railcars (2) and coaches (3) of the template; two vehicles on address 3.
    fs::path MakeCollection() {
        // The template from normally.fvv gives the categories; the articles are added below.
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        c.currentCategory = kAllCategories;
        struct Row {
            int32_t cat;
            const char *firma, *nummer, *betriebsnr, *adresse;
        };
        // Three vehicles on address 3 in categories 1, 2 and 3, one locomotive on 4, and one with
        // no address.
        for (const Row& r : {Row{1, "R", "1000", "218 001", "3"}, Row{2, "P", "2000", "VT 1", "3"},
                             Row{1, "M", "3000", "44 001", "4"}, Row{3, "R", "4000", "Bm 1", "3"},
                             Row{1, "F", "5000", "V 60", ""}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firma;
            a->Nummer = r.nummer;
            a->Bahngesell = "DB";
            a->Betriebsnr = r.betriebsnr;
            a->Digitaladresse = r.adresse;
            a->Inventarnummer = r.nummer;
            // Only article 1000 has a picture.
            if (a->Nummer == "1000") a->Bild1 = "big.jpg";
        }
        // A large JPEG in the picture folder: Rocrail gets a small PNG of it.
        fs::create_directories(Dir() / "Roster");
        // 600 by 300 pixels; the Rocrail export is later expected to give 160 by 80, the same 2 to
        // 1 shape.
        QImage big(600, 300, QImage::Format_RGB32);
        big.fill(Qt::darkGreen);
        big.save(QString::fromStdString((Dir() / "Roster" / "big.jpg").string()), "JPEG");
        const fs::path file = Dir() / "Roster.fvd";
        // init calls this before every test, so each test starts from the same collection file.
        SaveCollection(file, c);
        return file;
    }

    QTableView* Grid() const { return w->findChild<QTableView*>(QStringLiteral("Datenbereich")); }
    // The cast takes for granted that the grid's model is an ArticleTableModel.
    ArticleTableModel* Model() const { return static_cast<ArticleTableModel*>(Grid()->model()); }
    // Sorted, so the order of the grid's rows does not matter to the checks.
    QStringList Numbers() const {
        QStringList l;
        for (int r = 0; r < Model()->rowCount(); ++r)
            l << QString::fromStdString(Model()->ArticleAt(r)->Nummer);
        l.sort();
        return l;
    }
    // Walks the collection's linked list of articles; gives null when no article has that number.
    ArticleHandle Find(const char* nummer) const {
        for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->GetNaechster())
            if (a->Nummer == nummer) return a;
        return nullptr;
    }
    // Saves only when KV_SCREENSHOT_DIR is set; the folder name is read in the local 8-bit
    // encoding.
    static void Shot(QWidget& widget, const char* name) {
        const QByteArray dir = qgetenv("KV_SCREENSHOT_DIR");
        if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void init() {
        // The record of shown messages is cleared after the collection is made and before the
        // window starts, so each test sees only its own questions.
        MainWindowStart s = test::TestStart({MakeCollection().string()}, Dir(), prompter, dialogs, files);
        prompter.shown.clear();
        w = std::make_unique<THauptfenster>(s);
        w->resize(1000, 600);
        w->show();
        // QVERIFY fails the test if startup does not finish within the wait's default time.
        QVERIFY(QTest::qWaitFor([&] { return w->StartupDone(); }));
        QApplication::setActiveWindow(w.get());
    }

    void cleanup() {
        // Clearing the modified flag lets close() succeed without a question; cleanup fails if it
        // does not.
        w->document().SetModified(false);
        QVERIFY(w->close());
        w.reset();
    }

    void clashViewListsTheLocomotivesSharingAnAddress() {
        const QString plain = w->windowTitle();
        QCOMPARE(Numbers().size(), 5);
        // The same command switches the clash view on and, triggered again, off.
        w->Command(QStringLiteral("MenuExtrasAddressClashes"))->trigger();
        // The locomotive and the railcar on 3; the coach on 3 and the analogue one are no clash.
        QCOMPARE(Numbers(), QStringList({"1000", "2000"}));
        QCOMPARE(w->windowTitle(), plain + " - [address clashes]");
        QVERIFY(w->Command(QStringLiteral("MenuExtrasAddressClashes"))->isChecked());
        Shot(*w, "roster-clash-view.png");
        w->Command(QStringLiteral("MenuExtrasAddressClashes"))->trigger();
        QCOMPARE(Numbers().size(), 5);
        QCOMPARE(w->windowTitle(), plain);

        // Switched on in the coaches' category, the list goes over all articles.
        w->SelectView(3);
        w->Command(QStringLiteral("MenuExtrasAddressClashes"))->trigger();
        QCOMPARE(Numbers(), QStringList({"1000", "2000"}));
    }

    void editWindowNamesTheLocomotiveWithTheTypedAddress() {
        w->SelectView(1);
        // Article 3000 is on address 4, so typing 3 clashes with 1000, and typing 7 clashes with
        // nothing.
        Grid()->selectRow(Model()->RowOf(Find("3000")));
        QString warning, after;
        // The address is typed back to 3 before cancelling, so there is a change to discard and
        // the discard question is asked.
        ModalSteps steps({[&](QWidget& d) {
            Type(d, "EingabeDigitaladresse", "3");
            warning = w->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text();
            Type(d, "EingabeDigitaladresse", "7");
            after = w->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text();
            Type(d, "EingabeDigitaladresse", "3");
            prompter.answers.push_back(Answer::Yes); // discard the typed address
            Click(d, "EingabeAbbruch");
        }});
        w->Command(QStringLiteral("MenuBearbeitenAendern"))->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(warning, QStringLiteral("Address 3 is already used by R 1000 DB 218 001 (item 1000)."));
        QCOMPARE(after, QString());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->text(),
                 QString()); // cleared on leaving
        // A status line, no message box: the only box is the question before the typed address is dropped.
        QCOMPARE(prompter.shown, std::vector<std::string>{kMsgDiscardChanges});
    }

    void importShowsAPreviewAndThenAddsAndUpdates() {
        const fs::path plan = Dir() / "plan.xml";
        // Three entries: 218 001 of DB matches article 1000 and changes its address from 3 to 5, E
        // 10 001 is new, and the entry with protocol C is skipped.
        std::ofstream(plan)
            << "<plan><lclist>"
               "<lc id=\"BR 218\" roadname=\"DB\" number=\"218 001\" addr=\"5\" prot=\"N\"/>"
               "<lc id=\"E 10\" roadname=\"DB\" number=\"E 10 001\" addr=\"10\" prot=\"N\" manuid=\"Roco\"/>"
               "<lc id=\"Car\" addr=\"30\" prot=\"C\"/>"
               "</lclist></plan>";
        files.open = plan;
        QStringList statuses;
        ModalSteps steps({[&](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("RosterImportPreview"));
            auto* table = d.findChild<QTableWidget*>(QStringLiteral("RosterImportTable"));
            for (int r = 0; r < table->rowCount(); ++r)
                statuses << table->item(r, 0)->text() + " | " + table->item(r, 6)->text();
            QVERIFY(!w->document().Modified()); // nothing changed before the preview is confirmed
            Shot(d, "roster-import-preview.png");
            Click(d, "ButtonImport");
        }});
        w->Command(QStringLiteral("MenuDateiImportRoster"))->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(statuses, QStringList({"already in the collection | address 3 -> 5", "new | ",
                                        "skipped | a function decoder of a car, no locomotive"}));
        // The summary counts the three entries of the plan: one new, one matched and updated, one
        // skipped.
        QVERIFY(prompter.Saw("1 new, 1 already in the collection (1 updated), 1 skipped."));
        QVERIFY(w->document().Modified());
        QCOMPARE(std::string(Find("1000")->Digitaladresse), std::string("5"));
        QCOMPARE(Numbers().size(), 6);
        // The new article is selected afterwards and put into category 1.
        const ArticleView added = w->SelectedArticle();
        QVERIFY(added);
        QCOMPARE(std::string(added->Betriebsnr), std::string("E 10 001"));
        QCOMPARE(added->Kategorie, 1);
    }

    void exportFromTheFileMenuLeavesAnalogueLocomotivesOutOfJmri() {
        files.save = Dir() / "jmri" / "roster.xml";
        w->Command(QStringLiteral("MenuDateiExportJmri"))->trigger();
        // The locomotives are 1000, 2000, 3000 and 5000; 5000 has no address, so JMRI gets 3 and
        // the message counts 1 analogue, while Rocrail below gets all 4.
        QVERIFY(prompter.Saw("3 locomotives written to "));
        QVERIFY(prompter.Saw("1 analogue"));
        // The roster folder is made beside roster.xml, with one file per locomotive named after
        // its road and number.
        QVERIFY(fs::exists(Dir() / "jmri" / "roster" / "DB_218_001.xml"));
        files.save = Dir() / "rocrail" / "locos.xml";
        w->Command(QStringLiteral("MenuDateiExportRocrail"))->trigger();
        QVERIFY(prompter.Saw("4 locomotives written to "));
        // Beside the JMRI roster file lies the picture as a JPEG.
        QVERIFY(fs::exists(Dir() / "jmri" / "roster" / "DB_218_001.jpg")); // JMRI takes the picture as it is
        const QImage png(QString::fromStdString((Dir() / "rocrail" / "images" / "DB_218_001.png").string()));
        // Rocrail's copy is a PNG shrunk from 600 by 300 to 160 by 80.
        QCOMPARE(png.size(), QSize(160, 80));
    }
};

QTEST_MAIN(TestRosterBridge)
#include "TestRosterBridge.moc"
