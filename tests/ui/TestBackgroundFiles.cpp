// Large collection files read and written, and web catalogues published, in the background of the
// real main window: the window's event loop goes on meanwhile (its timers fire) while no command
// can start and the autosave waits; Cancel leaves the open collection (or the file on disk, or the
// catalogue folder) as it was; a file that fails to load is reported as one read at once is. The
// work is slowed down per article, so that a small collection takes long enough to watch.
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <iterator>

#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/publish/CatalogueFolder.h"
#include "core/support/FileTree.h"
#include "ui/MainWindowDriving.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

class TestBackgroundFiles : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // `count` locomotives numbered from `first`.
    fs::path MakeCollection(const std::string& name, int count, int first, const std::string& password = {}) {
        Collection c = FromTemplate();
        for (int n = 0; n < count; ++n) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "M";
            a->Nummer = std::to_string(first + n);
            a->Beschreibung = "Lok";
            a->Inventarnummer = std::to_string(n + 1);
        }
        if (!password.empty()) c.SetPassword(password);
        return SaveInDir(c, name);
    }
    // The window with a small collection of three open, every file of it and later ones read and
    // written in the background, each step of the reader and writer taking `delay`.
    bool OpenSlowed(std::chrono::microseconds delay) {
        if (!Open({MakeCollection("First.fvd", 3, 100).string()}, QSize(900, 500))) return false;
        w->backgroundWork().SetInlineLimit(0);
        w->backgroundWork().SetStepDelay(delay);
        return Numbers() == QStringList({"100", "101", "102"});
    }
    QPushButton* CancelButton() const { return w->findChild<QPushButton*>(QStringLiteral("StatusCancel")); }
    // A command of every kind a user could start: none may start while a file is read or written.
    bool AnyCommandEnabled() const {
        for (const char* name : {"MenuDateiNeu", "MenuDateiOeffnen", "MenuDateiSpeichern",
                                 "MenuBearbeitenNeu", "MenuKategorie1"})
            if (QAction* a = w->Command(QString::fromLatin1(name)); a && a->isEnabled()) return true;
        return false;
    }

    // File > Publish as web catalogue into `target`, through its folder dialog.
    void Publish(const fs::path& target) {
        ModalSteps steps({[&](QWidget& d) {
            Type(d, "WebkatalogOrdner", QString::fromStdString(target.string()));
            Click(d, "WebkatalogOk");
        }});
        w->Command(QStringLiteral("MenuDateiWebkatalog"))->trigger();
        if (!steps.Done()) qFatal("the publish dialog never came");
    }
    // Entries beside `target` that a publish stages its new catalogue in.
    static int StagedFolders(const fs::path& target) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            n += entry.path().filename().string().rfind(StagingPrefixFor(target), 0) == 0 ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() {
        prompter.shown.clear();
        prompter.answers.clear();
        dialogs.passwords.clear();
    }
    void cleanup() {
        if (w) Close();
    }

    void longLoadKeepsTheWindowAliveWhileNoCommandStarts() {
        QVERIFY(OpenSlowed(2ms));
        const fs::path first = w->document().FileName();
        const std::string firstBytes = Bytes(first);
        // Changed and due for its autosave all the time: an autosave inside the load would write it.
        w->document().SetModified(true);
        auto* autosave = w->findChild<QTimer*>(QStringLiteral("SpeicherIntervall"));
        QVERIFY(autosave);
        autosave->setInterval(10);
        autosave->start();
        const fs::path big = MakeCollection("Big.fvd", 300, 5000, "secret");
        dialogs.passwords = {{PasswordAnswer::OK, "secret"}};

        int ticksWhileWorking = 0;
        bool commandWhileWorking = false, progressShown = false;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&] {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            if (!w->document().Working()) return;
            ++ticksWhileWorking;
            commandWhileWorking = commandWhileWorking || AnyCommandEnabled() || Grid()->isEnabled();
            progressShown = progressShown || w->StatusPanelText(-1).startsWith(QStringLiteral("Load data"));
        });
        ticker.start();

        std::optional<bool> opened;
        QVERIFY(w->document().OpenFile(big, false, [&](bool ok) { opened = ok; }));
        // The password was asked before the reading began; the reading goes on after the return.
        QVERIFY(dialogs.passwords.empty());
        QVERIFY(!opened);
        QVERIFY(w->document().Working());
        QVERIFY(CancelButton()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return opened.has_value(); }, 20000));

        QVERIFY(*opened);
        QVERIFY2(ticksWhileWorking >= 10, qPrintable(QString::number(ticksWhileWorking)));
        QVERIFY(!commandWhileWorking);
        QVERIFY(progressShown);
        QCOMPARE(Bytes(first), firstBytes); // no autosave ran meanwhile
        QCOMPARE(Numbers().size(), 300);
        QCOMPARE(Numbers().front(), QStringLiteral("5000"));
        QCOMPARE(w->document().FileName(), big);
        QVERIFY(!CancelButton()->isVisible());
        QVERIFY(AnyCommandEnabled());
        QVERIFY(Grid()->isEnabled());
        QVERIFY(prompter.shown.empty());
    }

    void cancelledLoadLeavesTheOpenCollection() {
        QVERIFY(OpenSlowed(2ms));
        const fs::path first = w->document().FileName();
        const QString title = w->windowTitle();
        const fs::path big = MakeCollection("Big.fvd", 2000, 5000);
        std::optional<bool> opened;
        w->document().OpenFile(big, false, [&](bool ok) { opened = ok; });
        QVERIFY(
            QTest::qWaitFor([&] { return w->StatusPanelText(-1).startsWith(QStringLiteral("Load data")); }));
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));

        QVERIFY(!*opened);
        QCOMPARE(Numbers(), QStringList({"100", "101", "102"}));
        QCOMPARE(w->document().FileName(), first);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->document().Loaded());
        QVERIFY(prompter.shown.empty()); // the user stopped it: nothing to tell
        QVERIFY(AnyCommandEnabled());
        QVERIFY(w->StatusPanelText(-1).isEmpty());
    }

    void failedLoadInTheBackgroundIsReportedAsOneReadAtOnce_data() {
        QTest::addColumn<int>("cutAt"); // 0: not a collection at all
        QTest::newRow("not a collection") << 0;
        QTest::newRow("cut in the categories") << 400;
        QTest::newRow("cut in the articles") << 40000;
    }
    void failedLoadInTheBackgroundIsReportedAsOneReadAtOnce() {
        QFETCH(int, cutAt);
        QVERIFY(OpenSlowed(0us));
        const std::string whole = Bytes(MakeCollection("Whole.fvd", 200, 7000));
        const fs::path bad = Dir() / "Bad.fvd";
        WriteBytes(bad,
                   cutAt == 0 ? std::string(5000, 'x') : whole.substr(0, static_cast<std::size_t>(cutAt)));

        auto openBad = [&](std::uint64_t inlineLimit) {
            w->backgroundWork().SetInlineLimit(inlineLimit);
            prompter.shown.clear();
            std::optional<bool> opened;
            w->document().OpenFile(bad, false, [&](bool ok) { opened = ok; });
            if (!QTest::qWaitFor([&] { return opened.has_value(); }, 10000)) qFatal("the open never ended");
            return std::make_tuple(*opened, prompter.shown, w->document().LastOpenUnreadable(), Numbers(),
                                   w->document().FileName());
        };
        const auto atOnce = openBad(UINT64_MAX);
        const auto background = openBad(0);
        QVERIFY(background == atOnce);
        QVERIFY(!std::get<1>(background).empty());
        if (cutAt == 40000) {
            // What could be read is opened, with the warning and without the file name.
            QVERIFY(std::get<0>(background));
        } else {
            QVERIFY(!std::get<0>(background));
            QCOMPARE(Numbers(), QStringList({"100", "101", "102"}));
        }
    }

    void cancelledSaveLeavesTheFileAndTheChanges() {
        QVERIFY(Open({MakeCollection("Save.fvd", 2000, 100).string()}, QSize(900, 500)));
        w->backgroundWork().SetInlineLimit(0);
        w->backgroundWork().SetStepDelay(1ms);
        const fs::path file = w->document().FileName();
        const std::string before = Bytes(file);
        w->document().ForTesting().articles.First()->Beschreibung = "Changed";
        w->document().SetModified(true);

        std::optional<bool> saved;
        QVERIFY(w->document().Save([&](bool ok) { saved = ok; }));
        QVERIFY(!saved);
        QVERIFY(!w->Command(QStringLiteral("MenuDateiSpeichern"))->isEnabled());
        QVERIFY(
            QTest::qWaitFor([&] { return w->StatusPanelText(-1).startsWith(QStringLiteral("Save data")); }));
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return saved.has_value(); }, 10000));
        QVERIFY(!*saved);
        QCOMPARE(Bytes(file), before);
        QVERIFY(w->document().Modified());
        QVERIFY(prompter.shown.empty());
        for (const auto& entry : fs::directory_iterator(Dir()))
            QVERIFY2(entry.path().filename().string().find("Save.fvd") == std::string::npos ||
                         entry.path() == file,
                     entry.path().c_str()); // no temporary file left beside it

        w->backgroundWork().SetStepDelay(0us);
        saved.reset();
        w->document().Save([&](bool ok) { saved = ok; });
        QVERIFY(QTest::qWaitFor([&] { return saved.has_value(); }, 10000));
        QVERIFY(*saved);
        QVERIFY(!w->document().Modified());
        Collection back;
        LoadCollection(file, back);
        QCOMPARE(back.articles.First()->Beschreibung.view(), std::string_view("Changed"));
    }

    void longPublishKeepsTheWindowAliveAndCancelKeepsTheOldCatalogue() {
        QVERIFY(Open({MakeCollection("Web.fvd", 600, 100).string()}, QSize(900, 500)));
        w->backgroundWork().SetInlineLimit(0);
        const fs::path file = w->document().FileName();
        const fs::path target = Dir() / "Katalog";
        Publish(target);
        QVERIFY(QTest::qWaitFor([&] { return !w->document().Working(); }, 20000));
        QVERIFY(prompter.Saw("The web catalogue is in"));
        const auto oldCatalogue = Snapshot(target);
        QVERIFY(oldCatalogue.count("index.html"));

        // A new catalogue would differ; the collection is due for its autosave all the time (from the
        // start of the writing on).
        w->document().ForTesting().articles.First()->Beschreibung = "Changed";
        w->document().SetModified(true);
        const std::string fileBytes = Bytes(file);
        auto* autosave = w->findChild<QTimer*>(QStringLiteral("SpeicherIntervall"));
        QVERIFY(autosave);
        autosave->setInterval(10);
        w->backgroundWork().SetStepDelay(5ms);
        prompter.shown.clear();

        int ticksWhileWorking = 0;
        bool commandWhileWorking = false, progressShown = false, stagedSeen = false;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!w->document().Working()) return;
            ++ticksWhileWorking;
            commandWhileWorking = commandWhileWorking || AnyCommandEnabled() || Grid()->isEnabled() ||
                                  w->Command(QStringLiteral("MenuDateiWebkatalog"))->isEnabled();
            progressShown = progressShown || w->StatusPanelText(-1).startsWith(QStringLiteral("Publishing"));
            stagedSeen = stagedSeen || StagedFolders(target) > 0;
        });
        ticker.start();

        Publish(target);
        // The dialog was answered before the writing began; the writing goes on after the return.
        QVERIFY2(w->document().Working(), prompter.shown.empty() ? "" : prompter.shown.back().c_str());
        QVERIFY(CancelButton()->isVisible());
        autosave->start();
        QVERIFY(
            QTest::qWaitFor([&] { return ticksWhileWorking >= 20 && progressShown && stagedSeen; }, 10000));
        QVERIFY(w->document().Working()); // still far from done
        QCOMPARE(Bytes(file), fileBytes); // the autosave, due many times over, waited
        autosave->stop();
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w->document().Working(); }, 10000));

        QVERIFY(!commandWhileWorking);
        QCOMPARE(Snapshot(target), oldCatalogue);
        QCOMPARE(StagedFolders(target), 0);
        QVERIFY(prompter.shown.empty()); // the user stopped it: nothing to tell
        QVERIFY(AnyCommandEnabled());
        QVERIFY(Grid()->isEnabled());
        QVERIFY(!CancelButton()->isVisible());
        QVERIFY(w->StatusPanelText(-1).isEmpty());

        // Not stopped, the same publish replaces the catalogue and tells so.
        ticker.stop();
        w->backgroundWork().SetStepDelay(0us);
        Publish(target);
        QVERIFY(QTest::qWaitFor([&] { return !w->document().Working(); }, 20000));
        QVERIFY(prompter.Saw("The web catalogue is in"));
        QVERIFY(Snapshot(target) != oldCatalogue);
        QCOMPARE(StagedFolders(target), 0);
    }

    // A text file of `count` articles in the open collection's first category (nothing to ask).
    fs::path MakeTextFile(int count) {
        std::string text = "Category\tMf.\tArt-Number\r\n";
        const std::string category = w->document().collection.categories.at(0).Name;
        for (int n = 0; n < count; ++n) text += category + "\tT\t" + std::to_string(9000 + n) + "\r\n";
        const fs::path file = Dir() / "Import.txt";
        WriteBytes(file, text);
        return file;
    }
    void ImportText(const fs::path& file) {
        prompter.answers = {Answer::Yes};
        dialogs.opens = {OpenChoice{file, false}};
        w->Command(QStringLiteral("MenuDateiImportieren"))->trigger();
    }
    // The import has ended: no reading, no step open.
    bool ImportEnded() const { return !w->document().Working() && !w->document().CommandOpen(); }

    void longTextImportKeepsTheWindowAliveWhileNoCommandStarts() {
        QVERIFY(OpenSlowed(10ms));
        const fs::path file = MakeTextFile(3000);
        int ticksWhileWorking = 0;
        bool commandWhileWorking = false, progressShown = false;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!w->document().Working()) return;
            ++ticksWhileWorking;
            commandWhileWorking = commandWhileWorking || AnyCommandEnabled() || Grid()->isEnabled();
            progressShown = progressShown || w->StatusPanelText(-1).startsWith(QStringLiteral("Import text"));
        });
        ticker.start();

        ImportText(file);
        QVERIFY(w->document().Working()); // the question came first, the reading goes on
        QVERIFY(CancelButton()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return ImportEnded(); }, 30000));

        QVERIFY2(ticksWhileWorking >= 10, qPrintable(QString::number(ticksWhileWorking)));
        QVERIFY(!commandWhileWorking);
        QVERIFY(progressShown);
        QCOMPARE(prompter.shown, std::vector<std::string>{kImportQuestion});
        QCOMPARE(Numbers().size(), 3003);
        QVERIFY(Numbers().contains(QStringLiteral("11999")));
        const HistoryStep* step = w->document().Steps().NextUndo();
        QVERIFY(step);
        QCOMPARE(step->name, std::string("text import"));
        QVERIFY(AnyCommandEnabled());
        QVERIFY(!CancelButton()->isVisible());
    }

    // The same file read at once and in the background gives the same collection; a Cancel in
    // the background leaves the collection as it was, without a step.
    void cancelledTextImportChangesNothing() {
        QVERIFY(OpenSlowed(10ms));
        const fs::path file = MakeTextFile(3000);
        const std::string before = SerializeCollection(w->document().ForTesting());
        QVERIFY(!w->document().Steps().CanUndo());

        ImportText(file);
        QVERIFY(QTest::qWaitFor(
            [&] { return w->StatusPanelText(-1).startsWith(QStringLiteral("Import text")); }));
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return ImportEnded(); }, 10000));

        QCOMPARE(SerializeCollection(w->document().ForTesting()), before);
        QVERIFY(!w->document().Steps().CanUndo());
        QCOMPARE(prompter.shown, std::vector<std::string>{kImportQuestion}); // nothing else to tell
        QCOMPARE(Numbers(), QStringList({"100", "101", "102"}));
        QVERIFY(AnyCommandEnabled());
        QVERIFY(w->StatusPanelText(-1).isEmpty());

        // Read in the background to its end, it gives what reading at once gives.
        w->backgroundWork().SetStepDelay(0us);
        ImportText(file);
        QVERIFY(QTest::qWaitFor([&] { return ImportEnded(); }, 30000));
        const std::string background = SerializeCollection(w->document().ForTesting());
        QVERIFY(background != before);
        QVERIFY(w->Command("MenuBearbeitenUndo")->isEnabled());
        w->Command("MenuBearbeitenUndo")->trigger();
        QCOMPARE(SerializeCollection(w->document().ForTesting()), before);
        w->backgroundWork().SetInlineLimit(UINT64_MAX);
        ImportText(file);
        QVERIFY(ImportEnded());
        QCOMPARE(SerializeCollection(w->document().ForTesting()), background);
    }
};

QTEST_MAIN(TestBackgroundFiles)
#include "TestBackgroundFiles.moc"
