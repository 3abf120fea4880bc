// The service log: rules over entries across a table (hours, months, both, none, other kinds,
// an article's rule over its category's), the commands as steps of the history with the record's
// last-maintenance date following the log, and the list's views and columns of loans and service.
#include <gtest/gtest.h>

#include <functional>

#include "core/companion/LoanServiceEdits.h"
#include "core/companion/LoanServiceViews.h"
#include "core/companion/ServiceLog.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/printing/RecordingCanvas.h"
#include "core/printing/ServiceHistory.h"
#include "core/search/FilterState.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"
#include "core/view/CellFormatter.h"
#include "core/view/ViewPredicate.h"

using namespace kv;

namespace {

// A service entry with a date, a kind and an optional hours reading.
ServiceEntry Entry(const char* date, const char* kind, std::optional<double> hours = std::nullopt) {
    ServiceEntry e;
    e.date = date;
    e.kind = kind;
    e.hours = hours;
    return e;
}

// A rule for one kind with optional hours and months limits; without both it asks for nothing.
ServiceRule Rule(const char* kind, std::optional<double> hours, std::optional<int64_t> months) {
    ServiceRule r;
    r.kind = kind;
    r.hours = hours;
    r.months = months;
    return r;
}

// Flattens a companion query as in the loan tests: commas between columns, ";" after each row, "-"
// for NULL, "" when the companion is not open.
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

} // namespace

// Examples: oiled at 100 hours, newest reading 120, limit 20 gives 20 hours used, due; a reading
// of 119.5 gives 19.5, not due. An oiling without a reading counts from the reading before it,
// 100, so 115 reaches a limit of 15. A months limit passed long ago reports its own past date as
// next, while a reached hours limit reports today.
TEST(ServiceRules, DueAcrossHoursMonthsAndKinds) {
    const std::string today = "2026-12-14";
    struct Case {
        const char* what;
        std::vector<ServiceEntry> entries;
        ServiceRule rule;
        bool due;
        const char* next;
    };
    const Case cases[] = {
        {"hours reached",
         {Entry("2026-01-10", "oiled", 100), Entry("2026-06-01", "cleaned", 120)},
         Rule("oiled", 20, std::nullopt),
         true,
         "2026-12-14"},
        {"hours not reached",
         {Entry("2026-01-10", "oiled", 100), Entry("2026-06-01", "cleaned", 119.5)},
         Rule("oiled", 20, std::nullopt),
         false,
         ""},
        {"hours counted from the reading before an entry without one",
         {Entry("2026-01-10", "cleaned", 100), Entry("2026-02-01", "oiled"),
          Entry("2026-03-01", "repair", 115)},
         Rule("oiled", 15, std::nullopt),
         true,
         "2026-12-14"},
        {"hours without any reading ask for nothing",
         {Entry("2026-01-10", "oiled"), Entry("2026-06-01", "cleaned")},
         Rule("oiled", 1, std::nullopt),
         false,
         ""},
        {"months reached on the day",
         {Entry("2025-12-14", "oiled", 5)},
         Rule("oiled", std::nullopt, 12),
         true,
         "2026-12-14"},
        {"months not reached",
         {Entry("2025-12-15", "oiled")},
         Rule("oiled", std::nullopt, 12),
         false,
         "2026-12-15"},
        {"month end kept in a shorter month",
         {Entry("2026-08-31", "oiled")},
         Rule("oiled", std::nullopt, 6),
         false,
         "2027-02-28"},
        {"both: hours first",
         {Entry("2026-11-01", "oiled", 10), Entry("2026-12-01", "cleaned", 31)},
         Rule("oiled", 20, 12),
         true,
         "2026-12-14"},
        {"both: months first",
         {Entry("2025-11-01", "oiled", 10), Entry("2026-12-01", "cleaned", 11)},
         Rule("oiled", 20, 12),
         true,
         "2026-11-01"},
        {"both: neither",
         {Entry("2026-11-01", "oiled", 10), Entry("2026-12-01", "cleaned", 11)},
         Rule("oiled", 20, 12),
         false,
         "2027-11-01"},
        {"a rule without limits asks for nothing", {}, Rule("oiled", std::nullopt, std::nullopt), false, ""},
        {"never done: due at once",
         {Entry("2026-12-01", "cleaned", 3)},
         Rule("oiled", 20, 12),
         true,
         "2026-12-14"},
        {"only the newest entry of the kind counts",
         {Entry("2024-01-01", "oiled", 0), Entry("2026-10-01", "oiled", 50),
          Entry("2026-11-01", "repair", 60)},
         Rule("oiled", 20, 12),
         false,
         "2027-10-01"},
    };
    // Every case has a single rule, so exactly one state comes back.
    for (const Case& c : cases) {
        const std::vector<ServiceRule> rules{c.rule};
        const std::vector<ServiceDue> states = EvaluateRules(c.entries, rules, today);
        ASSERT_EQ(states.size(), 1u) << c.what;
        EXPECT_EQ(AnyDue(states), c.due) << c.what;
        EXPECT_EQ(NextServiceDate(states, today), c.next) << c.what;
    }
}

