// Storage places: the tree in the companion, the commands that change it (each one step that undo
// and redo give back exactly: tree, article places and the records' texts), the texts as paths,
// the places made from the texts on first use, the stocktake marks, and the articles following a
// text another command changed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/bulk/BulkCommands.h"
#include "core/bulk/BulkEdit.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/PlaceViews.h"
#include "core/companion/StoragePlaces.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/printing/PlaceLabels.h"
#include "core/search/FilterState.h"
#include "core/support/CompanionDocument.h"
#include "core/text/Cp1252.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

using test::CompanionRows;

struct StoragePlaces : test::CompanionDocument {
    // Opens a collection whose articles have the numbers 1..n and the storage-place texts given
    // (Windows-1252; the rest empty).
    void OpenWith(int articles, const std::vector<std::string>& texts = {}) {
        SaveNumbered("c.fvd", articles, [&](TDaten& a, int n) {
            a.Aufbewahrungsort = n < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(n)] : "";
        });
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    ArticleId Id(std::string_view number) { return Numbered(number)->id; }
    std::string Text(std::string_view number) {
        return std::string(Numbered(number)->Aufbewahrungsort.view());
    }
    PlaceTree Tree() { return PlaceTree::Read(doc.collection.companion); }
    PlaceId PlaceOfNumber(std::string_view number) {
        return PlacedArticles(doc.collection).PlaceOf(*Numbered(number));
    }
    // Everything a place command may change: the records' numbers and texts, the header's highest
    // number, and the three tables.
    std::string State() {
        const Collection& c = doc.collection;
        std::string s = "highest " + std::to_string(c.highestItemNumber) + "\n";
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            s += std::string(a->Inventarnummer.view()) + "=" + std::string(a->Aufbewahrungsort.view()) + "\n";
        s += CompanionRows(c.companion, "SELECT id, parent, name, position, checked FROM place ORDER BY id") +
             "\n";
        s += CompanionRows(c.companion, "SELECT article, place FROM article_place ORDER BY article") + "\n";
        s += CompanionRows(c.companion, "SELECT article, state, date FROM stocktake ORDER BY article");
        return s;
    }
};

} // namespace

