// The find-as-you-type box of the real main window: typing narrows the rows and names the text
// in the caption, the selection stays while it still matches, Esc clears the box and gives the
// keys back to the grid, Ctrl+E puts them into the box.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "core/view/ViewState.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestTypeAhead : public QObject, protected test::MainWindowFixture {
    Q_OBJECT

    fs::path MakeCollection() {
        Collection c = FromTemplate();
        struct Row {
            int32_t cat;
            const char* nummer;
            const char* beschreibung;
        };
        for (const Row& r : {Row{1, "3000", "Dampflok"}, Row{1, "3300", "Ellok"}, Row{6, "5100", "Weiche"},
                             Row{1, "1000", "D\xE4mpfer"}, Row{6, "5200", "Lokschuppen"}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = "M";
            a->Nummer = r.nummer;
            a->Beschreibung = r.beschreibung;
            a->Stueck = 1;
        }
        return SaveInDir(c, "Suche.fvd");
    }

    QLineEdit* Box() const { return w->findChild<QLineEdit*>(QStringLiteral("Schnellsuche")); }

private slots:
    void initTestCase() { UseOwnSettings(); }

    void init() { QVERIFY(Open({MakeCollection().string()}, QSize(1000, 600))); }

    void cleanup() { QVERIFY(Close()); }

    void typingNarrowsAndEscGivesTheListBack() {
        QVERIFY(Box());
        QVERIFY(Box()->isClearButtonEnabled());
        QVERIFY(!Box()->placeholderText().isEmpty());
        QCOMPARE(Numbers(), QStringList({"3000", "3300", "5100", "1000", "5200"}));
        const QString plain = w->windowTitle();
        Grid()->selectRow(1);
        QCOMPARE(Selected(), QString("3300"));

        // The selected article still matches: it stays selected.
        Type(*w, "Schnellsuche", "LO");
        QCOMPARE(Numbers(), QStringList({"3000", "3300", "5200"}));
        QCOMPARE(Selected(), QString("3300"));
        QCOMPARE(w->windowTitle(), plain + " - [search: \"LO\"]");
        QTest::keyClicks(Box(), "k");
        QCOMPARE(Numbers(), QStringList({"3000", "3300", "5200"}));
        QCOMPARE(w->windowTitle(), plain + " - [search: \"LOk\"]");
        Type(*w, "Schnellsuche", "eLLo");
        QCOMPARE(Numbers(), QStringList({"3300"}));

        // It no longer matches: the first row is selected. The umlaut matches only itself.
        Box()->setText(QString::fromUtf8("dä")); // the test keyboard has no umlauts
        QCOMPARE(Numbers(), QStringList({"1000"}));
        QCOMPARE(Selected(), QString("1000"));
        Type(*w, "Schnellsuche", "xyz");
        QCOMPARE(Numbers(), QStringList());
        QVERIFY(!w->Command("MenuAnsichtArtikelOeffnen")->isEnabled());

        Type(*w, "Schnellsuche", "Weiche");
        QCOMPARE(Selected(), QString("5100"));
        QTest::keyClick(Box(), Qt::Key_Escape);
        QCOMPARE(Box()->text(), QString());
        QCOMPARE(Numbers(), QStringList({"3000", "3300", "5100", "1000", "5200"}));
        QCOMPARE(Selected(), QString("5100"));
        QCOMPARE(w->windowTitle(), plain);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));
        QVERIFY(w->Command("MenuAnsichtArtikelOeffnen")->isEnabled());

        // Ctrl+E puts the keys into the box.
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(Grid(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Box()));
    }

    // The text stays in force when the view changes: the category view is narrowed as well.
    void aNewViewIsNarrowedToo() {
        Type(*w, "Schnellsuche", "lok");
        QCOMPARE(Numbers(), QStringList({"3000", "3300", "5200"}));
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(Grid(), Qt::Key_1); // the first category
        QCOMPARE(Numbers(), QStringList({"3000", "3300"}));
        QVERIFY(w->windowTitle().endsWith(" - [search: \"lok\"]"));
    }
};

QTEST_MAIN(TestTypeAhead)
#include "TestTypeAhead.moc"
