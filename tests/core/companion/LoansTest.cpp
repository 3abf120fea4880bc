// Loans: the states of an entry across dates, the counts of lent and overdue articles, and the
// commands (each one step that undo and redo give back exactly; refused ones change nothing).
#include <gtest/gtest.h>

#include <functional>

#include "core/companion/Loans.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;

namespace {

// Runs the query on the companion and flattens the result into one string: columns joined by
// commas, each row closed by ";", NULL shown as "-"; for example two rows (1, NULL) and (2,
// "Club") give "1,-;2,Club;". A companion that is not open yields "". Db() is reached through a
// const_cast because the companion is passed as const.
std::string Rows(const Companion& c, const std::string& sql) {
    std::string out;
    if (!c.Open()) return out;
    CompanionQuery q(const_cast<Companion&>(c).Db(), sql);
    while (q.Next()) {
        for (int i = 0; i < q.ColumnCount(); ++i) out += (i ? "," : "") + (q.IsNull(i) ? "-" : q.Text(i));
        out += ";";
    }
    return out;
}

// Fixture for the loan commands: a Document over a temporary folder, with scripted prompter and
// dialogs so that no command waits for a user.
struct Loans : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    // Built from Options(), which reads dir.path(), so dir must stay declared above doc: members
    // are built in declaration order.
    Document doc{prompter, dialogs, view, Options()};

    // The program folder comes from the build's KV_DATA_DIR, the data folder is the temporary one,
    // and backups are switched off.
    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = false;
        return o;
    }
    // Articles numbered 1..n.
    void OpenWith(int articles) {
        // The collection is saved to c.fvd and then opened, so every test works on a document
        // loaded from a file and not on this object.
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            a->Inventarnummer = std::to_string(++n);
        // Makes the next free number articles + 1: with four articles, the first two articles
        // numbered on request get 5 and 6.
        c.highestItemNumber = articles;
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    // Linear search for the first article with this number, or nullptr; with a number held twice
    // it returns the earlier article.
    ArticleHandle Numbered(std::string_view number) {
        for (ArticleHandle a = doc.ForTesting().articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == number) return a;
        return nullptr;
    }
    // Dereferences Numbered() unchecked, so the number must exist.
    ArticleId Id(std::string_view number) { return Numbered(number)->id; }
    std::vector<ArticleId> Ids(std::initializer_list<const char*> numbers) {
        std::vector<ArticleId> ids;
        for (const char* n : numbers) ids.push_back(Id(n));
        return ids;
    }
    // A snapshot of every article's number plus the whole loan table ordered by id; undo and redo
    // are checked by comparing these strings.
    std::string State() {
        std::string s;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster)
            s += std::string(a->Inventarnummer.view()) + " ";
        return s + "\n" +
               Rows(doc.collection.companion,
                    "SELECT id, article, borrower, date_out, due, returned, note FROM loan ORDER BY id");
    }
    // Takes back(), the last entry LoansOf lists for the article; in these tests each article has
    // a single entry.
    int64_t FirstEntry(std::string_view number) {
        return LoansOf(doc.collection, *Numbered(number)).back().id;
    }
};

} // namespace

