// The tips file and the next-tip rule.
#include <gtest/gtest.h>

#include <fstream>

#include "core/dialogs/TipsOfTheDay.h"
#include "core/support/TempDir.h"

using namespace kv;

// Each case is last index, list length, expected next index. 0 gives 1 and 1 gives 2, and the last
// of three (2) wraps to 0. An index at or past the end, a negative one, an empty list and a
// one-element list all give 0.
TEST(TipsOfTheDay, NextIndexWrapsAndStartsOverFromAnyIndexOutsideTheList) {
    struct Case {
        int last, count, next;
    };
    for (const Case& k : {Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 0}, Case{3, 3, 0}, Case{9999, 3, 0},
                          Case{-5, 3, 0}, Case{9999, 0, 0}, Case{0, 0, 0}, Case{0, 1, 0}}) {
        // A failing case is labelled "last of count", for example "9999 of 3".
        SCOPED_TRACE(std::to_string(k.last) + " of " + std::to_string(k.count));
        EXPECT_EQ(NextTipIndex(k.last, k.count), k.next);
    }
}

// The counter text is 1-based from the index it is given, even with zero tips. TipText returns an
// empty string for any index past the list, and for an empty list, instead of reading out of
// range.
TEST(TipsOfTheDay, CounterAndTextNeverIndexOutOfRange) {
    const std::vector<std::string> tips = {"a", "b", "c"};
    EXPECT_EQ(TipCounterText(0, 3), "Tip No. 1 (of 3)");
    EXPECT_EQ(TipCounterText(2, 3), "Tip No. 3 (of 3)");
    EXPECT_EQ(TipCounterText(0, 0), "Tip No. 1 (of 0)");
    EXPECT_EQ(TipText(tips, 2), "c");
    EXPECT_EQ(TipText(tips, 3), "");
    EXPECT_EQ(TipText(tips, 9999), "");
    EXPECT_EQ(TipText({}, 0), "");
}

TEST(TipsOfTheDay, FileReadsTheTipsSectionInOrder) {
    // Only lines under [Tips] become tips, in file order. The text is everything after the first
    // '=', so "First = with sign" keeps its own '='. The "; note" line yields no tip, CRLF ends
    // are stripped and a non-ASCII byte passes through unchanged.
    EXPECT_EQ(
        TipsFromBytes("[Other]\r\n1=no\r\n[Tips]\r\nT1=First = with sign\r\n; note\r\nT2=Zweiter \xfc\r\n"),
        (std::vector<std::string>{"First = with sign", "Zweiter \xfc"}));
    EXPECT_TRUE(TipsFromBytes("no sections at all").empty());
    test::TempDir dir;
    EXPECT_TRUE(LoadTips(dir.path() / "missing.fvb").empty());
    // The section name matches regardless of letter case ([tips]), and bare LF line ends work too.
    // A missing file gave an empty list above rather than an error.
    std::ofstream(dir.path() / "tips.fvb") << "[tips]\nA=x\n";
    EXPECT_EQ(LoadTips(dir.path() / "tips.fvb"), (std::vector<std::string>{"x"}));
}

TEST(TipsOfTheDay, ShippedFileHasEnoughTips) {
    // Reads the tips file from the KV_DATA_DIR folder. It must hold at least 25 tips, each longer
    // than 20 characters, and a tip that is too short is printed with the failure.
    const auto tips = LoadTips(std::filesystem::path(KV_DATA_DIR) / "tips.fvb");
    EXPECT_GE(tips.size(), 25u);
    for (const std::string& t : tips) EXPECT_GT(t.size(), 20u) << t;
}
