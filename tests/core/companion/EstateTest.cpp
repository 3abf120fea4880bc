// The estate details of articles: set for many at once as one step, undone and done again,
// refused without a trace, given to articles without their own number, and summed by way and
// by recipient.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/companion/Companion.h"
#include "core/companion/Estate.h"
#include "core/document/Document.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct EstateFlow : ::testing::Test {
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
    // Opens a collection whose articles have the numbers given ("" for none).
    void Open(const std::vector<std::string>& numbers) {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, static_cast<int>(numbers.size()), 5);
        std::size_t i = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) a->Inventarnummer = numbers[i++];
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    std::vector<ArticleId> Ids() const {
        std::vector<ArticleId> ids;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster) ids.push_back(a->id);
        return ids;
    }
    std::vector<ArticleView> Views() const {
        std::vector<ArticleView> out;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster) out.push_back(a);
        return out;
    }
    ArticleId Id(std::size_t i) const { return Ids()[i]; }
};

EstateChange Recipient(std::string name) {
    EstateChange ch;
    ch.recipient = std::move(name);
    return ch;
}

} // namespace

// A change of several articles is one step; a field not given stays as each article has it;
// details emptied leave no row behind; undo and redo bring each state back.
TEST_F(EstateFlow, ChangesOfManyArticlesAreOneStepUndoneAndRedone) {
    Open({"1", "2", "3"});
    EstateChange first;
    first.recipient = "Anna Sommer";
    first.way = "family";
    first.low = 100.0;
    first.high = 150.0;
    const std::vector<ArticleId> two{Id(0), Id(1)};
    EXPECT_EQ(SetEstate(doc, two, first).changed, 2u);
    const auto afterFirst = ReadEstate(doc.collection);

    EstateChange second; // only the way and "complete" of the second and third
    second.way = "auction";
    second.complete = std::optional<bool>(false);
    const std::vector<ArticleId> last{Id(1), Id(2)};
    EXPECT_EQ(SetEstate(doc, last, second).changed, 2u);
    const auto afterSecond = ReadEstate(doc.collection);
    ASSERT_EQ(afterSecond.size(), 3u);
    EXPECT_EQ(afterSecond.at("1"), afterFirst.at("1"));
    const EstateDetails expectTwo{"Anna Sommer", "auction", 100.0, 150.0, false};
    EXPECT_EQ(afterSecond.at("2"), expectTwo);
    const EstateDetails expectThree{"", "auction", std::nullopt, std::nullopt, false};
    EXPECT_EQ(afterSecond.at("3"), expectThree);

    EstateChange clear; // everything of the third back to nothing: its row goes
    clear.way = "";
    clear.complete = std::optional<bool>();
    const std::vector<ArticleId> third{Id(2)};
    EXPECT_EQ(SetEstate(doc, third, clear).changed, 1u);
    EXPECT_EQ(ReadEstate(doc.collection).count("3"), 0u);
    // The same again changes nothing and makes no step.
    const std::string undoText = doc.UndoText();
    EXPECT_EQ(SetEstate(doc, third, clear).changed, 0u);
    EXPECT_EQ(doc.UndoText(), undoText);

    doc.Undo();
    EXPECT_EQ(ReadEstate(doc.collection), afterSecond);
    doc.Undo();
    EXPECT_EQ(ReadEstate(doc.collection), afterFirst);
    doc.Undo();
    EXPECT_TRUE(ReadEstate(doc.collection).empty());
    EXPECT_FALSE(doc.Modified());
    doc.Redo();
    doc.Redo();
    EXPECT_EQ(ReadEstate(doc.collection), afterSecond);
    // "Complete" left empty follows the record's flag.
    EXPECT_EQ(BoxAndPapersComplete(EstateOf(doc.collection, *Views()[0]), *Views()[0]),
              Views()[0]->Originalverpackung);
    EXPECT_FALSE(BoxAndPapersComplete(EstateOf(doc.collection, *Views()[1]), *Views()[1]));
}

// A refused change changes nothing and leaves no step.
TEST_F(EstateFlow, RefusedChangesLeaveNoTrace) {
    Open({"1", "2"});
    EstateChange high;
    high.high = 50.0;
    const std::vector<ArticleId> first{Id(0)};
    SetEstate(doc, first, high);
    const auto before = ReadEstate(doc.collection);
    const std::string undoText = doc.UndoText();
    struct Case {
        const char* what;
        EstateChange change;
    };
    EstateChange way, longName, negative, notANumber, infinite, above;
    way.way = "lottery";
    longName.recipient = std::string(201, 'x');
    negative.low = -1.0;
    notANumber.high = std::numeric_limits<double>::quiet_NaN();
    infinite.low = std::numeric_limits<double>::infinity();
    above.low = 60.0; // above the first article's high end of 50
    const Case cases[] = {{"unknown way", way},   {"name too long", longName},
                          {"negative", negative}, {"not a number", notANumber},
                          {"infinite", infinite}, {"low above high", above}};
    const std::vector<ArticleId> both{Id(1), Id(0)};
    for (const Case& c : cases) {
        EXPECT_THROW(SetEstate(doc, both, c.change), EEstateError) << c.what;
        EXPECT_EQ(ReadEstate(doc.collection), before) << c.what;
        EXPECT_EQ(doc.UndoText(), undoText) << c.what;
    }
    // 200 characters (not bytes) are allowed.
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(SetEstate(doc, both, Recipient(umlauts)).changed, 2u);
}

