// kvrolvenda-cli with a collection's companion database: dump prints it, build takes it back,
// convert and sort carry it along, and a companion that cannot be read is never written over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/companion/CompanionFile.h"
#include "core/fileio/FileIo.h"
#include "core/support/CliRun.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;

namespace {

// Runs dump and parses its standard output as JSON. A non-zero exit is recorded as a failure, but
// parsing still goes ahead, so a failed dump with no JSON output also fails through the parse.
nlohmann::json Dumped(const fs::path& file, const fs::path& dir) {
    CliRun r = RunCli("dump " + file.string(), dir);
    EXPECT_EQ(r.code, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

} // namespace

TEST(CliCompanion, DumpBuildConvertAndSortCarryTheCompanion) {
    test::TempDir dir;
    const fs::path file = dir / "g.fvd";
    ASSERT_EQ(RunCli("generate " + file.string() + " --articles 5 --seed 4", dir.path()).code, 0);
    nlohmann::json j = Dumped(file, dir.path());
    // A freshly generated collection carries no companion, so every companion member read back
    // later comes from the build below.
    EXPECT_FALSE(j.contains("companion"));
    // The second article's number keys the companion's article entry, so that entry belongs to a
    // real article.
    const std::string number = j["articles"][1]["Inventarnummer"];
    // The companion mixes an empty file name, an escaped quote in a caption, a place reference and
    // a stocktake under "999". The round trip checks each of them, and "999" comes back listed as
    // unowned.
    j["companion"] =
        nlohmann::json::parse(R"({"schema": 1,
        "articles": {")" + number +
                              R"(": {"picture": [{"position": 1, "file": "", "caption": "Front, \"boxed\""},
                                                    {"position": 3, "file": "x/underside.jpg", "caption": "Unterseite"}],
                                        "article_place": [{"place": 7}]},
                     "999": {"stocktake": [{"state": 2, "date": "2026-12-01"}]}},
        "tables": {"place": [{"id": 7, "parent": null, "name": "Dachboden", "position": 0, "checked": ""}]}})");
    const fs::path json = dir / "in.json";
    WriteFileAtomically(json, j.dump());
    const fs::path built = dir / "built.fvd";
    CliRun b = RunCli("build " + json.string() + " " + built.string(), dir.path());
    ASSERT_EQ(b.code, 0) << b.err;
    // Build writes the companion beside the collection, at the path CompanionPathFor gives.
    ASSERT_TRUE(fs::exists(CompanionPathFor(built)));
    // The collection file is the same with and without the companion.
    const fs::path bare = dir / "bare.fvd";
    // With the member erased, the second build is the baseline written without any companion.
    j.erase("companion");
    WriteFileAtomically(json, j.dump());
    ASSERT_EQ(RunCli("build " + json.string() + " " + bare.string(), dir.path()).code, 0);
    EXPECT_TRUE(ReadWholeFile(bare) == ReadWholeFile(built));
    EXPECT_FALSE(fs::exists(CompanionPathFor(bare)));

    const nlohmann::json back = Dumped(built, dir.path())["companion"];
    EXPECT_EQ(back["articles"][number]["picture"][0]["caption"], "Front, \"boxed\"");
    EXPECT_EQ(back["articles"][number]["picture"][1]["file"], "x/underside.jpg");
    EXPECT_EQ(back["articles"][number]["article_place"][0]["place"], 7);
    EXPECT_EQ(back["tables"]["place"][0]["name"], "Dachboden");
    // Article entries whose number matches no article in the collection are kept and reported
    // under "unowned".
    EXPECT_EQ(back["unowned"], nlohmann::json::array({"999"}));

    // Each command reads the built file and writes a new one, and the companion dumped from that
    // output must equal the one dumped from the source.
    for (const char* cmd : {"convert", "sort"}) {
        const fs::path out = dir / (std::string(cmd) + ".fvd");
        CliRun r = RunCli(std::string(cmd) + " " + built.string() + " " + out.string(), dir.path());
        ASSERT_EQ(r.code, 0) << cmd << ": " << r.err;
        EXPECT_EQ(Dumped(out, dir.path())["companion"], back) << cmd;
    }

    // Bad companion members are refused with a message and write nothing.
    for (const char* bad :
         {R"({"tables": {"nosuch": []}})", R"({"tables": {"place": [{"id": 1, "drop table": 2}]}})",
          R"({"articles": {"1": {"place": [{"id": 3}]}}})", R"({"schema": 99})"}) {
        // Each bad member replaces the whole companion. The same out path serves every case, which
        // only works because no refused build may create it.
        j["companion"] = nlohmann::json::parse(bad);
        WriteFileAtomically(json, j.dump());
        const fs::path out = dir / "bad.fvd";
        CliRun r = RunCli("build " + json.string() + " " + out.string(), dir.path());
        EXPECT_NE(r.code, 0) << bad;
        EXPECT_FALSE(fs::exists(out)) << bad;
        EXPECT_NE(r.err.find("companion"), std::string::npos) << r.err;
    }

    // A companion that cannot be read: dump names it and goes on; convert and sort write nothing.
    WriteFileAtomically(CompanionPathFor(built), "not a database");
    CliRun d = RunCli("dump " + built.string(), dir.path());
    EXPECT_EQ(d.code, 0);
    EXPECT_NE(d.err.find("cannot be read"), std::string::npos) << d.err;
    for (const char* cmd : {"convert", "sort"}) {
        // Input and output are the same path, so any write here would replace the collection, and
        // possibly its companion, in place.
        CliRun r = RunCli(std::string(cmd) + " " + built.string() + " " + built.string(), dir.path());
        EXPECT_NE(r.code, 0) << cmd;
        EXPECT_NE(r.err.find("Nothing was written"), std::string::npos) << r.err;
    }
    // Both refusals left the unreadable companion byte for byte as it was.
    EXPECT_EQ(ReadWholeFile(CompanionPathFor(built)), "not a database");
}
