// Copying a picture into the picture folder: the copy with its Abort/Retry/Ignore question, and
// the rule that decides which picture names of an article are copied.
#include <gtest/gtest.h>

#include <fstream>

#include "core/article/PictureCopy.h"
#include "core/fileformat/CollectionFile.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Answers from a script and runs a step before answering, to mend the fault a Retry is for.
class MendingPrompter : public test::ScriptedPrompter {
public:
    std::function<void()> mend;
    Answer Ask(std::string_view text, MessageKind kind, Buttons buttons) override {
        Answer a = ScriptedPrompter::Ask(text, kind, buttons);
        if (a == Answer::Retry && mend) mend();
        return a;
    }
};

class PictureCopyTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path source() const { return dir / "elsewhere/lok.jpg"; }
    void SetUp() override { Write(source(), std::string(5000, 'j')); } // more than two blocks
};

TEST_F(PictureCopyTest, CopiesIntoANewFolderAndTreatsTheSameFileAsCopied) {
    test::ScriptedPrompter p;
    const fs::path target = dir / "Loks/lok.jpg";
    EXPECT_TRUE(CopyPictureToFolder(source(), target, p));
    EXPECT_EQ(ReadWholeFile(target), std::string(5000, 'j'));
    // The same file under another spelling and through a link: nothing is written.
    fs::create_symlink(dir / "elsewhere", dir / "link");
    for (const fs::path& same : {dir / "elsewhere/./lok.jpg", dir / "link/lok.jpg"}) {
        EXPECT_TRUE(CopyPictureToFolder(source(), same, p));
        EXPECT_EQ(ReadWholeFile(source()), std::string(5000, 'j'));
    }
    EXPECT_TRUE(p.shown.empty());
    for (const auto& e : fs::directory_iterator(dir / "Loks"))
        EXPECT_EQ(e.path().filename(), "lok.jpg"); // no leftovers
}

TEST_F(PictureCopyTest, AMissingSourceIsReportedOnceWithoutRetry) {
    test::ScriptedPrompter p;
    EXPECT_FALSE(CopyPictureToFolder(dir / "nowhere.jpg", dir / "Loks/nowhere.jpg", p));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0], kMsgSourceNotOpened);
}

TEST_F(PictureCopyTest, AWriteFailureAsksAbortRetryIgnore) {
    // The picture folder's name is taken by a file, so nothing can be written into it.
    const fs::path blocked = dir / "Loks";
    struct Case {
        std::deque<Answer> answers;
        bool copied;
        std::size_t questions;
    } cases[] = {
        {{Answer::Abort}, false, 1},
        {{Answer::Ignore}, false, 1}, // giving up on the file: its name keeps pointing at the source
        {{Answer::Retry, Answer::Abort}, false, 2},
        {{Answer::Retry}, true, 1}, // the retry finds the fault mended
    };
    for (const Case& c : cases) {
        fs::remove_all(blocked);
        Write(blocked, "not a folder");
        MendingPrompter p;
        p.answers = c.answers;
        if (c.copied) p.mend = [&] { fs::remove(blocked); };
        EXPECT_EQ(CopyPictureToFolder(source(), blocked / "lok.jpg", p), c.copied);
        ASSERT_EQ(p.shown.size(), c.questions);
        // Not a full disk: the general text, then the file and the system's reason.
        EXPECT_EQ(p.shown[0], std::string(kMsgCopyGeneral) + "\nThe file \"" +
                                  (blocked / "lok.jpg").string() +
                                  "\" could not be written: Not a directory. The file on disk is unchanged.");
    }
}

TEST_F(PictureCopyTest, TheRuleFollowsTheOptionAndKeepsOnlyTheFileNameAfterACopy) {
    const fs::path folder = dir / "Samml/";
    const std::string absolute = source().string();
    const std::string inFolder = (dir / "Samml/bild.jpg").string();
    Write(inFolder, "b");
    struct Case {
        const char* what;
        std::string name;
        GraphikKopieren mode;
        std::deque<Answer> answers;
        std::string kept;
        std::size_t questions;
    } cases[] = {
        {"a bare name stays", "a.jpg", GraphikKopieren::Immer, {}, "a.jpg", 0},
        {"never", absolute, GraphikKopieren::Nie, {}, absolute, 0},
        {"ask, no", absolute, GraphikKopieren::Aufforderung, {Answer::No}, absolute, 1},
        {"ask, yes", absolute, GraphikKopieren::Aufforderung, {Answer::Yes}, "lok.jpg", 1},
        {"always", absolute, GraphikKopieren::Immer, {}, "lok.jpg", 0},
        {"already in the folder", inFolder, GraphikKopieren::Aufforderung, {}, "bild.jpg", 0},
        {"missing source",
         (dir / "x/gone.jpg").string(),
         GraphikKopieren::Immer,
         {},
         (dir / "x/gone.jpg").string(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "lok.jpg");
        test::ScriptedPrompter p;
        p.answers = c.answers;
        EXPECT_EQ(TakePictureIntoFolder(c.name, folder, c.mode, p), c.kept);
        EXPECT_EQ(p.shown.size(), c.questions);
        EXPECT_EQ(fs::exists(folder / "lok.jpg"), c.kept == "lok.jpg");
    }
    // Both pictures of an article, picture 1 first; an unnamed collection copies nothing.
    TDaten article;
    article.Bild1 = absolute;
    article.Bild2 = inFolder;
    test::ScriptedPrompter p;
    TakePicturesIntoFolder(article, {}, GraphikKopieren::Immer, p);
    EXPECT_EQ(article.Bild1, absolute);
    p.answers = {Answer::Yes};
    TakePicturesIntoFolder(article, folder, GraphikKopieren::Aufforderung, p);
    EXPECT_EQ(article.Bild1, "lok.jpg");
    EXPECT_EQ(article.Bild2, "bild.jpg");
    EXPECT_EQ(p.shown, std::vector<std::string>{kAskCopyPicture});
}

} // namespace
} // namespace kv
