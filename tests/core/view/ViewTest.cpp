#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/view/CategoryShortcuts.h"
#include "core/view/ColumnChooser.h"
#include "core/view/LayoutEditing.h"
#include "core/view/ViewPredicate.h"
#include "core/view/ViewRows.h"
#include "core/view/ViewState.h"
#include "core/view/WindowCaption.h"

namespace kv {
namespace {

// Categories by kind: 1 locomotive, 2 freight car, 3 narrow gauge, 4 track + signals.
// Articles as (category, pieces, price): the names say which.
struct ViewFixture : ::testing::Test {
    Collection c;
    ViewState v;

    ViewFixture() {
        const int32_t kinds[] = {kKatArtLok, kKatArtGueterwagen, kKatArtSchmalspur,
                                 kKatArtGleis | kKatSignale};
        for (int32_t k : kinds) {
            c.categories.emplace_back();
            c.categories.back().KatArt = k;
        }
        Add(1, 1, 100, 80); // loco
        Add(2, 0, 30, 0);   // wish model wagon
        Add(3, 2, 50, 40);  // narrow gauge
        Add(4, 10, 2, 1);   // track
        Add(1, 0, 400, 0);  // wish model loco
        Add(9, 3, 10, 10);  // category number off the list: counts as category 1's kind
    }
    void Add(int32_t cat, int32_t pieces, double price, double purchase) {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = cat;
        a->Stueck = pieces;
        a->Preis = price;
        a->Kaufpreis = purchase;
        a->Schaetzwert = price / 2;
    }
    // Positions in the stored chain (from 0) of the rows.
    std::vector<int> Rows() {
        ViewRows r;
        r.Rebuild(c, ViewPredicate(c, v.pseudoMask));
        const auto all = c.articles.InStoredOrder();
        std::vector<int> out;
        for (ArticleHandle a : r.Rows())
            out.push_back(static_cast<int>(std::find(all.begin(), all.end(), a) - all.begin()));
        return out;
    }
};

TEST_F(ViewFixture, PredicateByViewWishStateAndPseudoMask) {
    struct Case {
        int32_t view;
        WishFilter wish;
        int pseudo; // index into the pseudo-categories, -1 none
        std::vector<int> rows;
    };
    const Case cases[] = {
        {kAllCategories, WishFilter::All, -1, {0, 1, 2, 3, 4, 5}},
        {kAllCategories, WishFilter::OnlyWishModels, -1, {1, 4}},
        {kAllCategories, WishFilter::NoWishModels, -1, {0, 2, 3, 5}},
        {1, WishFilter::All, -1, {0, 4}},
        {1, WishFilter::NoWishModels, -1, {0}},
        {9, WishFilter::All, -1, {5}},
        {kAllCategories, WishFilter::All, 0, {0, 4, 5}},       // locomotives and railcars
        {kAllCategories, WishFilter::All, 1, {1}},             // coaches and freight cars
        {kAllCategories, WishFilter::NoWishModels, 2, {0, 5}}, // rolling stock, no narrow gauge
        {kAllCategories, WishFilter::All, 3, {3}},             // accessories
        {2, WishFilter::All, 0, {1}},                          // the mask only narrows all articles
        {kNoView, WishFilter::All, -1, {}},
    };
    for (const Case& k : cases) {
        c.currentCategory = k.view;
        c.wishFilter = k.wish;
        v.ClearPseudoCategory();
        if (k.pseudo >= 0) v.ChoosePseudoCategory(kPseudoCategories[static_cast<std::size_t>(k.pseudo)]);
        EXPECT_EQ(Rows(), k.rows) << k.view << " " << static_cast<int>(k.wish) << " " << k.pseudo;
    }
}

TEST_F(ViewFixture, PseudoCategoryMasksAndTitles) {
    const std::pair<int32_t, const char*> expected[] = {{3, "Locomotions and railcars"},
                                                        {12, "Coaches and freight cars"},
                                                        {31, "Rolling stock"},
                                                        {8128, "All accessory material"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(kPseudoCategories[i].mask, expected[i].first);
        EXPECT_EQ(kPseudoCategories[i].title, expected[i].second);
    }
}

struct RejectAll : ViewFilter {
    mutable bool sawWishVerdict = false;
    bool Accepts(const TDaten&, const TKategorie&, bool wishOk) const override {
        sawWishVerdict |= !wishOk;
        return false;
    }
};
struct PassWish : ViewFilter {
    bool Accepts(const TDaten&, const TKategorie&, bool wishOk) const override { return wishOk; }
};

TEST_F(ViewFixture, AFilterDecidesInsteadOfThePseudoMask) {
    c.wishFilter = WishFilter::OnlyWishModels;
    v.ChoosePseudoCategory(kPseudoCategories[3]);
    PassWish pass;
    ViewRows r;
    r.Rebuild(c, ViewPredicate(c, v.pseudoMask, &pass));
    EXPECT_EQ(r.Count(), 2); // both wish models, although neither is an accessory
    RejectAll none;
    r.Rebuild(c, ViewPredicate(c, v.pseudoMask, &none));
    EXPECT_EQ(r.Count(), 0);
    EXPECT_TRUE(none.sawWishVerdict);
}

TEST_F(ViewFixture, RowsFollowTheDisplayChainWithSums) {
    std::vector<ArticleHandle> reversed = c.articles.InStoredOrder();
    std::reverse(reversed.begin(), reversed.end());
    c.articles.Reorder(reversed);
    c.wishFilter = WishFilter::All;
    ViewRows r;
    r.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    EXPECT_EQ(r.Rows(), reversed);
    const ViewSums& s = r.Sums();
    EXPECT_EQ(s.positions, 6);
    EXPECT_EQ(s.pieces, 16);
    EXPECT_DOUBLE_EQ(s.catalogue, 100 + 100 + 20 + 30);
    EXPECT_DOUBLE_EQ(s.purchase, 80 + 80 + 10 + 30);
    EXPECT_DOUBLE_EQ(s.estimate, 125);
    EXPECT_EQ(r.RowOf(reversed[2]), 2);
    EXPECT_EQ(r.At(6), nullptr);
    EXPECT_EQ(r.At(-1), nullptr);
    c.currentCategory = 2;
    c.wishFilter = WishFilter::NoWishModels;
    r.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.Sums().pieces, 0);
    EXPECT_EQ(r.RowOf(reversed[0]), -1);
}

TEST_F(ViewFixture, ARebuildAfterReorderingAndFreeingFollowsTheNewChain) {
    ViewRows r;
    r.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    std::vector<ArticleHandle> order = c.articles.InStoredOrder();
    c.articles.Destroy(order[1]);
    order.erase(order.begin() + 1);
    std::rotate(order.begin(), order.begin() + 2, order.end());
    c.articles.Reorder(order);
    r.Rebuild(c, ViewPredicate(c, kNoPseudoMask));
    EXPECT_EQ(r.Rows(), order);
    EXPECT_EQ(r.Sums().pieces, 16);
}

TEST(WishModelCommands, TogglesReturnToOff) {
    EXPECT_EQ(ToggledOnlyWishModels(WishFilter::All), WishFilter::OnlyWishModels);
    EXPECT_EQ(ToggledOnlyWishModels(WishFilter::OnlyWishModels), WishFilter::All);
    EXPECT_EQ(ToggledOnlyWishModels(WishFilter::NoWishModels), WishFilter::OnlyWishModels);
    EXPECT_EQ(ToggledNoWishModels(WishFilter::All), WishFilter::NoWishModels);
    EXPECT_EQ(ToggledNoWishModels(WishFilter::NoWishModels), WishFilter::All);
    EXPECT_EQ(ToggledNoWishModels(WishFilter::OnlyWishModels), WishFilter::NoWishModels);
}

TEST(ViewCodes, RefreshCodesKeepTheView) {
    Collection c;
    c.categories.resize(3);
    ApplyViewCode(c, 2);
    ApplyViewCode(c, kRefreshView);
    ApplyViewCode(c, kRefreshViewToo);
    EXPECT_EQ(c.currentCategory, 2);
    c.categories[1].Zellen = {TZelle{47, 60, kZentriert}};
    EXPECT_EQ(&ActiveLayout(c), &c.categories[1].Zellen);
    ApplyViewCode(c, kAllCategories);
    EXPECT_EQ(&ActiveLayout(c), &c.allArticlesLayout);
    ApplyViewCode(c, 7); // names no category
    EXPECT_EQ(&ActiveLayout(c), &c.allArticlesLayout);
}

TEST(WindowCaption, PartsInOrder) {
    struct Case {
        CaptionParts parts;
        const char* expected;
    };
    const Case cases[] = {
        {{0, "", "", "", "", WishFilter::All, false, ""}, "KV Rolvenda"},
        {{kAllCategories, "", "", "/home/u/Sammlung.fvd", "[filtered]", WishFilter::OnlyWishModels, false,
          ""},
         "KV Rolvenda - Overall view: all articles - Sammlung - [filtered] - Only desired items"},
        {{3, "Dampfloks", "Rolling stock", "C:\\Daten\\Meine.Bahn.fvd", "", WishFilter::NoWishModels, true,
          ""},
         "KV Rolvenda - Overall view: Dampfloks - Meine.Bahn - No desired items [write protected]"},
        {{kAllCategories, "", "Rolling stock", "", "[to be serviced]", WishFilter::All, false, ""},
         "KV Rolvenda - Overall view: Rolling stock - [to be serviced]"},
        {{kAllCategories, "", "", "a.fvd", "[filtered]", WishFilter::NoWishModels, false, "m\xE4rk"},
         "KV Rolvenda - Overall view: all articles - a - [filtered] - [search: \"m\xE4rk\"] - No desired "
         "items"},
    };
    for (const Case& k : cases) EXPECT_EQ(WindowCaption(k.parts), k.expected);
}

TEST(CategoryShortcuts, DigitsThenCtrlThenAltForTwelveAndMore) {
    std::vector<std::string> texts;
    for (int n = 1; n <= 12; ++n) texts.push_back(ShortcutOfCategory(n)->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Ctrl+1",
                                               "Ctrl+2"}));
    EXPECT_EQ(ShortcutOfCategory(20)->Text(), "Ctrl+0");
    EXPECT_EQ(ShortcutOfCategory(21)->Text(), "Alt+1");
    EXPECT_EQ(ShortcutOfCategory(30)->Text(), "Alt+0");
    EXPECT_FALSE(ShortcutOfCategory(31));
    EXPECT_FALSE(ShortcutOfCategory(0));

