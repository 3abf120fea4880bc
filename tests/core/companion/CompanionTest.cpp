// The companion database beside a collection: its file, its pairing with the collection file on
// open and save, the rows following their articles, and every change undone and done again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "core/companion/ArticleRows.h"
#include "core/companion/CompanionFile.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/fileio/FileIo.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/support/CompanionDocument.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The pictures' captions of a number, in order, as one text ("front|side").
std::string Captions(const Companion& c, std::string_view number) {
    if (!c.Open()) return {};
    CompanionQuery q(const_cast<Companion&>(c).Db(),
                     "SELECT caption FROM picture WHERE article = ?1 ORDER BY position, id");
    q.Bind(1, number);
    std::string out;
    while (q.Next()) out += (out.empty() ? "" : "|") + q.Text(0);
    return out;
}

void AddCaption(Companion& c, std::string_view number, int position, std::string_view caption) {
    CompanionQuery(c.Db(), "INSERT INTO picture(article, position, caption) VALUES (?1, ?2, ?3)")
        .Bind(1, number)
        .Bind(2, int64_t{position})
        .Bind(3, caption)
        .Run();
}

struct CompanionFlow : test::CompanionDocument {
    // The cheapest key derivation libsodium allows: the tests look at what is sealed, not at cost.
    CompanionFlow() { SetCompanionKdfForTesting({1, 8 * 1024}); }
    ~CompanionFlow() override { SetCompanionKdfForTesting(KdfParams::Moderate()); }
    fs::path Saved(const char* name, int articles = 4) { return SaveNumbered(name, articles); }
};

} // namespace

// Values only the companion holds survive save and open; the collection file stays byte for byte
// what it is without them; the plain companion is an SQLite file.
TEST_F(CompanionFlow, RoundTripLeavesTheCollectionFileAsItIs) {
    const fs::path file = Saved("c.fvd");
    const std::string before = Get(file);
    ASSERT_TRUE(doc.OpenFile(file));
    EXPECT_FALSE(companion().Open()) << "no companion until a value is made";
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "2", 1, "front");
        AddCaption(step.Edit().companion, "2", 3, "underside, 'quoted'");
        ASSERT_TRUE(step.Commit("caption"));
    }
    ASSERT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Save());
    EXPECT_TRUE(Get(file) == before);
    const fs::path side = dir / "c.fvdc";
    ASSERT_TRUE(fs::exists(side));
    EXPECT_EQ(Get(side).substr(0, 15), "SQLite format 3");

    Document other{prompter, dialogs, view, Options()};
    ASSERT_TRUE(other.OpenFile(file));
    EXPECT_EQ(Captions(other.collection.companion, "2"), "front|underside, 'quoted'");
    EXPECT_TRUE(prompter.shown.empty());

    // A collection without values gets no companion file.
    const fs::path plain = Saved("plain.fvd");
    ASSERT_TRUE(other.OpenFile(plain));
    other.SetModified(true);
    ASSERT_TRUE(other.Save());
    EXPECT_FALSE(fs::exists(dir / "plain.fvdc"));
}

