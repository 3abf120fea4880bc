// The sort dialog through its controls' names, alone and from the real main window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/FileChooser.h"
#include "core/sort/CollectionSort.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/mainwindow/TSortFenster.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// A language file path that does not exist. With it the dialog keeps its built-in German captions,
// as keyListAndCaptions expects, while the field names in the boxes read in English all the same.
const QString kNoLanguageFile = QStringLiteral("/nonexistent/english.lng");

// Eleven extra-field names, "Extra 1" to "Extra 11". The third carries a Latin-1 byte, so the
// tests can see the dialog show it as "ä", both at box item 92 and for key 103.
std::array<std::string, 11> Extras() {
    std::array<std::string, 11> e;
    for (int i = 0; i < 11; ++i) e[static_cast<std::size_t>(i)] = "Extra " + std::to_string(i + 1);
    e[2] = "Bauj\xE4hr & Co";
    return e;
}

// Looks a control up by object name. A missing one stops the whole run with qFatal, so every
// caller can use the pointer without a check.
template <class T> T* Child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

// The three key boxes are named Sortierung1 to Sortierung3, with n running from 1.
QComboBox* Box(QWidget& w, int n) {
    return Child<QComboBox>(w, QStringLiteral("Sortierung%1").arg(n));
}
QRadioButton* Radio(QWidget& w, const QString& name) {
    return Child<QRadioButton>(w, name);
}

// Saves a picture of the widget into the folder named by KV_SHOT_DIR. Without that variable it
// does nothing, so the checks run the same either way.
void Shot(QWidget& w, const char* name) {
    if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

using test::NoFiles;

// Walks the stored chain from First() through Naechster and writes each article as
// "Firma|Nummer|Inventarnummer". Two orders can then be compared as plain string vectors.
std::vector<std::string> StoredOrder(const Collection& c) {
    std::vector<std::string> out;
    for (ArticleHandle h = c.articles.First(); h; h = h->Naechster)
        out.push_back(h->Firma + "|" + h->Nummer + "|" + h->Inventarnummer);
    return out;
}

} // namespace

// Drives TSortFenster through its controls' object names, first on its own and then through the
// main window's two sort commands.
class TestSortFensterDialog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Handed to test::TestStart, together with the scripted prompter and dialogs, for the main
    // window the last test builds.
    NoFiles noFiles;

