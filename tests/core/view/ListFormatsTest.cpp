/*
 * Checks the number, money and status-bar texts against two locale setups: German() is the default
 * LocaleFormats and English() swaps the separators and puts "$" before the amount. Most cases run
 * through both, so grouping, rounding and symbol placement are checked apart from the values.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "core/text/MoneyFormat.h"
#include "core/text/NumberFormat.h"
#include "core/view/StatusTexts.h"

namespace kv {
namespace {

LocaleFormats German() {
    return LocaleFormats{};
} // "." thousands, "," decimals, euro after the amount

LocaleFormats English() {
    LocaleFormats l;
    l.thousandSeparator = ',';
    l.decimalSeparator = '.';
    l.currencySymbol = "$";
    // Position 0 puts the symbol before the amount with no space, as the first money case shows.
    l.currencyFormat = 0;
    return l;
}

TEST(NumberFormat, GroupsThousandsAndRounds) {
    struct Case {
        double value;
        int decimals;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {0, 2, "0,00", "0.00"},
        {1234567.891, 2, "1.234.567,89", "1,234,567.89"},
        {-1234.5, 2, "-1.234,50", "-1,234.50"},
        {999.995, 2, "1.000,00", "1,000.00"}, // half cents round away from zero, whichever
        {1.005, 2, "1,01", "1.01"},           // side of them the binary value lies
        {-2.675, 2, "-2,68", "-2.68"},
        {6.05, 2, "6,05", "6.05"},
        {78212.68, 2, "78.212,68", "78,212.68"},
        {1.504, 3, "1,504", "1.504"},
        {999999.5, 0, "1.000.000", "1,000,000"},
        {123456, 0, "123.456", "123,456"},
        {100, 0, "100", "100"},
        {-0.004, 2, "0,00", "0.00"}, // no "-0,00"
        {-0.00001, 2, "0,00", "0.00"},
        {1e20, 0, "100.000.000.000.000.000.000", "100,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.decimals, German()), c.german) << c.value;
        EXPECT_EQ(FormatNumber(c.value, c.decimals, English()), c.english) << c.value;
    }
    // 1e308 prints 309 digits, grouped in threes into 103 groups with 102 separators, plus 3
    // characters for ",00".
    EXPECT_EQ(FormatNumber(1e308, 2, German()).size(), 309u + 102u + 3u); // digits, separators, ",00"
    // NaN is passed through as "nan" rather than grouped.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 2, German()), "nan");
}

// Qt sets the C library's locale from the environment; under German settings its printf writes
// "6,05", which grouped as a plain number came out "6.,05". The texts never depend on it.
TEST(NumberFormat, SameTextsWhateverTheCLibrarysLocale) {
    // The previous locale is restored after the loop so later tests run under it again.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* name : {"de_DE.UTF-8", "de_CH.UTF-8", "fr_FR.UTF-8"}) {
        // Locales that are not installed are skipped; the test is skipped as a whole only if none
        // was.
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        ++tried;
        EXPECT_EQ(FormatNumber(6.05, 2, German()), "6,05") << name;
        EXPECT_EQ(FormatNumber(-78212.675, 2, English()), "-78,212.68") << name;
        EXPECT_EQ(FormatNumber(-0.001, 2, German()), "0,00") << name;
        EXPECT_EQ(MoneyFormat(German(), "").Format(27.2), "27,20 \x80") << name;
        EXPECT_EQ(FixedDecimal(1504.5, 1), "1504.5") << name;
    }
    std::setlocale(LC_ALL, before.c_str());
    if (tried == 0) GTEST_SKIP() << "no German or French locale installed (locale-gen)";
}

TEST(NumberFormat, LengthAndWeightUnits) {
    EXPECT_EQ(FormatLength(1234.5, Laengen::Metrisch, German()), "1.234,50 mm");
    EXPECT_EQ(FormatLength(12, Laengen::Amerika, English()), "12.00 lines");
    EXPECT_EQ(FormatWeight(250, German()), "250,00 g");
}

TEST(MoneyFormat, SymbolPlacedByCurrencyPosition) {
    // Positions 0 to 3: symbol before or after, without and then with a space.
    const char* expected[] = {"EUR1.234,50", "1.234,50EUR", "EUR 1.234,50", "1.234,50 EUR"};
    for (int pos = 0; pos < 4; ++pos) {
        LocaleFormats l = German();
        l.currencyFormat = pos;
        EXPECT_EQ(MoneyFormat(l, "EUR").Format(1234.5), expected[pos]) << pos;
        // SymbolFirst ignores the position and always puts the symbol first with a space.
        EXPECT_EQ(MoneyFormat(l, "EUR").SymbolFirst(1234.5), "EUR 1.234,50");
    }
}

TEST(MoneyFormat, SymbolFromCollectionElseSystemAtMostFourCharacters) {
    // An empty collection symbol falls back to the locale's; whichever is used is cut to four
    // characters ("Dollars" to "Doll", "Kr.-long" to "Kr.-").
    EXPECT_EQ(MoneyFormat(German(), "").Symbol(), "\x80");
    EXPECT_EQ(MoneyFormat(German(), "SFr.").Symbol(), "SFr.");
    EXPECT_EQ(MoneyFormat(German(), "Dollars").Symbol(), "Doll");
    LocaleFormats l = German();
    l.currencySymbol = "Kr.-long";
    EXPECT_EQ(MoneyFormat(l, "").Symbol(), "Kr.-");
}

TEST(StatusTexts, CountsAndTheSevenMoneyDisplays) {
    ViewSums s;
    s.positions = 1234;
    s.pieces = 2345;
    s.catalogue = 1500.0;
    s.purchase = 1000.0;
    s.estimate = 800.005;
    const LocaleFormats l = German();
    const MoneyFormat m(l, "EUR");
    EXPECT_EQ(CountStatusText(s, kStatusPieces, l), "2.345 pcs.");
    EXPECT_EQ(CountStatusText(s, kStatusPositions, l), "1.234 items");
    // Choices 1 to 7 index this array: the differences are 1500 − 1000 = 500 and 800 − 1000 =
    // −200, and the percentages divide them by the purchase sum, 500 / 1000 = 50 % and −200 / 1000
    // = −20 %.
    const char* expected[] = {"EUR 1.500,00",       "PP: EUR 1.000,00", "EV: EUR 800,00", "D(PP): EUR 500,00",
                              "D(EV): EUR -200,00", "W(K): 50,00 %",    "W(S): -20,00 %"};
    for (int choice = 1; choice <= 7; ++choice)
        EXPECT_EQ(PriceStatusText(s, choice, m, l), expected[choice - 1]);

    ViewSums empty;
    // Counts use the singular for exactly 1 and the plural for 0.
    EXPECT_EQ(CountStatusText(empty, kStatusPieces, l), "0 pcs.");
    EXPECT_EQ(CountStatusText(empty, kStatusPositions, l), "0 items");
    ViewSums one;
    one.positions = 1;
    one.pieces = 1;
    EXPECT_EQ(CountStatusText(one, kStatusPositions, l), "1 item");
    EXPECT_EQ(CountStatusText(one, kStatusPieces, l), "1 pc.");
    EXPECT_EQ(PriceStatusText(empty, kStatusCatalogue, m, l), "EUR 0,00");
    // A purchase sum of 0 or below gives "---" instead of a percentage.
    EXPECT_EQ(PriceStatusText(empty, kStatusGainPercent, m, l), "---");
    empty.purchase = -5;
    EXPECT_EQ(PriceStatusText(empty, kStatusEstimateGainPercent, m, l), "---");
}

} // namespace
} // namespace kv
