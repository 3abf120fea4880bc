// Dated valuations: the commands (each one step that undo and redo give back exactly, records and
// rows), the newest value in the record, estimates written some other way becoming valuations,
// what is refused, and the value of a set of articles over time with its CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/bulk/BulkCommands.h"
#include "core/companion/Valuations.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/statistics/ValueOverTime.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"

using namespace kv;

namespace {

double Day(const char* iso) {
    return *ParseIsoDay(iso);
}

struct Valuations : ::testing::Test {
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
    // Opens a collection of `articles` articles numbered 1..n (`numbers` instead where given),
    // each of quantity 1, bought for 10 without a date, estimated at 50.
    void OpenWith(int articles, const std::vector<std::string>& numbers = {}) {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster, ++n) {
            a->Inventarnummer = n < static_cast<int>(numbers.size()) ? numbers[static_cast<std::size_t>(n)]
                                                                     : std::to_string(n + 1);
            a->Stueck = 1;
            a->Kaufpreis = 10;
            a->Kaufdatum = kNoDate;
            a->Schaetzwert = 50;
        }
        c.highestItemNumber = articles;
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    ArticleHandle Nth(int n) {
        ArticleHandle a = doc.ForTesting().articles.First();
        while (a && n-- > 0) a = a->Naechster;
        return a;
    }
    ArticleId Id(int n) { return Nth(n)->id; }
    // The records' estimates and every valuation row.
    std::string State() {
        std::string s;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster)
            s += std::string(a->Inventarnummer.view()) + "=" + std::to_string(a->Schaetzwert) + " ";
        s += "|";
        for (const auto& [number, list] : AllValuations(doc.collection.companion))
            for (const Valuation& v : list)
                s += " " + number + ":" + std::to_string(v.id) + "," + v.date + "," +
                     std::to_string(v.value) + "," + v.source + "," + v.note;
        return s;
    }
    std::size_t Rows() {
        std::size_t n = 0;
        for (const auto& [number, list] : AllValuations(doc.collection.companion)) n += list.size();
        return n;
    }
    // Sets the article's estimate as the edit window does: a command that watches the article.
    void TypeEstimate(int n, double value) {
        const ArticleId id = Id(n);
        SimpleEditCommand command(
            "change", [id, value](Collection& c) { c.articles.FindLinked(id)->Schaetzwert = value; },
            [id](StepRecorder& s) { s.WatchArticle(s.Edit().articles.FindLinked(id)); });
        doc.Run(command);
    }
};

Valuation V(const char* date, double value, std::string source = {}, std::string note = {}) {
    return Valuation{0, date, value, std::move(source), std::move(note)};
}

} // namespace

// Each command is one step; the record holds the newest valuation after each (latest date, of
// equal dates the one entered last; none left: the value it had). Undo gives back every state in
// turn, redo every state again.
TEST_F(Valuations, CommandsKeepTheNewestInTheRecordAndUndoGivesBack) {
    OpenWith(3);
    const ArticleId one = Id(0), two = Id(1);
    auto idOf = [&](const char* number, const char* date) -> ValuationId {
        const auto all = AllValuations(doc.collection.companion);
        auto it = all.find(number);
        if (it != all.end())
            for (const Valuation& v : it->second)
                if (v.date == date) return v.id;
        return 0;
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        double first, second; // the records' estimates after it
    };
    const std::vector<Case> cases{
        {"add", [&] { AddValuation(doc, std::vector{one}, V("2026-01-10", 100, "auction", "at the fair")); },
         100, 50},
        {"add an older one", [&] { AddValuation(doc, std::vector{one}, V("2025-05-01", 80)); }, 100, 50},
        {"add to two, same day as the newest",
         [&] {
             AddValuation(doc, std::vector{one, two}, V("2026-01-10", 120, "insurer"));
         },
         120, 120},
        {"change the newest into an old one",
         [&] {
             Valuation v = V("2024-01-01", 120, "insurer");
             v.id = 3; // article 1's second of that day, entered last
             ChangeValuation(doc, v);
         },
         100, 120},
        {"remove the newest", [&] { RemoveValuations(doc, std::vector{idOf("1", "2026-01-10")}); }, 80, 120},
        {"remove the last one of an article",
         [&] { RemoveValuations(doc, std::vector{idOf("2", "2026-01-10")}); }, 80, 120},
    };
    std::vector<std::string> states{State()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(Nth(0)->Schaetzwert, c.first);
        EXPECT_EQ(Nth(1)->Schaetzwert, c.second);
        EXPECT_EQ(Nth(2)->Schaetzwert, 50);
        states.push_back(State());
    }
    EXPECT_EQ(Rows(), 2u);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.CanUndo());
        doc.Undo();
        EXPECT_EQ(State(), states[i - 1]) << "undo of " << cases[i - 1].what;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        doc.Redo();
        EXPECT_EQ(State(), states[i]) << "redo of " << cases[i - 1].what;
    }
}