// Today is fixed; only a due date strictly before it is overdue, an empty due date never is, and
// ReturnedLate holds only when the return came after the due date.
TEST(LoanStates, AcrossDueAndReturnedDates) {
    const std::string today = "2026-12-14";
    struct Case {
        const char* what;
        const char* due;
        const char* returned;
        LoanState state;
        bool late;
    };
    const Case cases[] = {
        {"due today is not overdue yet", "2026-12-14", "", LoanState::Lent, false},
        {"due yesterday", "2026-12-13", "", LoanState::Overdue, false},
        {"due a year ago", "2025-12-14", "", LoanState::Overdue, false},
        {"due tomorrow", "2026-12-15", "", LoanState::Lent, false},
        {"no due date is never overdue", "", "", LoanState::Lent, false},
        {"returned late", "2026-11-01", "2026-11-20", LoanState::Returned, true},
        {"returned on its due date", "2026-11-01", "2026-11-01", LoanState::Returned, false},
        {"returned early", "2026-11-01", "2026-10-20", LoanState::Returned, false},
        {"returned without a due date", "", "2026-10-20", LoanState::Returned, false},
    };
    for (const Case& c : cases) {
        LoanEntry e;
        e.borrower = "Club";
        e.dateOut = "2026-10-01";
        e.due = c.due;
        e.returned = c.returned;
        // The date out is the same in every case, so only the due and returned dates decide the
        // state.
        EXPECT_EQ(StateOf(e, today), c.state) << c.what;
        EXPECT_EQ(ReturnedLate(e), c.late) << c.what;
    }
}

// Round trips for an ordinary day and a leap day; the bad inputs cover impossible days, non-leap
// years, an unpadded month, a short year, other separators, trailing text, year zero and a
// non-numeric date.
TEST(LoanStates, IsoDatesAreReadStrictly) {
    EXPECT_EQ(DateToIso(*IsoToDate("2026-02-28")), "2026-02-28");
    EXPECT_EQ(DateToIso(*IsoToDate("2024-02-29")), "2024-02-29");
    for (const char* bad : {"", "2026-02-30", "2025-02-29", "2026-13-01", "2026-1-01", "26-01-01",
                            "2026/01/01", "2026-01-01x", "0000-01-01", "abcd-ef-gh", "14.12.2026"})
        EXPECT_FALSE(IsoToDate(bad)) << bad;
}

// Lent, overdue and returned articles counted on a given day; an article whose number is not
// its own counts nowhere, its entry is kept.
TEST_F(Loans, BookCountsLentAndOverdueArticles) {
    // Six articles: 1 and 2 are overdue on the book's day, 3 is due that same day, 4 has no due
    // date, 5 is returned and 6 is never lent.
    OpenWith(6);
    Lend(doc, Ids({"1", "2"}), {"Club", "2026-12-01", "2026-12-10", "", ""});
    Lend(doc, Ids({"3"}), {"Exhibition", "2026-12-01", "2026-12-14", "", ""});
    Lend(doc, Ids({"4"}), {"Repair shop", "2026-12-01", "", "", ""});
    Lend(doc, Ids({"5"}), {"Anna", "2026-11-01", "2026-11-05", "", ""});
    MarkReturned(doc, Ids({"5"}), "2026-11-20");

    // The book counts as of the day it is given: 1, 2, 3 and 4 are out, so 4 lent, and only 1 and
    // 2 are due before the day, so 2 overdue.
    const LoanBook book(doc.collection, "2026-12-14");
    EXPECT_EQ(book.LentCount(), 4u);
    EXPECT_EQ(book.OverdueCount(), 2u);
    EXPECT_EQ(book.Lent(),
              (std::vector<ArticleView>{Numbered("1"), Numbered("2"), Numbered("3"), Numbered("4")}));
    EXPECT_EQ(book.Overdue(), (std::vector<ArticleView>{Numbered("1"), Numbered("2")}));
    EXPECT_EQ(book.State(*Numbered("3")), LoanState::Lent);
    EXPECT_EQ(book.State(*Numbered("5")), LoanState::Returned);
    EXPECT_EQ(book.Open(*Numbered("4"))->borrower, "Repair shop");
    // The history of a returned loan stays.
    ASSERT_EQ(LoansOf(doc.collection, *Numbered("5")).size(), 1u);
    EXPECT_TRUE(ReturnedLate(LoansOf(doc.collection, *Numbered("5")).front()));
    // Two days later the exhibition is overdue too.
    EXPECT_EQ(LoanBook(doc.collection, "2026-12-16").OverdueCount(), 3u);

    // Article 6 takes number 1: neither holds it alone now.
    doc.ForTesting().articles.Last()->Inventarnummer = "1";
    // Article 6 now shares number 1 with article 1, so article 1's loan counts nowhere: lent drops
    // from 4 to 3 and Open finds no entry.
    const LoanBook shared(doc.collection, "2026-12-14");
    EXPECT_EQ(shared.LentCount(), 3u);
    EXPECT_EQ(shared.Open(*Numbered("1")), nullptr);
}