// Each change of the companion is a step: undo takes it back, redo makes it again; rows follow
// their article's number and go (and come back) with a deleted article.
TEST_F(CompanionFlow, RowsFollowTheirArticlesThroughUndoAndRedo) {
    ASSERT_TRUE(doc.OpenFile(Saved("c.fvd", 5)));
    {
        StepRecorder step(doc);
        Companion& c = step.Edit().companion;
        AddCaption(c, "1", 1, "one");
        AddCaption(c, "2", 1, "two");
        AddCaption(c, "3", 1, "three");
        AddCaption(c, "4", 1, "four");
        step.Commit("captions");
    }
    struct Case {
        const char* what;
        std::function<void(StepRecorder&)> change;
        std::vector<std::pair<std::string, std::string>> after; // number -> captions
    };
    const std::vector<Case> cases{
        {"number changed",
         [&](StepRecorder& s) {
             ArticleHandle a = Numbered("1");
             s.WatchArticle(a);
             a->Inventarnummer = "10";
         },
         {{"1", ""}, {"10", "one"}}},
        {"numbers swapped",
         [&](StepRecorder& s) {
             ArticleHandle a = Numbered("1"), b = Numbered("2");
             s.WatchArticle(a);
             s.WatchArticle(b);
             a->Inventarnummer = "2";
             b->Inventarnummer = "1";
         },
         {{"1", "two"}, {"2", "one"}}},
        {"article deleted",
         [&](StepRecorder& s) { s.Edit().articles.Unlink(Numbered("3")); },
         {{"3", ""}, {"4", "four"}}},
        {"number shared with another: the rows stay",
         [&](StepRecorder& s) {
             ArticleHandle a = Numbered("4");
             s.WatchArticle(a);
             a->Inventarnummer = "5";
         },
         {{"4", "four"}, {"5", ""}}},
        {"number emptied: the rows stay",
         [&](StepRecorder& s) {
             ArticleHandle a = Numbered("2");
             s.WatchArticle(a);
             a->Inventarnummer = "";
         },
         {{"2", "two"}, {"", ""}}},
    };
    for (const Case& c : cases) {
        {
            StepRecorder step(doc);
            c.change(step);
            ASSERT_TRUE(step.Commit(c.what)) << c.what;
        }
        for (const auto& [number, captions] : c.after)
            EXPECT_EQ(Captions(companion(), number), captions) << c.what;
        doc.Undo();
        for (const char* n : {"1", "2", "3", "4"})
            EXPECT_EQ(Captions(companion(), n),
                      std::vector<std::string>({"one", "two", "three", "four"})[std::size_t(n[0] - '1')])
                << c.what << " undone";
        doc.Redo();
        for (const auto& [number, captions] : c.after)
            EXPECT_EQ(Captions(companion(), number), captions) << c.what << " redone";
        doc.Undo();
    }
    // The first value's step undone: no rows, and the collection is as opened.
    doc.Undo();
    EXPECT_FALSE(companion().HasValues());
    EXPECT_FALSE(doc.Modified());
}

// A command that ends without Commit leaves the companion as it found it.
TEST_F(CompanionFlow, AnAbandonedCommandPutsTheCompanionBack) {
    ASSERT_TRUE(doc.OpenFile(Saved("c.fvd")));
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "1", 1, "kept");
        step.Commit("caption");
    }
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "1", 2, "dropped");
        step.Edit().companion.DeleteArticle("1");
    }
    EXPECT_EQ(Captions(companion(), "1"), "kept");
    EXPECT_EQ(doc.Steps().Count(), 1u);
}

// Rows whose number no article holds are kept through open and save, and counted.
TEST_F(CompanionFlow, RowsOfNoArticleAreKeptAndListed) {
    const fs::path file = Saved("c.fvd", 2);
    {
        Companion c;
        AddCaption(c, "1", 1, "mine");
        AddCaption(c, "77", 1, "lost");
        AddCaption(c, "77", 2, "lost too");
        AddCaption(c, "", 2, "no number");
        Put(dir / "c.fvdc", c.Image());
    }
    struct NoticeView : DocumentView {
        std::vector<std::string> notices;
        void Notice(const std::string& t) override { notices.push_back(t); }
    } noticed;
    Document d{prompter, dialogs, noticed, Options()};
    ASSERT_TRUE(d.OpenFile(file));
    const UnownedRows unowned = FindUnownedRows(d.collection);
    EXPECT_EQ(unowned.rows, 3u);
    EXPECT_EQ(unowned.numbers, (std::vector<std::string>{"", "77"}));
    EXPECT_EQ(noticed.notices, std::vector<std::string>{"3 entries belong to no article"});
    d.SetModified(true);
    ASSERT_TRUE(d.Save());
    Document again{prompter, dialogs, view, Options()};
    ASSERT_TRUE(again.OpenFile(file));
    EXPECT_EQ(Captions(again.collection.companion, "77"), "lost|lost too");
    EXPECT_EQ(UnownedRowsText(1), "1 entry belongs to no article");
}

