/*
 * Drives the article commands against scripted fakes of the edit window, the main window, the
 * clipboard, the prompter and the clock: new, change, delete, cut, copy, paste and stepping
 * through the view. Each test then checks the collection, the document's modified flag and what
 * was shown. The scripted editor replays one step per ShowModal and applies that step's edit to
 * its working record when the command takes the article back. The fixture builds three categories
 * numbered from 1, with category 1 as the current view. The last tests check the clipboard block
 * on its own: a round trip, independence from the password, and refusal of cut or lying blocks.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/articlecommands/ArticleCommands.h"
#include "core/articlecommands/ClipboardArticle.h"
#include "core/fileformat/Scrambler.h"
#include "core/records/InventoryNumbers.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

// The edit window, scripted: each ShowModal takes the next step; an accepted step may edit the
// working record before it is taken back.
struct Step {
    // Returned by ShowModal; its category is written to the working record only when
    // categoryChanged is set.
    EditorResult result;
    // Applied to the working record at the next TakeArticle; null means the record is taken back
    // as it was loaded or switched.
    std::function<void(TDaten&)> edit;
};

struct ScriptedEditor : ArticleEditor {
    std::deque<Step> steps;
    std::vector<std::string> captions;
    std::vector<EditorMode> modes;
    int loads = 0;
    std::vector<double> loadedStamps; // Angelegt of each record loaded
    // The window's copy of the record: LoadArticle fills it, a category switch and the step's edit
    // change it, and TakeArticle copies it out.
    TDaten working;
    std::function<void(TDaten&)> pendingEdit;

    void SetMode(EditorMode m) override { modes.push_back(m); }
    void SetCaption(const std::string& c) override { captions.push_back(c); }
    void SetCategory(int32_t) override {}
    void ClearDefaultsApplied() override {}
    // Counts each load so tests can tell whether a category switch reloaded the record. EnsureText
    // comes first so there is a text to assign into; a source without text ends with an empty
    // text.
    void LoadArticle(const TDaten& a) override {
        ++loads;
        loadedStamps.push_back(a.Angelegt);
        working.EnsureText();
        working.Assign(a);
        if (!a.Text) working.Text->Text.clear();
    }
    // An empty script yields a default result. A category picked in the window is written to the
    // working record at once, while the step's edit waits for TakeArticle.
    EditorResult ShowModal() override {
        if (steps.empty()) return {};
        Step s = steps.front();
        steps.pop_front();
        if (s.result.categoryChanged) working.Kategorie = s.result.category;
        pendingEdit = s.edit;
        return s.result;
    }
    void TakeArticle(TDaten& target) override {
        if (pendingEdit) pendingEdit(working);
        target.Assign(working);
    }
};

// Results as the tests use them: Ok accepts, with next asking to go on to another record; Cancel
// closes; Switch reports a category picked while the window stays open. The last field is the
// category the window returns with.
EditorResult Ok(int32_t cat, bool next = false) {
    return {true, next, false, cat};
}
EditorResult Cancel(int32_t cat) {
    return {false, false, false, cat};
}
EditorResult Switch(int32_t cat) {
    return {false, false, true, cat};
}

// Holds at most one block; an empty optional stands for a clipboard without an article, which
// Paste treats as nothing to do and shows no message for.
struct FakeClipboard : ClipboardPort {
    std::optional<std::string> block;
    void PutArticleBlock(const std::string& b) override { block = b; }
    std::optional<std::string> ArticleBlock() override { return block; }
};

// The main window: the view is the collection's current category; the list shows every article
// of it in display order.
struct FakeHost : ArticleCommandHost {
    // Must point at the fixture's collection before any call; the fixture constructor sets it.
    Collection* c = nullptr;
    std::vector<int32_t> views;
    std::vector<ArticleHandle> removed;
    int resorts = 0;
    ArticleHandle selected = nullptr;
    void Resort() override { ++resorts; }
    // Records each view change and applies it to the collection, so currentCategory follows what
    // the commands select, as the paste tests check.
    void SelectView(int32_t v) override {
        views.push_back(v);
        ApplyViewCode(*c, v);
    }
    void SelectArticle(ArticleHandle a) override { selected = a; }
    // An article is a row when the all-articles view is shown or its category is the current one;
    // the stepping tests rely on this to skip the article of category 2.
    bool IsRow(const TDaten& a) override {
        return IsAllArticlesView(c->currentCategory) || a.Kategorie == c->currentCategory;
    }
    std::string ViewTitle() override {
        return IsAllArticlesView(c->currentCategory) ? "all articles"
                                                     : c->CategoryAt(c->currentCategory).Name;
    }
    void ArticleRemoved(ArticleHandle a) override { removed.push_back(a); }
};

// Members are built in declaration order: prompter, dialogs and view exist before doc, everything
// cmd takes exists before cmd, and c refers into doc, so it must come after it.
struct CommandsFixture : ::testing::Test {
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    test::FakeClock clock;
    Document doc{prompter, dialogs, view};
    ScriptedEditor editor;
    FakeClipboard clipboard;
    FakeHost host;
    ArticleCommands cmd{doc, host, editor, prompter, clock, clipboard};
    Collection& c = doc.ForTesting();

    // Replaces the categories with three; category numbers start at 1, so 1 is Loks and 3 is
    // Gleise, as the captions in the tests show.
    CommandsFixture() {
        host.c = &c;
        c.categories.clear();
        for (const char* name : {"Loks", "Wagen", "Gleise"}) {
            c.categories.emplace_back();
            c.categories.back().Name = name;
        }
        c.currentCategory = 1;
    }
    // Appends the article and raises the collection's highest item number to its inventory number,
    // so New and Paste number after it.
    ArticleHandle Add(int32_t cat, const std::string& number, const std::string& inv) {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = cat;
        a->Nummer = number;
        a->Inventarnummer = inv;
        RaiseHighestItemNumber(c, *a);
        return a;
    }
    // Article numbers from the head of the list on; new, changed and pasted articles go to the
    // head.
    std::vector<std::string> Numbers() {
        std::vector<std::string> v;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) v.push_back(a->Nummer);
        return v;
    }
};

// Only the leading number counts: spaces before it are skipped, letters after it ignored, text
// without digits gives 0, a minus sign is kept, and a value beyond 32 bits is clamped to
// 2147483647.
TEST(InventoryNumbers, LeadingNumberCounts) {
    for (auto [text, value] : std::vector<std::pair<std::string, int32_t>>{{"12", 12},
                                                                           {" 7", 7},
                                                                           {"12a", 12},
                                                                           {"abc", 0},
                                                                           {"", 0},
                                                                           {"-3", -3},
                                                                           {"99999999999", 2147483647}})
        EXPECT_EQ(InventoryNumberValue(text), value) << text;
}

TEST_F(CommandsFixture, NewArticlesAreNumberedAfterTheHighest) {
    // Trace: the first Ok stores A with inventory number 1; Switch(2) only moves the working
    // record to category 2 without a reload; the second Ok stores B as number 2 in category 2;
    // Cancel ends. Each stored article goes to the head, so B comes before A.
    editor.steps = {{Ok(1, true), [](TDaten& d) { d.Nummer = "A"; }},
                    {Switch(2), nullptr},
                    {Ok(2, true), [](TDaten& d) { d.Nummer = "B"; }},
                    {Cancel(1), nullptr}};
    ArticleHandle last = cmd.New();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(c.articles.First()->Inventarnummer, "2");
    EXPECT_EQ(c.articles.First()->Kategorie, 2) << "the category picked while the window was open";
    EXPECT_EQ(c.articles.First()->Angelegt, clock.Now());
    EXPECT_EQ(c.highestItemNumber, 2);
    EXPECT_EQ(c.ArticleCount(), 2u);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(editor.captions.front(), "New article - Loks");
    EXPECT_EQ(editor.loads, 3) << "not loaded again after the category switch";
    // The text window of a record not yet stored shows the time it was made, not midnight.
    EXPECT_EQ(editor.loadedStamps, std::vector<double>(3, clock.Now()));
    EXPECT_EQ(host.selected, last);
}

// Numbers 1 to 3 exist; deleting 3 lowers the highest to 2, so the next new article gets 3 again.
TEST_F(CommandsFixture, DeletingTheHighestNumberLowersTheNext) {
    Add(1, "a", "1");
    Add(1, "b", "2");
    ArticleHandle third = Add(1, "c", "3");
    editor.steps = {{Ok(1), nullptr}};
    EXPECT_TRUE(cmd.Delete(third));
    EXPECT_EQ(editor.captions.back(), "Delete article - Loks");
    EXPECT_EQ(host.removed, std::vector<ArticleHandle>{third});
    EXPECT_EQ(c.highestItemNumber, 2);
    editor.steps = {{Ok(1), nullptr}};
    cmd.New();
    EXPECT_EQ(c.articles.First()->Inventarnummer, "3");
}

// Next walks the view's rows in list order: from a it skips the article of category 2 and opens b.
// Next after b finds no further row, shows "Item not found" and returns b, the last article
// edited.
TEST_F(CommandsFixture, ChangeWithNextWalksTheViewAndEndsWithItemNotFound) {
    ArticleHandle a = Add(1, "a", "1");
    Add(2, "other", "2");
    ArticleHandle b = Add(1, "b", "3");
    editor.steps = {{Ok(1, true), [](TDaten& d) { d.Beschreibung = "first"; }},
                    {Ok(1, true), [](TDaten& d) { d.Beschreibung = "second"; }}};
    EXPECT_EQ(cmd.Change(a), b);
    EXPECT_EQ(a->Beschreibung, "first");
    EXPECT_EQ(b->Beschreibung, "second");
    EXPECT_EQ(b->Geaendert, clock.Now());
    EXPECT_EQ(c.articles.First(), b) << "a changed article moves to the head before the re-sort";
    EXPECT_EQ(prompter.shown, std::vector<std::string>{"Item not found"});
    EXPECT_EQ(editor.captions.front(), "Change article - Loks");
}

// Stepping forward from a and back from b both skip the category 2 article; there is no row after
// b.
TEST_F(CommandsFixture, DetailViewStepsOverArticlesOutsideTheView) {
    ArticleHandle a = Add(1, "a", "1");
    Add(2, "other", "2");
    ArticleHandle b = Add(1, "b", "3");
    EXPECT_EQ(cmd.NeighbourInView(a, true), b);
    EXPECT_EQ(cmd.NeighbourInView(b, false), a);
    EXPECT_EQ(cmd.NeighbourInView(b, true), nullptr);
    c.currentCategory = kAllCategories; // New is a command of category views only
    EXPECT_EQ(cmd.New(), nullptr);
    EXPECT_TRUE(editor.modes.empty());
}

// The switch to category 3 shows in the second caption; the cancel puts the article and the view
// back in category 1 and leaves the document unmodified.
TEST_F(CommandsFixture, CancelledChangeRestoresCategoryAndView) {
    ArticleHandle a = Add(1, "a", "1");
    editor.steps = {{Switch(3), nullptr}, {Cancel(3), nullptr}};
    cmd.Change(a);
    EXPECT_EQ(a->Kategorie, 1);
    EXPECT_EQ(c.currentCategory, 1);
    EXPECT_EQ(editor.captions,
              (std::vector<std::string>{"Change article - Loks", "Change article - Gleise"}));
    EXPECT_FALSE(doc.Modified());
}

// Each pasted copy is numbered one above the highest and raises it: 41 gives 42, then 43. The text
// comes along, and each paste goes to the head.
TEST_F(CommandsFixture, PasteTwiceGivesConsecutiveNumbers) {
    ArticleHandle a = Add(1, "a", "41");
    a->EnsureText().Text = "Begleittext";
    ASSERT_TRUE(cmd.Copy(a));
    ArticleHandle p1 = cmd.Paste();
    ArticleHandle p2 = cmd.Paste();
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->Inventarnummer, "42");
    EXPECT_EQ(p2->Inventarnummer, "43");
    EXPECT_EQ(p2->TextOrEmpty(), "Begleittext");
    EXPECT_EQ(c.ArticleCount(), 3u);
    EXPECT_EQ(c.articles.First(), p2);
    EXPECT_TRUE(prompter.shown.empty());
}

// With view 3 and article 2 the user is asked: Yes takes the view's category, No keeps the
// article's. Matching categories ask nothing. A category outside 1 to 3, such as 0 or 9, takes the
// view's without asking; in the all-articles view it becomes 1, and a valid one is kept.
TEST_F(CommandsFixture, PasteCategoryRule) {
    struct Case {
        int32_t view;
        int32_t article;
        Answer answer;
        int32_t category;
        bool asked;
    };
    for (const Case& k :
         {Case{3, 2, Answer::No, 2, true}, Case{3, 2, Answer::Yes, 3, true}, Case{3, 3, Answer::No, 3, false},
          Case{3, 9, Answer::No, 3, false}, Case{2, 0, Answer::No, 2, false},
          Case{kAllCategories, 9, Answer::No, 1, false}, Case{kAllCategories, 2, Answer::No, 2, false}}) {
        c.currentCategory = k.view;
        prompter.shown.clear();
        prompter.answers = {k.answer};
        TDaten d;
        d.Kategorie = k.article;
        clipboard.block = EncodeClipboardArticle(d, {});
        ArticleHandle p = cmd.Paste();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Kategorie, k.category) << k.view << " " << k.article;
        EXPECT_EQ(prompter.Saw("not of the displayed category"), k.asked) << k.view << " " << k.article;
        EXPECT_EQ(c.currentCategory, k.category) << "the view follows the pasted article";
        prompter.answers.clear();
    }
}

// Even a cancelled cut leaves the block on the clipboard and the article in place; only an
// accepted one removes the article, whose block can then be pasted.
TEST_F(CommandsFixture, CutThenCancelKeepsTheArticleAndTheClipboard) {
    ArticleHandle a = Add(1, "a", "1");
    editor.steps = {{Cancel(1), nullptr}};
    EXPECT_FALSE(cmd.Cut(a));
    EXPECT_EQ(editor.modes.back(), EditorMode::ConfirmCut);
    EXPECT_EQ(editor.captions.back(), "Cut and copy of an article - Loks");
    EXPECT_EQ(c.ArticleCount(), 1u);
    ASSERT_TRUE(clipboard.block);
    editor.steps = {{Ok(1), nullptr}};
    EXPECT_TRUE(cmd.Cut(a));
    EXPECT_EQ(c.ArticleCount(), 0u);
    EXPECT_NE(cmd.Paste(), nullptr);
}

// A block that does not decode is reported and changes nothing; an empty clipboard is ignored
// silently.
TEST_F(CommandsFixture, BrokenClipboardBlockPastesNothingAndSaysSo) {
    clipboard.block = std::string("\x01\x00\x00\x00\xff\xff\xff\x7f", 8);
    EXPECT_EQ(cmd.Paste(), nullptr);
    EXPECT_TRUE(prompter.Saw("no readable KV Rolvenda article"));
    EXPECT_EQ(c.ArticleCount(), 0u);
    EXPECT_FALSE(doc.Modified());
    clipboard.block.reset();
    prompter.shown.clear();
    EXPECT_EQ(cmd.Paste(), nullptr);
    EXPECT_TRUE(prompter.shown.empty()) << "no article on the clipboard: nothing visible";
}

// The picture folder comes from the document's file name. With Immer an absolute picture is copied
// and reduced to its file name, while a bare name is kept. With Aufforderung and No the full path
// stays, and a path that ends in a separator is cleared.
TEST_F(CommandsFixture, PastedPicturesAreCopiedIntoThePictureFolder) {
    test::TempDir dir;
    doc.SetFileName(dir / "Loks.fvd");
    doc.options.pictureCopy = GraphikKopieren::Immer;
    std::filesystem::create_directories(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "lok.jpg") << "picture";
    TDaten d;
    d.Bild1 = (dir / "elsewhere" / "lok.jpg").string();
    d.Bild2 = "bare.jpg"; // no folder: kept as it is
    clipboard.block = EncodeClipboardArticle(d, {});
    ArticleHandle p = cmd.Paste();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Bild1, "lok.jpg");
    EXPECT_TRUE(std::filesystem::exists(doc.PictureFolder() / "lok.jpg"));
    EXPECT_EQ(p->Bild2, "bare.jpg");

    doc.options.pictureCopy = GraphikKopieren::Aufforderung;
    prompter.answers = {Answer::No};
    d.Bild2 = (dir / "elsewhere" / "other.jpg").string();
    d.Bild1 = "/folder/only/"; // no file part: cleared
    clipboard.block = EncodeClipboardArticle(d, {});
    p = cmd.Paste();
    EXPECT_TRUE(prompter.Saw(kMsgCopyPicture));
    EXPECT_EQ(p->Bild2, d.Bild2);
    EXPECT_EQ(p->Bild1, "");
}

// ---- the clipboard block ---------------------------------------------------------------------------

void FillSample(TDaten& d) {
    // Sets fields of each kind the block carries: strings, one with a byte above 127, counts, a
    // price, a missing date, a flag, a relative and an absolute picture, the eleventh extra field
    // and a text with a CR LF line break.
    d.Kategorie = 2;
    d.Firma = "M\xe4rklin";
    d.Nummer = "3000";
    d.Stueck = 3;
    d.Preis = 129.5;
    d.Wartung = kNoDate;
    d.Kinematik = true;
    d.Bild1 = "lok.jpg";
    d.Bild2 = "/bilder/vorbild.jpg";
    d.Zusatz[10] = "elf";
    d.AnzHaftreifen = 2;
    d.Inventarnummer = "17";
    d.EnsureText().Text = "Zeile 1\r\nZeile 2";
}

// Bild1 is relative, so Encode joins it to the given folder; Bild2 is absolute and stays. Once
// Bild1 is set back, re-encoding both records compares every field at once.
TEST(ClipboardArticle, RoundTripWithAbsolutePictures) {
    TDaten d;
    FillSample(d);
    const std::string block = EncodeClipboardArticle(d, "/samml/Loks/");
    TDaten back;
    ASSERT_TRUE(DecodeClipboardArticle(block, back));
    EXPECT_EQ(back.Bild1, "/samml/Loks/lok.jpg");
    EXPECT_EQ(back.Bild2, d.Bild2);
    back.Bild1 = d.Bild1;
    EXPECT_EQ(EncodeClipboardArticle(back, {}), EncodeClipboardArticle(d, {})) << "every field survives";
    EXPECT_EQ(back.TextOrEmpty(), d.TextOrEmpty());
    // Zero padding of a system memory block is no harm; other trailing bytes are.
    EXPECT_TRUE(DecodeClipboardArticle(block + std::string(16, '\0'), back));
    EXPECT_FALSE(DecodeClipboardArticle(block + "x", back));
}

// The block holds the fields in plain form, so the two collections' different keys play no part in
// encoding or decoding.
TEST(ClipboardArticle, TextsStayReadableAcrossPasswords) {
    // Copied from a collection with one password, pasted into one with another.
    TDaten d;
    FillSample(d);
    Collection from, into;
    from.SetPassword("geheim");
    into.SetPassword("anders");
    ASSERT_NE(from.key, into.key);
    const std::string block = EncodeClipboardArticle(d, {});
    EXPECT_NE(block.find("M\xe4rklin"), std::string::npos) << "the block does not depend on the key";
    TDaten back;
    ASSERT_TRUE(DecodeClipboardArticle(block, back));
    EXPECT_EQ(back.Firma, d.Firma);
    EXPECT_EQ(back.TextOrEmpty(), d.TextOrEmpty());
}

// Every prefix of a valid block fails, down to the empty one, and a failed decode leaves the
// target as it was.
TEST(ClipboardArticle, HostileBlocksAreRejected) {
    TDaten d;
    FillSample(d);
    const std::string block = EncodeClipboardArticle(d, {});
    TDaten back;
    back.Nummer = "unchanged";
    for (std::size_t n = 0; n < block.size(); ++n)
        ASSERT_FALSE(DecodeClipboardArticle(block.substr(0, n), back)) << "cut after " << n << " bytes";
    EXPECT_EQ(back.Nummer, "unchanged");
    // A length that claims more than remains, and a negative one.
    std::string bad = block;
    bad.replace(4, 4, std::string("\xff\xff\xff\x7f", 4));
    EXPECT_FALSE(DecodeClipboardArticle(bad, back));
    bad.replace(4, 4, std::string("\xfe\xff\xff\xff", 4));
    EXPECT_FALSE(DecodeClipboardArticle(bad, back));
}

} // namespace
} // namespace kv
