// Undo and redo in the real main window: Ctrl+Z after a delete brings the article back selected in
// its view; after a header click it brings the order back and clears "Changed" when that was the
// state opened; Ctrl+Y does the step again.
#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <filesystem>

#include "ui/MainWindowDriving.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

// Each test opens its own freshly saved collection, so no undo history carries over from one test
// to the next.
class TestUndo : public QObject, protected MainWindowFixture {
    Q_OBJECT

    fs::path MakeCollection(const std::string& name) {
        // Four articles, three in category 1 and one in category 3, each with a note; inventory
        // numbers follow the order, so 3300 Gamma gets "2" and "Notiz zu Gamma", which the delete
        // test checks after undo.
        Collection c = FromTemplate();
        struct Row {
            int32_t cat;
            const char* firma;
            const char* nummer;
            const char* text;
        };
        int inventory = 0;
        for (const Row& r : {Row{1, "M", "3000", "Alpha"}, Row{1, "M", "3300", "Gamma"},
                             Row{1, "R", "1000", "Rho"}, Row{3, "A", "4000", "Wagen"}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firma;
            a->Nummer = r.nummer;
            a->Beschreibung = r.text;
            a->Inventarnummer = std::to_string(++inventory);
            a->EnsureText().Text = std::string("Notiz zu ") + r.text;
        }
        return SaveInDir(c, name);
    }
    QAction* Undo() const { return w->findChild<QAction*>(QStringLiteral("MenuBearbeitenUndo")); }
    QAction* Redo() const { return w->findChild<QAction*>(QStringLiteral("MenuBearbeitenRedo")); }
    // A failing QVERIFY leaves only this helper; the calling test is marked failed but goes on.
    void SelectNumber(const QString& number) {
        const int row = Numbers().indexOf(number);
        QVERIFY(row >= 0);
        Grid()->selectRow(row);
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void cleanup() {
        // Tests call Open themselves, so a window exists only when one was opened.
        if (w) QVERIFY(Close());
    }

    void undoOfADeleteBringsTheArticleBackSelected() {
        QVERIFY(Open({MakeCollection("Loeschen.fvd").string()}, QSize(1100, 600)));
        QVERIFY(!Undo()->isEnabled());
        QVERIFY(!Redo()->isEnabled());
        // The two commands are also toolbar buttons, which follow them.
        QAction* undoButton = w->findChild<QAction*>(QStringLiteral("SpeedUndo"));
        QAction* redoButton = w->findChild<QAction*>(QStringLiteral("SpeedRedo"));
        QVERIFY(undoButton && redoButton);
        // The toolbar action must be attached to at least one object.
        QVERIFY(!undoButton->associatedObjects().isEmpty());
        QVERIFY(!undoButton->isEnabled());
        w->Command("MenuKategorie1")->trigger();
        const QStringList before = Numbers();
        SelectNumber("3300");

        // Prepared before the key press; its step clicks EingabeOk on the dialog, and Done()
        // confirms that it ran.
        ModalSteps del({[](QWidget& d) { Click(d, "EingabeOk"); }});
        QTest::keyClick(Grid(), Qt::Key_Delete);
        QVERIFY(del.Done());
        QVERIFY(!Numbers().contains("3300"));
        QVERIFY(Undo()->isEnabled());
        QCOMPARE(Undo()->text(), QStringLiteral("Undo delete of M 3300 Gamma"));
        QVERIFY(undoButton->isEnabled());
        QCOMPARE(undoButton->toolTip(), QStringLiteral("Undo delete of M 3300 Gamma"));
        QCOMPARE(w->StatusPanelText(4), QStringLiteral("Changed"));

        // Another view first: undo goes back to the view of the delete.
        w->Command("MenuKategorieAlleartikel")->trigger();
        QVERIFY(Activate(*w));
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->document().collection.currentCategory, 1);
        QCOMPARE(Numbers(), before);
        QCOMPARE(Selected(), QStringLiteral("3300"));
        // The note and inventory number come back too, not only the list entry.
        QCOMPARE(w->SelectedArticle()->TextOrEmpty(), std::string("Notiz zu Gamma"));
        QCOMPARE(w->SelectedArticle()->Inventarnummer, std::string("2"));
        // An empty panel: undoing the only step returns to the state the file was opened in.
        QCOMPARE(w->StatusPanelText(4), QString()); // the state opened
        QVERIFY(!Undo()->isEnabled());
        QCOMPARE(Redo()->text(), QStringLiteral("Redo delete of M 3300 Gamma"));

        QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!Numbers().contains("3300"));
        QCOMPARE(w->StatusPanelText(4), QStringLiteral("Changed"));
        // After the redo there is nothing left to redo, so this key does nothing; the single
        // delete step stays recorded.
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(!Numbers().contains("3300"), "Ctrl+Shift+Z with nothing to redo does nothing");
        QCOMPARE(w->document().Steps().Count(), 1u);
    }

    void undoOfAHeaderSortRestoresTheOrderAndTheSavedMark() {
        QVERIFY(Open({MakeCollection("Sortieren.fvd").string()}, QSize(1100, 600)));
        const QStringList opened = Numbers();
        QHeaderView& header = *Grid()->horizontalHeader();
        // The description column: an order other than the standard one.
        int column = -1;
        // Looks for the description column by its header text, in either language; column 2 is
        // used when no header matches.
        for (int i = 0; i < header.count() && column < 0; ++i)
            if (Grid()->model()->headerData(i, Qt::Horizontal).toString().contains("Kurz") ||
                Grid()->model()->headerData(i, Qt::Horizontal).toString().contains("escription"))
                column = i;
        if (column < 0) column = 2;
        // Clicks the middle of the section, for example x 260 for a section starting at 200 and
        // 120 wide; the two clicks are taken back by the two Ctrl+Z below.
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2});
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2});
        const QStringList sorted = Numbers();
        QVERIFY(sorted != opened);
        QCOMPARE(w->StatusPanelText(4), QStringLiteral("Changed"));
        QCOMPARE(Undo()->text(), QStringLiteral("Undo sort"));

        QVERIFY(Activate(*w));
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Numbers(), opened);
        QCOMPARE(w->StatusPanelText(4), QString());
        // The document counts as unmodified again, as it was when opened.
        QVERIFY(!w->document().Modified());
        // Ctrl+Shift+Z and Ctrl+Y each redo one of the two sort steps.
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Numbers(), sorted);
        QVERIFY(w->document().Modified());
    }
};

QTEST_MAIN(TestUndo)
#include "TestUndo.moc"
