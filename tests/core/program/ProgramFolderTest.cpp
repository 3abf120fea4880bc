// Where the program finds its own files: beside the executable in a build tree, in share/ beside
// bin/ when installed; what it says when some are missing; the prompter of unattended runs.
#include <gtest/gtest.h>

#include <sstream>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/StreamPrompter.h"
#include "core/program/ProgramFolder.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, so a case only has to name the file.
void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    WriteFileAtomically(p, "x");
}
} // namespace

TEST(ProgramFolder, FoundFromTheExecutablesPlace) {
    // The installed data folder is given relative to the bin folder.
    EXPECT_EQ(InstalledDataFolderFromBin(), fs::path("../share/kvrolvenda"));

    struct Case {
        const char* name;
        const char* executableFolder;   // below the temporary root
        std::vector<const char*> files; // below the temporary root
        const char* expected;
    };
    // The executable's folder wins when it holds the template. Otherwise the share folder is taken
    // when it holds either data file, and with nothing anywhere the search falls back to the
    // executable's folder.
    const Case cases[] = {
        {"build tree", "build/bin", {"build/bin/normally.fvv"}, "build/bin"},
        {"installed", "usr/bin", {"usr/share/kvrolvenda/normally.fvv"}, "usr/share/kvrolvenda"},
        {"installed without its template",
         "usr/bin",
         {"usr/share/kvrolvenda/english.lng"},
         "usr/share/kvrolvenda"},
        {"both: the executable's folder wins",
         "usr/bin",
         {"usr/bin/normally.fvv", "usr/share/kvrolvenda/normally.fvv"},
         "usr/bin"},
        {"nothing anywhere", "usr/bin", {}, "usr/bin"},
    };
    for (const Case& c : cases) {
        // Each case gets its own root, so files from one case cannot sway the next.
        test::TempDir root;
        for (const char* f : c.files) Touch(root / f);
        // The executable's folder is created even when a case puts no file in it.
        fs::create_directories(root / c.executableFolder);
        EXPECT_EQ(FindProgramFolder(root / c.executableFolder), root / c.expected) << c.name;
    }
}

TEST(ProgramFolder, TheWorkingFolderNeverCounts) {
    test::TempDir root;
    Touch(root / "cwd/normally.fvv");
    fs::create_directories(root / "usr/bin");
    const fs::path before = fs::current_path();
    // The working folder is changed only around the search and restored before the expectation, so
    // later tests and TempDir cleanup run from the original folder.
    fs::current_path(root / "cwd");
    const fs::path found = FindProgramFolder(root / "usr/bin");
    fs::current_path(before);
    EXPECT_EQ(found, root / "usr/bin");
}

TEST(ProgramFolder, MissingFilesAreNamedWithTheFolderSearched) {
    test::TempDir dir;
    // Missing files are reported in a fixed order: the template first, then the language file.
    EXPECT_EQ(MissingDataFiles(dir.path()), (std::vector<std::string>{"normally.fvv", "english.lng"}));
    std::string both = MissingDataFilesMessage(dir.path()).value();
    EXPECT_NE(both.find("data files \"normally.fvv\" and \"english.lng\" are missing"), std::string::npos)
        << both;
    EXPECT_NE(both.find("Folder searched: " + dir.path().string() + "\n"), std::string::npos) << both;

    Touch(dir / "normally.fvv");
    // With one file missing, the message uses the singular and mentions German texts. It does not
    // name the file that is present.
    std::string one = MissingDataFilesMessage(dir.path()).value();
    EXPECT_NE(one.find("data file \"english.lng\" is missing"), std::string::npos) << one;
    EXPECT_NE(one.find("German texts"), std::string::npos) << one;
    EXPECT_EQ(one.find("normally.fvv"), std::string::npos) << one;

    Touch(dir / "english.lng");
    // When both files exist, the optional message is empty.
    EXPECT_FALSE(MissingDataFilesMessage(dir.path()));
}

TEST(StreamPrompter, WritesEveryMessageAndChangesNothing) {
    const std::pair<Buttons, Answer> answers[] = {
        {Buttons::OK, Answer::OK},
        {Buttons::OKCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, Answer::Abort},
        {Buttons::Abort, Answer::Abort},
        {Buttons::Retry, Answer::Retry},
    };
    // The cautious answer is Cancel where Cancel is offered, No for YesNo, Abort for the abort
    // sets, and the single button otherwise.
    for (auto [buttons, answer] : answers) EXPECT_EQ(CautiousAnswer(buttons), answer);

    std::ostringstream out;
    StreamPrompter p(out);
    // Ask reads no input and returns the cautious answer for the given buttons.
    EXPECT_EQ(p.Ask("Do you want to save?", MessageKind::Question, Buttons::YesNoCancel), Answer::Cancel);
    // The single-byte text reaches the stream converted to UTF-8, as the expected output shows.
    p.Tell("Cannot open file \"M\xFC"
           "ller.fvd\".",
           MessageKind::Error);
    p.Tell("Saved.", MessageKind::Information);
    EXPECT_EQ(out.str(), "question: Do you want to save?\nerror: Cannot open file \"M\xC3\xBCller.fvd\".\n"
                         "information: Saved.\n");
    // The question and the information leave the count alone; only the one error counts.
    EXPECT_EQ(p.Problems(), 1);
}