    EXPECT_EQ(CategoryOfDigitKey(1, 12), 1);
    EXPECT_EQ(CategoryOfDigitKey(0, 12), 10);
    EXPECT_FALSE(CategoryOfDigitKey(5, 3));
    EXPECT_FALSE(CategoryOfDigitKey(0, 9));
}

TEST(ColumnChooser, OldColumnsKeepTheirPlaceThenNewOnesInDialogOrder) {
    const ColumnLayout old = {
        {12, 272, kLinksbuendig}, {3, 63, kRechtsbuendig}, {17, 80, kRechtsbuendig}, {5, 15, kZentriert}};
    // 17 unchecked; 3 and 12 kept; 101, 1 and 74 new (the dialog puts 1 first, 101 last); 12
    // twice and the box-less 36 and 26 are dropped.
    const ColumnLayout chosen = ChosenLayout(old, {101, 3, 12, 74, 1, 5, 12, 36, 26});
    const ColumnLayout expected = {{12, 272, kLinksbuendig}, {3, 63, kRechtsbuendig},
                                   {5, 15, kZentriert},      {1, 100, kLinksbuendig},
                                   {74, 100, kLinksbuendig}, {101, 100, kLinksbuendig}};
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(ChosenLayout(old, {}).empty());
    EXPECT_EQ(ChooserBoxes().size(), 111u - 9u + 3u); // and the loan and service columns
}

