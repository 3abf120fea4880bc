#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/view/TypeAhead.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

ColumnLayout Layout(std::initializer_list<int> ids) {
    ColumnLayout l;
    for (int id : ids) l.push_back(TZelle{id, 100, kLinksbuendig});
    return l;
}

// Field ids: 1 maker, 10 type, 16 colour, 17 price. Articles, in display order:
//   0 cat 1 "Märklin"     colour "rot"   description "Dampflok"
//   1 cat 1 "MÄRKLIN"     type "BR 50"
//   2 cat 2 "Roco"        description "Güterwagen", price 12.5
//   3 cat 2 "fleischmann" colour "BLAU"
struct TypeAheadFixture : ::testing::Test {
    Collection c;
    Settings s;
    LocaleFormats loc;
    std::vector<ArticleHandle> all;

    TypeAheadFixture() {
        c.currency = "EUR";
        c.categories.resize(2);
        c.categories[0].Name = "Loks";
        c.categories[1].Name = "Wagen";
        c.RecomputeExtraCaptions();
        Add(1, "M\xE4rklin")->Farbe = "rot";
        all.back()->Beschreibung = "Dampflok";
        Add(1, "M\xC4RKLIN")->Baureihe = "BR 50";
        Add(2, "Roco")->Beschreibung = "G\xFCterwagen";
        all.back()->Preis = 12.5;
        Add(2, "fleischmann")->Farbe = "BLAU";
        c.currentCategory = kAllCategories;
    }
    ArticleHandle Add(int32_t cat, const char* maker) {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = cat;
        a->Firma = maker;
        a->Stueck = 1;
        all.push_back(a);
        return a;
    }
    std::vector<int> Indexes(const std::vector<ArticleHandle>& rows) const {
        std::vector<int> out;
        for (ArticleHandle a : rows)
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i] == a) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<int> Find(const ColumnLayout& layout, const std::string& typed) {
        CellFormatter cells(c, s, loc);
        TypeAhead t;
        t.Prepare(all, cells, layout);
        return Indexes(t.Narrow(typed));
    }
};

TEST_F(TypeAheadFixture, MatchTable) {
    struct Case {
        const char* what;
        ColumnLayout layout;
        std::string typed;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"empty text: every row", Layout({1}), "", {0, 1, 2, 3}},
        {"ASCII letters fold both ways", Layout({1}), "rKLiN", {0, 1}},
        {"the description counts though it is no column", Layout({1}), "DAMPF", {0}},
        {"m folds, the umlaut stays: ä", Layout({1}), "m\xE4", {0}},
        {"m folds, the umlaut stays: Ä", Layout({1}), "m\xC4", {1}},
        {"ü only in a description", Layout({1}), "\xFC", {2}},
        {"Ü does not find ü", Layout({1}), "\xDC", {}},
        {"a column the view does not show is not searched", Layout({1}), "blau", {}},
        {"the same text once its column is shown", Layout({1, 16}), "blau", {3}},
        {"a column of another field", Layout({10}), "br 5", {1}},
        {"a match never spans two cells", Layout({1, 16}), "mannblau", {}},
        {"numbers as the list shows them", Layout({17}), "12,50", {2}},
        {"nothing contains it", Layout({1, 16}), "xyz", {}},
        {"empty layout: the description alone", Layout({}), "wagen", {2}},
    };
    for (const Case& k : cases) EXPECT_EQ(Find(k.layout, k.typed), k.rows) << k.what;
}

// Typing, deleting and replacing in one prepared view give what a fresh search gives.
TEST_F(TypeAheadFixture, KeystrokesAgreeWithAFreshSearch) {
    CellFormatter cells(c, s, loc);
    const ColumnLayout layout = Layout({1, 16});
    TypeAhead t;
    t.Prepare(all, cells, layout);
    const std::vector<std::string> keystrokes = {"m", "ma", "man", "mann", "man", "",
                                                 "r", "ro", "rot", "o",    "BL",  std::string("a\0b", 3)};
    for (const std::string& typed : keystrokes) {
        const std::vector<int> got = Indexes(t.Narrow(typed));
        EXPECT_EQ(got, Find(layout, typed)) << typed;
        EXPECT_EQ(t.Typed(), typed);
    }
    t.Clear();
    EXPECT_FALSE(t.Prepared());
    EXPECT_TRUE(t.Narrow("m").empty());
}

TEST_F(TypeAheadFixture, KeptRowsAreSummedAnew) {
    ViewRows rows;
    rows.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    ASSERT_EQ(rows.Count(), 4);
    rows.Keep({all[0], all[2]});
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Sums().positions, 2);
    EXPECT_EQ(rows.Sums().pieces, 2);
    EXPECT_DOUBLE_EQ(rows.Sums().catalogue, 12.5);
    EXPECT_EQ(rows.RowOf(all[2]), 1);
    EXPECT_EQ(rows.RowOf(all[1]), -1);
}

} // namespace
} // namespace kv
