/*
 * Tests the two command-line helpers. The plain-style option is matched in any letter case and at
 * any position, while options such as "-x" are ignored. The cases show that the last plain
 * argument is used, that a bare name goes into the program folder with the extension .fvd, and
 * that a name with a folder is kept exactly as given.
 */
#include <gtest/gtest.h>

#include "core/program/CommandLine.h"

using namespace kv;

TEST(CommandLine, PlainStyleAndTheFirstCollection) {
    EXPECT_TRUE(WantsPlainStyle({"-NoThemes"}));
    EXPECT_TRUE(WantsPlainStyle({"x.fvd", "-nothemes"}));
    EXPECT_FALSE(WantsPlainStyle({"-x"}));

    const std::filesystem::path prog = "/opt/kv";
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"Loks.txt"}, "/opt/kv/Loks.fvd"},
        {{"/data/Samml/Loks.fvv"}, "/data/Samml/Loks.fvv"},
        {{"C:\\Samml\\Loks.FVV"}, "C:\\Samml\\Loks.FVV"},
        {{"Loks"}, "/opt/kv/Loks.fvd"},
        {{"a.fvd", "-nothemes", "b.fvd"}, "/opt/kv/b.fvd"}, // the last one wins
        {{"sub/Loks.fvd"}, "sub/Loks.fvd"},
        {{"sub/Tresor.FVDX"}, "sub/Tresor.FVDX"}, // an encrypted collection
        {{"-x"}, std::nullopt},
        {{}, std::nullopt},
    };
    // Cases without an expected file must yield an empty optional, not an empty path.
    for (const Case& c : cases) {
        auto got = CollectionFromCommandLine(c.args, prog);
        if (c.expected)
            EXPECT_EQ(got, std::filesystem::path(*c.expected)) << *c.expected;
        else
            EXPECT_EQ(got, std::nullopt);
    }
}