// Every command is one step: undo gives back exactly the state before it (tree, article places,
// stocktake marks, the records' texts and numbers), redo exactly the state after it.
TEST_F(StoragePlaces, EveryCommandIsOneStepThatUndoAndRedoGiveBack) {
    OpenWith(8, {"", "", "", "", "Cellar / Crate", "", "", ""});
    // Two articles share a number: they cannot be placed until one gets a number of its own.
    doc.ForTesting().articles.First()->Naechster->Naechster->Naechster->Inventarnummer = "3";
    const PlaceId attic = AddPlace(doc, kNoPlace, "Attic");
    const PlaceId cupboard = AddPlace(doc, attic, "Cupboard 2");
    const PlaceId box = AddPlace(doc, cupboard, "Box 14");
    const PlaceId cellar = AddPlace(doc, kNoPlace, "Cellar");
    const std::vector<ArticleId> first{Id("1"), Id("2")};
    PutArticles(doc, first, box);
    const std::vector<ArticleId> third{Id("6")};
    PutArticles(doc, third, cupboard);

    struct Case {
        const char* name;
        std::function<void()> command;
        std::function<void()> after; // checks of the state after the command
    };
    const std::vector<Case> cases = {
        {"add", [&] { AddPlace(doc, cellar, "Shelf"); },
         [&] { EXPECT_EQ(Tree().Path(Tree().ChildNamed(cellar, "shelf")), "Cellar / Shelf"); }},
        {"rename rewrites the texts inside", [&] { RenamePlace(doc, cupboard, "Wardrobe"); },
         [&] {
             EXPECT_EQ(Text("1"), "Attic / Wardrobe / Box 14");
             EXPECT_EQ(Text("6"), "Attic / Wardrobe");
         }},
        {"move rewrites the texts inside", [&] { MovePlace(doc, cupboard, cellar); },
         [&] {
             EXPECT_EQ(Text("2"), "Cellar / Cupboard 2 / Box 14");
             EXPECT_EQ(Tree().Children(attic).size(), 0u);
         }},
        {"move among siblings", [&] { MovePlace(doc, cellar, kNoPlace, 0); },
         [&] {
             EXPECT_EQ(Tree().Children(kNoPlace), (std::vector<PlaceId>{cellar, attic}));
         }},
        {"delete, articles to another place", [&] { DeletePlace(doc, cupboard, cellar); },
         [&] {
             EXPECT_EQ(Text("1"), "Cellar");
             EXPECT_EQ(Text("6"), "Cellar");
             EXPECT_EQ(Tree().Find(box), nullptr);
         }},
        {"delete, articles to no place", [&] { DeletePlace(doc, attic, kNoPlace); },
         [&] {
             EXPECT_EQ(Text("1"), "");
             EXPECT_EQ(PlaceOfNumber("1"), kNoPlace);
             EXPECT_EQ(Tree().Size(), 1u);
         }},
        {"put articles",
         [&] {
             PutArticles(doc, std::vector<ArticleId>{Id("1"), Id("7"), Id("8")}, cellar);
         },
         [&] {
             EXPECT_EQ(Text("7"), "Cellar");
             EXPECT_EQ(PlaceOfNumber("1"), cellar);
         }},
        {"take out of the places", [&] { PutArticles(doc, first, kNoPlace); },
         [&] { EXPECT_EQ(Text("2"), ""); }},
        {"put with new numbers", [&] { PutArticles(doc, std::vector<ArticleId>{Id("3")}, cellar, true); },
         [&] {
             EXPECT_EQ(Text("9"), "Cellar");
             EXPECT_EQ(doc.collection.highestItemNumber, 9);
         }},
        {"places from the texts", [&] { PlacesFromTexts(doc); },
         [&] {
             EXPECT_EQ(Tree().Path(PlaceOfNumber("5")), "Cellar / Crate");
             EXPECT_EQ(Tree().Children(cellar).size(), 1u);
         }},
        {"stocktake",
         [&] {
             const std::vector<StocktakeMark> marks{{Id("1"), StocktakeState::Present},
                                                    {Id("2"), StocktakeState::Missing}};
             Stocktake(doc, std::vector<PlaceId>{box}, "2025-03-01", marks);
         },
         [&] {
             EXPECT_EQ(Tree().Find(box)->checked, "2025-03-01");
             EXPECT_EQ(MissingArticles(doc.collection), std::vector<ArticleView>{Numbered("2")});
         }},
        {"another command changes a text to another place's path",
         [&] {
             StepRecorder step(doc);
             ArticleHandle a = Numbered("1");
             step.WatchArticle(a);
             a->Aufbewahrungsort = "attic / cupboard 2"; // any case
             step.Commit("change");
         },
         [&] { EXPECT_EQ(PlaceOfNumber("1"), cupboard); }},
        {"another command changes a text to no place's path",
         [&] {
             StepRecorder step(doc);
             ArticleHandle a = Numbered("2");
             step.WatchArticle(a);
             a->Aufbewahrungsort = "Garage";
             step.Commit("change");
         },
         [&] {
             EXPECT_EQ(PlaceOfNumber("2"), kNoPlace);
             EXPECT_EQ(Text("2"), "Garage");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = State();
        const std::size_t steps = doc.Steps().Done();
        c.command();
        ASSERT_EQ(doc.Steps().Done(), steps + 1);
        const std::string after = State();
        ASSERT_NE(after, before);
        c.after();
        doc.Undo();
        EXPECT_EQ(State(), before);
        doc.Redo();
        EXPECT_EQ(State(), after);
        doc.Undo();
        ASSERT_EQ(State(), before);
    }
}

// A refused command changes nothing and records no step; the message says why.
TEST_F(StoragePlaces, RefusedCommandsChangeNothing) {
    OpenWith(3);
    const PlaceId attic = AddPlace(doc, kNoPlace, "Attic");
    const PlaceId cupboard = AddPlace(doc, attic, "Cupboard");
    const PlaceId box = AddPlace(doc, cupboard, "Box");
    AddPlace(doc, kNoPlace, "Cellar");
    PutArticles(doc, std::vector<ArticleId>{Id("1")}, box);
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"into itself", [&] { MovePlace(doc, cupboard, cupboard); }, "into itself"},
        {"into a place inside it", [&] { MovePlace(doc, attic, box); }, "into itself"},
        {"sibling of the same name", [&] { AddPlace(doc, kNoPlace, "ATTIC"); }, "already"},
        {"rename to a sibling's name", [&] { RenamePlace(doc, attic, "cellar"); }, "already"},
        {"move next to a namesake", [&] { MovePlace(doc, box, kNoPlace); }, ""},
        {"empty name", [&] { AddPlace(doc, attic, " \t "); }, "needs a name"},
        {"separator in the name", [&] { AddPlace(doc, attic, "Box 1 / 2"); }, "\" / \""},
        {"name too long", [&] { AddPlace(doc, attic, std::string(kPlaceNameMax + 1, 'x')); }, "at most"},
        {"no such place", [&] { RenamePlace(doc, 999, "X"); }, "does not exist"},
        {"no such parent", [&] { AddPlace(doc, 999, "X"); }, "does not exist"},
        {"articles into a deleted place", [&] { DeletePlace(doc, attic, box); }, "deleted with them"},
    };
    AddPlace(doc, kNoPlace, "Box"); // a namesake at the top for the move above
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = State();
        const std::size_t steps = doc.Steps().Done();
        try {
            c.command();
            ADD_FAILURE() << "not refused";
        } catch (const EPlaceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(State(), before);
        EXPECT_EQ(doc.Steps().Done(), steps);
        EXPECT_FALSE(doc.CommandOpen());
    }
    // A name that only changes its case is no clash with itself; a name as it was is no step.
    RenamePlace(doc, attic, "ATTIC");
    EXPECT_EQ(Text("1"), "ATTIC / Cupboard / Box");
    const std::size_t steps = doc.Steps().Done();
    RenamePlace(doc, attic, " ATTIC ");
    EXPECT_EQ(doc.Steps().Done(), steps);
}