// An article owns its number only when it is not empty and no other article holds it.
TEST_F(CompanionFlow, OnlyAnArticleWithItsOwnNumberMayHaveValues) {
    ASSERT_TRUE(doc.OpenFile(Saved("c.fvd", 3)));
    Numbered("3")->Inventarnummer = "2";
    EXPECT_EQ(OwnCompanionKey(doc.collection, *Numbered("1")), std::optional<std::string>("1"));
    EXPECT_EQ(OwnCompanionKey(doc.collection, *Numbered("2")), std::nullopt);
    Numbered("1")->Inventarnummer = "";
    EXPECT_EQ(OwnCompanionKey(doc.collection, *Numbered("")), std::nullopt);
    Numbered("")->Inventarnummer = "\xc4"
                                   "1"; // Windows-1252 in the record, UTF-8 in the companion
    EXPECT_EQ(OwnCompanionKey(doc.collection, *Numbered("\xc4"
                                                        "1")),
              std::optional<std::string>("\xc3\x84"
                                         "1"));
}

// A companion that cannot be read is never written over: the collection opens without it and says
// so; the next save that writes a companion first moves the damaged file aside. A companion of a
// newer schema opens the collection write-protected.
TEST_F(CompanionFlow, DamagedOrNewerCompanionsAreKept) {
    const fs::path file = Saved("c.fvd");
    struct Case {
        const char* what;
        std::string bytes;
    };
    Companion valid;
    AddCaption(valid, "1", 1, "x");
    std::string image = valid.Image();
    std::string flipped = image;
    for (std::size_t i = 1024; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    const std::vector<Case> cases{
        {"not a database", "hello, this is text"},
        {"cut short", image.substr(0, image.size() / 2)},
        {"pages damaged", flipped},
        {"a database of somebody else",
         [] {
             Companion other;
             other.Exec("DROP TABLE stocktake");
             return other.Image();
         }()},
    };
    for (const Case& c : cases) {
        Put(dir / "c.fvdc", c.bytes);
        prompter.shown.clear();
        Document d{prompter, dialogs, view, Options()};
        ASSERT_TRUE(d.OpenFile(file)) << c.what;
        EXPECT_TRUE(d.Writable()) << c.what;
        EXPECT_FALSE(d.collection.companion.HasValues()) << c.what;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.what;
        EXPECT_NE(prompter.shown[0].find("cannot be read"), std::string::npos) << prompter.shown[0];
        // Saving without companion values leaves the file alone.
        d.SetModified(true);
        ASSERT_TRUE(d.Save()) << c.what;
        EXPECT_TRUE(Get(dir / "c.fvdc") == c.bytes) << c.what;
        {
            StepRecorder step(d);
            AddCaption(step.Edit().companion, "1", 1, "new");
            step.Commit("caption");
        }
        ASSERT_TRUE(d.Save()) << c.what;
        EXPECT_TRUE(Get(dir / "c.fvdc.damaged") == c.bytes) << c.what;
        EXPECT_EQ(Captions(Companion::FromImage(Get(dir / "c.fvdc")), "1"), "new") << c.what;
        fs::remove(dir / "c.fvdc.damaged");
    }

    valid.Exec("PRAGMA user_version = 99");
    Put(dir / "c.fvdc", valid.Image());
    prompter.shown.clear();
    Document d{prompter, dialogs, view, Options()};
    ASSERT_TRUE(d.OpenFile(file));
    EXPECT_FALSE(d.Writable());
    EXPECT_EQ(Captions(d.collection.companion, "1"), "x");
    EXPECT_TRUE(prompter.Saw("newer version"));
}

// A companion written by the first version of the schema opens upgraded in memory with its rows;
// its file stays as it is until a save writes changed rows, and the new tables' rows follow their
// articles like the old ones.
TEST_F(CompanionFlow, AnOlderCompanionIsBroughtUpToDate) {
    const fs::path file = Saved("c.fvd");
    const std::string version1 = [] {
        Companion old;
        AddCaption(old, "1", 1, "kept");
        for (const char* table :
             {"valuation", "estate", "loan", "service", "service_interval", "decoder_snapshot"})
            old.Exec(std::string("DROP TABLE ") + table);
        old.Exec("PRAGMA user_version = 1");
        return old.Image();
    }();
    Put(CompanionPathFor(file), version1);
    ASSERT_TRUE(doc.OpenFile(file));
    EXPECT_TRUE(doc.Writable());
    EXPECT_EQ(companion().SchemaVersion(), kCompanionSchema);
    EXPECT_EQ(Captions(companion(), "1"), "kept");
    doc.SetModified(true);
    ASSERT_TRUE(doc.Save());
    EXPECT_TRUE(Get(CompanionPathFor(file)) == version1) << "unchanged rows: the older file stays";

    {
        StepRecorder step(doc);
        CompanionQuery(step.Edit().companion.Db(),
                       "INSERT INTO valuation(article, date, value) VALUES ('1', '2026-12-14', 120)")
            .Run();
        ArticleHandle a = Numbered("1");
        step.WatchArticle(a);
        a->Inventarnummer = "A-1";
        step.Commit("value and number");
    }
    auto valuedAs = [](const Companion& c) {
        CompanionQuery q(const_cast<Companion&>(c).Db(), "SELECT article FROM valuation");
        return q.Next() ? q.Text(0) : std::string("none");
    };
    EXPECT_EQ(valuedAs(companion()), "A-1");
    ASSERT_TRUE(doc.Save());
    const Companion written = Companion::FromImage(Get(CompanionPathFor(file)));
    EXPECT_EQ(written.SchemaVersion(), kCompanionSchema);
    EXPECT_EQ(valuedAs(written), "A-1");
    EXPECT_EQ(Captions(written, "A-1"), "kept");
    doc.Undo();
    EXPECT_EQ(valuedAs(companion()), "none");
    EXPECT_EQ(Captions(companion(), "1"), "kept");
}

// A save writes the companion only when it changed since it was read or written; the backup copy
// still pairs with the collection's.
TEST_F(CompanionFlow, AnUnchangedCompanionIsNotWrittenAgain) {
    const fs::path file = Saved("c.fvd");
    doc.options.backup = true;
    ASSERT_TRUE(doc.OpenFile(file));
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "1", 1, "first");
        step.Commit("caption");
    }
    ASSERT_TRUE(doc.Save());
    const fs::path side = CompanionPathFor(file);
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto written = inode(side);
    {
        StepRecorder step(doc); // a change of the record only
        ArticleHandle a = Numbered("2");
        step.WatchArticle(a);
        a->Beschreibung = "changed";
        step.Commit("change");
    }
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(inode(side), written);
    EXPECT_EQ(inode(BackupNameFor(side)), written) << "the backup pairs with the collection's backup";
    Document reopened{prompter, dialogs, view, Options()};
    ASSERT_TRUE(reopened.OpenFile(file));
    reopened.SetModified(true);
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(inode(side), written) << "read, unchanged, saved: not written";
    {
        StepRecorder step(reopened);
        AddCaption(step.Edit().companion, "1", 2, "second");
        step.Commit("caption");
    }
    ASSERT_TRUE(reopened.Save());
    EXPECT_NE(inode(side), written);
    EXPECT_EQ(Captions(Companion::FromImage(Get(side)), "1"), "first|second");
    reopened.Undo();
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(Captions(Companion::FromImage(Get(side)), "1"), "first") << "undo is a change too";
}