// Every command is one step: undo gives back exactly the state before it, redo the state after.
TEST_F(Loans, EveryCommandIsOneStepThatUndoAndRedoGiveBack) {
    // One loan is placed before the cases so that returning, editing and removing have an entry to
    // work on.
    OpenWith(5);
    Lend(doc, Ids({"4"}), {"Club", "2026-10-01", "2026-10-31", "", "for the fair"});
    struct Case {
        const char* name;
        std::function<void()> command;
        std::function<void()> after;
    };
    const std::vector<Case> cases = {
        {"lend three",
         [&] {
             const LendResult r =
                 Lend(doc, Ids({"1", "2", "3"}), {" Anna Berg ", "2026-12-01", "2026-12-20", "", ""});
             EXPECT_EQ(r.lent, 3u);
         },
         [&] {
             const LoanBook book(doc.collection, "2026-12-14");
             EXPECT_EQ(book.LentCount(), 4u);
             EXPECT_EQ(book.Open(*Numbered("2"))->borrower, "Anna Berg");
         }},
        {"returned",
         [&] {
             // Article 5 is not out, so only article 4 is marked and the count is 1.
             EXPECT_EQ(MarkReturned(doc, Ids({"4", "5"}), "2026-11-02"), 1u);
         },
         [&] { EXPECT_EQ(LoansOf(doc.collection, *Numbered("4")).front().returned, "2026-11-02"); }},
        {"edit",
         [&] {
             EditLoan(doc, FirstEntry("4"), {"Club Nord", "2026-10-02", "", "2026-10-05", "x"});
         },
         [&] {
             const LoanEntry e = LoansOf(doc.collection, *Numbered("4")).front();
             EXPECT_EQ(e.borrower + e.dateOut + e.due + e.returned + e.note,
                       "Club Nord2026-10-022026-10-05x");
         }},
        {"remove", [&] { RemoveLoan(doc, FirstEntry("4")); },
         [&] { EXPECT_TRUE(LoansOf(doc.collection, *Numbered("4")).empty()); }},
    };
    // Each case takes a snapshot, runs the command and its checks, then requires undo to restore
    // the snapshot and redo the state after; the final undo returns to the seeded loan so every
    // case starts from the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = State();
        c.command();
        c.after();
        const std::string after = State();
        ASSERT_NE(before, after);
        doc.Undo();
        EXPECT_EQ(State(), before);
        doc.Redo();
        EXPECT_EQ(State(), after);
        doc.Undo(); // each case starts from the same state
    }
}

// Each case must throw ELoanError, leave State() as before and leave no command open.
TEST_F(Loans, RefusedCommandsChangeNothing) {
    OpenWith(3);
    Lend(doc, Ids({"1"}), {"Club", "2026-12-01", "", "", ""});
    const int64_t entry = FirstEntry("1");
    const std::string before = State();
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"no borrower",
         [&] {
             // A borrower of only spaces counts as none.
             Lend(doc, Ids({"2"}), {"  ", "2026-12-01", "", "", ""});
         }},
        {"date out no date",
         [&] {
             Lend(doc, Ids({"2"}), {"Club", "2026-12-41", "", "", ""});
         }},
        {"due no date",
         [&] {
             Lend(doc, Ids({"2"}), {"Club", "2026-12-01", "soon", "", ""});
         }},
        {"due before out",
         [&] {
             Lend(doc, Ids({"2"}), {"Club", "2026-12-01", "2026-11-30", "", ""});
         }},
        {"returned no date", [&] { MarkReturned(doc, Ids({"1"}), "yesterday"); }},
        {"edit returned before out",
         [&] {
             EditLoan(doc, entry, {"Club", "2026-12-01", "", "2026-11-01", ""});
         }},
        {"edit a missing entry",
         [&] {
             // entry + 99 names no stored loan.
             EditLoan(doc, entry + 99, {"Club", "2026-12-01", "", "", ""});
         }},
        {"remove a missing entry", [&] { RemoveLoan(doc, entry + 99); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.command(), ELoanError) << c.what;
        EXPECT_EQ(State(), before) << c.what;
        EXPECT_FALSE(doc.CommandOpen()) << c.what;
    }
}