// The record's text is the path in Windows-1252, at most kStorageTextMax bytes: a deep path keeps
// its innermost places behind an ellipsis, one long name is cut at its end.
TEST_F(StoragePlaces, RecordTextsArePathsWithinTheirBound) {
    OpenWith(2);
    const PlaceId room = AddPlace(doc, kNoPlace, "Spielzimmer \xC3\xA4"); // UTF-8 "ä"
    const PlaceId box =
        AddPlace(doc, room, "Kiste \xE2\x82\xAC 5 \xE4\xB8\xAD"); // euro sign, a CJK character
    EXPECT_EQ(Tree().Path(box), "Spielzimmer \xC3\xA4 / Kiste \xE2\x82\xAC 5 \xE4\xB8\xAD");
    EXPECT_EQ(Tree().RecordText(box), "Spielzimmer \xE4 / Kiste \x80 5 ?");

    PlaceId deepest = kNoPlace;
    for (int i = 0; i < 40; ++i) deepest = AddPlace(doc, deepest, "Level " + std::to_string(i));
    const std::string deep = Tree().RecordText(deepest);
    EXPECT_LE(deep.size(), kStorageTextMax);
    EXPECT_EQ(deep.substr(0, 4), "\x85 / ");
    EXPECT_EQ(deep.substr(deep.size() - 19), "Level 38 / Level 39");
    EXPECT_EQ(deep.substr(4, 6), "Level "); // whole names behind the ellipsis

    const PlaceId longName = AddPlace(doc, room, std::string(kPlaceNameMax, 'x'));
    const PlaceId inner = AddPlace(doc, longName, std::string(kPlaceNameMax, 'y'));
    const PlaceId innermost = AddPlace(doc, inner, std::string(kPlaceNameMax, 'z'));
    const std::string cut = Tree().RecordText(innermost);
    EXPECT_EQ(cut, "\x85 / " + std::string(kPlaceNameMax, 'y') + " / " + std::string(kPlaceNameMax, 'z'));

    PutArticles(doc, std::vector<ArticleId>{Id("1")}, deepest);
    EXPECT_EQ(Text("1"), deep);
    // The cut text is still the place's: the check at a command's end leaves the article there.
    const std::string before = State();
    FollowStorageTexts(doc.ForTesting());
    EXPECT_EQ(PlaceOfNumber("1"), deepest);
    EXPECT_EQ(State(), before);
}