// A companion whose pages are damaged where opening does not look is found out before it is first
// written back: the file as it was is kept aside, once, and the user is told.
TEST_F(CompanionFlow, DamageFoundAtTheFirstSaveKeepsTheFile) {
    const fs::path file = Saved("c.fvd");
    Companion valid;
    for (int i = 0; i < 400; ++i) AddCaption(valid, "1", i + 1, std::string(60, 'x'));
    // A leaf in the middle of the pictures' table: neither opening nor the next insert reads it.
    CompanionQuery leaves(valid.Db(), "SELECT pageno FROM dbstat WHERE name = 'picture' AND "
                                      "pagetype = 'leaf' ORDER BY pageno");
    std::vector<int64_t> pages;
    while (leaves.Next()) pages.push_back(leaves.Int(0));
    ASSERT_GT(pages.size(), 4u);
    std::string image = valid.Image();
    image[static_cast<std::size_t>(pages[pages.size() / 2] - 1) * 4096] = '\x7f'; // the page's type
    Put(dir / "c.fvdc", image);
    ASSERT_TRUE(doc.OpenFile(file));
    EXPECT_TRUE(prompter.shown.empty());
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "2", 1, "new");
        step.Commit("caption");
    }
    ASSERT_TRUE(doc.Save());
    EXPECT_TRUE(prompter.Saw("is damaged"));
    EXPECT_TRUE(Get(dir / "c.fvdc.damaged") == image);
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "3", 1, "newer");
        step.Commit("caption");
    }
    prompter.shown.clear();
    ASSERT_TRUE(doc.Save());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(fs::exists(dir / "c.fvdc.damaged 2"));
    EXPECT_TRUE(Get(dir / "c.fvdc.damaged") == image);
}