// Oiled every 12 months and tyres every 24 give the earlier of the two dates; a rule without
// limits adds no date.
TEST(ServiceRules, NextDateIsTheEarliestOfAllRules) {
    const std::vector<ServiceEntry> entries{Entry("2026-06-01", "oiled", 10),
                                            Entry("2026-03-01", "traction tyres")};
    const std::vector<ServiceRule> rules{Rule("oiled", std::nullopt, 12),
                                         Rule("traction tyres", std::nullopt, 24),
                                         Rule("cleaned", std::nullopt, std::nullopt)};
    const std::vector<ServiceDue> states = EvaluateRules(entries, rules, "2026-12-14");
    EXPECT_FALSE(AnyDue(states));
    EXPECT_EQ(NextServiceDate(states, "2026-12-14"), "2027-06-01");
    // AddMonths keeps a month's last day in a shorter month and returns text that is not a date
    // unchanged.
    EXPECT_EQ(AddMonths("2024-02-29", 12), "2025-02-28");
    EXPECT_EQ(AddMonths("2026-12-31", 2), "2027-02-28");
    EXPECT_EQ(AddMonths("nonsense", 2), "nonsense");
}

namespace {

// Same document setup as the loan tests; dir must stay above doc because Options() reads it.
struct ServiceLog : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view, Options()};

    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = false;
        return o;
    }
    // Articles numbered 1..n, the first two in category 1 ("Locos"), the others in category 2.
    void OpenWith(int articles) {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        c.categories.emplace_back();
        c.categories[0].Name = "Locos";
        c.categories[1].Name = "Wagen \xE4";
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            a->Inventarnummer = std::to_string(++n);
            // The first two articles go to category 1 and the rest to category 2; category rules
            // are set by name.
            a->Kategorie = n <= 2 ? 1 : 2;
            a->Wartung = EncodeDate(2020, 1, 1);
        }
        c.highestItemNumber = articles;
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    ArticleHandle Numbered(std::string_view number) {
        for (ArticleHandle a = doc.ForTesting().articles.First(); a; a = a->Naechster)
            if (a->Inventarnummer.view() == number) return a;
        return nullptr;
    }
    std::string Wartung(std::string_view number) { return DateToIso(Numbered(number)->Wartung); }
    // Numbers with their last-maintenance dates plus both the service and the interval tables, so
    // undo must restore the record as well as the rows.
    std::string State() {
        std::string s;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster)
            s += std::string(a->Inventarnummer.view()) + "@" + DateToIso(a->Wartung) + " ";
        return s + "\n" +
               Rows(doc.collection.companion, "SELECT id, article, date, kind, hours, km, cost, note, "
                                              "picture FROM service ORDER BY id") +
               "\n" +
               Rows(doc.collection.companion,
                    "SELECT id, article, category, kind, hours, months FROM service_interval ORDER BY id");
    }
};

} // namespace