// First use: the distinct texts become places ("A / B / C" three levels, letters without case,
// blanks and empty parts left out); the articles go into them and their texts become the paths.
TEST_F(StoragePlaces, PlacesFromTheTexts) {
    OpenWith(12, {"Attic / Box 1", "attic /  box 1 ", "Attic / Box 2", "   ", "Cellar", " / Cellar / ",
                  "Attic/Box 3", "Garage / Shelf / Crate", "", std::string(kStorageTextMax + 1, 'L'),
                  "Keller \xE4", "Attic / Box 2"});
    Numbered("12")->Inventarnummer = "11"; // 11 and 12 share a number
    EXPECT_EQ(UnplacedTexts(doc.collection).articles, 9u);
    EXPECT_EQ(UnplacedTexts(doc.collection).withoutOwnNumber, 2u);
    const SeedResult r = PlacesFromTexts(doc);
    const PlaceTree tree = Tree();
    std::vector<std::string> paths;
    for (const Place& p : tree.Places()) paths.push_back(tree.Path(p.id));
    EXPECT_EQ(paths, (std::vector<std::string>{"Attic", "Attic / Box 1", "Attic / Box 2", "Cellar",
                                               "Attic/Box 3", "Garage", "Garage / Shelf",
                                               "Garage / Shelf / Crate", "Keller \xC3\xA4"}));
    EXPECT_EQ(r.places, 9u);
    EXPECT_EQ(r.articles, 7u);
    EXPECT_EQ(r.withoutOwnNumber.size(), 2u);
    EXPECT_EQ(Text("2"), "Attic / Box 1");
    EXPECT_EQ(Text("6"), "Cellar");
    EXPECT_EQ(Text("4"), "   ");
    EXPECT_EQ(Text("10"), std::string(kStorageTextMax + 1, 'L')); // too long to be a path: left alone
    EXPECT_EQ(PlaceOfNumber("1"), PlaceOfNumber("2"));
    EXPECT_EQ(UnplacedTexts(doc.collection).articles, 2u); // the two sharing a number

    // Again, with numbers given: only those two are new, into the place their text names.
    const SeedResult again = PlacesFromTexts(doc, true);
    EXPECT_EQ(again.places, 0u);
    EXPECT_EQ(again.articles, 2u);
    EXPECT_EQ(again.numbered.size(), 2u);
    EXPECT_EQ(Tree().Path(PlaceOfNumber("13")), "Keller \xC3\xA4");
    EXPECT_EQ(Tree().Path(PlaceOfNumber("14")), "Attic / Box 2");
    EXPECT_EQ(UnplacedTexts(doc.collection).articles, 0u);
    EXPECT_EQ(PlacesFromTexts(doc).articles, 0u);
}

// Putting articles: those without a number of their own are reported (or numbered on request);
// moving loses the stocktake mark, staying keeps it; counts with the places inside.
TEST_F(StoragePlaces, PuttingAndCountingArticles) {
    OpenWith(6);
    Numbered("5")->Inventarnummer = "";
    const PlaceId shelf = AddPlace(doc, kNoPlace, "Shelf");
    const PlaceId box = AddPlace(doc, shelf, "Box");
    const std::vector<ArticleId> all{Id("1"), Id("2"), Id("3"), Id(""), Id("1")};
    EXPECT_EQ(WithoutOwnNumber(doc.collection, all), std::vector<ArticleId>{Id("")});
    const PutResult r = PutArticles(doc, all, box);
    EXPECT_EQ(r.placed, 3u);
    EXPECT_EQ(r.withoutOwnNumber, std::vector<ArticleId>{Id("")});
    EXPECT_EQ(doc.UndoText(), "Undo move to storage place (3 articles)");
    PutArticles(doc, std::vector<ArticleId>{Id("4")}, shelf);

    const std::vector<StocktakeMark> marks{{Id("1"), StocktakeState::Missing},
                                           {Id("2"), StocktakeState::Missing}};
    EXPECT_EQ(Stocktake(doc, std::vector<PlaceId>{box}, "2025-01-02", marks), 2u);
    PutArticles(doc, std::vector<ArticleId>{Id("1")}, shelf);
    PutArticles(doc, std::vector<ArticleId>{Id("2")}, box); // where it was: the mark stays
    EXPECT_EQ(StocktakeOf(doc.collection, *Numbered("1")), StocktakeState::None);
    EXPECT_EQ(StocktakeOf(doc.collection, *Numbered("2")), StocktakeState::Missing);

    const PlacedArticles placed(doc.collection);
    const auto within = CountsWithin(Tree(), placed);
    EXPECT_EQ(within.at(shelf), 4u);
    EXPECT_EQ(within.at(box), 2u);
    const std::vector<PlaceId> both{shelf, box};
    EXPECT_EQ(placed.InAny(both).size(), 4u);
    EXPECT_EQ(placed.In(box), (std::vector<ArticleView>{Numbered("2"), Numbered("3")}));
}