// What cannot be kept is refused with a reason and changes nothing: no step, no row.
TEST_F(Valuations, RefusedChangesChangeNothing) {
    OpenWith(4, {"1", "2", "2", ""});
    const double today = Today();
    const std::string tomorrow = IsoDay(today + 1);
    const std::vector<std::pair<const char*, Valuation>> bad{
        {"no date", V("", 10)},
        {"not ISO", V("14.12.2025", 10)},
        {"no such day", V("2025-02-30", 10)},
        {"after today", V(tomorrow.c_str(), 10)},
        {"below zero", V("2025-01-01", -1)},
        {"not a number", V("2025-01-01", std::numeric_limits<double>::quiet_NaN())},
        {"beyond any price", V("2025-01-01", 1e13)},
    };
    for (const auto& [what, v] : bad) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ValuationProblem(v, today).empty());
        EXPECT_THROW(AddValuation(doc, std::vector{Id(0)}, v), EValuationError);
    }
    // Articles without a number of their own: a shared one, an empty one.
    for (int n : {1, 2, 3})
        EXPECT_THROW(AddValuation(doc, std::vector{Id(n)}, V("2025-01-01", 10)), EValuationError);
    // Of several, only those with their own number get it.
    EXPECT_EQ(AddValuation(doc, std::vector{Id(1), Id(0), Id(3)}, V("2025-01-01", 10)), 1u);
    const std::string state = State();
    Valuation missing = V("2025-01-01", 10);
    missing.id = 999;
    EXPECT_THROW(ChangeValuation(doc, missing), EValuationError);
    Valuation stored = AllValuations(doc.collection.companion)["1"].front();
    stored.date = tomorrow;
    EXPECT_THROW(ChangeValuation(doc, stored), EValuationError);
    EXPECT_EQ(RemoveValuations(doc, std::vector<ValuationId>{999}), 0u);
    EXPECT_EQ(State(), state);
    doc.Undo();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Rows(), 0u);
}

// An estimate written into the record some other way becomes a valuation dated today in the same
// step; one equal to the newest valuation, one of an article without its own number, and a 0 for
// an article without valuations add nothing.
TEST_F(Valuations, EstimatesWrittenOtherwiseBecomeValuations) {
    OpenWith(4, {"1", "2", "2", "4"});
    const std::string today = IsoDay(Today());
    TypeEstimate(0, 75);
    ASSERT_EQ(Rows(), 1u);
    EXPECT_EQ(AllValuations(doc.collection.companion)["1"].front(), (Valuation{1, today, 75, "", ""}));
    doc.Undo();
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(Nth(0)->Schaetzwert, 50);
    doc.Redo();
    EXPECT_EQ(Rows(), 1u);

    TypeEstimate(0, 75); // unchanged
    AddValuation(doc, std::vector{Id(0)}, V("2025-03-01", 60));
    EXPECT_EQ(Nth(0)->Schaetzwert, 75); // today's is newer
    TypeEstimate(1, 90);                // shares its number
    TypeEstimate(3, 0);                 // no valuations yet
    EXPECT_EQ(Rows(), 2u);

    // A price change of many articles, with a source for the valuations it makes.
    PriceChangeSpec spec;
    spec.field = PriceField::Estimate;
    spec.value = 10;
    const std::vector<ArticleView> all{Nth(0), Nth(1), Nth(2), Nth(3)};
    auto estimate = [&](std::size_t i) {
        return doc.collection.articles.FindLinked(all[i]->id)->Schaetzwert;
    };
    PricePlanResult plan = PlanPriceChange(all, spec);
    ASSERT_TRUE(plan.plan);
    plan.plan->valuationSource = "catalogue 2026";
    PriceChangeCommand command(std::move(*plan.plan));
    ASSERT_TRUE(doc.Run(command));
    auto rows = AllValuations(doc.collection.companion);
    EXPECT_EQ(rows["1"].back(), (Valuation{rows["1"].back().id, today, 82.5, "catalogue 2026", ""}));
    EXPECT_TRUE(rows["2"].empty());
    EXPECT_TRUE(rows["4"].empty()); // 0 raised stays 0
    EXPECT_EQ(estimate(0), 82.5);   // the sort may have moved them
    EXPECT_EQ(estimate(1), 99);
    doc.Undo();
    EXPECT_EQ(Rows(), 2u);
    EXPECT_EQ(estimate(0), 75);
    // Without a source: a correction of the records only.
    PricePlanResult correction = PlanPriceChange(all, spec);
    correction.plan->valuationSource.reset();
    PriceChangeCommand correct(std::move(*correction.plan));
    ASSERT_TRUE(doc.Run(correct));
    EXPECT_EQ(estimate(0), 82.5);
    EXPECT_EQ(Rows(), 2u);
}

