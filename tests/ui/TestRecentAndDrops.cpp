// The recent collections of the File menu and files dropped on the real main window.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/program/RecentFiles.h"
#include "core/support/Fakes.h"
#include "core/text/DateTime.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Gives a path as the file: URL that a file manager would put into a drag, built from the path's
// native string.
QUrl Url(const fs::path& p) {
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

// Drags `urls` over the window and drops them; true when both the drag and the drop were taken.
bool Drop(QWidget& w, const QList<QUrl>& urls) {
    // The mime data stays on this stack frame; both events point at it, so both must be sent
    // before the function returns. The events land in the middle of the window.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(w.width() / 2, w.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    // The window has to answer the drag and the drop alike; if they differ, the whole test run
    // stops here instead of one check failing later.
    if (enter.isAccepted() != drop.isAccepted()) qFatal("the drag and the drop were answered differently");
    // A drop counts as taken only as a copy; an accepted drop whose action is a move counts as
    // refused.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Saves a picture of the widget only when KV_SHOT_DIR is set; without it nothing is written.
void Shot(QWidget& w, const char* name) {
    if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// Recent entries are found by object name with a number counted from 1; a number with no such
// action gives null, so callers that dereference it assume the entry exists.
QAction* Entry(QWidget& w, int number) {
    return w.findChild<QAction*>(QStringLiteral("MenuDateiZuletzt%1").arg(number));
}

} // namespace

class TestRecentAndDrops : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Passed to every window in the place of its file chooser.
    test::NoFiles noFiles;

    // The temporary folder is shared by all test functions of this class, so files copied in one
    // test are still there in the next; choosingARecentEntry depends on the two collections made
    // by droppedFilesOpenOrAreRefused.
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }
    // Overwrites an earlier copy, so each call leaves a fresh copy of the demo collection.
    fs::path Copy(const char* name) {
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", Dir() / name, fs::copy_options::overwrite_existing);
        return Dir() / name;
    }

private slots:
    // Points user-scope settings into the temporary folder before any window exists, so the recent
    // list written by one test is read back by the next and the user's own settings are left
    // alone.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    // A dropped collection is opened (after the discard question) and listed first in the File
    // menu; other files, other places and several files are refused.
    void droppedFilesOpenOrAreRefused() {
        const fs::path first = Copy("Erste.fvd");
        // The ampersand checks how the name is escaped in the menu text, where it must show as
        // "&&".
        const fs::path second = Copy("Zweite & Dritte.fvd");
        std::ofstream(Dir() / "Bild.pdf") << "%PDF";
        // Tab-separated with CRLF line ends: a header line and one article.
        std::ofstream(Dir() / "liste.txt") << "Hersteller\tBezeichnung\r\nA\tB\r\n";
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(test::TestStart({first.string()}, Dir(), prompter, dialogs, noFiles));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QCOMPARE(w.document().FileName(), first);
        // The grid does not take drops itself, so a real drag over it reaches the window.
        QVERIFY(!w.findChild<QTableView*>(QStringLiteral("Datenbereich"))->viewport()->acceptDrops());

        // Four drops that must all be refused: a file that is neither a collection nor text, a URL
        // that is not a local file, two files at once, and a collection that does not exist.
        QVERIFY(!Drop(w, {Url(Dir() / "Bild.pdf")}));
        QVERIFY(!Drop(w, {QUrl(QStringLiteral("https://example.invalid/Zweite.fvd"))}));
        QVERIFY(!Drop(w, {Url(second), Url(first)}));
        QVERIFY(!Drop(w, {Url(Dir() / "fehlt.fvd")}));
        // Gives any queued work a moment to run before checking that nothing was opened and no
        // question was asked.
        QTest::qWait(20);
        QCOMPARE(w.document().FileName(), first);
        QVERIFY(prompter.shown.empty());

        // Unsaved changes: the discard question comes first; Cancel keeps the collection.
        w.document().SetModified(true);
        prompter.answers = {Answer::Cancel};
        // The drop itself is taken even though the answer will be Cancel; the question follows
        // after the drop returns, hence the waiting check below.
        QVERIFY(Drop(w, {Url(second)}));
        QTRY_VERIFY(prompter.answers.empty());
        QCOMPARE(w.document().FileName(), first);
        w.document().SetModified(false);
        QVERIFY(Drop(w, {Url(second)}));
        // With no unsaved changes no question is asked, and the second collection replaces the
        // first.
        QTRY_COMPARE(w.document().FileName(), second);

        QAction* top = Entry(w, 1);
        QVERIFY(top && top->isVisible());
        // "&1 " is the menu accelerator and the single ampersand of the name is doubled; the
        // tooltip carries the folder in native separators.
        QCOMPARE(top->text(), QStringLiteral("&1 Zweite && Dritte.fvd"));
        QCOMPARE(top->toolTip(), QDir::toNativeSeparators(tmp.path()));
        QCOMPARE(Entry(w, 2)->text(), QStringLiteral("&2 Erste.fvd"));
        // Only two collections were opened, so the third slot stays hidden.
        QVERIFY(!Entry(w, 3)->isVisible());
        // The entries stand before Exit in the File menu.
        QList<QAction*> items = w.findChild<QMenu*>(QStringLiteral("MenuDatei"))->actions();
        QVERIFY(items.indexOf(top) < items.indexOf(w.Command(QStringLiteral("MenuDateiBeenden"))));

        // A text file starts the import into the open collection (its first question: No).
        prompter.shown.clear();
        // A text file is taken as well, but the collection stays the same one; the window asks the
        // import question instead of opening anything.
        QVERIFY(Drop(w, {Url(Dir() / "liste.txt")}));
        QTRY_VERIFY(prompter.Saw(kImportQuestion));
        QCOMPARE(w.document().FileName(), second);
        // The picture of the open File menu is taken only when KV_SHOT_DIR is set.
        if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty()) {
            QMenu* datei = w.findChild<QMenu*>(QStringLiteral("MenuDatei"));
            datei->popup(w.mapToGlobal(QPoint(0, 0)));
            QTest::qWait(100);
            datei->grab().save(QString::fromUtf8(dir) + "/file-menu.png");
            datei->hide();
        }
        QVERIFY(w.close());
    }

    // A new window reads the list back; choosing an entry opens it, a missing one is offered for
    // removal.
    void choosingARecentEntry() {
        // The paths from the previous test; this test relies on the order in which the test
        // functions run.
        const fs::path first = Dir() / "Erste.fvd";
        const fs::path second = Dir() / "Zweite & Dritte.fvd";
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        // Started without a file, so the entries can only come from the settings written by the
        // previous window.
        THauptfenster w(test::TestStart({}, Dir(), prompter, dialogs, noFiles));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QVERIFY(!w.document().Loaded());
        QCOMPARE(Entry(w, 1)->text(), QStringLiteral("&1 Zweite && Dritte.fvd"));
        // Entry 2 is Erste.fvd; opening it moves it to the top, as the next checks show.
        Entry(w, 2)->trigger();
        QCOMPARE(w.document().FileName(), first);
        QVERIFY(w.findChild<QTableView*>(QStringLiteral("Datenbereich"))->model()->rowCount() > 0);
        QCOMPARE(Entry(w, 1)->text(), QStringLiteral("&1 Erste.fvd"));

        // The file behind entry 2 (now Zweite & Dritte.fvd) is deleted, and Yes answers the
        // question about removing the missing entry; the open collection stays as it was.
        fs::remove(second);
        prompter.answers = {Answer::Yes};
        Entry(w, 2)->trigger();
        QVERIFY(prompter.Saw(MissingRecentFileQuestion(second)));
        QCOMPARE(w.document().FileName(), first);
        QVERIFY(!Entry(w, 2)->isVisible());
        // After the removal the list holds exactly one path.
        QCOMPARE(w.recentCollections().List().Entries(), std::vector<fs::path>{first});
        QVERIFY(w.close());
    }

    // The command-line export of a collection with month-first dates, dropped on a window whose
    // date format puts the day first: the window asks for the order before it stores anything
    // (Cancel imports nothing) and then stores every date as it was.
    void droppedMonthFirstExportAsksForTheOrder() {
        const fs::path demo = fs::path(KV_DATA_DIR) / "demo.fvd";
        const fs::path text = Dir() / "drop.txt";
        // The command-line program writes the demo as text with month-first dates; its error
        // output is dropped and only its exit code is checked.
        const std::string cli = std::string(KV_CLI) + " export " + demo.string() + " " + text.string() +
                                " --date-format mm/dd/yyyy 2>/dev/null";
        QCOMPARE(std::system(cli.c_str()), 0);
        // The target: the demo's categories, no articles.
        const fs::path target = Dir() / "Ziel.fvd";
        // Kept unchanged to compare the imported dates against.
        Collection source;
        LoadCollection(demo, source);
        {
            // The target keeps the demo's categories but no articles, so every imported article is
            // new.
            Collection empty;
            LoadCollection(demo, empty);
            empty.articles.Clear();
            SaveCollection(target, empty);
        }
        {
            // Written in its own block so the settings object is destroyed, and the values stored,
            // before the window reads them at start.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kovantis"),
                            QStringLiteral("Rolvenda"));
            store.setValue(QStringLiteral("4.0/AutoDatei"), 0);
            store.setValue(QStringLiteral("4.0/AutoDatei_Name"), QString());
            store.setValue(QStringLiteral("4.0/DatumFormat"), QStringLiteral("dd.mm.yyyy"));
            store.setValue(QStringLiteral("4.0/DatumAuto"), 0);
        }
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        THauptfenster w(test::TestStart({target.string()}, Dir(), prompter, dialogs, noFiles));
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QCOMPARE(w.document().options.shortDateFormat, std::string("dd.mm.yyyy"));
        const Collection& c = w.document().collection;
        QCOMPARE(c.ArticleCount(), std::size_t{0});

        // Every date-order dialog must name the "Purch. date" column, show the window's own format
        // and give two example labels.
        auto check = [](QWidget& d) {
            QCOMPARE(d.objectName(), QStringLiteral("DateOrderDialog"));
            const QString message = d.findChild<QLabel*>(QStringLiteral("Message"))->text();
            QVERIFY2(message.contains(QStringLiteral("\"Purch. date\"")), qPrintable(message));
            QVERIFY(message.contains(QStringLiteral("dd.mm.yyyy")));
            QCOMPARE(d.findChildren<QLabel*>(QStringLiteral("Example")).size(), 2);
        };
        // Yes answers the first import question, so the date-order dialog follows.
        prompter.answers = {Answer::Yes};
        test::ModalSteps cancel({[&](QWidget& d) {
            check(d);
            test::Click(d, "Cancel");
        }});
        QVERIFY(Drop(w, {Url(text)}));
        QTRY_VERIFY(cancel.Done());
        // After Cancel the collection must still be empty and unmodified.
        QTest::qWait(20);
        QCOMPARE(c.ArticleCount(), std::size_t{0});
        QVERIFY(!w.document().Modified());

        prompter.answers = {Answer::Yes};
        test::ModalSteps monthFirst({[&](QWidget& d) {
            check(d);
            Shot(d, "date-order.png");
            test::Click(d, "MonthFirst");
        }});
        QVERIFY(Drop(w, {Url(text)}));
        QTRY_VERIFY(monthFirst.Done());
        // Month first is the right order, so every exported article comes back.
        QTRY_COMPARE(c.ArticleCount(), source.ArticleCount());
        QVERIFY(w.document().Modified());
        QVERIFY(!prompter.Saw(kImportDatesFailed));
        // Articles are matched by inventory number, so the order of the import does not matter.
        std::map<std::string, const TDaten*> imported;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            imported[a->Inventarnummer.str()] = &*a;
        std::size_t dates = 0;
        for (ArticleHandle a = source.articles.First(); a; a = a->Naechster) {
            const TDaten& b = *imported.at(a->Inventarnummer.str());
            QCOMPARE(b.Kaufdatum, a->Kaufdatum);
            QCOMPARE(b.Wartung, a->Wartung);
            // The creation stamp comes back as a whole day: the time of day is cut off by the
            // round trip.
            QCOMPARE(b.Angelegt, std::floor(a->Angelegt));
            // Counts source articles that have a purchase date; more than 100 shows the comparison
            // covered real dates and not only empty ones.
            dates += a->Kaufdatum != kNoDate;
        }
        QVERIFY(dates > 100);
        // Cleared so close() does not stop at the discard question.
        w.document().SetModified(false);
        QVERIFY(w.close());
    }
};

QTEST_MAIN(TestRecentAndDrops)
#include "TestRecentAndDrops.moc"
