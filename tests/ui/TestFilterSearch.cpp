// Filter, maintenance view and search in the real main window with the real edit window and the
// real maintenance dialog: the list narrows, the caption names the filter, the two buttons are
// never down together, search and continue select the hits and end with "Item not found".
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "core/text/DateTime.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestFilterSearchWiring : public QObject, protected test::MainWindowFixture {
    Q_OBJECT

    // Locomotives (category 1, with "Last maintenance") and track (category 6, without), in the
    // standard order.
    fs::path MakeCollection() {
        Collection c = FromTemplate();
        c.categories[0].Wartung = true;
        c.categories[5].Wartung = false;
        const double today = Today();
        struct Row {
            int32_t cat;
            const char* firma;
            const char* nummer;
            double wartung;
        };
        for (const Row& r :
             {Row{1, "M", "3000", today - 400}, Row{1, "M", "3300", today - 10},
              Row{6, "M", "5100", today - 400}, Row{1, "R", "1000", kNoDate}, Row{6, "R", "5200", kNoDate}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firma;
            a->Nummer = r.nummer;
            a->Wartung = r.wartung;
        }
        return SaveInDir(c, "Filter.fvd");
    }

    bool Down(const char* name) const { return w->Command(QString::fromLatin1(name))->isChecked(); }
    bool Enabled(const char* name) const { return w->Command(QString::fromLatin1(name))->isEnabled(); }
    // Keys reach the shortcuts only while the window is active (a closed dialog may leave none).
    void Key(int key, Qt::KeyboardModifiers m = {}) {
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(Grid(), Qt::Key(key), m);
    }

private slots:
    void initTestCase() { UseOwnSettings(); }

    void init() {
        const fs::path file = MakeCollection();
        prompter.shown.clear();
        QVERIFY(Open({file.string()}, QSize(1000, 600)));
    }

    void cleanup() { QVERIFY(Close()); }

    void filterAndMaintenanceViewAreNeverOnTogether() {
        const QString plain = w->windowTitle();
        QCOMPARE(Numbers(), (QStringList{"3000", "3300", "5100", "1000", "5200"}));

        // Filter: manufacturer R.
        QString caption;
        ModalSteps filter({[&](QWidget& d) {
            caption = d.windowTitle();
            QVERIFY(Down("SpeedFilter") && !Down("SpeedWartung"));
            QVERIFY(d.findChild<QWidget*>(QStringLiteral("Kategoriefrei"))->isHidden());
            Type(d, "EingabeFirma", "R");
            Click(d, "EingabeOk");
        }});
        Key(Qt::Key_I, Qt::ControlModifier);
        QVERIFY(filter.Done());
        QCOMPARE(caption, QStringLiteral("Define filter"));
        QCOMPARE(Numbers(), (QStringList{"1000", "5200"}));
        QCOMPARE(w->windowTitle(), plain + " - [filtered]");
        QVERIFY(Down("SpeedFilter") && Down("MenuExtrasFilter") && !Down("SpeedWartung"));
        // The filter stays while the view changes.
        w->Command("MenuKategorie1")->trigger();
        QCOMPARE(Numbers(), QStringList{"1000"});
        w->Command("MenuKategorieAlleartikel")->trigger();

        // The maintenance view replaces the filter: 180 days back, in categories that keep the
        // date; never maintained counts as due.
        ModalSteps maintenance({[](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("WartungForm"));
            Type(d, "AnzahlTage", "180");
            Click(d, "Ok");
        }});
        w->Command("SpeedWartung")->trigger();
        QVERIFY(maintenance.Done());
        QCOMPARE(Numbers(), (QStringList{"3000", "1000"}));
        QCOMPARE(w->windowTitle(), plain + " - [to be serviced]");
        QVERIFY(Down("SpeedWartung") && Down("MenuExtrasWartung") && !Down("SpeedFilter") &&
                !Down("MenuExtrasFilter"));

        // Filter again, cancelled: the maintenance view has ended, nothing is down.
        ModalSteps cancelled({[&](QWidget& d) {
            QVERIFY(Down("SpeedFilter") && !Down("SpeedWartung"));
            Click(d, "EingabeAbbruch");
        }});
        w->Command("MenuExtrasFilter")->trigger();
        QVERIFY(cancelled.Done());
        QVERIFY(!Down("SpeedFilter") && !Down("SpeedWartung"));
        QCOMPARE(w->windowTitle(), plain);
        QCOMPARE(Numbers().size(), 5);

        // Maintenance on and off by its key.
        ModalSteps again({[](QWidget& d) { Click(d, "Ok"); }});
        Key(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(again.Done());
        QCOMPARE(Numbers().size(), 2);
        Key(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!Down("SpeedWartung"));
        QCOMPARE(Numbers().size(), 5);
        QCOMPARE(w->windowTitle(), plain);
    }

    // Cancelling the open dialog keeps the open collection's list and its filter.
    void cancelledOpenKeepsTheFilteredList() {
        ModalSteps filter({[](QWidget& d) {
            Type(d, "EingabeFirma", "R");
            Click(d, "EingabeOk");
        }});
        w->Command("MenuExtrasFilter")->trigger();
        QVERIFY(filter.Done());
        const QString title = w->windowTitle();
        w->Command("MenuDateiOeffnen")->trigger(); // no file chosen
        QCOMPARE(Numbers(), (QStringList{"1000", "5200"}));
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(Down("SpeedFilter"));
    }

    // A search from a category view goes to the hit's category; F3 goes on until nothing is left.
    void searchAndContinueSelectTheHits() {
        w->Command("MenuKategorie6")->trigger();
        QVERIFY(!Enabled("MenuExtrasWeitersuchen"));
        QString caption;
        ModalSteps search({[&](QWidget& d) {
            caption = d.windowTitle();
            Type(d, "EingabeFirma", "m"); // not case-sensitive
            auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("Seiten"));
            tabs->setCurrentIndex(tabs->count() - 1);
            QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("Kategoriefrei"))->isChecked());
            Click(d, "EingabeOk");
        }});
        Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search.Done());
        QCOMPARE(caption, QStringLiteral("Search article"));
        QCOMPARE(w->document().collection.currentCategory, 1);
        QCOMPARE(Selected(), QStringLiteral("3000"));
        QVERIFY(Enabled("MenuExtrasWeitersuchen") && Enabled("SpeedSuchenWeiter"));
        Key(Qt::Key_F3);
        QCOMPARE(Selected(), QStringLiteral("3300"));
        Key(Qt::Key_F3);
        QCOMPARE(w->document().collection.currentCategory, 6);
        QCOMPARE(Selected(), QStringLiteral("5100"));
        QVERIFY(prompter.shown.empty());
        Key(Qt::Key_F3);
        QVERIFY(prompter.Saw("Item not found"));
        QCOMPARE(Selected(), QStringLiteral("5100"));
        QVERIFY(!Enabled("MenuExtrasWeitersuchen"));
    }
};

QTEST_MAIN(TestFilterSearchWiring)
#include "TestFilterSearch.moc"