private slots:
    // Points user-scope settings into the temporary folder, so the main window started later reads
    // and writes its settings there and not in the user's own.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void keyListAndCaptions() {
        TSortFenster d({1, 3, 4}, false, Extras(), nullptr, kNoLanguageFile);
        QCOMPARE(d.objectName(), QStringLiteral("SortFenster"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Sortierung der Artikel"));
        QCOMPARE(Radio(d, "Standardsort")->text(), QStringLiteral("Standardsortierung verwenden"));
        QCOMPARE(Child<QGroupBox>(d, "GroupBox2")->title(), QStringLiteral("Anschlie\u00dfend nach"));
        for (int n = 1; n <= 3; ++n) {
            QComboBox* b = Box(d, n);
            // One empty entry for "no key" plus 100 fields.
            QCOMPARE(b->count(), 101);
            QCOMPARE(b->itemText(0), QString());
            QCOMPARE(b->itemText(1), QStringLiteral("Mf."));
            QCOMPARE(b->itemText(12), QStringLiteral("First railroad"));
            // Item index and key id differ: item 12 carries id 89, while item 89 is another field.
            // The dialog's keys must therefore come from itemData, not from the row number.
            QCOMPARE(b->itemData(12).toInt(), 89);
            QCOMPARE(b->itemText(89), QStringLiteral("Item No."));
            QCOMPARE(b->itemText(92), QStringLiteral("Bauj\u00e4hr & Co"));
            // The extra fields fill the last eleven items with ids 101 to 111. Item 100 holds 111,
            // and key 103 in opening_data shows the third extra, which sits at item 92.
            QCOMPARE(b->itemData(100).toInt(), 111);
        }
        QVERIFY(Child<QPushButton>(d, "OK") && Child<QPushButton>(d, "Abbruch"));
    }

    // What the dialog shows for the collection's keys, and the keys it gives back unchanged.
    void opening_data() {
        // Each row gives the three stored keys, the standard flag, whether the free-sort radio
        // button should come up checked, the texts the three boxes should show, and what Keys()
        // returns with nothing touched.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("free");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("back");
        QTest::newRow("standard") << QList<int>{65535, 65535, 65535} << true << false
                                  << QStringList{"", "", ""} << QList<int>{65535, 65535, 65535};
        QTest::newRow("free, descending")
            << QList<int>{-12, 3, 65535} << false << true << QStringList{"Description", "Art-Number", ""}
            << QList<int>{-12, 3, 65535};
        QTest::newRow("extra field") << QList<int>{103, -80, 20} << false << true
                                     << QStringList{"Bauj\u00e4hr & Co", "Height", "Purch. date"}
                                     << QList<int>{103, -80, 20};
        // An empty first key with a later key set still opens in free mode, showing the later key
        // in box 2.
        QTest::newRow("empty first, flag off") << QList<int>{65535, 5, 65535} << false << true
                                               << QStringList{"", "K", ""} << QList<int>{65535, 5, 65535};
        // 9999 and ids the list lacks, such as 26 and -200, all show an empty box and come back as
        // 65535.
        QTest::newRow("old no-key value and unknown ids")
            << QList<int>{9999, 26, -200} << false << true << QStringList{"", "", ""}
            << QList<int>{65535, 65535, 65535};
        // A set first key opens in free mode even when the standard flag is true.
        QTest::newRow("a first key wins over the flag")
            << QList<int>{7, 65535, 65535} << true << true << QStringList{"Quantity", "", ""}
            << QList<int>{7, 65535, 65535};
    }
    void opening() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, standard);
        QFETCH(bool, free);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, back);
        TSortFenster d({keys[0], keys[1], keys[2]}, standard, Extras(), nullptr, kNoLanguageFile);
        QCOMPARE(Radio(d, "FreieSort")->isChecked(), free);
        QCOMPARE(Radio(d, "Standardsort")->isChecked(), !free);
        for (int n = 1; n <= 3; ++n) {
            // All three group boxes are enabled only in free mode.
            QCOMPARE(Child<QGroupBox>(d, QStringLiteral("GroupBox%1").arg(n))->isEnabled(), free);
            QCOMPARE(Box(d, n)->currentText(), shown[n - 1]);
            // The descending radio button is checked exactly when the stored key is negative. For
            // example, -12 shows "Description" descending.
            QCOMPARE(Radio(d, QStringLiteral("Sort%1Ab").arg(n))->isChecked(), keys[n - 1] < 0);
        }
        auto got = d.Keys();
        // Keys() matches the row's "back" list, which differs from "keys" only in the row with
        // unknown ids.
        QCOMPARE((QList<int>{got[0], got[1], got[2]}), back);
    }

    void standardClearsAndFreeEnables() {
        TSortFenster d({-12, 3, 65535}, false, Extras(), nullptr, kNoLanguageFile);
        // Choosing standard sort disables the groups and clears all three keys to 65535. The boxes
        // stay cleared after the switch back to free sort.
        Radio(d, "Standardsort")->click();
        QVERIFY(!Child<QGroupBox>(d, "GroupBox1")->isEnabled());
        QCOMPARE(d.Keys(), (std::array<int32_t, 3>{65535, 65535, 65535}));
        Radio(d, "FreieSort")->click();
        QVERIFY(Child<QGroupBox>(d, "GroupBox3")->isEnabled());
        Box(d, 3)->setCurrentIndex(Box(d, 3)->findText("Increase in value"));
        Radio(d, "Sort3Ab")->click();
        Box(d, 1)->setCurrentIndex(1);
        // Box 1 item 1 ("Mf.") keeps the descending choice left over from -12 and gives -1. Box 2
        // was cleared and gives 65535. "Increase in value" with Sort3Ab gives -74.
        QCOMPARE(d.Keys(), (std::array<int32_t, 3>{-1, 65535, -74}));
    }

    void translatedByTheDeliveredLanguageFile() {
        // With the language file from the data folder, the captions and buttons change to English,
        // while field entries such as "Mf." stay as they were.
        TSortFenster d({1, 3, 4}, false, Extras(), nullptr,
                       QDir(QStringLiteral(KV_DATA_DIR)).filePath("english.lng"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Sort order of the items"));
        QCOMPARE(Radio(d, "FreieSort")->text(), QStringLiteral("Define the sort order"));
        QCOMPARE(Child<QGroupBox>(d, "GroupBox1")->title(), QStringLiteral("Sort first by"));
        QCOMPARE(Radio(d, "Sort2Ab")->text(), QStringLiteral("Descending"));
        QCOMPARE(Child<QPushButton>(d, "Abbruch")->text(), QStringLiteral("Cancel"));
        QCOMPARE(Box(d, 1)->itemText(1), QStringLiteral("Mf."));
        // The dialog is put on screen only when pictures are asked for, so a normal run needs no
        // exposed window.
        if (!qEnvironmentVariableIsEmpty("KV_SHOT_DIR")) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            Shot(d, "sortdialog.png");
            Radio(d, "Standardsort")->click();
            Shot(d, "sortdialog-standard.png");
        }
    }

    // The command of the real main window: the keys chosen in the dialog re-sort the list.
    void mainWindowSortsByTheChosenKeys() {
        const fs::path dir(tmp.path().toStdString());
        const fs::path file = dir / "Samml.fvd";
        // A fresh copy of the demo collection, so the test works on a file of its own.
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", file, fs::copy_options::overwrite_existing);
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({file.string(), "-nothemes"}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.resize(1000, 600);
        w.show();
        // Waits, spinning the event loop, until the window reports its start-up as finished.
        QTRY_VERIFY(w.StartupDone());
        // ForTesting gives the mutable collection that the checks read and, later on, rearrange.
        Collection& c = w.document().ForTesting();
        QVERIFY(w.Command("MenuAnsichtSortierung")->isEnabled());
        QVERIFY(w.Command("SpeedSortieren")->isEnabled());
        QCOMPARE(w.Command("MenuAnsichtSortierung")->shortcut(), QKeySequence("Ctrl+T"));
        // The order before any sort, used to show that Cancel leaves it alone and that OK changes
        // it.
        const std::vector<std::string> before = StoredOrder(c);

        // Cancel changes nothing.
        QTimer::singleShot(0, [] {
            // The zero-delay timer fires inside the modal dialog's own event loop, which trigger()
            // enters, so at that point the dialog is the active modal widget.
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d && d->objectName() == QStringLiteral("SortFenster"));
            Child<QPushButton>(*d, "Abbruch")->click();
        });
        w.Command("SpeedSortieren")->trigger();
        // Cancel leaves both the stored order and the modified flag untouched.
        QCOMPARE(StoredOrder(c), before);
        QVERIFY(!w.document().Modified());

        // Dealer descending, then quantity.
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            QVERIFY(d);
            Radio(*d, "FreieSort")->click();
            Box(*d, 1)->setCurrentIndex(Box(*d, 1)->findText("Dealer"));
            Radio(*d, "Sort1Ab")->click();
            Box(*d, 2)->setCurrentIndex(Box(*d, 2)->findText("Quantity"));
            Radio(*d, "Sort2Auf")->click();
            // Item 0 is the empty entry, so the third key becomes 65535.
            Box(*d, 3)->setCurrentIndex(0);
            Shot(*d, "sortdialog-mainwindow.png");
            Child<QPushButton>(*d, "OK")->click();
        });
        w.Command("MenuAnsichtSortierung")->trigger();
        // Dealer descending gives -8, and Quantity ascending gives 7, the id opening_data shows
        // for "Quantity".
        QCOMPARE(c.sortKeys, (std::array<int32_t, 3>{-8, 7, 65535}));
        QVERIFY(w.document().Modified());
        // Status panel 4 reports the unsaved change.
        QCOMPARE(w.StatusPanelText(4), QStringLiteral("Changed"));

        // A reference result: the same file loaded separately and sorted by SortCollection with
        // the same keys. The window's order must equal it.
        Collection expected;
        LoadCollection(file, expected);
        expected.sortKeys = {-8, 7, 65535};
        SortCollection(expected);
        QCOMPARE(StoredOrder(c), StoredOrder(expected));
        QVERIFY(StoredOrder(c) != before);
        // The list shows the new order: the first row is the first article of the display chain.
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        // The demo collection fills this view with 600 rows.
        QCOMPARE(grid->model()->rowCount(), 600);
        // After the sort, the display chain starts where the stored chain starts.
        QVERIFY(c.articles.DisplayFirst() == c.articles.First());
        QCOMPARE(c.articles.First()->Haendler, std::string("Spielwaren Kr\xE4mer"));
        Shot(w, "mainwindow-sorted.png");
        // The spinner is gone once sorted.
        QVERIFY(!w.StatusPanelText(0).startsWith(QStringLiteral("Sortiere")));

        // A sort left pending outside any command (here by the test itself): the list's rebuild does
        // not reorder the stored articles, which change their order only in a step.
        for (Collection* x : {&c, &expected}) {
            // The same move is made in both collections, last article to the front. They stay
            // comparable, and the first article is no longer the sorted one.
            ArticleHandle last = x->articles.Last();
            x->articles.Unlink(last);
            x->articles.PutFirst(last);
        }
        QVERIFY(c.articles.First()->Haendler != "Spielwaren Kr\xE4mer");
        // Marks a sort as pending while no command is running.
        c.sortPending = true;
        const std::vector<std::string> unsorted = StoredOrder(c);
        w.SelectView(kRefreshView);
        // The rebuild triggered by the refresh leaves the stored chain as it was.
        QCOMPARE(StoredOrder(c), unsorted);
        c.sortPending = false;
        // Clears the pending sort and the modified flag, so the window is destroyed at the end of
        // the test holding an unchanged document.
        w.document().SetModified(false);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot in turn.
QTEST_MAIN(TestSortFensterDialog)
#include "TestSortDialog.moc"
