// Money rounded to cents as decimals, half away from zero: the cases binary floating point gets
// wrong when it multiplies and rounds on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/records/MoneyRounding.h"

namespace kv {
namespace {

TEST(MoneyRounding, HalfCentsGoAwayFromZeroWhateverTheBinaryValue) {
    struct Case {
        double amount;
        double expected;
    };
    // 1.005, 2.675, 1.115 and 0.285 lie just below their half cent in binary, 0.125 exactly on it.
    const Case cases[] = {
        {1.005, 1.01},   {2.675, 2.68},
        {1.115, 1.12},   {0.285, 0.29},
        {0.125, 0.13},   {-1.005, -1.01},
        {-2.675, -2.68}, {-0.125, -0.13},
        {1.004999, 1.0}, {19.99, 19.99},
        {0.004, 0.0},    {-0.004, 0.0},
        {-0.005, -0.01}, {1234567.895, 1234567.9},
        {0.0, 0.0},      {9999999999.995, 10000000000.0},
    };
    for (const Case& c : cases) {
        const double got = RoundToCents(c.amount);
        EXPECT_EQ(got, c.expected) << c.amount;
        if (c.expected == 0) {
            EXPECT_FALSE(std::signbit(got)) << c.amount; // never "-0,00"
        }
    }
}

TEST(MoneyRounding, PercentagesConversionsAndSumsWorkOnTheDecimals) {
    struct Case {
        double got;
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {PercentToCents(289.90, 5), 304.40, "5 % on 289.90 is 304.395"},
        {PercentToCents(289.90, -5), 275.41, "-5 % on 289.90 is 275.405"},
        {PercentToCents(-289.90, 5), -304.40, "a negative amount"},
        {PercentToCents(10.10, 2.5), 10.35, "2.5 % on 10.10 is 10.3525"},
        {PercentToCents(0.25, -50), 0.13, "12.5 cents"},
        {PercentToCents(19.99, 8), 21.59, "21.5892"},
        {PercentToCents(10.0, -100), 0.0, "nothing left"},
        {ScaleToCents(19.56, 100, 195.583), 10.00, "19.56 DM in euros"},
        {ScaleToCents(100.00, 1, 1.95583), 51.13, "51.129..."},
        {ScaleToCents(2.01, 1.5, 1), 3.02, "3.015"},
        {ScaleToCents(-2.01, 1.5, 1), -3.02, "-3.015"},
        {ScaleToCents(1.10, 1.1, 1), 1.21, "1.21 exactly"},
        {AddToCents(10.0, 0.125), 10.13, "an added half cent"},
        {AddToCents(0.1, 0.2), 0.3, "0.1 + 0.2"},
        {AddToCents(1.0, 0.005), 1.01, "1.005"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(MoneyRounding, HugeAndBrokenAmountsStayAsComputed) {
    EXPECT_EQ(RoundToCents(1e20), 1e20); // no cents in a double this large
    EXPECT_EQ(ScaleToCents(1e300, 10, 1), 1e301);
    EXPECT_TRUE(std::isnan(RoundToCents(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isinf(ScaleToCents(5, 1, 0)));
    EXPECT_EQ(RoundToCents(5e-324), 0.0); // exponents too far apart for the exact way
    EXPECT_EQ(ScaleToCents(12.34, 1e-300, 1e-300), 12.34);
    EXPECT_EQ(ScaleToCents(12.34, 1.2345678901234567e300, 1.2345678901234567e300), 12.34);
}

} // namespace
} // namespace kv