// The rows of a place follow the article's number, and its deletion, like every companion row.
TEST_F(StoragePlaces, PlacesFollowNumbersAndSurviveSaving) {
    OpenWith(3);
    const PlaceId box = AddPlace(doc, kNoPlace, "Box");
    PutArticles(doc, std::vector<ArticleId>{Id("1"), Id("2")}, box);
    {
        StepRecorder step(doc);
        step.WatchArticle(Numbered("1"));
        Numbered("1")->Inventarnummer = "100";
        step.Commit("number");
    }
    EXPECT_EQ(PlaceOfNumber("100"), box);
    ASSERT_TRUE(doc.Save());

    Document other{prompter, dialogs, view, Options()};
    ASSERT_TRUE(other.OpenFile(dir / "c.fvd"));
    const PlacedArticles placed(other.collection);
    EXPECT_EQ(placed.Size(), 2u);
    EXPECT_EQ(PlaceTree::Read(other.collection.companion).Path(box), "Box");
}

// The companion comes from outside: parents that are missing, the place itself or a circle still
// give a tree whose every walk ends.
TEST_F(StoragePlaces, ATreeWithBrokenParentsStillReads) {
    Companion c;
    c.Exec("INSERT INTO place(id, parent, name, position) VALUES (1, NULL, 'Top', 0), (2, 1, 'In top', 0),"
           "(3, 99, 'Lost parent', 0), (4, 4, 'Own parent', 0), (5, 6, 'Circle a', 0), (6, 7, 'Circle b', 0),"
           "(7, 5, 'Circle c', 0), (8, 6, 'Below the circle', 0)");
    const PlaceTree t = PlaceTree::Read(c);
    ASSERT_EQ(t.Size(), 8u);
    for (const Place& p : t.Places()) {
        EXPECT_FALSE(t.Path(p.id).empty());
        EXPECT_TRUE(t.IsWithin(p.id, p.id));
    }
    EXPECT_EQ(t.Find(3)->parent, kNoPlace);
    EXPECT_EQ(t.Find(4)->parent, kNoPlace);
    EXPECT_EQ(t.Find(5)->parent, kNoPlace); // the circle broken at its smallest id
    EXPECT_EQ(t.Path(8), "Circle a / Circle c / Circle b / Below the circle");
    EXPECT_EQ(t.Subtree(5), (std::vector<PlaceId>{5, 7, 6, 8}));
    EXPECT_FALSE(t.IsWithin(5, 8));
}