// Each command is one step that undo and redo give back exactly, the record's last-maintenance
// date included.
TEST_F(ServiceLog, EveryCommandIsOneStepAndTheMaintenanceDateFollows) {
    OpenWith(3);
    const ArticleId first = Numbered("1")->id;
    ServiceEntry oiled = Entry("2026-03-01", "oiled", 12);
    oiled.cost = 4.5;
    // The first entry moves the article's last-maintenance date to its own date.
    const int64_t entry = AddServiceEntry(doc, first, oiled);
    EXPECT_EQ(Wartung("1"), "2026-03-01");
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* wartung; // article 1's last maintenance afterwards
    };
    const std::vector<Case> cases = {
        {"a newer entry", [&] { AddServiceEntry(doc, first, Entry("2026-05-02", "cleaned", 20)); },
         "2026-05-02"},
        {"an older entry keeps the newest date",
         [&] { AddServiceEntry(doc, first, Entry("2025-05-02", "repair")); }, "2026-03-01"},
        {"an entry moved to a later date",
         [&] {
             ServiceEntry e = oiled;
             e.id = entry;
             e.date = "2026-07-07";
             e.note = "Öl";
             EditServiceEntry(doc, e);
         },
         "2026-07-07"},
        {"the last entry removed leaves the date", [&] { RemoveServiceEntry(doc, entry); }, "2026-03-01"},
        {"an article rule", [&] { SetArticleRule(doc, first, "oiled", 20, 12); }, "2026-03-01"},
        {"a category rule", [&] { SetCategoryRule(doc, "Wagen \xE4", "cleaned", std::nullopt, 6); },
         "2026-03-01"},
    };
    // Each case compares the date after the command, then undo must restore the snapshot and redo
    // the state after; removing the only entry keeps the date it gave, and rules never change it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = State();
        c.command();
        EXPECT_EQ(Wartung("1"), c.wartung);
        const std::string after = State();
        ASSERT_NE(before, after);
        doc.Undo();
        EXPECT_EQ(State(), before);
        doc.Redo();
        EXPECT_EQ(State(), after);
        doc.Undo();
    }
    // A rule set again changes its limits; without limits it goes.
    SetCategoryRule(doc, "Locos", "oiled", 20, std::nullopt);
    // Setting the same category and kind again replaces both limits, so the hours limit set just
    // before becomes NULL.
    SetCategoryRule(doc, "Locos", "oiled", std::nullopt, 3);
    EXPECT_EQ(Rows(doc.collection.companion, "SELECT category, kind, hours, months FROM service_interval"),
              "Locos,oiled,-,3;");
    // Both limits empty deletes the rule's row.
    SetCategoryRule(doc, "Locos", "oiled", std::nullopt, std::nullopt);
    EXPECT_EQ(Rows(doc.collection.companion, "SELECT * FROM service_interval"), "");
}