TEST_F(Valuations, LearnedSourcesAreTheUsualOnesAndThoseInUse) {
    OpenWith(2);
    const std::vector<std::string> usual{"auction", "catalogue 2026", "insurer", "own estimate"};
    EXPECT_EQ(LearnedSources(doc.collection, 2026), usual);
    AddValuation(doc, std::vector{Id(0)}, V("2025-01-01", 10, "Fair in Dortmund"));
    AddValuation(doc, std::vector{Id(1)}, V("2025-01-01", 10, "auction"));
    const std::vector<std::string> learned{"Fair in Dortmund", "auction", "catalogue 2026", "insurer",
                                           "own estimate"};
    EXPECT_EQ(LearnedSources(doc.collection, 2026), learned);
}

// The value over time: purchases, several valuations, one dated before its purchase, an article
// without valuations or purchase date, a wish model, a deleted article; then undo of the deletion.
TEST_F(Valuations, ValueOverTimeOfASetOfArticles) {
    OpenWith(5);
    struct Setup {
        int quantity;
        double paid;
        const char* bought; // "" for none
        std::vector<std::pair<const char*, double>> valuations;
    };
    const std::vector<Setup> setups{
        {2, 100, "2020-01-01", {{"2021-06-01", 150}, {"2023-01-01", 130}}},
        {1, 50, "2022-03-01", {{"2019-01-01", 1234.5}}}, // valued before it was bought
        {1, 40, "", {}},                                 // estimate 50 from the start
        {0, 900, "2021-01-01", {{"2021-02-01", 500}}},   // a wish model counts nothing
        {1, 30, "2024-01-01", {{"2024-06-01", 35}}},     // deleted below
    };
    for (int i = 0; i < 5; ++i) {
        const Setup& s = setups[static_cast<std::size_t>(i)];
        ArticleHandle a = Nth(i);
        a->Stueck = s.quantity;
        a->Kaufpreis = s.paid;
        a->Kaufdatum = *s.bought ? Day(s.bought) : kNoDate;
        for (const auto& [date, value] : s.valuations) AddValuation(doc, std::vector{a->id}, V(date, value));
    }
    const double today = Day("2026-12-14");
    auto series = [&](std::vector<ArticleView> articles) {
        std::string out;
        for (const ValuePoint& p : ValueOverTime(doc.collection, articles, today))
            out +=
                IsoDay(p.date) + " " + std::to_string(p.estimated) + " " + std::to_string(p.purchased) + "\n";
        return out;
    };
    const std::string five = "2019-01-01 50.000000 40.000000\n"
                             "2020-01-01 250.000000 240.000000\n"
                             "2021-01-01 250.000000 240.000000\n"
                             "2021-02-01 250.000000 240.000000\n"
                             "2021-06-01 350.000000 240.000000\n"
                             "2022-03-01 1584.500000 290.000000\n"
                             "2023-01-01 1544.500000 290.000000\n"
                             "2024-01-01 1574.500000 320.000000\n"
                             "2024-06-01 1579.500000 320.000000\n"
                             "2026-12-14 1579.500000 320.000000\n";
    EXPECT_EQ(series({Nth(0), Nth(1), Nth(2), Nth(3), Nth(4)}), five);
    EXPECT_EQ(ValueOverTimeCsv(ValueOverTime(doc.collection, std::vector<ArticleView>{Nth(1)}, today)),
              "date,estimated value,purchase price\n"
              "2019-01-01,0.00,0.00\n"
              "2022-03-01,1234.50,50.00\n"
              "2026-12-14,1234.50,50.00\n");
    // Days after today are left out; an empty set is today alone.
    EXPECT_EQ(series({Nth(0)}), "2020-01-01 200.000000 200.000000\n2021-06-01 300.000000 200.000000\n"
                                "2023-01-01 260.000000 200.000000\n2026-12-14 260.000000 200.000000\n");
    EXPECT_EQ(series({}), "2026-12-14 0.000000 0.000000\n");
    EXPECT_EQ(ValueOverTime(doc.collection, std::vector<ArticleView>{Nth(0)}, Day("2021-01-01")).size(), 2u);

    // The deleted article's valuations go with it, and come back with undo.
    const ArticleId gone = Id(4);
    SimpleEditCommand remove("delete",
                             [gone](Collection& c) { c.articles.Unlink(c.articles.FindLinked(gone)); });
    ASSERT_TRUE(doc.Run(remove));
    EXPECT_EQ(Rows(), 4u);
    doc.Undo();
    EXPECT_EQ(Rows(), 5u);
    EXPECT_EQ(series({Nth(0), Nth(1), Nth(2), Nth(3), Nth(4)}), five);
}

