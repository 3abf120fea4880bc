// The list of recent collections (order, limit, one entry per file, the settings values) and
// choosing an entry through the document; which dropped files the main window takes.
#include <gtest/gtest.h>

#include <fstream>

#include "core/document/Document.h"
#include "core/program/DroppedFile.h"
#include "core/program/RecentFiles.h"
#include "core/settings/MemorySettingsStore.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Names(std::initializer_list<const char*> names) {
    std::vector<fs::path> v;
    for (const char* n : names) v.emplace_back(n);
    return v;
}

TEST(RecentFiles, MostRecentFirstEachFileOnceAtMostEight) {
    test::TempDir dir;
    RecentFiles r;
    r.Add("/c/a.fvd");
    r.Add("/c/b.fvd");
    r.Add("");
    EXPECT_EQ(r.Entries(), Names({"/c/b.fvd", "/c/a.fvd"}));
    // The same file under another spelling moves to the top instead of being listed twice.
    r.Add("/c/./x/../a.fvd");
    EXPECT_EQ(r.Entries(), Names({"/c/./x/../a.fvd", "/c/b.fvd"}));
    // Two names of one existing file (a link) are one entry as well.
    std::ofstream(dir / "real.fvd") << "x";
    fs::create_symlink(dir / "real.fvd", dir / "link.fvd");
    r.Add(dir / "real.fvd");
    r.Add(dir / "link.fvd");
    ASSERT_EQ(r.Entries().size(), 3u);
    EXPECT_EQ(r.Entries().front(), dir / "link.fvd");

    for (int i = 1; i <= 10; ++i) r.Add("/d/" + std::to_string(i) + ".fvd");
    ASSERT_EQ(r.Entries().size(), kRecentFilesLimit);
    EXPECT_EQ(r.Entries().front(), fs::path("/d/10.fvd"));
    EXPECT_EQ(r.Entries().back(), fs::path("/d/3.fvd"));
    r.Remove("/d/5.fvd");
    EXPECT_EQ(r.Entries().size(), kRecentFilesLimit - 1);
}

TEST(RecentFiles, KeptInNumberedSettingsValues) {
    MemorySettingsStore store;
    RecentFiles r;
    r.Add("/c/alt.fvd");
    r.Add("/c/M\xc3\xa4rklin.fvd"); // an umlaut the store's code page holds
    r.Add("/c/\xd0\x96.fvd");       // a name it cannot hold stays out of the store
    ASSERT_TRUE(r.Save(store));
    EXPECT_EQ(store.ReadString("Recent_File_1"), "/c/M\xe4rklin.fvd");
    EXPECT_EQ(store.ReadString("Recent_File_2"), "/c/alt.fvd");
    for (std::size_t i = 2; i < kRecentFilesLimit; ++i)
        EXPECT_EQ(store.ReadString(RecentFileValueName(i)), "");

    RecentFiles back;
    back.Load(store);
    EXPECT_EQ(back.Entries(), Names({"/c/M\xc3\xa4rklin.fvd", "/c/alt.fvd"}));

    // A shorter list empties the values it no longer uses; a list edited by hand loses repeats
    // and ends at the first empty value.
    back.Remove("/c/alt.fvd");
    ASSERT_TRUE(back.Save(store));
    EXPECT_EQ(store.ReadString("Recent_File_2"), "");
    store.WriteString("Recent_File_2", "/c/M\xe4rklin.fvd");
    store.WriteString("Recent_File_3", "/c/b.fvd");
    store.WriteString("Recent_File_5", "/c/after-a-gap.fvd");
    RecentFiles edited;
    edited.Load(store);
    EXPECT_EQ(edited.Entries(), Names({"/c/M\xc3\xa4rklin.fvd", "/c/b.fvd"}));

    // No usable store: nothing is read, the save reports it.
    store.openable = false;
    edited.Load(store);
    EXPECT_TRUE(edited.Entries().empty());
    EXPECT_FALSE(edited.Save(store));
}

// The main window's part: every open and save is noted.
struct RecentView : DocumentView {
    RecentCollections* recent = nullptr;
    std::vector<fs::path> imported;
    void FileUsed(const fs::path& file) override { recent->Note(file); }
    void ImportText(const fs::path& file) override { imported.push_back(file); }
};

struct RecentFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    RecentView view;
    MemorySettingsStore store;
    std::unique_ptr<Document> doc;
    std::unique_ptr<RecentCollections> recent;
    int changes = 0;

    void SetUp() override {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.askOnQuit = false;
        doc = std::make_unique<Document>(prompter, dialogs, view, o);
        recent = std::make_unique<RecentCollections>(*doc, prompter, store);
        recent->changed = [this] { ++changes; };
        view.recent = recent.get();
    }
    fs::path Copy(const char* name) {
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", dir / name);
        return dir / name;
    }
};

