// The command-line tool as scripts use it: output, exit codes and messages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "core/fileformat/CollectionFile.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Standard input is never a terminal here, so the tool never waits for a typed password.
CliRun Cli(const std::string& args, const fs::path& dir, const std::string& input = "/dev/null") {
    // Each run overwrites stderr.txt in dir. The arguments pass through the shell unquoted, so
    // quotes such as those around 'Geheim' are removed by the shell.
    fs::path errFile = dir / "stderr.txt";
    std::string cmd = std::string(KV_CLI) + " " + args + " <" + input + " 2>" + errFile.string();
    CliRun r{};
    std::FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 65536> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadWholeFile(errFile);
    return r;
}

} // namespace

TEST(Cli, GenerateDumpAndConvert) {
    test::TempDir dir;
    std::string file = (dir.path() / "g.fvd").string();
    ASSERT_EQ(Cli("generate " + file + " --articles 40 --seed 7", dir.path()).code, 0);
    CliRun d = Cli("dump " + file, dir.path());
    ASSERT_EQ(d.code, 0) << d.err;
    auto j = nlohmann::json::parse(d.out);
    // The dump shows the format's signature and version; the first category has 85 plus 11 flags
    // and 11 ZusatzB captions, and currentCategory is INT32_MAX.
    EXPECT_EQ(j["signature"], "KV-Zugo__300");
    EXPECT_EQ(j["version"], 250);
    EXPECT_EQ(j["articles"].size(), 40u);
    EXPECT_EQ(j["damaged"], false);
    EXPECT_EQ(j["categories"][0]["flags"].size(), 85u + 11u);
    EXPECT_EQ(j["categories"][0]["ZusatzB"].size(), 11u);
    EXPECT_EQ(j["currentCategory"], 2147483647);
    // Each article object holds 100 keys: every field plus the text.
    EXPECT_EQ(j["articles"][0].size(), 100u); // every field and the text

    // The same seed gives the same collection.
    std::string again = (dir.path() / "again.fvd").string();
    Cli("generate " + again + " --articles 40 --seed 7", dir.path());
    // Byte-equal files show that the generated collection depends only on the seed and the count.
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(again));

    std::string old = (dir.path() / "old.fvd").string();
    // convert writes the older 170 format with its own signature; the description of an article
    // comes through unchanged.
    ASSERT_EQ(Cli("convert " + file + " " + old + " --format 170", dir.path()).code, 0);
    auto j170 = nlohmann::json::parse(Cli("dump " + old, dir.path()).out);
    EXPECT_EQ(j170["signature"], "KVZugo98D170");
    EXPECT_EQ(j170["articles"][5]["Beschreibung"], j["articles"][5]["Beschreibung"]);
}

TEST(Cli, PasswordsAndExitCodes) {
    test::TempDir dir;
    std::string file = (dir.path() / "p.fvd").string();
    ASSERT_EQ(Cli("generate " + file + " --articles 3 --password 'Geheim'", dir.path()).code, 0);
    // Exit code 4 covers both a missing and a wrong password, and the comparison is case
    // sensitive; a protected file dumps protection as -1.
    EXPECT_EQ(Cli("dump " + file, dir.path()).code, 4);
    CliRun wrong = Cli("dump " + file + " --password geheim", dir.path());
    EXPECT_EQ(wrong.code, 4);
    EXPECT_NE(wrong.err.find("The file is protected by a password."), std::string::npos);
    CliRun ok = Cli("dump " + file + " --password Geheim", dir.path());
    ASSERT_EQ(ok.code, 0);
    EXPECT_EQ(nlohmann::json::parse(ok.out)["protection"], -1);

    std::string open = (dir.path() / "open.fvd").string();
    // --clear-password writes an unprotected copy (protection 0), and --set-password protects a
    // copy with a new password.
    ASSERT_EQ(Cli("convert " + file + " " + open + " --password Geheim --clear-password", dir.path()).code,
              0);
    EXPECT_EQ(nlohmann::json::parse(Cli("dump " + open, dir.path()).out)["protection"], 0);
    std::string other = (dir.path() / "other.fvd").string();
    ASSERT_EQ(Cli("convert " + open + " " + other + " --set-password 'Neu'", dir.path()).code, 0);
    EXPECT_EQ(Cli("dump " + other + " --password Neu", dir.path()).code, 0);

    // Usage errors give 2: no command, too few file arguments, or an unknown command. A missing
    // file gives 3, and so does a file that is not a collection, with exactly one message line.
    EXPECT_EQ(Cli("", dir.path()).code, 2);
    EXPECT_EQ(Cli("dump", dir.path()).code, 2);
    EXPECT_EQ(Cli("convert a", dir.path()).code, 2);
    EXPECT_EQ(Cli("frobnicate x", dir.path()).code, 2);
    EXPECT_EQ(Cli("dump " + (dir.path() / "missing.fvd").string(), dir.path()).code, 3);

    WriteFileAtomically(dir.path() / "junk.fvd", "this is not a collection file at all");
    CliRun junk = Cli("dump " + (dir.path() / "junk.fvd").string(), dir.path());
    EXPECT_EQ(junk.code, 3);
    EXPECT_EQ(junk.err, "This file is no KV Rolvenda file or was saved by a newer version!\n");
}