TEST_F(ServiceLog, RefusedCommandsChangeNothing) {
    OpenWith(3);
    const ArticleId first = Numbered("1")->id;
    const int64_t entry = AddServiceEntry(doc, first, Entry("2026-03-01", "oiled", 12));
    // Article 3 takes number 2, so article 2 loses a number of its own and shared is article 2,
    // the first match.
    Numbered("3")->Inventarnummer = "2";
    const ArticleId shared = Numbered("2")->id;
    const std::string before = State();
    ServiceEntry negative = Entry("2026-03-01", "oiled", -1);
    ServiceEntry foreignPicture = Entry("2026-03-01", "oiled");
    foreignPicture.picture = 77;
    // Refused in order: a kind of only spaces, an impossible date, negative hours, a picture id
    // not belonging to the entry, an article without its own number, a missing entry, a zero hours
    // limit, negative months, a rule for the shared article and an empty category name.
    const std::function<void()> cases[] = {
        [&] { AddServiceEntry(doc, first, Entry("2026-03-01", " ")); },
        [&] { AddServiceEntry(doc, first, Entry("2026-02-30", "oiled")); },
        [&] { AddServiceEntry(doc, first, negative); },
        [&] { AddServiceEntry(doc, first, foreignPicture); },
        [&] { AddServiceEntry(doc, shared, Entry("2026-03-01", "oiled")); },
        [&] { RemoveServiceEntry(doc, entry + 9); },
        [&] { SetArticleRule(doc, first, "oiled", 0, std::nullopt); },
        [&] { SetArticleRule(doc, first, "oiled", std::nullopt, -2); },
        [&] { SetArticleRule(doc, shared, "oiled", 5, std::nullopt); },
        [&] { SetCategoryRule(doc, "", "oiled", 5, std::nullopt); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_THROW(cases[i](), EServiceError) << i;
        EXPECT_EQ(State(), before) << i;
    }
}

// An article's rule replaces its category's rule of the same kind; the category's other kinds
// still count. A service entry makes the article no longer due, and the list's view and column
// follow.
TEST_F(ServiceLog, ArticleRuleOverCategoryRuleAndTheDueView) {
    // Category 1 oils every 20 hours and cleans every 12 months; article 2 has its own oiling
    // limit of 50.
    OpenWith(4);
    SetCategoryRule(doc, "Locos", "oiled", 20, std::nullopt);
    SetCategoryRule(doc, "Locos", "cleaned", std::nullopt, 12);
    SetArticleRule(doc, Numbered("2")->id, "oiled", 50, std::nullopt);
    AddServiceEntry(doc, Numbered("1")->id, Entry("2026-01-01", "oiled", 100));
    AddServiceEntry(doc, Numbered("1")->id, Entry("2026-02-01", "cleaned", 130));
    AddServiceEntry(doc, Numbered("2")->id, Entry("2026-01-01", "oiled", 100));
    AddServiceEntry(doc, Numbered("2")->id, Entry("2026-02-01", "cleaned", 130));

    // Article 2's own oiled rule comes first and replaces the category's; the category's cleaned
    // rule follows.
    const std::vector<ServiceRule> rules = RulesFor(doc.collection, *Numbered("2"));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].kind + (rules[0].ofCategory ? "/cat" : "/own") + rules[1].kind +
                  (rules[1].ofCategory ? "/cat" : "/own"),
              "oiled/owncleaned/cat");

    const std::string today = "2026-12-14";
    ServiceBook book(doc.collection, today);
    // Article 1 has 130 - 100 = 30 hours since oiling against 20, so it is due; article 2 has the
    // same 30 against its own 50.
    EXPECT_TRUE(book.Due(*Numbered("1")));  // 30 hours since oiling, limit 20
    EXPECT_FALSE(book.Due(*Numbered("2"))); // its own limit is 50
    EXPECT_FALSE(book.Due(*Numbered("3"))); // its category has no rules
    EXPECT_EQ(book.NextDate(*Numbered("1")), today);
    // Article 2's next date is its cleaning 12 months on.
    EXPECT_EQ(book.NextDate(*Numbered("2")), "2027-02-01");
    EXPECT_EQ(book.DueArticles(), std::vector<ArticleView>{Numbered("1")});

    // The list view takes a factory, so each MakeViewFilter call builds the filter from the log as
    // it is at that moment.
    FilterState filter;
    filter.SetListView("service", std::string(kServiceDueLabel),
                       [today](const Collection& c) { return MakeServiceDueFilter(c, today); });
    auto rowsOf = [&] {
        const std::unique_ptr<ViewFilter> f = filter.MakeViewFilter(kAllCategories, &doc.collection);
        Collection& c = doc.ForTesting();
        c.currentCategory = kAllCategories;
        // All categories are shown, so only the filter decides which rows remain.
        const ViewPredicate p(c, 0, f.get());
        std::string rows;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            if (p.IsRow(*a)) rows += std::string(a->Inventarnummer.view()) + " ";
        return rows;
    };
    EXPECT_EQ(rowsOf(), "1 ");
    EXPECT_TRUE(filter.ListViewOn("service") && filter.Label() == kServiceDueLabel);
    // An oiling at reading 131 restarts the count at 0 hours, so article 1 leaves the due view.
    AddServiceEntry(doc, Numbered("1")->id, Entry("2026-12-14", "oiled", 131));
    EXPECT_EQ(rowsOf(), "");
    EXPECT_FALSE(ServiceBook(doc.collection, today).Due(*Numbered("1")));
    filter.Clear();
    EXPECT_FALSE(filter.Active());

    // The costs of the log, and the list's column of the next service.
    EXPECT_DOUBLE_EQ(ServiceCosts(doc.collection), 0);
    ServiceEntry paid = Entry("2026-12-01", "repair");
    paid.cost = 12.25;
    AddServiceEntry(doc, Numbered("3")->id, paid);
    EXPECT_DOUBLE_EQ(ServiceCosts(doc.collection), 12.25);
    Settings settings;
    LocaleFormats loc;
    loc.shortDateFormat = "yyyy-mm-dd";
    // The next-service column uses the locale's short date format; article 3's category has no
    // rules, so its cell is empty.
    const CellFormatter cells(doc.collection, settings, loc);
    EXPECT_EQ(cells.Header(kNextServiceColumn), "Next service");
    EXPECT_EQ(cells.Text(*Numbered("2"), kNextServiceColumn), "2027-02-01");
    EXPECT_EQ(cells.Text(*Numbered("3"), kNextServiceColumn), "");
}

