/*
 * Checks that SelectionCommands deletes, cuts and pastes several articles with one question each,
 * using scripted prompter answers, a clipboard fake with one slot per block format and a host that
 * records each removal notice. The fixture makes the categories "Loks" and "Wagen" and three
 * articles in category 1 numbered 10, 20 and 30, each with a note, and raises the highest item
 * number to 30. SelectionCommands is built over ArticleCommands, so members are declared in the
 * order in which they have to be built.
 */
#include "core/bulk/SelectionCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/records/InventoryNumbers.h"
#include "core/support/Fakes.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

// An editor that does nothing, with ShowModal returning a default result.
struct NoEditor : ArticleEditor {
    void SetMode(EditorMode) override {}
    void SetCaption(const std::string&) override {}
    void SetCategory(int32_t) override {}
    void ClearDefaultsApplied() override {}
    void LoadArticle(const TDaten&) override {}
    EditorResult ShowModal() override { return {}; }
    void TakeArticle(TDaten&) override {}
};

// Both blocks, as the system clipboard keeps them: putting one replaces the other.
struct TwoBlockClipboard : ClipboardPort {
    std::optional<std::string> one, several;
    // The comma operator stores the block and clears the other slot, as putting one block onto the
    // system clipboard replaces the other.
    void PutArticleBlock(const std::string& b) override { one = b, several.reset(); }
    std::optional<std::string> ArticleBlock() override { return one; }
    void PutArticlesBlock(const std::string& b) override { several = b, one.reset(); }
    std::optional<std::string> ArticlesBlock() override { return several; }
};

struct Host : ArticleCommandHost {
    Collection* c = nullptr;
    std::vector<ArticleHandle> removed;
    bool linkedWhenRemoved = true; // every article was still linked when the window was told
    void Resort() override {}
    void SelectView(int32_t v) override { ApplyViewCode(*c, v); }
    void SelectArticle(ArticleHandle) override {}
    bool IsRow(const TDaten&) override { return true; }
    std::string ViewTitle() override { return "view"; }
    void ArticleRemoved(ArticleHandle a) override {
        removed.push_back(a);
        // The flag stays true only if every article the window is told about is still linked in
        // the collection at that moment.
        linkedWhenRemoved = linkedWhenRemoved && c->articles.IsLinked(a);
    }
};

struct SelectionCommandsTest : ::testing::Test {
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    test::FakeClock clock;
    Document doc{prompter, dialogs, view};
    NoEditor editor;
    TwoBlockClipboard clipboard;
    Host host;
    // Members are built in the order they are declared, so the fakes and doc come before single,
    // and single comes before cmd, which takes it.
    ArticleCommands single{doc, host, editor, prompter, clock, clipboard};
    SelectionCommands cmd{doc, host, prompter, clipboard, single};
    Collection& c = doc.ForTesting();
    std::vector<ArticleHandle> locos;

    SelectionCommandsTest() {
        host.c = &c;
        c.categories.clear();
        for (const char* name : {"Loks", "Wagen"}) {
            c.categories.emplace_back();
            c.categories.back().Name = name;
        }
        c.currentCategory = 1;
        for (const char* n : {"10", "20", "30"}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Nummer = n;
            a->Inventarnummer = n;
            a->EnsureText().Text = std::string("Note ") + n;
            // After the three articles the highest item number is 30, which the paste test below
            // relies on.
            RaiseHighestItemNumber(c, *a);
            locos.push_back(a);
        }
    }
};

TEST_F(SelectionCommandsTest, DeleteAsksOnceAndTakesThemAll) {
    const std::vector<ArticleHandle> two = {locos[1], locos[2]};
    // No answer is scripted yet, so the question is answered "No" and nothing is removed.
    EXPECT_FALSE(cmd.Delete(two)); // "No"
    EXPECT_EQ(c.articles.Count(), 3u);
    EXPECT_TRUE(host.removed.empty());

    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(cmd.Delete(two));
    EXPECT_EQ(prompter.shown, (std::vector<std::string>{"Delete 2 articles?", "Delete 2 articles?"}));
    EXPECT_EQ(host.removed, two);
    EXPECT_TRUE(host.linkedWhenRemoved);
    EXPECT_EQ(c.articles.Count(), 1u);
    // Deleting 20 and 30 lowers the highest item number to that of the remaining article, 10.
    EXPECT_EQ(c.highestItemNumber, 10); // the next new article gets 11 again
    EXPECT_TRUE(doc.Modified());
}

TEST_F(SelectionCommandsTest, CutDeclinedKeepsThemAndPastesAllWithOneQuestion) {
    // The block goes to the clipboard's several-articles slot before the question, so declining
    // the delete still leaves it there.
    EXPECT_FALSE(cmd.Cut(locos)); // the question answered "No"
    EXPECT_EQ(c.articles.Count(), 3u);
    ASSERT_TRUE(clipboard.several);
    EXPECT_FALSE(clipboard.one);
    EXPECT_TRUE(cmd.HasSeveral());

    // Into the coaches' view: the category question once, for all three.
    c.currentCategory = 2;
    prompter.shown.clear();
    prompter.answers = {Answer::Yes};
    const InsertUndo pasted = cmd.Paste();
    ASSERT_EQ(pasted.inserted.size(), 3u);
    EXPECT_EQ(prompter.shown.size(), 1u);
    // highestBefore records 30, so the pasted articles are numbered 31 to 33.
    EXPECT_EQ(pasted.highestBefore, 30);
    for (std::size_t i = 0; i < 3; ++i) {
        const TDaten& a = *pasted.inserted[i];
        EXPECT_EQ(a.Kategorie, 2);
        EXPECT_EQ(std::string(a.Inventarnummer), std::to_string(31 + i));
        EXPECT_EQ(a.TextOrEmpty(), "Note " + std::string(locos[i]->Nummer));
    }
    EXPECT_EQ(c.articles.Count(), 6u);
}

TEST_F(SelectionCommandsTest, AnUnreadableBlockIsReportedAndInsertsNothing) {
    // Decoding this block fails, so Paste reports kMsgClipboardUnreadable, inserts nothing and
    // leaves the document unmodified.
    clipboard.several = std::string("KVRArt\x01\x00\xff\xff\xff\x7f", 12);
    EXPECT_TRUE(cmd.Paste().inserted.empty());
    EXPECT_TRUE(prompter.Saw(kMsgClipboardUnreadable));
    EXPECT_EQ(c.articles.Count(), 3u);
    EXPECT_FALSE(doc.Modified());
}

} // namespace
} // namespace kv
