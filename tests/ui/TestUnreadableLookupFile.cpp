// A lookup file that cannot be read at start-up (damaged, or without read permission) is never
// written over: a start and an end of the program leave it byte for byte; the lists go to a new
// file beside it only when the user agrees, and the next start reads that one.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/fileformat/CollectionFile.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {

// Root reads every file whatever its permissions; the test takes that power away from itself
// while the window runs, so a file without read permission really cannot be read.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, data_) != 0) return;
        __user_cap_data_struct reduced[2] = {data_[0], data_[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~mask;
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutReadOverride() {
        if (active_) syscall(SYS_capset, &header_, data_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{};
    bool active_ = false;
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class TestUnreadableLookupFile : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

    // Starts with `documents` as the documents folder, then closes; `prompter` answers the questions.
    static void StartAndEnd(const fs::path& documents, ScriptedPrompter& prompter) {
        THauptfenster w(TestStart({}, documents, prompter, dialogs_(), noFiles_()));
        w.show();
        if (!QTest::qWaitFor([&] { return w.StartupDone(); }, 30000)) qFatal("no start-up");
        w.document().SetModified(false);
        if (!w.close()) qFatal("the window did not close");
    }
    static ScriptedDialogs& dialogs_() {
        static ScriptedDialogs d;
        return d;
    }
    static NoFiles& noFiles_() {
        static NoFiles n;
        return n;
    }
    static void ForgetSubsidiaryPlace() {
        QSettings(QStringLiteral("Kovantis"), QStringLiteral("Rolvenda"))
            .remove(QStringLiteral("4.0/HilfsdatenbankenOrt"));
    }
    // A real address book with one entry more than the defaults hold.
    static std::string OwnLookupFile() {
        TAddressLists addresses;
        THilfsDBLists lookups;
        CreateDefaultLists(addresses, lookups);
        addresses.Items(0).AddNew().Anzeigename = "Bergwald Modellbahnen";
        return SerializeSubsidiaryDatabase(addresses, lookups);
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    void survivesStartAndEnd_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a flipped byte") << true;
        QTest::newRow("no read permission") << false;
    }
    void survivesStartAndEnd() {
        QFETCH(bool, damaged);
        const fs::path documents = fs::path(tmp.path().toStdString()) / (damaged ? "damaged" : "locked");
        const fs::path file = DefaultSubsidiaryPath(documents);
        fs::create_directories(file.parent_path());
        std::string bytes = OwnLookupFile();
        if (damaged) bytes[1] ^= 0x20; // "HDB" no more
        { std::ofstream(file, std::ios::binary) << bytes; }
        if (!damaged) fs::permissions(file, fs::perms::owner_write);
        ForgetSubsidiaryPlace();
        {
            WithoutReadOverride noOverride;
            if (!damaged) QVERIFY2(!std::ifstream(file).is_open(), "the file could still be read");

            // Twice without agreeing: nothing is written anywhere, the file stays as it was.
            for (int run = 0; run < 2; ++run) {
                ScriptedPrompter prompter;
                StartAndEnd(documents, prompter);
                QVERIFY(prompter.Saw("Error while reading subsidiary database."));
                QVERIFY(prompter.Saw("could not be read at start-up and is left as it is"));
                QVERIFY(prompter.Saw("subsidiarydata (new).rvh"));
            }
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            QCOMPARE(Bytes(file), bytes);
            QCOMPARE(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
            if (!damaged) fs::permissions(file, fs::perms::owner_write);

            // Agreeing: the lists go to the new file, which the next start reads without a word.
            ScriptedPrompter yes;
            yes.answers = {Answer::OK, Answer::Yes};
            StartAndEnd(documents, yes);
            const fs::path beside = file.parent_path() / "subsidiarydata (new).rvh";
            QVERIFY(fs::exists(beside));
            ScriptedPrompter quiet;
            StartAndEnd(documents, quiet);
            QVERIFY2(quiet.shown.empty(), quiet.shown.empty() ? "" : quiet.shown.front().c_str());
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        QCOMPARE(Bytes(file), bytes);
    }
};

QTEST_MAIN(TestUnreadableLookupFile)
#include "TestUnreadableLookupFile.moc"
