// The estate commands on the offscreen platform: the details dialog for one and for several
// articles, the command that stores them as one step (giving numbers when asked), and the estate
// pack written into a folder, its PDF read back with pdftotext and its pages opened in headless
// Chromium (tests/browser/estate_pack_test.py).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/companion/Companion.h"
#include "core/companion/Estate.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/support/Fakes.h"
#include "ui/estate/EstateDialog.h"
#include "ui/estate/EstatePackDialog.h"
#include "ui/estate/InventoryCommands.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// The language file every dialog here is built with, so the titles and labels compared below come
// out in English.
const QString kLanguageFile = QStringLiteral(KV_DATA_DIR "/english.lng");
// Script and image markup stored as the first article's description and later handed to the
// browser script as --hostile, so the pages can be checked for it.
constexpr const char* kHostile = "<script>alert(1)</script><img src=x onerror=alert(2)>";

// Looks a widget up by object name and stops the whole run with qFatal when it is missing, so
// callers may dereference the result without a check.
template <class T> T* Child(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no %s", name);
    return child;
}

// Any open or save dialog is answered as cancelled.
struct NoFiles : FileChooser {
    std::optional<fs::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<fs::path> ChooseSave(const FileDialogOptions&) override { return std::nullopt; }
};

// Runs a program with stderr merged into stdout and waits up to 180000 ms; on a timeout, or when
// it cannot start, it returns an empty string and leaves *exitCode as the caller set it, so a
// caller's -1 then fails its exit-code check.
QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000)) return {};
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestEstate : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Every collection file and every pack folder of the tests lies under this temporary folder.
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

    // A document of four articles numbered 1..4 (the fourth without a number), the first with a
    // hostile description.
    struct World {
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        DocumentView view;
        std::unique_ptr<Document> doc;
        Settings settings;
        NoFiles chooser;
        TAddressLists addresses;
        std::function<bool(EstateDialog&)> estate;
        std::function<bool(EstatePackDialog&)> pack;
        std::unique_ptr<InventoryCommands> commands;
        // What the host reports as the chosen articles; the details command works on these.
        std::vector<ArticleView> chosen;

        // Walks the article chain through Naechster in stored order.
        std::vector<ArticleView> All() const {
            std::vector<ArticleView> out;
            for (ArticleHandle a = doc->collection.articles.First(); a; a = a->Naechster) out.push_back(a);
            return out;
        }
    };
    // Builds a collection, saves it, opens it again through a Document, and wires the commands to
    // this World, so the commands act on a loaded document with its undo history.
    std::unique_ptr<World> MakeWorld(const char* name) {
        auto w = std::make_unique<World>();
        Collection c;
        c.version = 250;
        c.currency = "EUR";
        c.categories.emplace_back();
        AddSampleArticles(c, 4, 3);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            ++n;
            // n runs 1..4, so the first three articles get "1", "2" and "3" and the fourth an
            // empty number.
            a->Inventarnummer = n < 4 ? std::to_string(n) : std::string();
        }
        c.articles.First()->Beschreibung = kHostile;
        const fs::path file = Dir() / name;
        // The collection goes through a real file and OpenFile below rather than being handed over
        // in memory.
        SaveCollection(file, c);
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = Dir();
        o.backup = false;
        w->doc = std::make_unique<Document>(w->prompter, w->dialogs, w->view, o);
        if (!w->doc->OpenFile(file)) qFatal("cannot open");
        // One list with one address; the pack test expects exactly this one entry in the Contacts
        // list, and its name in the PDF.
        TAddressList& people = w->addresses.AddList("Freunde");
        TAddress& club = people.AddNew();
        club.Anzeigename = "Modellbahnclub";
        club.Telefon = "0123 4567";
        InventoryHost host;
        // The lambdas hold the raw World pointer; the World lives on the heap behind the returned
        // unique_ptr, so the pointer stays valid while the test keeps it.
        host.viewRows = [w = w.get()] { return w->All(); };
        // The selection is the same as the whole view: all four articles.
        host.selection = host.viewRows;
        host.chosen = [w = w.get()] { return w->chosen; };
        host.locale = [] { return LocaleFormats(); };
        host.addresses = &w->addresses;
        host.runEstateDialog = [w = w.get()](EstateDialog& d) { return w->estate(d); };
        host.runPackDialog = [w = w.get()](EstatePackDialog& d) { return w->pack(d); };
        w->commands = std::make_unique<InventoryCommands>(*w->doc, w->settings, w->prompter, w->chooser,
                                                          nullptr, KV_DATA_DIR, host);
        return w;
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        // Settings written during the tests land under the temporary folder, not in the user's own
        // configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    // One article: every field is shown and set. Several: a value they do not share shows as
    // "(different)" and stays unless changed; a price that is no number is refused in the dialog.
    void detailsDialogForOneAndForMany() {
        auto w = MakeWorld("dialog.fvd");
        const std::vector<ArticleView> all = w->All();
        {
            // Only recipient, way and low are set, so the first article has no high end.
            EstateChange ch;
            ch.recipient = "Anna";
            ch.way = "auction";
            ch.low = 10.0;
            const std::vector<ArticleId> first{all[0]->id};
            SetEstate(*w->doc, first, ch);
        }
        // The dialog for a single article, with "Anna" and "Ben" given as the names to choose
        // from.
        EstateDialog one(w->doc->collection, {all[0]}, {"Anna", "Ben"}, nullptr, kLanguageFile);
        QCOMPARE(one.windowTitle(), QStringLiteral("Estate details"));
        QCOMPARE(Child<QLabel>(one, "ArticleCount")->text(), QStringLiteral("1 articles"));
        QCOMPARE(Child<QComboBox>(one, "Recipient")->currentText(), QStringLiteral("Anna"));
        QCOMPARE(Child<QComboBox>(one, "Way")->currentData().toString(), QStringLiteral("auction"));
        QVERIFY(!Child<QLineEdit>(one, "ResaleLow")->text().isEmpty());
        // For one article every field is engaged in the change; the inner optional holds the
        // value, so low carries 10 and high is engaged but empty.
        const EstateChange same = one.Change();
        QVERIFY(same.recipient && same.way && same.low && same.high && same.complete);
        QCOMPARE(**same.low, 10.0);
        QVERIFY(!*same.high);

        // The second article has no estate entry, so recipient, way and low differ between the two
        // and are left out of the change.
        EstateDialog many(w->doc->collection, {all[0], all[1]}, {}, nullptr, kLanguageFile);
        QCOMPARE(Child<QComboBox>(many, "Recipient")->lineEdit()->placeholderText(),
                 QStringLiteral("(different)"));
        QCOMPARE(Child<QComboBox>(many, "Way")->currentText(), QStringLiteral("(different)"));
        EstateChange ch = many.Change();
        QVERIFY(!ch.recipient && !ch.way && !ch.low);
        // Neither article has a high end, so that shared "none" is still reported as a value.
        QVERIFY(ch.high && !*ch.high); // shared: no high end
        Child<QComboBox>(many, "Way")->setCurrentIndex(Child<QComboBox>(many, "Way")->findData("club"));
        // Written with the current locale's separator so the dialog parses it as 25.5 whatever the
        // locale is.
        Child<QLineEdit>(many, "ResaleHigh")->setText(QLocale().toString(25.5, 'f', 2));
        ch = many.Change();
        QCOMPARE(QString::fromStdString(*ch.way), QStringLiteral("club"));
        QCOMPARE(**ch.high, 25.5);
        // Recipient was not touched, so it stays out of the change and each article keeps its own.
        QVERIFY(!ch.recipient);
        QVERIFY(many.Valid());
        // Text that is no number makes the dialog invalid.
        Child<QLineEdit>(many, "ResaleLow")->setText(QStringLiteral("lots"));
        QVERIFY(!many.Valid());
        // 30 is a number but lies above the high end of 25.5, which the dialog also refuses and
        // explains in the Problem label.
        Child<QLineEdit>(many, "ResaleLow")->setText(QStringLiteral("30"));
        QVERIFY(!many.Valid()); // above the high end
        QVERIFY(Child<QLabel>(many, "Problem")->text().contains(QStringLiteral("above")));
    }

    // The command stores what the dialog says as one step; an article without its own number is
    // asked about and gets the next free number in the same step.
    void detailsCommandIsOneStep() {
        auto w = MakeWorld("command.fvd");
        const std::vector<ArticleView> all = w->All();
        // all[3] is the article without a number, so the command has to ask about it.
        w->chosen = {all[2], all[3]};
        // Plays the dialog: the club from the address list as recipient and the "club" way, then
        // OK.
        w->estate = [](EstateDialog& d) {
            Child<QComboBox>(d, "Recipient")->setCurrentText(QStringLiteral("Modellbahnclub"));
            Child<QComboBox>(d, "Way")->setCurrentIndex(Child<QComboBox>(d, "Way")->findData("club"));
            return true;
        };
        // Yes to the question about the missing number.
        w->prompter.answers = {Answer::Yes};
        QVERIFY(w->commands->EstateDetails());
        QVERIFY(w->prompter.Saw("no inventory number of its own"));
        // The next free number after 1, 2 and 3.
        QCOMPARE(all[3]->Inventarnummer.view(), std::string_view("4"));
        QCOMPARE(ReadEstate(w->doc->collection).size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(EstateOf(w->doc->collection, *all[3]).recipient),
                 QStringLiteral("Modellbahnclub"));
        // A single undo takes back both estate entries and the new number, which shows they were
        // stored as one step.
        w->doc->Undo();
        QVERIFY(ReadEstate(w->doc->collection).empty());
        QVERIFY(all[3]->Inventarnummer.view().empty());
        // Cancelled: nothing.
        w->estate = [](EstateDialog&) { return false; };
        QVERIFY(!w->commands->EstateDetails());
        QVERIFY(ReadEstate(w->doc->collection).empty());
    }

    // The pack: a protected collection asks first; a folder of other files gets the pack in a
    // folder of its own; the PDF holds every list; the pages work in Chromium from file://.
    void writesTheEstatePack() {
        auto w = MakeWorld("pack.fvd");
        const std::vector<ArticleView> all = w->All();
        {
            const std::vector<ArticleId> ids{all[0]->id, all[1]->id};
            EstateChange ch;
            ch.recipient = "Anna";
            ch.way = "auction";
            ch.low = 100.0;
            ch.high = 150.0;
            SetEstate(*w->doc, ids, ch);
            const std::vector<ArticleId> third{all[2]->id};
            // ch is reused, so the third article also keeps the 100 to 150 range; only recipient
            // and way change.
            ch.recipient = "Ben";
            ch.way = "family";
            SetEstate(*w->doc, third, ch);
        }
        const fs::path folder = Dir() / "papers";
        fs::create_directories(folder);
        // A file of another kind in the chosen folder, which makes the command ask where to put
        // the pack.
        std::ofstream(folder / "will.txt") << "keep";
        w->pack = [&](EstatePackDialog& d) {
            Child<QLineEdit>(d, "Folder")->setText(QString::fromStdString(folder.string()));
            Child<QLineEdit>(d, "Owner")->setText(QStringLiteral("Erika Müller"));
            auto* contacts = Child<QListWidget>(d, "Contacts");
            // The one address from MakeWorld must be offered; it is ticked so it appears in the
            // PDF.
            if (contacts->count() != 1) qFatal("contacts: %d", int(contacts->count()));
            contacts->item(0)->setCheckState(Qt::Checked);
            return true;
        };
        // With password protection the command warns first; No ends it without a pack, and the
        // protection is reset for the next run.
        w->doc->ForTesting().protectionMode = kPasswordProtection;
        w->prompter.answers = {Answer::No};
        QVERIFY(!w->commands->EstatePack());
        QVERIFY(w->prompter.Saw("The estate pack is not"));
        w->doc->ForTesting().protectionMode = kNoProtection;

        // Cleared so the Saw checks below see only this run's messages.
        w->prompter.shown.clear();
        w->prompter.answers = {Answer::Yes}; // into a folder of its own
        QVERIFY(w->commands->EstatePack());
        QVERIFY(w->prompter.Saw("holds other files"));
        // The last message must name the start page; on failure it is printed.
        QVERIFY2(w->prompter.Saw("start-here.html"), w->prompter.shown.back().c_str());
        const fs::path pack = folder / "Estate pack";
        // The file already in the folder survives, because the pack went into its own subfolder.
        QVERIFY(fs::exists(folder / "will.txt"));
        // Two recipients and two ways give two pages each, numbered from 1.
        for (const char* name : {"start-here.html", "estate.pdf", "recipients/1.html", "recipients/2.html",
                                 "ways/1.html", "ways/2.html", "catalogue/index.html"})
            QVERIFY2(fs::exists(pack / name), name);
        // pdftotext writes the PDF's text to stdout ("-"), keeping the layout.
        const QString text =
            Run(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QString::fromStdString((pack / "estate.pdf").string()),
                 QStringLiteral("-")});
        // The "family" way is printed as "keep in the family", while "auction" appears as written.
        for (const char* part : {"Estate pack: pack", "Erika Müller", "Modellbahnclub", "For: Anna",
                                 "For: Ben", "Way: auction", "Way: keep in the family"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        // When KV_SHOT_DIR is set, the PDF is copied there for a look by hand.
        if (const QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
            fs::copy_file(pack / "estate.pdf", fs::path(dir.toStdString()) / "estate.pdf",
                          fs::copy_options::overwrite_existing);

        // A link named like the pack's folder never leads the pack elsewhere.
        const fs::path elsewhere = Dir() / "elsewhere";
        // This folder also holds another file, so the command asks again, and its "Estate pack"
        // entry is a link to the empty folder elsewhere.
        const fs::path linked = Dir() / "linked";
        fs::create_directories(elsewhere);
        fs::create_directories(linked);
        std::ofstream(linked / "letter.txt") << "keep";
        fs::create_directory_symlink(elsewhere, linked / "Estate pack");
        w->pack = [&](EstatePackDialog& d) {
            Child<QLineEdit>(d, "Folder")->setText(QString::fromStdString(linked.string()));
            return true;
        };
        w->prompter.answers = {Answer::Yes};
        // Even with Yes the command refuses to write through the link, and elsewhere stays empty.
        QVERIFY(!w->commands->EstatePack());
        QVERIFY(w->prompter.Saw("is a link to another place"));
        QVERIFY(fs::is_empty(elsewhere));

        // Without the Chromium driver only the browser part is skipped; every check above has
        // already run.
        if (!fs::exists("/usr/bin/chromedriver")) QSKIP("no Chromium driver");
        QStringList args{QStringLiteral(KV_SOURCE_DIR "/tests/browser/estate_pack_test.py"),
                         QStringLiteral("--folder"), QString::fromStdString(pack.string()),
                         QStringLiteral("--hostile"), QString::fromUtf8(kHostile)};
        if (const QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
            args << QStringLiteral("--shots") << QString::fromUtf8(dir);
        int code = -1;
        // The script's exit code must be 0; its merged output is the failure message, and a
        // timeout leaves code at -1.
        const QString out = Run(QStringLiteral("/usr/bin/python3"), args, &code);
        QVERIFY2(code == 0, qPrintable(out));
    }
};

QTEST_MAIN(TestEstate)
#include "TestEstate.moc"
