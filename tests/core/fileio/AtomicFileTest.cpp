#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileCopy.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/FileIo.h"
#include "core/support/TempDir.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}
std::string Get(const fs::path& p) {
    return ReadWholeFile(p);
}
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}
int CountEntries(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.exists() || e.is_symlink();
    return n;
}

// Every writer that replaces a file: the collection save (with and without its backup) and the
// picture copy. Each writes `bytes` over `target` and returns the message of a failure ("" when
// it succeeded).
struct Writer {
    const char* name;
    std::function<std::string(const fs::path& target, const std::string& bytes)> write;
};

void PrintTo(const Writer& w, std::ostream* os) {
    *os << w.name;
}

std::string SaveWith(const fs::path& target, const std::string& bytes, bool backup) {
    try {
        const fs::path backupName = BackupNameFor(target);
        WriteFileAtomically(target, bytes, backup ? &backupName : nullptr);
        return "";
    } catch (const EWriteError& e) {
        return e.what();
    }
}

const Writer kWriters[] = {
    {"save", [](const fs::path& t, const std::string& b) { return SaveWith(t, b, false); }},
    {"save with backup", [](const fs::path& t, const std::string& b) { return SaveWith(t, b, true); }},
    {"picture copy",
     [](const fs::path& t, const std::string& b) {
         const fs::path source = t.parent_path().parent_path() / ("source-" + t.filename().string());
         Put(source, b);
         FileCopyResult r = CopyFileInBlocks(source, t);
         return r.Ok() ? std::string() : r.message;
     }},
};

class AtomicWriters : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        folder = dir.path() / "files";
        fs::create_directories(folder);
        file = folder / "Loks.fvd";
        Put(file, "old contents");
    }
    std::string Write(const std::string& bytes) { return GetParam().write(file, bytes); }

    test::TempDir dir;
    fs::path folder, file;
};

TEST_P(AtomicWriters, KeepThePermissionBits) {
    for (unsigned mode : {0600u, 0640u, 0664u}) {
        ::chmod(file.c_str(), mode);
        EXPECT_EQ(Write("new " + std::to_string(mode)), "") << mode;
        EXPECT_EQ(Get(file), "new " + std::to_string(mode));
        EXPECT_EQ(ModeOf(file), mode);
    }
    // The owner too, where the system lets us give a file away (as the superuser).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
        EXPECT_EQ(Write("given away"), "");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    // A new file gets the usual mode for new files, and never leaves a temporary file behind.
    fs::remove(file);
    const mode_t mask = ::umask(022);
    EXPECT_EQ(Write("fresh"), "");
    ::umask(mask);
    EXPECT_EQ(ModeOf(file), 0644u);
    for (auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().rfind(".~kvtmp.", 0), std::string::npos) << e.path();
}

TEST_P(AtomicWriters, RefuseAWriteProtectedFileAndLeaveIt) {
    ::chmod(file.c_str(), 0444);
    const std::string message = Write("new");
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find("write-protected"), std::string::npos) << message;
    EXPECT_EQ(message.find(".~kvtmp"), std::string::npos) << message;
    EXPECT_EQ(Get(file), "old contents");
    EXPECT_EQ(ModeOf(file), 0444u);
    ::chmod(file.c_str(), 0644);
}

TEST_P(AtomicWriters, WriteThroughASymbolicLink) {
    fs::create_directories(dir.path() / "elsewhere");
    const fs::path real = dir.path() / "elsewhere" / "real.fvd";
    Put(real, "old contents");
    ::chmod(real.c_str(), 0600);
    fs::remove(file);
    fs::create_symlink("../elsewhere/real.fvd", file); // relative to the link's folder

    EXPECT_EQ(Write("new contents"), "");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../elsewhere/real.fvd");
    EXPECT_EQ(Get(real), "new contents");
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_EQ(CountEntries(dir.path() / "elsewhere"), 1); // the temporary file went with the rename
}

TEST_P(AtomicWriters, RemoveStaleTemporaryFilesOfTheSameTarget) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const std::string prefix = TemporaryPrefixFor(file);
    struct Leftover {
        std::string name;
        bool aged;
        bool locked;
        bool removed;
    } leftovers[] = {
        {prefix + "a1B2c3", true, false, true},     // a killed save's
        {".Loks.fvd.tmp123456", true, false, true}, // a killed save's, earlier naming
        {prefix + "d4E5f6", false, false, true},    // however young: no running save holds it
        {prefix + "g7H8i9", true, true, false},     // still held by a running save
        {TemporaryPrefixFor(folder / "Other.fvd") + "j0K1l2", true, false, false}, // another file's
        {prefix + "toolongsuffix", true, false, false},                            // not ours
        {"Loks.fvd.tmp1", true, false, false},                                     // not ours
    };
    std::vector<int> locks;
    for (const Leftover& l : leftovers) {
        Put(folder / l.name, "partial");
        if (l.aged) fs::last_write_time(folder / l.name, old);
        if (l.locked) {
            int fd = ::open((folder / l.name).c_str(), O_RDONLY);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            locks.push_back(fd);
        }
    }
    EXPECT_EQ(Write("new"), "");
    for (const Leftover& l : leftovers) EXPECT_EQ(fs::exists(folder / l.name), !l.removed) << l.name;
    for (int fd : locks) ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(All, AtomicWriters, ::testing::ValuesIn(kWriters), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
});

