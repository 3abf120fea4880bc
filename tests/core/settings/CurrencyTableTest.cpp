// The currency conversion file and the currency step of the options dialog.
#include <gtest/gtest.h>

#include "core/settings/CurrencyTable.h"
#include "core/settings/OptionsRules.h"
#include "core/support/Fakes.h"

namespace kv {
namespace {

TEST(CurrencyTable, ReadsSortedEntriesAndFillsTheConversionGroup) {
    const auto t = ParseCurrencyTable("EUR=100\r\nDM = 195.583\r\nno entry\r\n\x80=100\r\n");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].name, "DM ");
    EXPECT_EQ(t[1].name, "EUR");
    EXPECT_EQ(CurrencyAmount(t, "EUR"), "100");
    ConversionGroup g = UpdateConversionGroup(t, "EUR", "\x80");
    EXPECT_TRUE(g.enabled);
    EXPECT_EQ(g.oldAmount, "100");
    EXPECT_EQ(g.newAmount, "100");
    g = UpdateConversionGroup(t, "EUR", "XYZ");
    EXPECT_EQ(g.newAmount, "");
    g = UpdateConversionGroup(t, "EUR", "EUR");
    EXPECT_FALSE(g.enabled);
    EXPECT_EQ(g.oldAmount, "100");
}

TEST(CurrencyTable, ShippedFileHasTheCommonCurrencies) {
    const auto t = LoadCurrencyTable(std::filesystem::path(KV_DATA_DIR) / "waehrung.umr");
    EXPECT_EQ(CurrencyAmount(t, "DM"), "195.583");
    EXPECT_EQ(CurrencyAmount(t, "\x80"), "100");
    EXPECT_FALSE(CurrencyAmount(t, "USD").empty());
}

TEST(CurrencyTable, AmountsAreNumbersAboveZero) {
    EXPECT_EQ(ParseConversionAmount("1.955,83"), 1955.83);
    EXPECT_EQ(ParseConversionAmount("195,583"), 195.583);
    for (const char* bad : {"", "0", "0,0", "abc", "-1", "1e3"})
        EXPECT_FALSE(ParseConversionAmount(bad)) << bad;
}

TEST(CurrencyTable, ConfirmingAsksAndChecksTheAmounts) {
    test::ScriptedPrompter p;
    EXPECT_FALSE(ConfirmCurrencyChange("DM", "DM", "1", "1", p).change);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_FALSE(ConfirmCurrencyChange("DM", "EUR", "100", "195,583", p).change); // No
    EXPECT_EQ(p.shown, std::vector<std::string>{kCurrencyWarning});
    p.answers = {Answer::Yes};
    EXPECT_FALSE(ConfirmCurrencyChange("DM", "EUR", "0", "195,583", p).change);
    EXPECT_TRUE(p.Saw(kCurrencyNotNumeral));
    p.answers = {Answer::Yes};
    CurrencyRequest r = ConfirmCurrencyChange("DM", "EUR", "100", "195,583", p);
    EXPECT_TRUE(r.change);
    EXPECT_DOUBLE_EQ(r.newAmount, 100);
    EXPECT_DOUBLE_EQ(r.oldAmount, 195.583);
}

TEST(OptionsRules, ClampsFontSizeAndPictureHeight) {
    EXPECT_EQ(ReadPrinterFontSize("2"), 3);
    EXPECT_EQ(ReadPrinterFontSize("100"), 72);
    EXPECT_EQ(ReadPrinterFontSize("12"), 12);
    EXPECT_EQ(ReadPrinterFontSize("x"), 3);
    EXPECT_EQ(ReadPictureHeightMm("55"), 55);
    EXPECT_EQ(ReadPictureHeightMm("0"), 1);
    EXPECT_EQ(ReadPictureHeightMm("-4"), 1);
    EXPECT_FALSE(ReadPictureHeightMm("5.5"));
}

} // namespace
} // namespace kv
