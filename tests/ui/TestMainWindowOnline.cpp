// "Bild suchen" and the update check in the real main window, against a server on 127.0.0.1:
// the status panel texts, the found picture in the article, the modified mark and the kept
// selection; nothing entered for an article of a collection that was replaced meanwhile; the
// command unavailable on a write-protected collection; the automatic check at start-up.
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/OnlineTestServer.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/online/OnlinePictureSearch.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {
// The picture search request goes to this path; each slot sets the server's canned answer under
// it, and the server's `seen` list shows whether that request was made.
const QByteArray kSearchPath = "/secure/webservices/products/kvrolvenda/getpicurls.php";

} // namespace

// Each slot opens its own main window on a fresh collection in the temporary folder. The server,
// the fakes and the stored settings live as long as this object, so one slot's settings and server
// answers carry over to the slots that run after it.
class TestMainWindowOnline : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    NoFiles noFiles;
    // Questions are answered from `answers` in the order they come, and `shown` collects their
    // texts; slots clear or refill both before they rely on them.
    ScriptedPrompter prompter;
    // Holds the scripted answers for dialogs the window opens, such as the password asked for when
    // a protected collection is opened.
    ScriptedDialogs dialogs;
    // The server outlives every window, so `seen` grows across slots; checks compare request
    // counts against a `before` taken in the same slot, never against an absolute number.
    LocalHttpServer server{true};

    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // Two articles, numbers "100" and "200", under the same maker code. Downloaded pictures land
    // in a folder named after the file's stem; for "Samml.fvd" that is Dir()/"Samml".
    fs::path MakeCollection(const std::string& name, const std::string& password = {}) {
        Collection c;
        LoadCollection(fs::path(KV_DATA_DIR) / "normally.fvv", c);
        c.version = 250;
        // With all categories shown, both articles have a grid row, so row 0 and RowOf find them.
        c.currentCategory = kAllCategories;
        for (const char* nummer : {"100", "200"}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "ZZ"; // no address: the short code is searched
            a->NummerPraefix = "BR ";
            a->Nummer = nummer;
        }
        // An empty password leaves the collection unprotected; only the protection test passes
        // one, and it scripts the password dialog to match.
        if (!password.empty()) c.SetPassword(password);
        const fs::path file = Dir() / name;
        SaveCollection(file, c);
        return file;
    }

    // The update check stays off unless asked for, so no update request reaches the server; the
    // start-up test depends on this to count requests.
    std::unique_ptr<THauptfenster> Open(const fs::path& file, bool checkUpdates = false) {
        MainWindowStart s = TestStart({file.string()}, Dir(), prompter, dialogs, noFiles);
        s.checkForUpdatesAtStart = checkUpdates;
        return ShowMainWindow(s);
    }

    static QTableView* Grid(THauptfenster& w) {
        return w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
    }
    static ArticleView Row(THauptfenster& w, int row) {
        return static_cast<ArticleTableModel*>(Grid(w)->model())->ArticleAt(row);
    }
    // Walks the article chain through Naechster and returns the first article with that number, or
    // nullptr. MakeCollection gives each number once.
    static ArticleHandle ByNumber(THauptfenster& w, const char* nummer) {
        for (ArticleHandle a = w.document().collection.articles.First(); a; a = a->Naechster)
            if (a->Nummer == nummer) return a;
        return nullptr;
    }