// Articles without their own number are reported and keep nothing, or get the next free numbers
// in the same step.
TEST_F(EstateFlow, ArticlesWithoutTheirOwnNumber) {
    Open({"7", "", "7", "9"});
    const std::vector<ArticleId> all = Ids();
    const EstateResult refused = SetEstate(doc, all, Recipient("Club"));
    EXPECT_EQ(refused.changed, 1u);
    EXPECT_EQ(refused.withoutOwnNumber, (std::vector<ArticleId>{all[0], all[1], all[2]}));
    doc.Undo();

    const EstateResult numbered = SetEstate(doc, all, Recipient("Club"), true);
    EXPECT_EQ(numbered.changed, 4u);
    EXPECT_EQ(numbered.numbered, (std::vector<ArticleId>{all[0], all[1], all[2]}));
    EXPECT_TRUE(numbered.withoutOwnNumber.empty());
    EXPECT_EQ(ReadEstate(doc.collection).size(), 4u);
    EXPECT_EQ(Views()[1]->Inventarnummer.view(), "11"); // after the 10 the first article took
    doc.Undo();
    EXPECT_TRUE(ReadEstate(doc.collection).empty());
    EXPECT_EQ(Views()[1]->Inventarnummer.view(), "");
    EXPECT_EQ(Views()[0]->Inventarnummer.view(), "7");
}

// The ranges summed by way (in the ways' order, none last) and by recipient (names ignoring case,
// none last); an open end counts as the other; articles without details are not counted.
TEST_F(EstateFlow, ResaleTotalsByWayAndRecipient) {
    Open({"1", "2", "3", "4", "5", "6"});
    struct Row {
        const char* recipient;
        const char* way;
        std::optional<double> low, high;
    };
    const Row rows[] = {
        {"Ben", "auction", 100.0, 200.0},
        {"anna", "family", std::nullopt, std::nullopt},
        {"Anna", "auction", 50.0, std::nullopt},
        {"", "dealer", std::nullopt, 30.0},
        {"Ben", "", 10.0, 20.0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EstateChange ch;
        ch.recipient = rows[i].recipient;
        ch.way = rows[i].way;
        ch.low = rows[i].low;
        ch.high = rows[i].high;
        const std::vector<ArticleId> one{Id(i)};
        SetEstate(doc, one, ch);
    }
    const ResaleTotals t = SumResale(doc.collection, Views());
    struct Expect {
        std::string key;
        std::size_t articles, withRange;
        double low, high;
    };
    auto check = [](const std::vector<ResaleTotal>& got, const std::vector<Expect>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].key, want[i].key) << i;
            EXPECT_EQ(got[i].articles, want[i].articles) << want[i].key;
            EXPECT_EQ(got[i].withRange, want[i].withRange) << want[i].key;
            EXPECT_DOUBLE_EQ(got[i].low, want[i].low) << want[i].key;
            EXPECT_DOUBLE_EQ(got[i].high, want[i].high) << want[i].key;
        }
    };
    check(
        t.byWay,
        {{"family", 1, 0, 0, 0}, {"auction", 2, 2, 150, 250}, {"dealer", 1, 1, 30, 30}, {"", 1, 1, 10, 20}});
    check(t.byRecipient, {{"anna", 2, 1, 50, 50}, {"Ben", 2, 2, 110, 220}, {"", 1, 1, 30, 30}});
    EXPECT_EQ(t.all.articles, 5u);
    EXPECT_DOUBLE_EQ(t.all.low, 190);
    EXPECT_DOUBLE_EQ(t.all.high, 300);
    // Only the articles given count.
    const std::vector<ArticleView> first{Views()[0]};
    EXPECT_DOUBLE_EQ(SumResale(doc.collection, first).all.high, 200);

    TAddressLists addresses;
    TAddressList& friends = addresses.AddList("Freunde");
    friends.AddNew().Anzeigename = "Carla J\xE4ger";
    friends.AddNew().Anzeigename = "ben";
    EXPECT_EQ(KnownRecipients(doc.collection, addresses),
              (std::vector<std::string>{"Anna", "Ben", "Carla J\xC3\xA4ger"}));
}
