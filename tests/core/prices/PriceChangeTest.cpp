// Quick price change and currency conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/prices/PriceChange.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

TEST(PriceInput, ReadsTheThreeGroupingsAndRefusesNonNumbers) {
    for (const char* typed : {"1'234.50", "1.234,50", "1,234.50", " 1234.5 "}) {
        std::optional<double> v = ParsePriceInput(typed);
        ASSERT_TRUE(v) << typed;
        EXPECT_DOUBLE_EQ(*v, 1234.5) << typed;
    }
    for (const char* typed : {"", "abc", "12x", "-5", ".", "1e5"})
        EXPECT_FALSE(ParsePriceInput(typed)) << typed;
}

TEST(PriceInput, UnchangedTextOrSamePriceChangesNothing) {
    EXPECT_FALSE(ReadPriceEntry("12,35", "12,35", 12.345).newPrice);
    EXPECT_FALSE(ReadPriceEntry("12,50", "12,50", 12.5).newPrice);
    EXPECT_FALSE(ReadPriceEntry("12.5", "12,50", 12.5).newPrice);
    PriceEntry bad = ReadPriceEntry("twelve", "12,50", 12.5);
    EXPECT_TRUE(bad.unreadable);
    EXPECT_FALSE(bad.newPrice);
    EXPECT_EQ(ReadPriceEntry("13", "12,50", 12.5).newPrice, 13.0);
}

TEST(PriceChange, WalksTheRowsAsShownFromTheSelectedOne) {
    // The list as shown leaves out articles of the chain (filtered, wish models, typed text):
    // the walk goes from row to row and never into a hidden article.
    Collection c;
    c.categories.resize(1);
    ArticleHandle a[5];
    for (ArticleHandle& h : a) h = c.AppendArticle();
    PriceWalk walk({a[0], a[2], a[4]}, a[2]);
    EXPECT_EQ(walk.Current(), a[2]);
    EXPECT_TRUE(walk.HasNext());
    EXPECT_EQ(walk.Next(), a[4]);
    EXPECT_FALSE(walk.HasNext());
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(walk.Next(), nullptr);

    // A start that is no row of the list, and an empty list: nothing to walk.
    EXPECT_EQ(PriceWalk({a[0], a[2]}, a[1]).Current(), nullptr);
    EXPECT_EQ(PriceWalk({}, a[1]).Current(), nullptr);
    EXPECT_EQ(PriceWalk({a[0]}, nullptr).Current(), nullptr);
}

TEST(CurrencyConversion, RoundsToCentsHalfAwayFromZero) {
    EXPECT_EQ(ConvertAmount(100.00, 1.95583, 1), 51.13);
    EXPECT_EQ(ConvertAmount(19.56, 195.583, 100), 10.00);
    EXPECT_EQ(ConvertAmount(0.125, 1, 1), 0.13);
    EXPECT_EQ(ConvertAmount(289.90, 100, 105), 304.40); // 304.395
    EXPECT_EQ(ConvertAmount(2.01, 2, 3), 3.02);         // 3.015

    Collection c;
    ArticleHandle d = c.AppendArticle();
    d->Preis = 100;
    d->Kaufpreis = 195.583;
    d->Schaetzwert = 1.95583;
    ASSERT_TRUE(ConvertCurrency(c, 1.95583, 1));
    EXPECT_DOUBLE_EQ(d->Preis, 51.13);
    EXPECT_DOUBLE_EQ(d->Kaufpreis, 100.0);
    EXPECT_DOUBLE_EQ(d->Schaetzwert, 1.0);
}

TEST(CurrencyConversion, FactorsMustBeAboveZero) {
    Collection c;
    c.AppendArticle()->Preis = 10;
    for (auto [a, b] :
         {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{-1.0, 1.0}, std::pair{1.0, std::nan("")}})
        EXPECT_FALSE(ConvertCurrency(c, a, b)) << a << " " << b;
    EXPECT_DOUBLE_EQ(c.articles.First()->Preis, 10.0);
}

} // namespace
} // namespace kv