// 2,000 places (a wide tree, and a chain 2,000 deep) are read, written as texts, made from texts
// and renamed in well under a second each: nothing walks the tree once per place per place.
TEST_F(StoragePlaces, TwoThousandPlacesStayFast) {
    std::vector<std::string> texts;
    for (int room = 0; room < 10; ++room)
        for (int cupboard = 0; cupboard < 10; ++cupboard)
            for (int box = 0; box < 19; ++box)
                texts.push_back("Room " + std::to_string(room) + " / Cupboard " + std::to_string(cupboard) +
                                " / Box " + std::to_string(box));
    OpenWith(static_cast<int>(texts.size()), texts);
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };

    auto start = Clock::now();
    const SeedResult r = PlacesFromTexts(doc);
    EXPECT_EQ(r.places, 10u + 100u + 1900u);
    EXPECT_EQ(r.articles, texts.size());
    EXPECT_LT(seconds(start), 2.0);

    start = Clock::now();
    RenamePlace(doc, Tree().ChildNamed(kNoPlace, "Room 0"), "Loft");
    EXPECT_EQ(Text("1"), "Loft / Cupboard 0 / Box 0");
    doc.Undo();
    EXPECT_EQ(Text("1"), "Room 0 / Cupboard 0 / Box 0");
    EXPECT_LT(seconds(start), 2.0);

    PlaceId at = kNoPlace;
    {
        StepRecorder step(doc);
        Companion& c = step.Edit().companion;
        for (int i = 0; i < 2000; ++i) {
            CompanionQuery q(c.Db(), "INSERT INTO place(parent, name) VALUES (?1, ?2) RETURNING id");
            if (at == kNoPlace)
                q.BindNull(1);
            else
                q.Bind(1, at);
            q.Bind(2, "Level " + std::to_string(i));
            ASSERT_TRUE(q.Next());
            at = q.Int(0);
        }
        step.Commit("chain");
    }
    start = Clock::now();
    const PlaceTree tree = Tree();
    std::size_t bytes = 0;
    for (const Place& p : tree.Places()) bytes += tree.RecordText(p.id).size();
    EXPECT_EQ(tree.Size(), 4010u);
    EXPECT_LE(bytes, tree.Size() * kStorageTextMax);
    PutArticles(doc, std::vector<ArticleId>{Id("1")}, at);
    EXPECT_LT(seconds(start), 2.0);
}

// The list's views: the articles of a place with the places inside it, and those marked missing;
// the wish-model state still applies, and a place that is gone shows nothing.
TEST_F(StoragePlaces, ViewsOfAPlaceAndOfTheMissing) {
    OpenWith(5);
    const PlaceId shelf = AddPlace(doc, kNoPlace, "Shelf");
    const PlaceId box = AddPlace(doc, shelf, "Box");
    PutArticles(doc, std::vector<ArticleId>{Id("1")}, shelf);
    PutArticles(doc, std::vector<ArticleId>{Id("2"), Id("3")}, box);
    const std::vector<StocktakeMark> marks{{Id("3"), StocktakeState::Missing},
                                           {Id("2"), StocktakeState::Present}};
    Stocktake(doc, std::vector<PlaceId>{box}, "2025-02-03", marks);

    auto shown = [&](const FilterState& f) {
        const std::unique_ptr<ViewFilter> filter = f.MakeViewFilter(kAllCategories, &doc.collection);
        std::string numbers;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster)
            if (filter->Accepts(*a, doc.collection.CategoryOf(*a), true)) numbers += a->Inventarnummer.view();
        return numbers;
    };
    FilterState f;
    f.SetPlaceView(shelf, PlaceViewLabel(Tree(), box));
    EXPECT_EQ(f.Label(), "[storage place: Shelf / Box]");
    EXPECT_TRUE(f.Active());
    EXPECT_EQ(shown(f), "123");
    f.SetPlaceView(box, "");
    EXPECT_EQ(shown(f), "23");
    EXPECT_FALSE(f.MakeViewFilter(kAllCategories, &doc.collection)
                     ->Accepts(*Numbered("2"), doc.collection.CategoryOf(*Numbered("2")), false));
    f.SetMissingView();
    EXPECT_FALSE(f.PlaceViewOn());
    EXPECT_EQ(f.Label(), kMissingLabel);
    EXPECT_EQ(shown(f), "3");
    DeletePlace(doc, shelf, kNoPlace);
    f.SetPlaceView(box, "");
    EXPECT_EQ(shown(f), "");
    f.Clear();
    EXPECT_FALSE(f.Active());
}

