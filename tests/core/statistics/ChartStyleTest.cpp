/*
 * Checks the axis scale chosen for a chart's top value and the colours of pie slices.
 * RoundAxisSteps is checked against fixed cases and across a sweep of tops, so the returned step,
 * max, tick count and decimals must agree with one another. SliceColour is checked for distinct,
 * non-grey colours that wrap around.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "core/statistics/ChartStyle.h"

namespace kv {
namespace {

TEST(ChartStyle, AxisStepsAreRoundAndReachTheTop) {
    struct Case {
        double top;
        double max, step;
        int ticks, decimals;
    };
    // For a top of 61560 the step is 20000 and the last step ends at 80000. Ticks count the zero
    // line too, so four steps give five ticks. A zero, negative or NaN top falls back to 0 to 1 in
    // quarters, with two decimals.
    const Case cases[] = {
        {61560, 80000, 20000, 5, 0}, // not 6156, 12312, ...
        {29314, 30000, 10000, 4, 0}, {100, 100, 20, 6, 0},        {7, 8, 2, 5, 0},    {12.5, 12.5, 2.5, 6, 1},
        {1.2, 1.25, 0.25, 6, 2},     {0.004, 0.004, 0.001, 5, 3}, {0, 1, 0.25, 5, 2}, // an empty chart
        {-5, 1, 0.25, 5, 2},         {NAN, 1, 0.25, 5, 2},
    };
    for (const Case& c : cases) {
        const AxisSteps a = RoundAxisSteps(c.top);
        EXPECT_DOUBLE_EQ(a.max, c.max) << c.top;
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.top;
        EXPECT_EQ(a.ticks, c.ticks) << c.top;
        EXPECT_EQ(a.decimals, c.decimals) << c.top;
    }
    // Over many magnitudes: 1, 2, 2.5 or 5 times a power of ten, three to five steps, the top
    // inside the last step.
    for (double top = 0.0137; top < 1e9; top *= 1.37) {
        const AxisSteps a = RoundAxisSteps(top);
        // The 1e-9 keeps log10 of an exact power of ten from landing just below the integer, which
        // would give a mantissa of ten.
        const double mantissa = a.step / std::pow(10.0, std::floor(std::log10(a.step) + 1e-9));
        EXPECT_TRUE(std::set<double>({1, 2, 2.5, 5}).count(std::round(mantissa * 10) / 10)) << top;
        EXPECT_GE(a.ticks - 1, 3) << top;
        EXPECT_LE(a.ticks - 1, 5) << top;
        EXPECT_GE(a.max, top) << top;
        EXPECT_LT(a.max - a.step, top) << top;
        EXPECT_NEAR(a.step * (a.ticks - 1), a.max, a.max * 1e-12) << top;
    }
}

TEST(ChartStyle, SlicesTakeDistinctColoursAndOthersIsGrey) {
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t i = 0; i < kSliceColourCount; ++i) {
        const ChartColour c = SliceColour(i);
        seen.insert({c.r, c.g, c.b});
        EXPECT_NE(c, kOthersColour);
        EXPECT_FALSE(c.r == c.g && c.g == c.b) << "no grey but the others' slice";
    }
    EXPECT_EQ(seen.size(), kSliceColourCount);
    // Indices past the palette wrap around to its start.
    EXPECT_EQ(SliceColour(kSliceColourCount), SliceColour(0));
}

} // namespace
} // namespace kv