TEST_F(RecentFixture, OpensAndSavesAreNotedAndChoosingOpensThroughTheDiscardQuestion) {
    const fs::path a = Copy("a.fvd");
    const fs::path b = Copy("b.fvd");
    ASSERT_TRUE(doc->OpenFile(a));
    dialogs.saves.push_back(SaveChoice{dir / "saved.fvd", SaveFormat::Current});
    dialogs.saves.push_back(SaveChoice{dir / "export.txt", SaveFormat::TextTab});
    prompter.answers = {Answer::No}; // no picture copy
    ASSERT_TRUE(doc->SaveAs());
    doc->SaveAs(); // a text export is no collection
    ASSERT_TRUE(doc->OpenFile(b));
    EXPECT_EQ(recent->List().Entries(), (std::vector<fs::path>{b, dir / "saved.fvd", a}));
    EXPECT_EQ(store.ReadString("Recent_File_1"), b.string());
    EXPECT_GE(changes, 3);

    // Unsaved changes: Cancel keeps the open collection.
    doc->SetModified(true);
    prompter.answers = {Answer::Cancel};
    recent->Choose(2);
    EXPECT_EQ(doc->FileName(), b);
    // Not saving them opens the entry, which moves to the top.
    prompter.answers = {Answer::No};
    recent->Choose(2);
    EXPECT_EQ(doc->FileName(), a);
    EXPECT_TRUE(doc->Loaded());
    EXPECT_EQ(recent->List().Entries().front(), a);
    recent->Choose(99); // out of range: nothing
    EXPECT_EQ(doc->FileName(), a);
}

TEST_F(RecentFixture, AMissingFileIsOfferedForRemoval) {
    const fs::path gone = dir / "gone.fvd";
    const fs::path kept = Copy("kept.fvd");
    recent->Note(gone);
    recent->Note(kept);
    ASSERT_TRUE(doc->OpenFile(kept));
    prompter.shown.clear();
    prompter.answers = {Answer::No};
    recent->Choose(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0], MissingRecentFileQuestion(gone));
    EXPECT_NE(prompter.shown[0].find("no longer exists"), std::string::npos);
    EXPECT_EQ(recent->List().Entries().size(), 2u);
    prompter.answers = {Answer::Yes};
    recent->Choose(1);
    EXPECT_EQ(recent->List().Entries(), std::vector<fs::path>{kept});
    EXPECT_EQ(store.ReadString("Recent_File_2"), "");
    EXPECT_EQ(doc->FileName(), kept); // the open collection stays
}

TEST_F(RecentFixture, AFileThatCannotBeReadIsOfferedForRemovalAndTheOpenCollectionStays) {
    const fs::path kept = Copy("kept.fvd");
    const fs::path junk = dir / "junk.fvd";
    std::ofstream(junk) << "nothing of a collection";
    recent->Note(junk);
    recent->Note(kept);
    ASSERT_TRUE(doc->OpenFile(kept));
    prompter.shown.clear();
    prompter.answers = {Answer::OK, Answer::No}; // the error, then keep the entry
    recent->Choose(1);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1], UnreadableRecentFileQuestion(junk));
    EXPECT_EQ(recent->List().Entries().size(), 2u);
    prompter.answers = {Answer::OK, Answer::Yes};
    recent->Choose(1);
    EXPECT_EQ(recent->List().Entries(), std::vector<fs::path>{kept});
    EXPECT_TRUE(doc->Loaded());
    EXPECT_EQ(doc->FileName(), kept);
}

TEST_F(RecentFixture, WithoutDialogATextFileStartsTheImport) {
    std::ofstream(dir / "list.CSV") << "a;b\r\n";
    doc->OpenWithoutDialog(dir / "list.CSV");
    EXPECT_EQ(view.imported, std::vector<fs::path>{dir / "list.CSV"});
    EXPECT_TRUE(recent->List().Entries().empty());
}

TEST(DroppedFile, OneExistingCollectionOrTextFileIsTaken) {
    test::TempDir dir;
    for (const char* n : {"a.fvd", "b.FVD", "c.txt", "d.csv", "e.fvv", "f.pdf", "noext", "g.fvdx"})
        std::ofstream(dir / n) << "x";
    fs::create_directory(dir / "folder.fvd");
    struct Case {
        std::vector<fs::path> files;
        bool taken;
    } cases[] = {
        {{dir / "a.fvd"}, true},
        {{dir / "b.FVD"}, true},
        {{dir / "g.fvdx"}, true},
        {{dir / "c.txt"}, true},
        {{dir / "d.csv"}, true},
        {{dir / "e.fvv"}, false},
        {{dir / "f.pdf"}, false},
        {{dir / "noext"}, false},
        {{dir / "folder.fvd"}, false},
        {{dir / "missing.fvd"}, false},
        {{dir / "a.fvd", dir / "b.FVD"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        std::optional<fs::path> got = AcceptedDrop(c.files);
        EXPECT_EQ(got.has_value(), c.taken) << (c.files.empty() ? "" : c.files.front().string());
        if (got) {
            EXPECT_EQ(*got, c.files.front());
        }
    }
}

} // namespace