// A label per place: its path, the articles in it and in the places inside it (its own first),
// and a QR code leading to the place's catalogue page when the address is known, else its path.
TEST_F(StoragePlaces, LabelsOfPlaces) {
    OpenWith(16);
    const PlaceId attic = AddPlace(doc, kNoPlace, "Dachboden \xC3\xA4");
    const PlaceId box = AddPlace(doc, attic, "Box 14");
    std::vector<ArticleId> many;
    for (int n = 3; n <= 16; ++n) many.push_back(Id(std::to_string(n)));
    PutArticles(doc, many, box);
    PutArticles(doc, std::vector<ArticleId>{Id("2")}, attic);
    Numbered("2")->Firma = "";
    Numbered("2")->Nummer = "";
    Numbered("2")->NummerPraefix = "";
    Numbered("2")->NummerSuffix = "";
    Numbered("2")->Beschreibung = "";

    const std::vector<PlaceId> chosen{box, 999, attic};
    const std::vector<BoxLabel> plain = PlaceLabels(doc.collection, chosen, "");
    ASSERT_EQ(plain.size(), 2u) << "a place that is gone gets no label";
    EXPECT_EQ(plain[0].path, "Dachboden \xE4 / Box 14");
    EXPECT_EQ(plain[0].count, 14);
    EXPECT_EQ(plain[0].lines.size(), kPlaceLabelLines);
    EXPECT_EQ(plain[0].lines[0], ArticleLabel(*Numbered("3")));
    EXPECT_EQ(plain[0].qrText, "Dachboden \xC3\xA4 / Box 14");
    EXPECT_EQ(plain[1].count, 15);
    EXPECT_EQ(plain[1].lines[0], "article 2") << "its own articles first";

    const std::vector<BoxLabel> web = PlaceLabels(doc.collection, chosen, "https://example.org/trains");
    EXPECT_EQ(web[0].qrText, "https://example.org/trains/#place/" + std::to_string(box));

    const struct {
        const char* catalogue;
        const char* page;
    } addresses[] = {
        {"https://example.org/trains/", "https://example.org/trains/#place/7"},
        {" https://example.org/trains/index.HTML#v=2&a=3 ", "https://example.org/trains/index.HTML#place/7"},
        {"file:///home/me/trains web/index.htm", "file:///home/me/trains web/index.htm#place/7"},
        {"example.org", "example.org/#place/7"},
        {"  ", ""},
        {"#place/3", ""},
    };
    for (const auto& a : addresses) EXPECT_EQ(PlacePageAddress(a.catalogue, 7), a.page) << a.catalogue;
}

// Only the articles a command changed follow their texts: a text another program left behind
// stays as it is until its article is changed.
TEST_F(StoragePlaces, OnlyTheArticlesACommandChangedFollowTheirTexts) {
    OpenWith(3);
    const PlaceId box = AddPlace(doc, kNoPlace, "Box");
    PutArticles(doc, std::vector<ArticleId>{Id("1"), Id("2")}, box);
    Numbered("1")->Aufbewahrungsort = "Elsewhere"; // as another program left it
    auto change = [&](const char* number) {
        StepRecorder step(doc);
        step.WatchArticle(Numbered(number));
        Numbered(number)->Beschreibung = "changed";
        return step.Commit("change");
    };
    ASSERT_TRUE(change("2"));
    EXPECT_EQ(PlaceOfNumber("1"), box);
    EXPECT_EQ(PlaceOfNumber("2"), box);
    ASSERT_TRUE(change("1"));
    EXPECT_EQ(PlaceOfNumber("1"), kNoPlace);
    EXPECT_EQ(Text("1"), "Elsewhere");
    doc.Undo();
    EXPECT_EQ(PlaceOfNumber("1"), box);
}

// A bulk change of the storage-place text (the edit window for several articles) moves the
// articles with it, in the same step.
TEST_F(StoragePlaces, ABulkChangeOfTheTextMovesTheArticles) {
    OpenWith(4);
    const PlaceId shelf = AddPlace(doc, kNoPlace, "Shelf");
    const PlaceId box = AddPlace(doc, shelf, "Box");
    PutArticles(doc, std::vector<ArticleId>{Id("1"), Id("2"), Id("3")}, box);
    BulkEdit edit;
    ASSERT_TRUE(edit.Set("Aufbewahrungsort", std::string("shelf")));
    const std::vector<ArticleView> two{Numbered("1"), Numbered("2")};
    BulkEditPlanResult planned = PlanBulkEdit(doc.collection, two, std::move(edit), 46000.0);
    ASSERT_TRUE(planned.plan);
    BulkEditCommand command(std::move(*planned.plan));
    ASSERT_TRUE(doc.Run(command));
    EXPECT_EQ(PlaceOfNumber("1"), shelf);
    EXPECT_EQ(PlaceOfNumber("2"), shelf);
    EXPECT_EQ(PlaceOfNumber("3"), box);
    doc.Undo();
    EXPECT_EQ(PlaceOfNumber("1"), box);
    EXPECT_EQ(Text("1"), "Shelf / Box");
}
