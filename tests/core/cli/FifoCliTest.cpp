// A named pipe handed to the command-line tool, as an input file or as a picture an input names:
// refused at once (or the picture left out with a word), never waited for; nothing is written.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/FileIo.h"
#include "core/records/PictureNames.h"
#include "core/support/CliRun.h"
#include "core/support/Fifo.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;

// Each row puts the pipe where one command reads its input and pairs it with the exit status that
// command must give: 1 for both roster imports, 3 for the other six. Every row must name the pipe
// in its error text and leave no output behind.
TEST(FifoCli, EveryCommandRefusesANamedPipeAtOnce) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string();
    // Thirty articles with seed 4 give the collection file that the roster imports and the plain
    // import would change if they went ahead.
    ASSERT_EQ(RunCli("generate " + file + " --articles 30 --seed 4", dir.path()).code, 0);
    const std::string before = ReadWholeFile(file);
    test::Fifo pipe(dir / "pipe.xml");
    // The test never creates out, so its absence after a row means that command stopped before
    // writing. All rows share this path, so a file left by one row would also fail every later
    // row.
    const std::string p = pipe.str(), out = (dir / "out").string();
    const char* const kPipe = "it is a named pipe, not a file";
    const struct Row {
        std::string args;
        int code;
    } rows[] = {
        {"roster import " + file + " " + p + " --format jmri --category 1", 1},
        {"roster import " + file + " " + p + " --format rocrail --category 1", 1},
        {"roster export " + p + " " + out + " --format jmri", 3},
        {"import " + file + " " + p, 3},
        {"build " + p + " " + out, 3},
        {"dump " + p, 3},
        {"convert " + p + " " + out, 3},
        {"publish " + p + " " + out, 3},
    };
    for (const Row& r : rows) {
        // The command text is shown with any failure inside this loop.
        SCOPED_TRACE(r.args);
        const CliRun run = RunCli(r.args, dir.path());
        EXPECT_EQ(run.code, r.code) << run.err;
        EXPECT_NE(run.err.find(kPipe), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(ReadWholeFile(file), before);
    // The failure message treats a released pipe as a command that waited on it.
    EXPECT_FALSE(pipe.Released()) << "a command waited on the named pipe";
}

TEST(FifoCli, APictureThatIsANamedPipeIsLeftOutWithAWord) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 5 --seed 4", dir.path()).code, 0);
    Collection c;
    LoadCollection(file, c);
    // The first article is given a picture name, and the collection is saved, so that publish
    // looks for pipe.jpg in the collection's picture folder.
    c.articles.First()->Bild1 = "pipe.jpg";
    SaveCollection(file, c);
    // The picture folder has to exist before the pipe can be made inside it.
    fs::create_directories(PictureFolderFor(file));
    test::Fifo picture(PictureFolderFor(file) / "pipe.jpg");
    const CliRun publish = RunCli("publish " + file + " " + (dir / "web").string(), dir.path());
    // Publish still succeeds with status 0; the left-out picture is only reported in the error
    // text.
    EXPECT_EQ(publish.code, 0) << publish.err;
    EXPECT_NE(publish.err.find("Left out: picture \"pipe.jpg\""), std::string::npos) << publish.err;

    // A roster whose picture is a pipe: the locomotive comes in, its picture stays out, and why.
    fs::create_directories(dir / "jmri" / "roster");
    // The XML's imageFilePath "preference:roster/pipe.jpg" is paired here with a pipe at
    // jmri/roster/pipe.jpg.
    test::Fifo rosterPicture(dir / "jmri" / "roster" / "pipe.jpg");
    std::ofstream(dir / "jmri" / "roster.xml")
        << "<roster-config><roster><locomotive id=\"P\" dccAddress=\"9\""
           " imageFilePath=\"preference:roster/pipe.jpg\"/>"
           "</roster></roster-config>";
    const CliRun import = RunCli("roster import " + file + " " + (dir / "jmri" / "roster.xml").string() +
                                     " --format jmri --category 1",
                                 dir.path());
    EXPECT_EQ(import.code, 0) << import.err;
    // "1 new" shows the locomotive was imported even though its picture was not.
    EXPECT_NE(import.err.find("1 new"), std::string::npos) << import.err;
    EXPECT_NE(import.err.find("not copied: it is a named pipe, not a file"), std::string::npos) << import.err;
    // Both pipes are checked only after both commands have run.
    EXPECT_FALSE(picture.Released() || rosterPicture.Released()) << "a command waited on a named pipe";
}
