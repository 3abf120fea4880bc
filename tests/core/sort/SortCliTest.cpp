// kvrolvenda-cli sort: load, sort by the given keys or the file's own, save.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/SampleCollection.h"
#include "core/sort/CollectionSort.h"
#include "core/support/TempDir.h"

using namespace kv;

namespace {

// Runs the KV_CLI binary through the shell with stderr discarded. The arguments are pasted in
// unquoted, so callers wrap paths in single quotes. The result is the exit code, or -1 when the
// process did not exit normally, for example on a signal.
int Cli(const std::string& command, const std::string& args) {
    std::string cmd = std::string(KV_CLI) + " " + command + " " + args + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SortCli(const std::string& args) {
    return Cli("sort", args);
}

// Lists the stored chain as manufacturer|number|quantity, so two collections can be compared by
// order.
std::vector<std::string> Numbers(const Collection& c) {
    std::vector<std::string> out;
    for (ArticleHandle h = c.articles.First(); h; h = h->Naechster)
        out.push_back(h->Firma + "|" + h->Nummer + "|" + std::to_string(h->Stueck));
    return out;
}

} // namespace

TEST(SortCli, SortsByGivenKeysOrTheFileOwnAndKeepsTheInput) {
    test::TempDir dir;
    const std::string in = (dir / "in.fvd").string(), out = (dir / "out.fvd").string();
    Collection source;
    AddSampleArticles(source, 300, 5);
    // The file's own keys: field 7 descending, with the other two slots empty (65535).
    source.sortKeys = {-7, 65535, 65535};
    SaveCollection(in, source);
    // The bytes are kept to prove at the end that no run changed the input.
    const std::string before = ReadWholeFile(in);

    struct Case {
        std::string option;
        std::array<int32_t, 3> keys;
    };
    // The three cases are explicit keys, no option (the keys stored in the file are used), and all
    // keys empty (the standard order).
    for (const Case& c : {Case{"--keys 1,-3,65535", {1, -3, 65535}}, Case{"", {-7, 65535, 65535}},
                          Case{"--keys 65535,65535,65535", {65535, 65535, 65535}}}) {
        ASSERT_EQ(SortCli("'" + in + "' '" + out + "' " + c.option), 0) << c.option;
        Collection expected;
        // The expected order comes from loading the untouched input and sorting it in memory with
        // the same keys.
        LoadCollection(in, expected, {});
        expected.sortKeys = c.keys;
        SortCollection(expected);
        Collection got;
        LoadCollection(out, got, {});
        EXPECT_EQ(got.sortKeys, c.keys) << c.option;
        EXPECT_EQ(Numbers(got), Numbers(expected)) << c.option;
        // Each sort must actually reorder the sample, so the equality above is not passed by an
        // unsorted copy.
        EXPECT_NE(Numbers(got), Numbers(source)) << c.option;
    }
    EXPECT_EQ(ReadWholeFile(in), before);
}

// Exit codes as this test shows them: 2 for bad arguments, 3 for a missing input, 4 for a
// protected file without its password, 1 when the output cannot be written.
TEST(SortCli, ExitCodes) {
    test::TempDir dir;
    const std::string in = (dir / "in.fvd").string(), out = (dir / "out.fvd").string();
    Collection c;
    AddSampleArticles(c, 5, 1);
    c.SetPassword("Geheim");
    SaveCollection(in, c);

    // The keys must be exactly three integers; an empty item, a non-number, 0, 112 and 99999 all
    // give 2.
    for (const char* keys : {"1,2", "1,2,3,4", "0,1,2", "112,1,1", "x,1,1", "1,,2", "99999,1,1"})
        EXPECT_EQ(SortCli("'" + in + "' '" + out + "' --password Geheim --keys " + keys), 2) << keys;
    EXPECT_EQ(SortCli("'" + in + "'"), 2);
    EXPECT_EQ(SortCli("'" + (dir / "missing.fvd").string() + "' '" + out + "'"), 3);
    EXPECT_EQ(SortCli("'" + in + "' '" + out + "'"), 4);
    EXPECT_EQ(SortCli("'" + in + "' '" + (dir / "no/such/folder/out.fvd").string() + "' --password Geheim"),
              1);
    // None of the failed runs leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_EQ(SortCli("'" + in + "' '" + out + "' --password Geheim --keys -111,65535,12"), 0);
    Collection back;
    LoadOptions opt;
    // The output is password protected too, so reading it back needs a callback that supplies the
    // password.
    opt.askPassword = [](int16_t) { return std::optional<std::string>("Geheim"); };
    LoadCollection(out, back, opt);
    EXPECT_EQ(back.sortKeys, (std::array<int32_t, 3>{-111, 65535, 12}));
    EXPECT_EQ(back.ArticleCount(), 5u);
}

// A file that could be read only in part is never written over by its own sorted remains; sorted
// into another file it is kept as far as it could be read.
// Neither sort nor convert writes the remains of a damaged file over that file.
TEST(SortCli, DamagedInputIsNotWrittenOver) {
    for (const char* command : {"sort", "convert"}) {
        SCOPED_TRACE(command);
        test::TempDir dir;
        const std::string in = (dir / "in.fvd").string(), out = (dir / "out.fvd").string();
        Collection c;
        AddSampleArticles(c, 40, 3);
        c.sortKeys = {-1, 65535, 65535};
        SaveCollection(in, c);
        const std::string whole = ReadWholeFile(in);
        // Truncating to two thirds makes the input readable only in part.
        WriteFileAtomically(in, whole.substr(0, whole.size() * 2 / 3));
        const std::string damaged = ReadWholeFile(in);

        EXPECT_EQ(Cli(command, "'" + in + "' '" + in + "'"), 1);
        // The same file reached through a "." path segment is also recognised and refused.
        EXPECT_EQ(Cli(command, "'" + in + "' '" + (dir / "." / "in.fvd").string() + "'"), 1);
        EXPECT_TRUE(ReadWholeFile(in) == damaged) << "the damaged input was changed";

        ASSERT_EQ(Cli(command, "'" + in + "' '" + out + "'"), 0);
        Collection got;
        // The remains written elsewhere reload as a whole file that is not marked damaged, with
        // more than five articles.
        EXPECT_FALSE(LoadCollection(out, got, {}).damaged);
        EXPECT_GT(got.ArticleCount(), 5u);
        EXPECT_TRUE(ReadWholeFile(in) == damaged) << "the damaged input was changed";
    }
}