TEST(AtomicFile, FailuresNameTheFileAndTheReason) {
    test::TempDir dir;
    Put(dir / "plain", "x");
    fs::create_directories(dir / "folder.fvd");
    const struct {
        fs::path target;
        const char* reason;
    } cases[] = {
        {dir / "missing" / "a.fvd", "No such file or directory"},
        {dir / "plain" / "a.fvd", "Not a directory"},
        {dir / "folder.fvd", "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            WriteFileAtomically(c.target, "bytes");
            ADD_FAILURE() << c.target;
        } catch (const EWriteError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what, "The file \"" + c.target.string() + "\" could not be written: " + c.reason +
                                ". The file on disk is unchanged.");
            EXPECT_EQ(e.detail(), what);
        }
    }
    // A symbolic link that leads in a circle.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    EXPECT_THROW(WriteFileAtomically(dir / "loop1", "x"), EWriteError);
    // A full disk keeps the save error of its own; the detail still names the file.
    EWriteError full("The file \"x.fvd\" could not be written: No space left on device.", true);
    EXPECT_STREQ(full.what(), kMsgSaveError);
}

TEST(AtomicFile, BackupThroughALinkKeepsTheOldContents) {
    test::TempDir dir;
    const fs::path real = dir / "real.fvd", link = dir / "link.fvd";
    Put(real, "first");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("real.fvd", link);
    const fs::path backup = BackupNameFor(link);
    WriteFileAtomically(link, "second", &backup);
    EXPECT_EQ(Get(real), "second");
    EXPECT_EQ(Get(backup), "first");
    EXPECT_FALSE(fs::is_symlink(backup));
    EXPECT_EQ(ModeOf(backup), 0600u);
}

// A new file (a downloaded picture) never takes a name a file, a link or a folder has, not even one
// that appears while it is written; the temporary file never stays behind.
TEST(AtomicFile, ANewFileNeverReplacesAnother) {
    test::TempDir dir;
    const fs::path folder = dir / "pictures";
    fs::create_directories(folder / "taken_dir.png");
    Put(folder / "taken.png", "mine");
    fs::create_symlink("../victim.png", folder / "taken_link.png"); // leads nowhere yet
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* appearsMeanwhile; // created by "another program" after the name was chosen
        std::optional<std::string> taken;
    } cases[] = {
        {"free at once", {"new.png"}, nullptr, "new.png"},
        {"past a file, a link and a folder",
         {"taken.png", "taken_link.png", "taken_dir.png", "next.png"},
         nullptr,
         "next.png"},
        {"a name taken meanwhile", {"race.png", "race_1.png"}, "race.png", "race_1.png"},
        {"every name taken", {"taken.png", "taken_link.png"}, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = WriteNewFileAtomically(folder, "picture bytes", [&](int n) {
            if (n >= static_cast<int>(c.names.size())) return std::optional<std::string>();
            if (n == 0 && c.appearsMeanwhile) Put(folder / c.appearsMeanwhile, "theirs");
            return std::optional<std::string>(c.names[static_cast<std::size_t>(n)]);
        });
        EXPECT_EQ(got, c.taken) << c.what;
        if (got) {
            EXPECT_EQ(Get(folder / *got), "picture bytes") << c.what;
        }
    }
    EXPECT_EQ(Get(folder / "taken.png"), "mine");
    EXPECT_EQ(Get(folder / "race.png"), "theirs");
    EXPECT_TRUE(fs::is_symlink(folder / "taken_link.png"));
    EXPECT_FALSE(fs::exists(dir / "victim.png"));
    // taken.png, taken_link.png, taken_dir.png, new.png, next.png, race.png, race_1.png: no temporaries.
    EXPECT_EQ(CountEntries(folder), 7);
}

// A save killed at any moment leaves the complete old or the complete new file, and its
// temporary file is recognised as a leftover afterwards.
TEST(AtomicFile, AKilledSaveLeavesTheOldOrTheNewFile) {
    test::TempDir dir;
    const fs::path file = dir / "big.fvd";
    const std::string a(3 << 20, 'a'), b(2 << 20, 'b');
    Put(file, a);
    std::mt19937 rng(20);
    int sawA = 0, sawB = 0;
    for (int trial = 0; trial < 40; ++trial) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                WriteFileAtomically(file, b);
                WriteFileAtomically(file, a);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << trial;
        const std::string now = Get(file);
        ASSERT_TRUE(now == a || now == b) << "trial " << trial << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;
    }
    EXPECT_GT(sawA + sawB, 0);
    RemoveStaleTemporaries(file, std::chrono::seconds(0));
    EXPECT_EQ(CountEntries(dir.path()), 1);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// The next save of a file removes every leftover of a killed save at once, however young, and
// never the temporary file of a save still running (which holds its lock).
TEST(AtomicFile, NextSaveRemovesLeftoversButNotARunningSave) {
    test::TempDir dir;
    const fs::path file = dir / "c.fvd";
    Put(file, "old");
    const std::string prefix = TemporaryPrefixFor(file);
    const fs::path leftover = dir / (prefix + "AAAAAA"), running = dir / (prefix + "BBBBBB");
    Put(leftover, std::string(1000, 'x'));
    Put(running, "y");
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    WriteFileAtomically(file, "new");
    EXPECT_EQ(Get(file), "new");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(running));
    ::close(held);
    WriteFileAtomically(file, "newer");
    EXPECT_EQ(CountEntries(dir.path()), 1);
}

} // namespace
} // namespace kv