TEST(LayoutEditing, MoveColumnAndEqualise) {
    ColumnLayout l = {{1, 10, 0}, {2, 20, 0}, {3, 30, 0}, {4, 40, 0}};
    ASSERT_TRUE(MoveColumn(l, 2, 0));
    EXPECT_EQ(l, (ColumnLayout{{3, 30, 0}, {1, 10, 0}, {2, 20, 0}, {4, 40, 0}}));
    ASSERT_TRUE(MoveColumn(l, 0, 3));
    EXPECT_EQ(l, (ColumnLayout{{1, 10, 0}, {2, 20, 0}, {4, 40, 0}, {3, 30, 0}}));
    EXPECT_FALSE(MoveColumn(l, 4, 0));
    EXPECT_FALSE(MoveColumn(l, 1, 1));

    Collection c;
    c.categories.resize(2);
    c.currentCategory = 2;
    c.categories[1].Zellen = {{47, 55, kZentriert}, {2, 30, kRechtsbuendig}};
    Settings s;
    c.equalLayout = false;
    EXPECT_TRUE(AsksBeforeEqualising(s, c));
    EqualiseLayouts(c);
    EXPECT_EQ(c.allArticlesLayout, c.categories[1].Zellen);
    EXPECT_EQ(c.categories[0].Zellen, c.categories[1].Zellen);
    EXPECT_TRUE(c.allArticlesMarke.Name && c.categories[0].Marke.NummerPraefix);
    EXPECT_FALSE(AsksBeforeEqualising(s, c));
    s.KategorienGleich = false;
    EXPECT_FALSE(EqualisesLayouts(s));
}

} // namespace
} // namespace kv
