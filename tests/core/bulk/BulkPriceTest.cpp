// Price changes by a percentage or an amount over many articles: rounding to cents, half away
// from zero (as the currency conversion), the preview and totals, and the undo.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/bulk/BulkPrice.h"

namespace kv {
namespace {

TEST(BulkPrice, RoundsToCentsHalfAwayFromZero) {
    struct Case {
        double old;
        PriceStep step;
        double value;
        double expected;
    };
    const Case cases[] = {
        {289.90, PriceStep::Percent, 5, 304.40}, // 304.395, which binary arithmetic makes 304.39
        {0.25, PriceStep::Percent, 50, 0.38},    // 37.5 cents -> 38
        {0.25, PriceStep::Percent, -50, 0.13},   // 12.5 cents -> 13
        {1.005, PriceStep::Percent, 0, 1.01},    // a typed half cent
        {0.25, PriceStep::Percent, 10, 0.28},    // 27.5 cents -> 28
        {100.0, PriceStep::Percent, 8, 108.0},   // the dealer's 8 %
        {19.99, PriceStep::Percent, 8, 21.59},   // 21.5892
        {10.0, PriceStep::Percent, -100, 0.0},   // down to nothing
        {10.0, PriceStep::Amount, 2.5, 12.5},    // an amount
        {10.0, PriceStep::Amount, 0.125, 10.13}, // 1012.5 cents -> 1013
        {2.67, PriceStep::Amount, 0.005, 2.68},  // 2.675
        {10.0, PriceStep::Amount, -12, 0.0},     // never below 0
        {0.0, PriceStep::Percent, 8, 0.0},       // no price stays none
    };
    for (const Case& k : cases) {
        const double got = ChangedPrice(k.old, {PriceField::Catalogue, k.step, k.value});
        EXPECT_EQ(got, k.expected) << k.old << " " << k.value;
        EXPECT_FALSE(std::signbit(got));
    }
}

struct Articles {
    Collection c;
    std::vector<ArticleHandle> a;
    Articles() {
        c.categories.resize(1);
        const double prices[] = {100.0, 19.99, 0.25, 0.0, 50.0};
        for (int i = 0; i < 5; ++i) {
            ArticleHandle h = c.AppendArticle();
            h->Preis = prices[i];
            h->Kaufpreis = prices[i] / 2;
            h->Schaetzwert = 7;
            h->Stueck = i; // the first is a wish model
            a.push_back(h);
        }
    }
};

TEST(BulkPrice, PlanPreviewsTheFirstRowsAndTotalsTheQuantities) {
    Articles f;
    PricePlanResult r = PlanPriceChange(f.a, {PriceField::Catalogue, PriceStep::Percent, 8}, 3);
    ASSERT_TRUE(r.plan);
    const PricePlan& p = *r.plan;
    ASSERT_EQ(p.preview.size(), 3u);
    EXPECT_EQ(p.preview[1].article, f.a[1]);
    EXPECT_DOUBLE_EQ(p.preview[1].before, 19.99);
    EXPECT_DOUBLE_EQ(p.preview[1].after, 21.59);
    EXPECT_EQ(p.changing, 4u); // the article without a price stays
    EXPECT_DOUBLE_EQ(p.totalBefore, 0 * 100 + 1 * 19.99 + 2 * 0.25 + 3 * 0 + 4 * 50.0);
    EXPECT_DOUBLE_EQ(p.totalAfter, 0 * 108 + 1 * 21.59 + 2 * 0.27 + 3 * 0 + 4 * 54.0);
    // Planning writes nothing.
    EXPECT_EQ(f.a[0]->Preis, 100.0);
    EXPECT_FALSE(f.c.sortPending);

    EXPECT_FALSE(PlanPriceChange(f.a, {PriceField::Catalogue, PriceStep::Percent, -100.5}).plan);
    EXPECT_FALSE(PlanPriceChange(
                     f.a, {PriceField::Catalogue, PriceStep::Amount, std::numeric_limits<double>::infinity()})
                     .plan);
}

TEST(BulkPrice, ApplyWritesOneFieldAndRestoreGivesBackTheExactAmounts) {
    for (PriceField field : {PriceField::Catalogue, PriceField::Purchase, PriceField::Estimate}) {
        Articles f;
        std::vector<TDatenFelder> before;
        for (ArticleHandle h : f.a) before.push_back(*h);
        PricePlanResult r = PlanPriceChange(f.a, {field, PriceStep::Amount, -0.3});
        ASSERT_TRUE(r.plan);
        const PriceUndo u = ApplyPriceChange(f.c, *r.plan);
        EXPECT_EQ(u.entries.size(), r.plan->changing);
        EXPECT_TRUE(f.c.sortPending);
        for (std::size_t i = 0; i < f.a.size(); ++i) {
            TDatenFelder expected = before[i];
            PriceOf(expected, field) = ChangedPrice(PriceOf(before[i], field), r.plan->spec);
            EXPECT_EQ(f.a[i]->Preis, expected.Preis) << i;
            EXPECT_EQ(f.a[i]->Kaufpreis, expected.Kaufpreis) << i;
            EXPECT_EQ(f.a[i]->Schaetzwert, expected.Schaetzwert) << i;
            EXPECT_EQ(f.a[i]->Geaendert, before[i].Geaendert);
        }
        RestorePrices(f.c, u);
        for (std::size_t i = 0; i < f.a.size(); ++i) {
            EXPECT_EQ(f.a[i]->Preis, before[i].Preis);
            EXPECT_EQ(f.a[i]->Kaufpreis, before[i].Kaufpreis);
            EXPECT_EQ(f.a[i]->Schaetzwert, before[i].Schaetzwert);
        }
        // The redo: the same plan once more gives the same prices.
        ApplyPriceChange(f.c, *r.plan);
        EXPECT_DOUBLE_EQ(PriceOf(*f.a[4], field), PriceOf(before[4], field) - 0.3);
    }
}

} // namespace
} // namespace kv
