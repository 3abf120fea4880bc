// kvrolvenda-cli export and import: fixed conventions, the summary, and a round trip.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "core/data/CollectionFile.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int code;
    std::string err;
};

CliRun Cli(const std::string& args, const fs::path& dir) {
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = std::string(KV_CLI) + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(errFile)};
}

} // namespace

TEST(CliExchange, ExportsWithFixedConventionsAndImportsBack) {
    test::TempDir dir;
    const std::string file = (dir.path() / "g.fvd").string();
    ASSERT_EQ(Cli("generate " + file + " --articles 30 --seed 3", dir.path()).code, 0);
    Collection c;
    LoadCollection(file, c);
    c.articles.First()->Preis = 1234.5;
    c.articles.First()->Kaufdatum = 37000; // 19 April 2001
    SaveCollection(file, c);

    const std::string txt = (dir.path() / "g.txt").string();
    CliRun e = Cli("export " + file + " " + txt + " --separator semicolon", dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.err.find("Exported 30 articles."), std::string::npos);
    const std::string bytes = ReadWholeFile(txt);
    EXPECT_EQ(bytes.rfind("Item No.;Category;Category As Number;", 0), 0u);
    EXPECT_NE(bytes.find(";1,234.50;"), std::string::npos);
    EXPECT_NE(bytes.find(";04/19/2001;"), std::string::npos);

    // An unknown column goes to the text, an unknown category to "Without category".
    std::ofstream(dir.path() / "more.txt", std::ios::binary)
        << "Category\tMf.\tRemark\tPrice\r\nNo such\tAcme\tnice\t2,000.25\r\n";
    const std::string out = (dir.path() / "out.fvd").string();
    CliRun i = Cli("import " + file + " " + (dir.path() / "more.txt").string() + " --out " + out, dir.path());
    ASSERT_EQ(i.code, 0) << i.err;
    EXPECT_NE(i.err.find("Imported 1 articles (tab)."), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("Column \"Remark\" went to the text."), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("1 articles went to \"Without category\"."), std::string::npos) << i.err;
    Collection r;
    LoadCollection(out, r);
    ASSERT_EQ(r.ArticleCount(), 31u);
    bool found = false;
    for (ArticleHandle a = r.articles.First(); a; a = a->Naechster)
        if (a->Firma == "Acme") {
            found = true;
            EXPECT_EQ(a->Preis, 2000.25);
            EXPECT_EQ(a->TextOrEmpty(), "nice\r\n");
            EXPECT_EQ(r.CategoryOf(*a).Name, "Without category");
        }
    EXPECT_TRUE(found);

    // The exported file imports again: all 30 articles, every category known.
    CliRun back = Cli("import " + out + " " + txt, dir.path());
    ASSERT_EQ(back.code, 0) << back.err;
    EXPECT_EQ(back.err.find("went to"), std::string::npos) << back.err;
    Collection twice;
    LoadCollection(out, twice);
    EXPECT_EQ(twice.ArticleCount(), 61u);

    EXPECT_EQ(Cli("export " + file + " " + txt + " --separator pipe", dir.path()).code, 2);
}