// The edit window's list written back: rows kept by id are updated, new ones inserted, missing
// ones deleted, the newest goes into the record; under a changed number the rows of the old one
// are the list's; without a number of its own only an empty list passes.
TEST_F(Valuations, WritingTheEditWindowsList) {
    OpenWith(3, {"1", "2", "2"});
    AddValuation(doc, std::vector{Id(0)}, V("2024-01-01", 10, "auction"));
    AddValuation(doc, std::vector{Id(0)}, V("2025-01-01", 20));
    ValuationList list = AllValuations(doc.collection.companion)["1"];
    ASSERT_EQ(list.size(), 2u);
    list[0].note = "boxed";
    list.erase(list.begin() + 1);
    list.push_back(V("2023-06-01", 15, "insurer"));
    {
        StepRecorder step(doc);
        ArticleHandle a = step.Article(Nth(0));
        step.WatchArticle(a);
        a->Inventarnummer = "7"; // the window changed the number as well
        WriteValuations(step.Edit(), *a, list, Today(), std::string("1"));
        step.Commit("change");
    }
    auto rows = AllValuations(doc.collection.companion);
    EXPECT_TRUE(rows["1"].empty());
    ASSERT_EQ(rows["7"].size(), 2u);
    EXPECT_EQ(rows["7"][0], (Valuation{rows["7"][0].id, "2023-06-01", 15, "insurer", ""}));
    EXPECT_GT(rows["7"][0].id, 1); // the newest id: entered last
    EXPECT_EQ(rows["7"][1], (Valuation{1, "2024-01-01", 10, "auction", "boxed"}));
    EXPECT_EQ(Nth(0)->Schaetzwert, 10);
    doc.Undo();
    rows = AllValuations(doc.collection.companion);
    EXPECT_EQ(rows["1"].size(), 2u);
    EXPECT_EQ(Nth(0)->Schaetzwert, 20);

    StepRecorder step(doc);
    ArticleHandle shared = step.Article(Nth(1));
    EXPECT_NO_THROW(WriteValuations(step.Edit(), *shared, {}, Today()));
    EXPECT_THROW(WriteValuations(step.Edit(), *shared, {V("2024-01-01", 1)}, Today()), EValuationError);
    EXPECT_THROW(WriteValuations(step.Edit(), *Nth(0), {V("2024-13-01", 1)}, Today()), EValuationError);
}
