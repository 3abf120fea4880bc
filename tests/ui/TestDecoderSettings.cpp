// Decoder settings in the real main window: the JMRI import keeps them (its preview names new
// ones), Extras > Compare decoder settings shows two locomotives side by side with the differences
// marked and exports the table, and the edit window's Decoder page shows the newest snapshot with
// its changes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/companion/Companion.h"
#include "core/companion/DecoderSettings.h"
#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

// Returns whatever path the test stored before it triggered a command. Import sets open to the
// roster, and the compare test sets save to the CSV target.
struct PresetFiles : FileChooser {
    std::optional<fs::path> open, save;
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return open; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override { return save; }
};

// A cell without an item shows as "?". That keeps it apart from an item whose text is empty, like
// BR44's missing CV 3 in the comparison.
QStringList Row(const QTableWidget& t, int r) {
    QStringList cells;
    for (int col = 0; col < t.columnCount(); ++col) cells << (t.item(r, col) ? t.item(r, col)->text() : "?");
    return cells;
}

} // namespace

// Each test gets a fresh collection file and a fresh main window from init, and cleanup closes the
// window. The temporary directory, chooser and prompters live for the whole run.
class TestDecoderSettings : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // The window receives this chooser through TestStart in init, so setting open or save later
    // steers its file dialogs.
    PresetFiles files;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<THauptfenster> w;

    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // Two locomotives (category 1) and a coach (3) of the template.
    fs::path MakeCollection() {
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        // Showing all categories puts all three articles into the grid, so ClickRow can reach the
        // coach too.
        c.currentCategory = kAllCategories;
        struct Item {
            int32_t cat;
            const char *nummer, *betriebsnr;
        };
        // All three articles share road DB, dealer R and address 3. Inventarnummer equals Nummer.
        // The locomotives' Betriebsnr values match the roster's roadNumbers.
        for (const Item& r :
             {Item{1, "1000", "218 001"}, Item{1, "3000", "44 001"}, Item{3, "4000", "Bm 1"}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = "R";
            a->Nummer = r.nummer;
            a->Bahngesell = "DB";
            a->Betriebsnr = r.betriebsnr;
            a->Digitaladresse = "3";
            a->Inventarnummer = r.nummer;
        }
        const fs::path file = Dir() / "Decoder.fvd";
        SaveCollection(file, c);
        return file;
    }

    // A JMRI roster of the two locomotives; `v200` is the value of CV 3 of the first.
    fs::path WriteRoster(int v200) {
        const fs::path dir = Dir() / "jmri";
        fs::create_directories(dir / "roster");
        struct Loco {
            const char *id, *running;
            std::string values;
        } locos[] = {
            {"V200", "218 001",
             "<CVvalue name=\"1\" value=\"3\"/><CVvalue name=\"3\" value=\"" + std::to_string(v200) +
                 "\"/><CVvalue name=\"29\" value=\"6\"/>"},
            {"BR44", "44 001", "<CVvalue name=\"1\" value=\"3\"/><CVvalue name=\"29\" value=\"38\"/>"},
        };
        // roster.xml lists each locomotive with only its head, while each per-locomotive file
        // repeats the head and adds the CV values. V200 carries CVs 1, 3 and 29, and BR44 only 1
        // and 29.
        std::string index = "<roster-config><roster>";
        for (const Loco& l : locos) {
            const std::string head =
                std::string("<locomotive id=\"") + l.id + "\" fileName=\"" + l.id +
                ".xml\" roadName=\"DB\" roadNumber=\"" + l.running +
                "\" mfg=\"R\"><decoder family=\"\" model=\"\"/>"
                "<locoaddress><number>3</number><protocol>dcc_short</protocol></locoaddress>";
            index += head + "</locomotive>";
            // trunc lets a second Import rewrite the files with the new CV 3 value.
            std::ofstream(dir / "roster" / (std::string(l.id) + ".xml"), std::ios::trunc)
                << "<locomotive-config>" << head << "<values>" << l.values
                << "</values></locomotive></locomotive-config>";
        }
        std::ofstream(dir / "roster.xml", std::ios::trunc) << index << "</roster></roster-config>";
        return dir / "roster.xml";
    }

    // Imports the roster through the menu; the preview's "Reason / changes" column.
    QStringList Import(int v200) {
        // The path must be stored before the menu command runs, because the import asks the
        // chooser for it.
        files.open = WriteRoster(v200);
        QStringList reasons;
        // The step runs inside the modal preview. It reads column 6 of each row before pressing
        // import, so the texts reflect the preview, not the result.
        ModalSteps steps({[&](QWidget& d) {
            auto* table = d.findChild<QTableWidget*>(QStringLiteral("RosterImportTable"));
            for (int r = 0; r < table->rowCount(); ++r) reasons << table->item(r, 6)->text();
            Click(d, "ButtonImport");
        }});
        w->Command(QStringLiteral("MenuDateiImportRoster"))->trigger();
        // A sentinel list lets the caller's QCOMPARE fail with a readable message when the preview
        // never opened.
        if (!steps.Done()) return {"(no preview)"};
        return reasons;
    }

    QTableView* Grid() const { return w->findChild<QTableView*>(QStringLiteral("Datenbereich")); }
    // The static_cast relies on the grid's model being an ArticleTableModel.
    ArticleTableModel* Model() const { return static_cast<ArticleTableModel*>(Grid()->model()); }
    // Returns -1 when no shown article has that Nummer.
    int RowOf(const char* nummer) const {
        for (int r = 0; r < Model()->rowCount(); ++r)
            if (Model()->ArticleAt(r)->Nummer == nummer) return r;
        return -1;
    }
    // Clicks the centre of the row's first cell. Passing Ctrl adds the row to the selection
    // instead of replacing it.
    void ClickRow(const char* nummer, Qt::KeyboardModifiers mods = {}) {
        const QRect r = Grid()->visualRect(Grid()->model()->index(RowOf(nummer), 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, r.center());
    }

private slots:
    // Points QSettings at the temporary directory, so the runs neither read nor write the real
    // user settings.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void init() {
        MainWindowStart s = test::TestStart({MakeCollection().string()}, Dir(), prompter, dialogs, files);
        // Clears messages left by an earlier test, so Saw checks only what this test showed.
        prompter.shown.clear();
        w = std::make_unique<THauptfenster>(s);
        w->resize(1000, 600);
        w->show();
        QVERIFY(QTest::qWaitFor([&] { return w->StartupDone(); }));
        QApplication::setActiveWindow(w.get());
    }

    void cleanup() {
        // Clearing the modified flag lets close go ahead, and the test requires close to return
        // true.
        w->document().SetModified(false);
        QVERIFY(w->close());
        w.reset();
    }

    void compareShowsTwoLocomotivesWithTheDifferencesMarkedAndExportsThem() {
        // On the first import both locomotives match existing articles. Only their decoder
        // settings are new, and the whole import is one undo step for 2 articles.
        QCOMPARE(Import(10),
                 QStringList({"unchanged (new decoder settings)", "unchanged (new decoder settings)"}));
        QVERIFY(prompter.Saw("New decoder settings kept for 2 locomotives."));
        QCOMPARE(QString::fromStdString(w->document().UndoText()),
                 QStringLiteral("Undo import of locomotives (2 articles)"));

        ClickRow("1000");
        ClickRow("3000", Qt::ControlModifier);
        // The coach is part of the selection, yet the header afterwards names only the two
        // locomotives.
        ClickRow("4000", Qt::ControlModifier); // a coach: left out
        QCOMPARE(w->Selection().Count(), 3);
        files.save = Dir() / "compare.csv";
        QStringList header, rows, marked;
        ModalSteps steps({[&](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("DecoderCompareDialog"));
            auto* t = d.findChild<QTableWidget*>(QStringLiteral("DecoderCompareTable"));
            for (int col = 0; col < t->columnCount(); ++col)
                header << t->horizontalHeaderItem(col)->text().section('\n', 0, 0);
            for (int r = 0; r < t->rowCount(); ++r) {
                rows << Row(*t, r).join(" | ");
                // A bold cell in the first locomotive's column marks a differing CV. CV 3 has 10
                // against nothing, CV 29 has 6 against 38, and CV 1 is 3 on both, so it stays
                // plain.
                if (t->item(r, 2)->font().bold()) marked << t->item(r, 0)->text();
            }
            Click(d, "ButtonExport");
            Click(d, "ButtonClose");
        }});
        w->Command(QStringLiteral("MenuExtrasDecoderVergleich"))->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(header, QStringList({"CV", "Name", "DB 218 001 (item 1000)", "DB 44 001 (item 3000)"}));
        QCOMPARE(rows, QStringList({"1 | Primary Address | 3 | 3", "3 | Acceleration Rate | 10 | ",
                                    "29 | Configuration Data | 6 | 38"}));
        QCOMPARE(marked, QStringList({"3", "29"}));
        std::ifstream in(Dir() / "compare.csv");
        const std::string csv((std::istreambuf_iterator<char>(in)), {});
        // The export starts with a UTF-8 byte order mark and ends each line with CRLF. It adds a
        // Differs column that holds "yes" or stays empty.
        QCOMPARE(QString::fromStdString(csv),
                 QString::fromUtf8("\xEF\xBB\xBF"
                                   "CV,Name,DB 218 001 (item 1000),DB 44 001 (item 3000),Differs\r\n"
                                   "1,Primary Address,3,3,\r\n3,Acceleration Rate,10,,yes\r\n"
                                   "29,Configuration Data,6,38,yes\r\n"));
        QVERIFY(prompter.Saw("The comparison was written to "));
    }

    void editWindowShowsTheNewestSnapshotAndItsChanges() {
        Import(10);
        // The second roster changes only V200's CV 3, from 10 to 12. V200 therefore gets a second
        // snapshot, while BR44 reports plain "unchanged".
        QCOMPARE(Import(12), QStringList({"unchanged (new decoder settings)", "unchanged"}));
        ClickRow("1000");
        QString info, changesInfo;
        QStringList cvs, changes;
        ModalSteps steps({[&](QWidget& d) {
            auto* tabs = d.findChild<QTabWidget*>();
            QStringList captions;
            for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
            QVERIFY2(captions.contains("Decoder"), qPrintable(captions.join(",")));
            tabs->setCurrentWidget(d.findChild<QWidget*>(QStringLiteral("DecoderPage")));
            info = d.findChild<QLabel*>(QStringLiteral("DecoderSnapshotInfo"))->text();
            changesInfo = d.findChild<QLabel*>(QStringLiteral("DecoderChangesInfo"))->text();
            auto* t = d.findChild<QTableWidget*>(QStringLiteral("DecoderCvTable"));
            for (int r = 0; r < t->rowCount(); ++r) cvs << Row(*t, r).join(" | ");
            auto* c = d.findChild<QTableWidget*>(QStringLiteral("DecoderChangesTable"));
            for (int r = 0; r < c->rowCount(); ++r) changes << Row(*c, r).join(" | ");
            Click(d, "EingabeAbbruch");
        }});
        w->Command(QStringLiteral("MenuBearbeitenAendern"))->trigger();
        QVERIFY(steps.Done());
        // Each import left one snapshot for article 1000, so two are kept.
        QVERIFY2(info.contains("from V200.xml: 3 CVs (2 snapshots kept)."), qPrintable(info));
        QVERIFY2(changesInfo.startsWith("Changes since "), qPrintable(changesInfo));
        QCOMPARE(cvs, QStringList({"1 | Primary Address | 3", "3 | Acceleration Rate | 12",
                                   "29 | Configuration Data | 6"}));
        // A change row holds CV, name, old value and new value: 10 before, 12 now.
        QCOMPARE(changes, QStringList({"3 | Acceleration Rate | 10 | 12"}));

        // The newest snapshot removed in the window goes at OK, as one step; the page then shows
        // the one before.
        QStringList afterRemoval;
        // The removal shows up in the table at once, with CV 3 back to 10, but is stored only when
        // OK is clicked.
        ModalSteps remove({[&](QWidget& d) {
            d.findChild<QTabWidget*>()->setCurrentWidget(
                d.findChild<QWidget*>(QStringLiteral("DecoderPage")));
            Click(d, "DecoderRemoveSnapshot");
            auto* t = d.findChild<QTableWidget*>(QStringLiteral("DecoderCvTable"));
            for (int r = 0; r < t->rowCount(); ++r) afterRemoval << Row(*t, r).join(" | ");
            Click(d, "EingabeOk");
        }});
        w->Command(QStringLiteral("MenuBearbeitenAendern"))->trigger();
        QVERIFY(remove.Done());
        QCOMPARE(afterRemoval, QStringList({"1 | Primary Address | 3", "3 | Acceleration Rate | 10",
                                            "29 | Configuration Data | 6"}));
        const Companion& companion = w->document().collection.companion;
        // After OK one snapshot is left, and the undo text names a change.
        QCOMPARE(DecoderSnapshotsOf(companion, "1000").size(), std::size_t{1});
        QVERIFY(w->document().UndoText().find("change of") != std::string::npos);
        w->Command(QStringLiteral("MenuBearbeitenUndo"))->trigger();
        // Undoing the window's change brings the removed snapshot back.
        QCOMPARE(DecoderSnapshotsOf(companion, "1000").size(), std::size_t{2});
        // Undo of the second import gives back the first snapshot alone.
        w->Command(QStringLiteral("MenuBearbeitenUndo"))->trigger();
        QCOMPARE(DecoderSnapshotsOf(companion, "1000").size(), std::size_t{1});
        // The second undo reverses the second import, leaving the first import as the next step to
        // undo.
        QCOMPARE(QString::fromStdString(w->document().UndoText()),
                 QStringLiteral("Undo import of locomotives (2 articles)"));
    }
};

QTEST_MAIN(TestDecoderSettings)
#include "TestDecoderSettings.moc"
