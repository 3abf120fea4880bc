// kvrolvenda-cli with hostile folders: a catalogue folder holding links to elsewhere, and a JMRI
// roster whose roster/ folder is a link to elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/wait.h>

#include "core/fileio/FileIo.h"
#include "core/records/PictureNames.h"
#include "core/support/CliRun.h"
#include "core/support/FileTree.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using test::CliRun;
using test::Put;
using test::RunCli;
using test::Snapshot;

// A first publish makes the web folder and its catalogue list. Then web/linked and web/pictures
// are turned into links to elsewhere, and the list gets two entries that exist only behind those
// links. A second publish that removed listed files through the links would change elsewhere.
TEST(HostileFoldersCli, PublishDeletesNothingALinkLeadsTo) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string(), web = (dir / "web").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 20 --seed 3", dir.path()).code, 0);
    ASSERT_EQ(RunCli("publish " + file + " " + web, dir.path()).code, 0);
    Put(dir / "elsewhere" / "thesis.odt", "chapter 1");
    Put(dir / "elsewhere" / "pictures" / "0-1.jpg", "their picture");
    fs::create_directory_symlink(dir / "elsewhere", dir / "web" / "linked");
    // The real pictures folder has to go before a link can take its name.
    fs::remove_all(dir / "web" / "pictures");
    fs::create_directory_symlink(dir / "elsewhere" / "pictures", dir / "web" / "pictures");
    // Opening in append mode keeps the lines the first publish wrote; both added names resolve
    // only through the links.
    std::ofstream(dir / "web" / ".kvrolvenda-catalogue", std::ios::app)
        << "linked/thesis.odt\npictures/0-1.jpg\n";
    const auto before = Snapshot(dir / "elsewhere");
    const CliRun r = RunCli("publish " + file + " " + web, dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // The snapshot taken before the second publish must match exactly, so nothing behind the links
    // was deleted or rewritten.
    EXPECT_EQ(Snapshot(dir / "elsewhere"), before);
    // index.html is still a regular file, so the second publish ran to its end.
    EXPECT_TRUE(fs::is_regular_file(dir / "web" / "index.html"));
}

TEST(HostileFoldersCli, RosterImportThroughALinkedRosterFolderIsRefused) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 20 --seed 2", dir.path()).code, 0);
    const std::string before = ReadWholeFile(file);
    // The file the locomotive's picture path names lies outside jmri, reachable only through the
    // linked roster folder.
    Put(dir / "elsewhere" / "passwd", "root:x:0:0");
    fs::create_directories(dir / "jmri");
    // jmri/roster is a directory link to elsewhere, so "preference:roster/passwd" resolves outside
    // the roster.
    fs::create_directory_symlink(dir / "elsewhere", dir / "jmri" / "roster");
    Put(dir / "jmri" / "roster.xml",
        "<roster-config><roster><locomotive id=\"x\" "
        "imageFilePath=\"preference:roster/passwd\"><decoder family=\"\" model=\"\"/>"
        "</locomotive></roster></roster-config>");
    const CliRun r = RunCli("roster import " + file + " " + (dir / "jmri" / "roster.xml").string() +
                                " --format jmri --category 1",
                            dir.path());
    // The whole import is refused with status 1, not just the picture.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("leaves the roster folder"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(file), before);
    // The error_code form keeps exists from throwing if the picture folder was never made.
    std::error_code ec;
    EXPECT_FALSE(fs::exists(PictureFolderFor(file) / "passwd", ec));
}