TEST(Cli, DamagedFilesAreDumpedAsFarAsTheyGo) {
    test::TempDir dir;
    fs::path file = dir.path() / "d.fvd";
    ASSERT_EQ(Cli("generate " + file.string() + " --articles 20", dir.path()).code, 0);
    std::string bytes = ReadWholeFile(file);
    // Cutting the file to two thirds of its bytes still gives exit code 0, damaged true, more than
    // 5 of the 20 articles, and a warning on standard error.
    WriteFileAtomically(file, bytes.substr(0, bytes.size() * 2 / 3));
    CliRun d = Cli("dump " + file.string(), dir.path());
    ASSERT_EQ(d.code, 0);
    auto j = nlohmann::json::parse(d.out);
    EXPECT_EQ(j["damaged"], true);
    EXPECT_GT(j["articles"].size(), 5u);
    EXPECT_NE(d.err.find("warning: The file ends early"), std::string::npos);
}

TEST(Cli, HelpAndVersion) {
    test::TempDir dir;
    CliRun version = Cli("--version", dir.path());
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "kvrolvenda-cli 4.0.0\n");
    CliRun help = Cli("--help", dir.path());
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
    // The program folder comes from where the tool lies, not from the working folder.
    EXPECT_NE(help.out.find("Program folder: " + fs::canonical(KV_DATA_DIR).string() + "\n"),
              std::string::npos)
        << help.out;
}

// The dump is written article by article; it must stay exactly the text the JSON library writes
// for the same document, also for texts full of characters that need escaping and for numbers at
// the edges of what a double holds.
TEST(Cli, DumpIsExactlyTheLibrarysText) {
    test::TempDir dir;
    Collection c;
    c.categories.emplace_back();
    std::string every;
    // `every` holds each byte value from 1 to 255, leaving out only 0; each article's description
    // starts 60 bytes further into it.
    for (int ch = 1; ch < 256; ++ch) every.push_back(static_cast<char>(ch));
    // Zeros of both signs, values near the ends of the double range and fractions that need many
    // digits test the number text.
    const double numbers[] = {0.0, -0.0, 0.1, 1e300, -5e-324, 123456789.125, 1.0 / 3.0, 2.5e15};
    for (int i = 0; i < 3; ++i) {
        TDaten& a = *c.AppendArticle();
        a.Beschreibung = every.substr(static_cast<std::size_t>(i) * 60);
        a.Firma = "\"quoted\\\"";
        a.Preis = numbers[i];
        a.Kaufpreis = numbers[i + 3];
        a.Laenge = numbers[i + 5];
        a.EnsureText().Text = every;
    }
    const fs::path file = dir.path() / "escapes.fvd";
    SaveCollection(file, c);
    CliRun d = Cli("dump " + file.string(), dir.path());
    ASSERT_EQ(d.code, 0) << d.err;
    // ordered_json keeps the key order, so reparsing and dumping again gives the library's compact
    // text; the tool's output must equal it, followed by one newline.
    EXPECT_EQ(d.out, nlohmann::ordered_json::parse(d.out).dump() + "\n");
}

// Characters the collection's code page cannot hold are stored as "?", and each field that lost
// some is named with its record; the file is still written.
TEST(Cli, BuildNamesEveryFieldThatLostCharacters) {
    test::TempDir dir;
    const fs::path json = dir.path() / "in.json", out = dir.path() / "out.fvd";
    // The emoji is written as a surrogate pair and the line and paragraph separators as escapes,
    // so the JSON text itself stays ASCII.
    std::ofstream(json) << R"({"currency": "\u20ac", "categories": [{"Name": "Loks \ud83d\ude82"}],
        "articles": [{"Inventarnummer": "12", "Beschreibung": "a\u2028b\u2029c", "Firma": "M\u00e4rklin"},
                     {"Text": "\u0141\u00f3d\u017a", "Bahngesell": "\u2028"}]})";
    const CliRun r = Cli("build " + json.string() + " " + out.string(), dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    const char* const kLost =
        " cannot be stored in the collection's code page (Windows-1252) and became \"?\".\n";
    // There is one warning per field that lost characters, category first and then the articles in
    // order, with the inventory number when the article has one; U+00F3 and U+00E4 fit the code
    // page and are not named.
    EXPECT_EQ(r.err, std::string("warning: Category 1, field \"Name\": U+1F682") + kLost +
                         "warning: Article 1 (inventory number 12), field \"Beschreibung\": U+2028, U+2029" +
                         kLost + "warning: Article 2, field \"Bahngesell\": U+2028" + kLost +
                         "warning: Article 2, field \"Text\": U+0141, U+017A" + kLost);
    Collection c;
    LoadCollection(out, c);
    // The euro sign of the currency is stored as its Windows-1252 byte, and the two separators in
    // the description became "?".
    EXPECT_EQ(c.currency, "\x80");
    EXPECT_EQ(std::string(c.articles.First()->Beschreibung), "a?b?c");
    EXPECT_EQ(std::string(c.articles.First()->Firma), "M\xE4rklin");
}