// A protected collection's companion is never on disk in the clear: sealed with a key from the
// collection's password, opened with it, sealed again when the password changes, written plain
// when it is removed.
TEST_F(CompanionFlow, AProtectedCollectionsCompanionIsEncrypted) {
    const fs::path file = dir / "p.fvd";
    {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, 3, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            a->Inventarnummer = std::to_string(++n);
        c.SetPassword("geheim");
        SaveCollection(file, c);
    }
    const std::string marker = "MARKER-7f3a-caption";
    dialogs.passwords = {{PasswordAnswer::OK, "geheim"}};
    ASSERT_TRUE(doc.OpenFile(file));
    {
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "1", 1, marker);
        step.Commit("caption");
    }
    doc.options.backup = true;
    ASSERT_TRUE(doc.Save());
    const fs::path side = CompanionPathFor(file);
    const std::string sealed = Get(side);
    EXPECT_EQ(sealed.substr(0, 8), "KVRCOMP1");
    EXPECT_EQ(sealed.find(marker), std::string::npos);
    EXPECT_EQ(sealed.find("SQLite format"), std::string::npos);
    if (std::system("command -v sqlite3 >/dev/null 2>&1") == 0) {
        const std::string cmd =
            "sqlite3 '" + side.string() + "' 'SELECT caption FROM picture' >/dev/null 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0) << "sqlite3 must not read it";
    }
    // Nothing else the save wrote holds the caption either (backup copies, leftovers).
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(Get(entry.path()).find(marker), std::string::npos) << entry.path();

    auto reopen = [&](const std::string& password) {
        auto d = std::make_unique<Document>(prompter, dialogs, view, Options());
        dialogs.passwords = {{PasswordAnswer::OK, password}};
        prompter.shown.clear();
        EXPECT_TRUE(d->OpenFile(file));
        return d;
    };
    EXPECT_EQ(Captions(reopen("geheim")->collection.companion, "1"), marker);

    // A new password seals the unchanged companion again; the old one no longer opens it.
    dialogs.passwords = {{PasswordAnswer::OK, "anders"}};
    doc.PasswordCommand();
    ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(Get(side) == sealed);
    EXPECT_EQ(Captions(reopen("anders")->collection.companion, "1"), marker);
    EXPECT_EQ(Get(side).find(marker), std::string::npos);
    const std::string sealedAnew = Get(side);
    {
        // The collection file given back its old password by another program: the companion
        // cannot be read, says so, and stays as it is.
        Collection c;
        LoadCollection(file, c, {[](int16_t) { return std::optional<std::string>("anders"); }});
        c.SetPassword("geheim");
        SaveCollection(file, c);
        auto d = reopen("geheim");
        EXPECT_TRUE(prompter.Saw("cannot be read"));
        EXPECT_FALSE(d->collection.companion.HasValues());
        d->SetModified(true);
        ASSERT_TRUE(d->Save());
        EXPECT_TRUE(Get(side) == sealedAnew);
    }
    // Without a password the companion is plain again.
    dialogs.passwords = {{PasswordAnswer::Delete, ""}};
    doc.PasswordCommand();
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(Get(side).substr(0, 15), "SQLite format 3");
}