// The loan columns and views and the notice at opening.
TEST_F(ServiceLog, LoanColumnsViewsAndTheNoticeAtOpening) {
    OpenWith(4);
    const std::vector<ArticleId> two{Numbered("1")->id, Numbered("3")->id};
    // Articles 1 and 3 go to one borrower with a due date long past; article 2's due date lies far
    // ahead, giving 3 lent and 2 overdue.
    Lend(doc, two, {"Anna Berg", "2020-01-01", "2020-02-01", "", ""});
    Lend(doc, std::vector<ArticleId>{Numbered("2")->id}, {"Club", "2020-01-01", "2999-01-01", "", ""});
    Settings settings;
    LocaleFormats loc;
    loc.shortDateFormat = "dd.mm.yyyy";
    const CellFormatter cells(doc.collection, settings, loc);
    EXPECT_EQ(cells.Text(*Numbered("1"), kLentToColumn), "Anna Berg");
    EXPECT_EQ(cells.Text(*Numbered("1"), kLoanDueColumn), "01.02.2020");
    EXPECT_EQ(cells.Text(*Numbered("4"), kLentToColumn), "");
    EXPECT_EQ(cells.Header(kLoanDueColumn), "Due");
    EXPECT_EQ(LoanStatusText(doc.collection, "2026-12-14"), "3 lent, 2 overdue");

    // A view that records each notice, to see what opening the file reports.
    struct Notices : DocumentView {
        std::vector<std::string> seen;
        void Notice(const std::string& text) override { seen.push_back(text); }
    } notices;
    // Saved first so that the second document opens a file holding the loans.
    ASSERT_TRUE(doc.Save());
    Document other{prompter, dialogs, notices, Options()};
    ASSERT_TRUE(other.OpenFile(dir / "c.fvd"));
    // Exactly one notice: it names the first overdue loan and counts the other as "1 more".
    ASSERT_EQ(notices.seen.size(), 1u);
    EXPECT_NE(notices.seen[0].find("Overdue loans: "), std::string::npos) << notices.seen[0];
    EXPECT_NE(notices.seen[0].find("(Anna Berg, due 2020-02-01) and 1 more"), std::string::npos)
        << notices.seen[0];
}