// An article that is out already is not lent twice; one without a number of its own is left out,
// or gets the next free number in the same step; returning on a day before the date out ends the
// loan on its date out.
TEST_F(Loans, LendSkipsArticlesOutAlreadyAndNumbersOthersOnRequest) {
    OpenWith(4);
    Lend(doc, Ids({"1"}), {"Club", "2026-12-01", "", "", ""});
    Numbered("4")->Inventarnummer = "";
    Numbered("3")->Inventarnummer = "2";
    // The third article is taken by position because Numbered("2") would return the second one,
    // which now shares its number.
    const ArticleId shared = doc.collection.articles.First()->Naechster->Naechster->id; // the third
    const ArticleId empty = doc.collection.articles.Last()->id;
    const std::vector<ArticleId> all{Id("1"), shared, empty};

    // Without the numbering flag nothing is lent: article 1 is out already and the other two lack
    // a number of their own.
    LendResult r = Lend(doc, all, {"Anna", "2026-12-05", "", "", ""});
    EXPECT_EQ(r.lent, 0u);
    EXPECT_EQ(r.alreadyLent, std::vector<ArticleId>{Id("1")});
    EXPECT_EQ(r.withoutOwnNumber, (std::vector<ArticleId>{shared, empty}));

    // With the flag the two get 5 and 6 after the highest number 4, in the order given, and
    // article 1 is still skipped, so 3 articles are lent.
    r = Lend(doc, all, {"Anna", "2026-12-05", "", "", ""}, true);
    EXPECT_EQ(r.lent, 2u);
    EXPECT_EQ(r.numbered, (std::vector<ArticleId>{shared, empty}));
    EXPECT_EQ(std::string(doc.collection.articles.Last()->Inventarnummer.view()), "6");
    EXPECT_EQ(LoanBook(doc.collection, "2026-12-14").LentCount(), 3u);
    // One undo takes back both the new numbers and the two loans.
    doc.Undo(); // numbers and loans go in one step
    EXPECT_EQ(std::string(doc.collection.articles.Last()->Inventarnummer.view()), "");
    EXPECT_EQ(LoanBook(doc.collection, "2026-12-14").LentCount(), 1u);

    // The return day lies before the date out, so the entry's returned date becomes its date out.
    EXPECT_EQ(MarkReturned(doc, Ids({"1"}), "2026-11-01"), 1u);
    EXPECT_EQ(LoansOf(doc.collection, *Numbered("1")).front().returned, "2026-12-01");
}

// "club" and "Club" collapse into one name; which spelling stays is not fixed, hence the test
// accepts either.
TEST_F(Loans, KnownBorrowersOnceEachWithoutCase) {
    OpenWith(4);
    Lend(doc, Ids({"1"}), {"club", "2026-12-01", "", "", ""});
    Lend(doc, Ids({"2"}), {"Bernd", "2026-12-01", "", "", ""});
    Lend(doc, Ids({"3"}), {"Club", "2026-12-01", "", "", ""});
    Lend(doc, Ids({"4"}), {"Ärztehaus", "2026-12-01", "", "", ""});
    const std::vector<std::string> names = KnownBorrowers(doc.collection);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Bernd");
    EXPECT_TRUE(names[1] == "club" || names[1] == "Club");
    EXPECT_EQ(names[2], "Ärztehaus");
}