// The backup copy keeps the previous companion beside the previous collection, and opening the
// backup reads that pair.
TEST_F(CompanionFlow, TheBackupCopyKeepsThePreviousPair) {
    const fs::path file = Saved("c.fvd");
    doc.options.backup = true;
    ASSERT_TRUE(doc.OpenFile(file));
    for (const char* caption : {"first", "second"}) {
        StepRecorder step(doc);
        Companion& c = step.Edit().companion;
        c.DeleteArticle("1");
        AddCaption(c, "1", 1, caption);
        step.Commit("caption");
        ASSERT_TRUE(doc.Save());
    }
    const fs::path backup = BackupNameFor(file);
    ASSERT_TRUE(fs::exists(CompanionPathFor(backup)));
    EXPECT_EQ(Captions(Companion::FromImage(Get(CompanionPathFor(backup))), "1"), "first");
    prompter.answers = {Answer::Yes}; // recover the backup
    Document d{prompter, dialogs, view, Options()};
    ASSERT_TRUE(d.OpenFile(backup));
    EXPECT_EQ(d.FileName(), file);
    EXPECT_EQ(Captions(d.collection.companion, "1"), "first");
}

// A save killed at any moment leaves a pair that opens, with everything the previous save had.
TEST_F(CompanionFlow, AKilledSaveLeavesAPairThatOpens) {
    const fs::path file = Saved("c.fvd", 300);
    ASSERT_TRUE(doc.OpenFile(file));
    {
        StepRecorder step(doc);
        for (int i = 1; i <= 300; ++i)
            AddCaption(step.Edit().companion, std::to_string(i), 1, "saved " + std::to_string(i));
        step.Commit("captions");
    }
    ASSERT_TRUE(doc.Save());
    std::mt19937 rng(39);
    for (int trial = 0; trial < 12; ++trial) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Renumber every article and save, over and over.
            for (int round = 0;; ++round) {
                StepRecorder step(doc);
                for (ArticleHandle a = step.Edit().articles.First(); a; a = a->Naechster) {
                    step.WatchArticle(a);
                    a->Inventarnummer = std::to_string(InventoryNumberValue(a->Inventarnummer.view()) + 1000);
                }
                step.Commit("renumber");
                doc.Save();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 200000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        Document d{prompter, dialogs, view, Options()};
        ASSERT_TRUE(d.OpenFile(file)) << trial;
        ASSERT_EQ(d.collection.ArticleCount(), 300u);
        // Every caption saved first is there, under its article or listed as belonging to none.
        const Companion& c = d.collection.companion;
        CompanionQuery q(const_cast<Companion&>(c).Db(),
                         "SELECT count(*) FROM picture WHERE caption LIKE 'saved %'");
        ASSERT_TRUE(q.Next());
        EXPECT_EQ(q.Int(0), 300) << trial;
        const UnownedRows unowned = FindUnownedRows(d.collection);
        EXPECT_TRUE(unowned.rows == 0 || unowned.rows == 300) << trial << ": " << unowned.rows;
    }
}