// The edit window's page hands its changes to the article's command: applied in that step with
// the record, the last-maintenance date following the log; rules no longer named go; rows of
// another article are never touched.
TEST_F(ServiceLog, PageEditsApplyInTheCommandsStep) {
    OpenWith(3);
    const ArticleId first = Numbered("1")->id;
    // One entry on article 1 and one on article 2; the page must leave article 2's entry alone.
    const int64_t old = AddServiceEntry(doc, first, Entry("2026-01-05", "oiled", 10));
    const int64_t other = AddServiceEntry(doc, Numbered("2")->id, Entry("2026-01-05", "oiled", 10));
    SetArticleRule(doc, first, "oiled", 20, std::nullopt);
    Lend(doc, std::vector<ArticleId>{first}, {"Club", "2026-01-01", "", "", ""});
    const int64_t loan = LoansOf(doc.collection, *Numbered("1")).front().id;
    const std::string before = State();

    LoanServiceEdits edits;
    edits.addedEntries = {Entry("2026-03-03", "cleaned", 12)};
    // Removing other is asked for, but it belongs to article 2, and the expected rows keep it.
    edits.removedEntries = {old, other}; // the second is not the article's
    edits.removedLoans = {loan};
    edits.rulesEdited = true;
    edits.rules = {Rule("cleaned", std::nullopt, 6)};
    {
        // The page's edits go into the recorder's step for the article, so the entry, rule and
        // loan changes and the record's date are undone together.
        StepRecorder step(doc);
        ArticleHandle a = step.Article(Numbered("1"));
        step.WatchArticle(a);
        EXPECT_TRUE(ApplyLoanServiceEdits(step.Edit(), *a, "1", edits));
        step.Commit("change of the article");
    }
    // The added entry's date becomes the last-maintenance date.
    EXPECT_EQ(Wartung("1"), "2026-03-03");
    EXPECT_EQ(Rows(doc.collection.companion, "SELECT article, kind FROM service ORDER BY id"),
              "2,oiled;1,cleaned;");
    // rulesEdited makes the given list replace the article's rules, so the oiled rule goes and
    // only cleaned every 6 months stays.
    EXPECT_EQ(Rows(doc.collection.companion, "SELECT kind, hours, months FROM service_interval"),
              "cleaned,-,6;");
    EXPECT_TRUE(LoansOf(doc.collection, *Numbered("1")).empty());
    doc.Undo();
    EXPECT_EQ(State(), before);

    // A bad entry stops the command; its step rolls back whatever was done.
    edits.addedEntries = {Entry("2026-03-03", "")};
    {
        // The recorder leaves scope without Commit after the throw, and State() must be back to
        // the snapshot.
        StepRecorder step(doc);
        ArticleHandle a = step.Article(Numbered("1"));
        step.WatchArticle(a);
        EXPECT_THROW(ApplyLoanServiceEdits(step.Edit(), *a, "1", edits), EServiceError);
    }
    EXPECT_EQ(State(), before);
}

// The service history: the rules, the log from the oldest, the sum of the costs, the next date.
TEST_F(ServiceLog, HistoryPrintout) {
    OpenWith(2);
    const ArticleId first = Numbered("1")->id;
    SetCategoryRule(doc, "Locos", "oiled", 20, 12);
    // The repair is added before the oiling but is dated later, so the printout lists the oiling
    // first.
    ServiceEntry repair = Entry("2026-02-01", "repair", 12.5);
    repair.cost = 30;
    repair.km = 1200;
    repair.note = "Motor getauscht";
    AddServiceEntry(doc, first, repair);
    AddServiceEntry(doc, first, Entry("2026-01-01", "oiled", 10));
    LocaleFormats loc;
    loc.shortDateFormat = "dd.mm.yyyy";
    const MoneyFormat money(loc, "EUR");
    const std::vector<ArticleView> articles{Numbered("1"), Numbered("2")};
    // One history per article given, in that order; article 2 has no entries.
    const std::vector<ServiceHistory> histories = MakeServiceHistories(doc.collection, articles, money, loc);
    ASSERT_EQ(histories.size(), 2u);
    EXPECT_EQ(histories[0].rules,
              std::vector<std::string>{"oiled: every 20 running hours or 12 months (category)"});
    ASSERT_EQ(histories[0].lines.size(), 2u);
    EXPECT_EQ(histories[0].lines[0].date, "01.01.2026");
    // The reading joins hours and kilometres with the separators these formats give.
    EXPECT_EQ(histories[0].lines[1].reading, "12,5 h, 1.200 km");
    EXPECT_EQ(histories[0].total, money.Format(30));
    // The next date is 12 months after the oiling; 12.5 - 10 = 2.5 hours is far from the 20-hour
    // limit.
    EXPECT_EQ(histories[0].next, "01.01.2027");
    RecordingCanvas canvas;
    // One page per history: the repair, the total and the next date appear on page 1, and page 2
    // says it has no entries.
    EXPECT_EQ(PrintServiceHistories(canvas, histories), 2);
    EXPECT_TRUE(canvas.HasTextContaining("Motor getauscht", 1));
    EXPECT_TRUE(canvas.HasTextContaining("Total: " + money.Format(30), 1));
    EXPECT_TRUE(canvas.HasTextContaining("Next service: 01.01.2027", 1));
    EXPECT_TRUE(canvas.HasTextContaining("No service entries.", 2));
}
