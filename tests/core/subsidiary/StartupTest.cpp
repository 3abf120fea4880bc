/*
 * Tests LoadSubsidiaryAtStartup and ApplySubsidiaryPathChange through a fixture that gives each
 * test a temporary folder, a recording prompter, a scripted file chooser and a clock that only
 * records sleeps. Startup tries the stored file, falls back to the default file, sleeps between
 * failed attempts and, after ten failures, shows one message, asks for a file and otherwise
 * creates the default lists. A path change replaces the lists only when the new file exists, the
 * user answers yes and the file reads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryStartup.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Startup : ::testing::Test {
    test::TempDir dir;
    test::RecordingPrompter prompter;
    test::ScriptedChooser chooser;
    test::FakeClock clock;
    TAddressLists addresses;
    THilfsDBLists lookups;

    // Passes the stored setting, the temporary folder as documents folder, a default file inside
    // it and a program folder used as the chooser's start folder.
    SubsidiaryStartupInput Input(const std::string& stored) {
        return {stored, dir.path(), dir / "default.rvh", dir / "program"};
    }
    // Writes a readable file with one manufacturers list and one lookup list whose name shows
    // later which file was loaded.
    void WriteGood(const fs::path& p, const std::string& listName) {
        TAddressLists a;
        THilfsDBLists l;
        a.AddList("Manufacturers");
        l.AddList(listName, false);
        SaveSubsidiaryDatabase(p, a, l);
    }
    SubsidiaryStartupResult Start(const std::string& stored) {
        return LoadSubsidiaryAtStartup(Input(stored), addresses, lookups, prompter, chooser, clock);
    }
};

} // namespace

TEST_F(Startup, LoadsTheStoredFile) {
    WriteGood(dir / "mine.rvh", "mine");
    // A name without a folder part is resolved inside the documents folder, so no attempt fails
    // and nothing sleeps.
    auto r = Start("mine.rvh"); // no folder part: in the documents folder
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.path, dir / "mine.rvh");
    EXPECT_EQ(lookups.Items(0).Name, "mine");
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Startup, FallsBackToTheDefaultFileWithoutAMessage) {
    WriteGood(dir / "default.rvh", "default");
    std::ofstream(dir / "broken.rvh") << "not ours";
    auto r = Start((dir / "broken.rvh").string());
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.path, dir / "default.rvh");
    // The broken stored file counts as one failed attempt with one 300 ms sleep; the default file
    // then loads without a message or a question.
    EXPECT_EQ(r.failedAttempts, 1);
    EXPECT_EQ(lookups.Items(0).Name, "default");
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>{300ms});
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(chooser.asked.empty());
}

TEST_F(Startup, TenFailuresThenTheMessageTheChoiceAndTheDefaults) {
    // The stored file has good addresses and a broken lookup section: nothing partial is kept.
    WriteGood(dir / "half.rvh", "x");
    // Cutting the last two bytes breaks only the lookup section, since the file ends with it.
    fs::resize_file(dir / "half.rvh", fs::file_size(dir / "half.rvh") - 2);
    auto r = Start((dir / "half.rvh").string());
    EXPECT_FALSE(r.loaded);
    // Ten failed attempts give ten sleeps and a single message.
    EXPECT_EQ(r.failedAttempts, 10);
    EXPECT_EQ(clock.sleeps.size(), 10u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const std::string prefix = "Error while reading subsidiary database. Creating an empty one.";
    const std::string& text = prompter.messages[0].text;
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    // The message ends with the last failure's text, which names the default file because that was
    // the last path tried.
    EXPECT_NE(text.find("default.rvh"), std::string::npos) << text; // the last failure's message
    EXPECT_EQ(text.substr(text.size() - 6), " 4.0.0");
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Information);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Hilfsdatenbankdatei ausw\xE4hlen");
    EXPECT_EQ(chooser.asked[0].fileName, "*.rvh");
    EXPECT_EQ(chooser.asked[0].filter, "Hilfsdatenbanken (*.rvh)|*.rvh");
    EXPECT_EQ(chooser.asked[0].initialDir, dir / "program");
    // When the chooser gives no file, the default lists are created and the half-read addresses
    // are not kept.
    EXPECT_EQ(addresses.Count(), 2);
    EXPECT_EQ(addresses.Items(0).Count(), 0);
    EXPECT_EQ(lookups.Count(), kDefaultLookupLists);
}

TEST_F(Startup, TheChosenFileIsLoadedWithFreshAttempts) {
    WriteGood(dir / "chosen.rvh", "chosen");
    // The chooser's answers are taken in order: the missing file fails and brings another ten
    // attempts and a second message before the chosen file is asked for and loaded.
    chooser.answers.push_back(dir / "missing.rvh"); // fails: then the default path again, ten times
    chooser.answers.push_back(dir / "chosen.rvh");
    auto r = Start("nothing-here.rvh");
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.path, dir / "chosen.rvh");
    EXPECT_EQ(r.failedAttempts, 20);
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(lookups.Items(0).Name, "chosen");
}

TEST_F(Startup, ANewPathReplacesTheListsOnlyWhenTheUserAgreesAndTheFileReads) {
    WriteGood(dir / "other.rvh", "other");
    std::ofstream(dir / "broken.rvh") << "HDB";
    // The lists are shared across all cases, so the one case that replaces them comes last and the
    // others can all expect "mine".
    lookups.AddList("mine", false);
    struct Case {
        const char* newPath;
        Answer answer;
        bool replaced;
        std::size_t questions;
    } cases[] = {
        {"same.rvh", Answer::Yes, false, 0},    // unchanged path
        {"missing.rvh", Answer::Yes, false, 0}, // no file there: written at the next save
        {"other.rvh", Answer::No, false, 1},
        {"broken.rvh", Answer::Yes, false, 1}, // the error is shown, the lists stay
        {"other.rvh", Answer::Yes, true, 1},
    };
    for (const auto& c : cases) {
        // A fresh prompter per case, so the questions counted belong to that case only.
        test::RecordingPrompter p;
        p.yesNoAnswer = c.answer;
        bool replaced = ApplySubsidiaryPathChange("same.rvh", c.newPath, dir.path(), addresses, lookups, p);
        EXPECT_EQ(replaced, c.replaced) << c.newPath;
        std::size_t questions = 0;
        for (const auto& m : p.messages) questions += m.kind == MessageKind::Question;
        EXPECT_EQ(questions, c.questions) << c.newPath;
        EXPECT_EQ(lookups.Items(0).Name, c.replaced ? "other" : "mine") << c.newPath;
    }
}