private slots:
    // The settings path must be redirected before any QSettings object is made, or the user's real
    // settings would be read and written.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kovantis", "Rolvenda");
        // Every online request then goes to the local server, and the status test swaps this value
        // out for its "down" row.
        settings.setValue("4.0/Online_Service_Host", server.Base());
        settings.setValue("4.0/Online_Update_Check_Beta", false);
        // Lets the window's requests accept the local server's certificate; the "certificate" row
        // turns this off to get that failure.
        TrustTestCertificate(true);
    }

    // The article already has Bild1, so the found picture must go into Bild2. The stored file is
    // named "inet_", the maker code, "_" and the server's file name, e.g. "inet_ZZ_lok.png".
    void foundPictureBecomesTheFirstFreePicture() {
        // The search answer is "OK" followed by one picture address per line; here there is one
        // address, pointing back to this server.
        server.answers[kSearchPath] = {
            200, "text/plain", "OK\n" + server.Base().toUtf8() + "/p/lok.png\n", false, {}};
        server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}};
        auto w = Open(MakeCollection("Samml.fvd"));
        ArticleHandle searched = ByNumber(*w, "100");
        searched->Bild1 = "mine.jpg";
        // The row is looked up with RowOf because grid order need not follow the order of the
        // article chain.
        Grid(*w)->selectRow(static_cast<ArticleTableModel*>(Grid(*w)->model())->RowOf(searched));
        QVERIFY(w->Command("MenuOnlineBildsuche")->isEnabled());

        w->Command("MenuOnlineBildsuche")->trigger();
        // The online state shows in panel 3 as soon as the command runs, before any answer
        // arrives.
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("Online - loading image"));
        // One search at a time: meanwhile the command cancels it.
        QCOMPARE(w->Command("MenuOnlineBildsuche")->text(), QStringLiteral("Cancel picture search"));
        // The user moves on to the other row while the search runs.
        ArticleHandle other = ByNumber(*w, "200");
        Grid(*w)->selectRow(static_cast<ArticleTableModel*>(Grid(*w)->model())->RowOf(other));
        // Panel 3 going back to "Offline" marks the end of the whole search, download included.
        QVERIFY(QTest::qWaitFor([&] { return w->StatusPanelText(3) == QStringLiteral("Offline"); }, 10000));

        // The maker code and the prefixed number are posted form-encoded: the prefix's space
        // becomes "+" and the digits are percent-encoded one at a time.
        QCOMPARE(server.seen.front().body,
                 QByteArray("id=ZZ&item=BR+%31%30%30&version=%34%30%30%30&program=RV&"));
        QCOMPARE(searched->Bild1, std::string("mine.jpg"));
        QCOMPARE(searched->Bild2, std::string("inet_ZZ_lok.png"));
        QVERIFY(fs::is_regular_file(Dir() / "Samml" / "inet_ZZ_lok.png"));
        QCOMPARE(w->StatusPanelText(4), QStringLiteral("Changed"));
        // The picture goes into the article that was searched, yet the selection stays on the row
        // the user moved to.
        QCOMPARE(w->SelectedArticle(), other);
        QVERIFY(w->Command("MenuOnlineBildsuche")->isEnabled());

        // A second search stores a second file; with both pictures set neither field changes.
        Grid(*w)->selectRow(static_cast<ArticleTableModel*>(Grid(*w)->model())->RowOf(searched));
        // The first file name is now taken, so the second download is stored with "_1" before the
        // extension; since both fields are filled, the article keeps its fields.
        w->Command("MenuOnlineBildsuche")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return w->StatusPanelText(3) == QStringLiteral("Offline"); }, 10000));
        QVERIFY(fs::is_regular_file(Dir() / "Samml" / "inet_ZZ_lok_1.png"));
        QCOMPARE(searched->Bild2, std::string("inet_ZZ_lok.png"));
        // The window closes at the end of the slot with an unmodified document.
        w->document().SetModified(false);
    }

    // A picture found while the edit window stands on another article waits for it to close: no
    // change starts inside another, and each is a step of its own.
    void aPictureFoundDuringAnEditWaitsForItsEnd() {
        server.answers[kSearchPath] = {
            200, "text/plain", "OK\n" + server.Base().toUtf8() + "/p/lok.png\n", false, {}};
        // The sixth field is the trickle delay, zero here, so the picture arrives at full speed.
        server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}, 0};
        auto w = Open(MakeCollection("Warten.fvd"));
        ArticleHandle searched = ByNumber(*w, "100");
        ArticleHandle edited = ByNumber(*w, "200");
        Grid(*w)->selectRow(static_cast<ArticleTableModel*>(Grid(*w)->model())->RowOf(searched));
        w->Command("MenuOnlineBildsuche")->trigger();
        // The edit window then opens on "200" while the search is for "100".
        Grid(*w)->selectRow(static_cast<ArticleTableModel*>(Grid(*w)->model())->RowOf(edited));
        bool waited = false;
        ModalSteps edit({[&](QWidget& window) {
            // Checks run inside the modal step: first the search must be done, then after another
            // wait the picture must still be missing and no undo step recorded. A QVERIFY here
            // returns only from the step, so the result is kept in `waited` and checked
            // afterwards.
            QVERIFY(QTest::qWaitFor([&] { return !w->online().Searching(); }, 10000));
            QTest::qWait(700); // more than one retry
            waited = searched->Bild1.empty() && w->document().Steps().Count() == 0;
            Type(window, "EingabeBeschreibung", QStringLiteral("umgebaut"));
            Click(window, "EingabeOk");
        }});
        w->Command("MenuBearbeitenAendern")->trigger();
        QVERIFY(edit.Done());
        QVERIFY(waited);
        // Once the edit is confirmed, the waiting picture is entered within five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(searched->Bild1, std::string("inet_ZZ_lok.png"), 5000);
        // Two steps, with the picture on top: a single Undo removes the picture and leaves the
        // edited description in place.
        QCOMPARE(w->document().Steps().Count(), std::size_t(2));
        QVERIFY(w->document().UndoText().rfind("Undo picture of", 0) == 0);
        w->document().Undo();
        QVERIFY(searched->Bild1.empty());
        QCOMPARE(edited->Beschreibung, std::string("umgebaut"));
        w->document().SetModified(false);
    }

    // The edit window's automatic search asks once before it goes online; a picture it
    // downloaded for an article that is then cancelled does not stay in the picture folder.
    void editWindowAsksOnceAndLeavesNoUnusedDownload() {
        server.answers[kSearchPath] = {
            200, "text/plain", "OK\n" + server.Base().toUtf8() + "/p/lok.png\n", false, {}};
        server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}};
        auto w = Open(MakeCollection("Neuanlage.fvd"));
        w->SelectView(1);
        const std::size_t before = server.seen.size();
        for (int round = 0; round < 2; ++round) {
            prompter.shown.clear();
            // Yes to going online (asked only in the first round), then Yes to discarding.
            prompter.answers =
                round == 0 ? std::deque<Answer>{Answer::Yes, Answer::Yes} : std::deque<Answer>{Answer::Yes};
            QString found;
            ModalSteps edit({[&](QWidget& window) {
                Type(window, "EingabeNummer", QStringLiteral("4711"));
                // Moving focus out of the number field is what starts the automatic search in this
                // test.
                window.findChild<QWidget*>(QStringLiteral("EingabeStueck"))->setFocus(Qt::TabFocusReason);
                auto* bild1 = window.findChild<QLineEdit*>(QStringLiteral("EingabeBild1"));
                // The search fills Bild1 in the open window; the file already exists on disk at
                // this point.
                QTRY_VERIFY_WITH_TIMEOUT(!bild1->text().isEmpty(), 10000);
                found = bild1->text();
                QVERIFY(fs::is_regular_file(Dir() / "Neuanlage" / found.toStdString()));
                // Cancelling the new article asks the discard question (answered Yes), and the
                // download it made must then be deleted.
                static_cast<QDialog&>(window).reject();
            }});
            w->MenuBearbeitenNeuClick();
            QVERIFY(edit.Done());
            QVERIFY(found.startsWith(QStringLiteral("inet_")));
            QVERIFY(!fs::exists(Dir() / "Neuanlage" / found.toStdString()));
            QCOMPARE(prompter.Saw("sends the manufacturer and the article number"), round == 0);
        }
        // Each round makes two requests, the search and its picture download: 2 rounds × 2 = 4.
        QCOMPARE(server.seen.size(), before + 4); // two searches, each with its picture
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kovantis", "Rolvenda");
        // Both flags end up stored as true in the user settings after the rounds.
        QCOMPARE(settings.value("4.0/Online_Picture_Search_Asked").toBool(), true);
        QCOMPARE(settings.value("4.0/Online_Bild_Neu").toBool(), true);
        QVERIFY(!w->document().Modified());
    }

    // Opening the same file again replaces every article, so a result for an article of the old
    // collection has nowhere to go, and its downloaded file is removed.
    void aReplacedCollectionGetsNothing() {
        server.answers[kSearchPath] = {
            200, "text/plain", "OK\n" + server.Base().toUtf8() + "/p/lok.png\n", false, {}};
        server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}};
        const fs::path file = MakeCollection("Zweite.fvd");
        auto w = Open(file);
        Grid(*w)->selectRow(0);
        w->Command("MenuOnlineBildsuche")->trigger();
        // Before any answer arrives the same file is opened again: new articles.
        QVERIFY(w->document().OpenFile(file));
        QVERIFY(QTest::qWaitFor([&] { return w->StatusPanelText(3) == QStringLiteral("Offline"); }, 10000));
        for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->Naechster)
            QVERIFY(a->Bild1.empty());
        QVERIFY(!w->document().Modified());
        // The picture no article took is not left in the picture folder.
        QCOMPARE(w->StatusPanelText(0),
                 QStringLiteral("Picture not kept: another collection was opened meanwhile"));
        QVERIFY(!fs::exists(Dir() / "Zweite" / "inet_ZZ_lok.png"));

        // Another collection opened while the picture trickles in: it stays out of the first one's folder.
        server.answers["/p/lok.png"].trickleMs = 20;
        Grid(*w)->selectRow(0);
        w->Command("MenuOnlineBildsuche")->trigger();
        // The last request being the picture address means the download has started.
        QVERIFY(QTest::qWaitFor([&] { return server.seen.back().path == "/p/lok.png"; }, 10000));
        QVERIFY(w->document().OpenFile(MakeCollection("Dritte.fvd")));
        QVERIFY(QTest::qWaitFor([&] { return !w->online().Searching(); }, 20000));
        QVERIFY(!fs::exists(Dir() / "Zweite" / "inet_ZZ_lok.png"));
        QVERIFY(!fs::exists(Dir() / "Dritte" / "inet_ZZ_lok.png"));
        for (ArticleHandle a = w->document().collection.articles.First(); a; a = a->Naechster)
            QVERIFY(a->Bild1.empty());
        // Answers persist on the shared server; the trickle is reset so later slots get the
        // picture at full speed.
        server.answers["/p/lok.png"].trickleMs = 0;
    }

    // Ten addresses at one byte per second would take far longer than the 1.5 s search deadline;
    // the whole search must stop well within six seconds.
    void aSlowServerIsCutOffAndTheSearchCanBeCancelled() {
        // Ten addresses, each trickling its picture at one byte a second.
        QByteArray reply = "OK\n";
        for (int i = 0; i < 10; ++i) {
            const QByteArray path = "/slow/" + QByteArray::number(i) + ".png";
            reply += server.Base().toUtf8() + path + "\n";
            server.answers[path] = {200, "image/png", PngBytes(), false, {}, 1000};
        }
        server.answers[kSearchPath] = {200, "text/plain", reply, false, {}};
        auto w = Open(MakeCollection("Langsam.fvd"));
        w->online().Pictures().limits.searchDeadline = std::chrono::milliseconds(1500);
        Grid(*w)->selectRow(0);
        QAction* command = w->Command("MenuOnlineBildsuche");
        auto* button = w->findChild<QToolButton*>(QStringLiteral("PictureSearchCancel"));
        QVERIFY(button);
        const QString text = command->text();
        // The cancel button is hidden while no search runs.
        QVERIFY(!button->isVisible());
        // A real button (framed, with a stop sign), which takes its room from the hints panel.
        QVERIFY(!button->autoRaise());
        QVERIFY(!button->icon().isNull());
        auto* bar = w->findChild<QStatusBar*>(QStringLiteral("Statuszeile"));
        QVERIFY(bar);
        // The status bar's height plus the left edges of panels 1 to 4; the same list with the
        // button shown and hidden proves the button does not push the panels aside.
        auto panelEdges = [&] {
            QList<int> edges{bar->height()};
            for (int i = 1; i < 5; ++i)
                edges << bar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->geometry().left();
            return edges;
        };

        QElapsedTimer clock;
        clock.start();
        command->trigger();
        QCOMPARE(command->text(), QStringLiteral("Cancel picture search"));
        QVERIFY(command->isEnabled());
        QVERIFY(button->isVisible());
        // The panels stand where they stood without the button (the status texts unchanged).
        QApplication::processEvents();
        const QList<int> edgesWithButton = panelEdges();
        button->hide();
        QApplication::processEvents();
        QCOMPARE(panelEdges(), edgesWithButton);
        button->show();
        QApplication::processEvents();
        // The button sits left of panel 1, in room taken from the first panel.
        QVERIFY(button->geometry().right() < bar->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->x());
        QVERIFY(QTest::qWaitFor([&] { return !w->online().Searching(); }, 20000));
        QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(command->text(), text);
        QVERIFY(!button->isVisible());
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("Offline"));
        QCOMPARE(w->StatusPanelText(0), QStringLiteral("Picture search stopped: it took too long"));

        // Cancelled from the status bar and from the menu, while the service has not answered.
        server.answers[kSearchPath].hang = true;
        for (bool fromStatusBar : {true, false}) {
            command->trigger();
            QVERIFY(w->online().Searching());
            if (fromStatusBar)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                command->trigger();
            // Cancelling is immediate: the search state, the command text and the button are reset
            // without waiting for events.
            QVERIFY(!w->online().Searching());
            QCOMPARE(command->text(), text);
            QVERIFY(!button->isVisible());
            QCOMPARE(w->StatusPanelText(3), QStringLiteral("Offline"));
            QCOMPARE(w->StatusPanelText(0), QStringLiteral("Picture search cancelled"));
        }
        // Neither the cut-off nor the cancelled searches changed the document.
        QVERIFY(!w->document().Modified());
    }

    // The status bar says how a search ended, whatever the server did.
    void statusBarTellsHowTheSearchEnded_data() {
        // Each row names a server behaviour in `how` and the panel 0 text it must produce in
        // `status`.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("status");
        QTest::newRow("found") << "found"
                               << "Picture stored for ZZ BR 100";
        QTest::newRow("nothing") << "nothing"
                                 << "No picture found";
        QTest::newRow("not a picture") << "html"
                                       << "No picture found: the address found gives no picture";
        QTest::newRow("server down") << "down"
                                     << "Picture service not reachable: connection refused";
        QTest::newRow("certificate") << "certificate"
                                     << "Picture service not reachable: certificate not trusted";
        QTest::newRow("server error") << "500"
                                      << "Picture service not reachable: the server answered 500";
        QTest::newRow("timeout") << "hang"
                                 << "Picture service not reachable: no answer in time";
    }
    void statusBarTellsHowTheSearchEnded() {
        QFETCH(QString, how);
        QFETCH(QString, status);
        const QByteArray picture = server.Base().toUtf8() + "/p/lok.png";
        server.answers[kSearchPath] = {200, "text/plain", "OK\n" + picture + "\n", false, {}};
        server.answers["/p/lok.png"] = {200, "image/png", PngBytes(), false, {}};
        // An empty body carries no "OK" line, which counts as nothing found.
        if (how == "nothing") server.answers[kSearchPath].body.clear();
        if (how == "html")
            server.answers["/p/lok.png"] = {200, "text/html", "<html>no picture</html>", false, {}};
        if (how == "500") server.answers[kSearchPath].status = 500;
        if (how == "hang") server.answers[kSearchPath].hang = true;
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kovantis", "Rolvenda");
        // Listening on port 0 picks a free port; closing it again leaves a port with no listener
        // for the "down" row.
        QTcpServer closed; // a port where nobody listens
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = closed.serverPort();
        closed.close();
        if (how == "down")
            settings.setValue("4.0/Online_Service_Host",
                              QStringLiteral("https://127.0.0.1:%1").arg(closedPort));
        // The window reads these settings when it opens, so they are written out first.
        settings.sync();
        TrustTestCertificate(how != "certificate");

        auto w = Open(MakeCollection("Meldung.fvd"));
        // With a 500 ms reply deadline the "hang" row ends well inside the ten-second wait.
        w->online().Pictures().limits.replyDeadline = std::chrono::milliseconds(500);
        Grid(*w)->selectRow(0);
        w->Command("MenuOnlineBildsuche")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !w->online().Searching(); }, 10000));
        QCOMPARE(w->StatusPanelText(0), status);
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("Offline"));
        // Only a stored picture marks the document modified.
        QCOMPARE(w->document().Modified(), how == "found");

        // The host and certificate are restored because stored settings carry over to every later
        // row and slot.
        settings.setValue("4.0/Online_Service_Host", server.Base());
        settings.sync();
        TrustTestCertificate(true);
        w->document().SetModified(false);
    }

    void protectionMarkerComesBackWhenTheSearchEnds() {
        // Nothing is found, so the document stays unchanged and only panel 3 is under test.
        server.answers[kSearchPath] = {200, "text/plain", "", false, {}}; // nothing found
        // The password dialog shown on opening gets this answer, matching the password the
        // collection is saved with.
        dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
        auto w = Open(MakeCollection("Geheim.fvd", "Geheim"));
        // Panel 3 shows the protection mark, gives way to the online text during the search, and
        // must show the mark again afterwards.
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("protected by password"));
        Grid(*w)->selectRow(0);
        w->Command("MenuOnlineBildsuche")->trigger();
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("Online - loading image"));
        QVERIFY(QTest::qWaitFor([&] { return !w->online().Searching(); }, 10000));
        QCOMPARE(w->StatusPanelText(3), QStringLiteral("protected by password"));
        QVERIFY(!w->document().Modified());
    }

    void unavailableOnAWriteProtectedCollection() {
        const fs::path file = MakeCollection("Schutz.fvd");
        auto w = Open(file);
        // The second argument opens the collection again, this time write-protected, which
        // disables the picture search command.
        QVERIFY(w->document().OpenFile(file, true));
        Grid(*w)->selectRow(0);
        QVERIFY(!w->Command("MenuOnlineBildsuche")->isEnabled());
        const std::size_t before = server.seen.size();
        // The handler is called directly, past the disabled action; it must still send no request
        // and put no text in panel 3.
        w->online().MenuOnlineBildsucheClick();
        // A short wait gives a wrongly sent request time to reach the server before the count is
        // compared.
        QTest::qWait(50);
        QCOMPARE(server.seen.size(), before);
        QCOMPARE(w->StatusPanelText(3), QString());
    }

    // The update service answers a SOAP envelope whose return value holds the version as JSON.
    void updateCheckRunsAtStartUp() {
        server.answers["/webservices/programmservices"] = {
            200,
            "text/xml",
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<r><return>{\"Version\":\"4.0.0\"}</return></r></SOAP-ENV:Body></SOAP-ENV:Envelope>",
            false,
            {}};
        const std::size_t before = server.seen.size();
        // The first window stays open for the whole slot, showing that a window opened with the
        // check off sends nothing even while another window checks.
        auto quiet = Open(MakeCollection("Start1.fvd"));
        QTest::qWait(100);
        QCOMPARE(server.seen.size(), before); // tests and other callers start no check by default
        auto w = Open(MakeCollection("Start2.fvd"), true);
        // The check runs on its own at start-up and reports its result in panel 0.
        QVERIFY(QTest::qWaitFor(
            [&] { return w->StatusPanelText(0) == QStringLiteral("This software is up-to-date"); }, 10000));
        QCOMPARE(server.seen.back().path, QByteArray("/webservices/programmservices"));
        QVERIFY(w->Command("OnlineCheckUpdates")->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, feeding the
// status test once for each row of its _data slot.
QTEST_MAIN(TestMainWindowOnline)
#include "TestMainWindowOnline.moc"
