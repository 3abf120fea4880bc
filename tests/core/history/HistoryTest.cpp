/*
 * Drives the document's undo history through every command that changes a collection and checks
 * that undo and redo give back the serialized bytes exactly. A Shelf builds a six-article,
 * three-category collection, saves it and reopens it through Document::OpenFile, with fakes for
 * the edit window, clipboard, main window, prompter, dialogs and clock wired into Document and
 * ArticleCommands. Kinds holds one runner per command. Further tests cover commands that change
 * nothing, step series that join into one step, throwing commands that must roll back, nested
 * recorders, the autosave's wait for an open command, the step and byte bounds of History, and
 * read-only files.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/articlecommands/ArticleCommands.h"
#include "core/bulk/BulkCommands.h"
#include "core/bulk/BulkEdit.h"
#include "core/bulk/BulkPrice.h"
#include "core/categories/CategoryAdoption.h"
#include "core/categories/CategoryCommands.h"
#include "core/document/EditCommand.h"
#include "core/exchange/TextImportCommand.h"
#include "core/fileformat/CollectionFile.h"
#include "core/history/CollectionStep.h"
#include "core/online/FoundPictureCommand.h"
#include "core/online/PictureSearchTarget.h"
#include "core/prices/PriceChange.h"
#include "core/prices/PriceCommands.h"
#include "core/records/InventoryNumbers.h"
#include "core/records/PictureNames.h"
#include "core/roster/RosterImportCommand.h"
#include "core/sort/CollectionSort.h"
#include "core/sort/HeaderSort.h"
#include "core/sort/SortCommand.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/view/LayoutCommands.h"
#include "core/view/LayoutEditing.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

// The edit window: every ShowModal answers OK (or cancels) and the edit is applied on taking.
struct Editor : ArticleEditor {
    // Each ShowModal takes the front answer; the tests fill this queue before every command that
    // opens the window.
    std::deque<EditorResult> results;
    // Applied to the working copy when the command takes the article, so it decides what the
    // command stores; left empty, the article comes back as loaded.
    std::function<void(TDaten&)> edit;
    TDaten working;
    void SetMode(EditorMode) override {}
    void SetCaption(const std::string&) override {}
    void SetCategory(int32_t) override {}
    void ClearDefaultsApplied() override {}
    void LoadArticle(const TDaten& a) override {
        // The working copy keeps a text object across loads; if the loaded article has none, the
        // text is emptied so nothing from an earlier load carries over.
        working.EnsureText();
        working.Assign(a);
        if (!a.Text) working.Text->Text.clear();
    }
    EditorResult ShowModal() override {
        // With the queue empty the window answers a default EditorResult.
        if (results.empty()) return {};
        EditorResult r = results.front();
        results.pop_front();
        return r;
    }
    void TakeArticle(TDaten& target) override {
        // The edit runs on the working copy first, then the copy is assigned into the command's
        // target.
        if (edit) edit(working);
        target.Assign(working);
    }
};

struct Clipboard : ClipboardPort {
    // Holds one copied block in memory; ArticleBlock answers nullopt until something was put.
    std::optional<std::string> block;
    void PutArticleBlock(const std::string& b) override { block = b; }
    std::optional<std::string> ArticleBlock() override { return block; }
};

// The main window as far as the history sees it: the selected article and the step shown.
struct View : DocumentView, ArticleCommandHost {
    // Must point at the shelf's collection before any callback runs, since ApplyViewCode,
    // SortCollection and IsRow use it.
    Collection* c = nullptr;
    ArticleHandle selected = nullptr;
    int32_t shownView = 0;
    int historyChanges = 0;
    ArticleHandle HistorySelection() override { return selected; }
    // The history reports the view and article a step brings back; the tests compare shownView and
    // selected after undo with the values before the command.
    void HistoryStepApplied(int32_t view, ArticleHandle a) override {
        shownView = view;
        ApplyViewCode(*c, view);
        selected = a;
    }
    // Counted but never checked here.
    void HistoryChanged() override { ++historyChanges; }
    int autosavesDue = 0;
    void AutosaveDue() override { ++autosavesDue; }
    // The selection is cleared before a step is applied; HistoryStepApplied sets it again.
    void BeforeHistoryStep() override { selected = nullptr; }
    void Resort() override { SortCollection(*c); }
    void SelectView(int32_t v) override { ApplyViewCode(*c, v); }
    void SelectArticle(ArticleHandle a) override { selected = a; }
    bool IsRow(const TDaten& a) override {
        // An article is a row when the all-articles view is shown or its category is the current
        // one.
        return IsAllArticlesView(c->currentCategory) || a.Kategorie == c->currentCategory;
    }
    std::string ViewTitle() override { return "view"; }
    void ArticleRemoved(ArticleHandle a) override {
        // Forgets the selection only when the removed article is the selected one.
        if (selected == a) selected = nullptr;
    }
};

// Members are built in declaration order: doc takes prompter, dialogs and view, cmd takes doc and
// the fakes, and c binds the document's collection, so each is declared after what it uses.
struct Shelf {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    View view;
    test::FakeClock clock;
    Document doc{prompter, dialogs, view};
    Editor editor;
    Clipboard clipboard;
    ArticleCommands cmd{doc, view, editor, prompter, clock, clipboard};
    Collection& c = doc.ForTesting();

    Shelf() {
        view.c = &c;
        c.version = kVersion250;
        c.categories.clear();
        for (const char* name : {"Loks", "Wagen", "Gleise"}) {
            c.categories.emplace_back();
            c.categories.back().Name = name;
            // KatNummer is the size after emplace_back, so the three categories get the numbers 1,
            // 2 and 3.
            c.categories.back().KatNummer = static_cast<int32_t>(c.categories.size());
            c.categories.back().Zellen = DefaultAllArticlesLayout();
        }
        const struct {
            int32_t cat;
            const char* firm;
            const char* number;
            double price;
        } rows[] = {{1, "GR", "10231", 120.5}, {2, "HA", "4711", 33},   {1, "GR", "10055", 99},
                    {3, "PX", "200", 7.25},    {2, "GR", "4400", 48.1}, {1, "AB", "310", 230}};
        for (const auto& r : rows) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firm;
            a->Nummer = r.number;
            a->Preis = r.price;
            a->Beschreibung = "Tenderlok";
            // Each inventory number is one above the highest so far, and RaiseHighestItemNumber
            // moves that bound up, so the six articles get consecutive distinct numbers.
            a->Inventarnummer = std::to_string(c.highestItemNumber + 1);
            a->EnsureText().Text = std::string("text of ") + r.number + "\r\n";
            RaiseHighestItemNumber(c, *a);
        }
        // Sorted by manufacturer the stored order runs AB, the three GR, HA, PX, so Nth(0) is AB
        // 310, Nth(4) HA 4711 and Nth(5) PX 200; the delete test relies on the last.
        c.sortKeys = {1, kNoSortKey, kNoSortKey}; // by manufacturer
        SortCollection(c);
        c.currentCategory = 1;
        // Opened from its file, as the window's commands find a collection.
        const auto file = dir.path() / "shelf.fvd";
        SaveCollection(file, c);
        // A constructor cannot use ASSERT, so a file that fails to open throws instead.
        if (!doc.OpenFile(file)) throw std::runtime_error("the shelf's file did not open");
        // The third article in stored order starts selected, so undo has a selection to bring
        // back.
        view.selected = Nth(2);
    }
    // at() throws for an index past the sixth article.
    ArticleHandle Nth(std::size_t n) { return c.articles.InStoredOrder().at(n); }
    // Every state comparison in these tests is made on these serialized bytes.
    std::string Bytes() { return SerializeCollection(c); }
};

struct HistoryFixture : ::testing::Test, Shelf {};

// Every kind of change, as the command that makes it does it.
struct Kind {
    const char* name;
    std::function<void(Shelf&)> run;
};

// The quick price run: two prices typed, the run ended at the second article.
void PriceRun(Shelf& f) {
    // Pairs of article id and new price, then the id the run ended at.
    QuickPriceCommand change({{f.Nth(0)->id, 1}, {f.Nth(4)->id, 2}}, f.Nth(4)->id);
    ASSERT_TRUE(f.doc.Run(change));
    EXPECT_EQ(f.doc.UndoText(), "Undo price change (2 articles)");
}

// Runs a command as the window's handler does; it must change the collection.
void RunChanging(Shelf& f, EditCommand&& command) {
    ASSERT_TRUE(f.doc.Run(command));
}

// The definition dialog's edits: categories 1 and 2 change places, the third is renamed.
CategoryDefinition SwappedDefinition(const Collection& c) {
    CategoryDefinition d(c);
    // Selecting the first category and moving it down swaps it with the second, so "Wagen" comes
    // first; the third, "Gleise", is renamed "Gleis".
    d.Select(0);
    d.MoveDown();
    d.Select(2);
    d.SetName("Gleis");
    return d;
}

RosterImportPlan OneNewLocomotive(const Collection& c) {
    RosterEntry e;
    e.manufacturer = "RR";
    e.catalogueNumber = "5000";
    e.description = "Diesellok";
    // One roster entry planned against the collection as it stands, giving one new article.
    return PlanRosterImport(c, {e});
}

const std::vector<Kind>& Kinds() {
    // Built once and shared; each runner acts only on the Shelf it is handed.
    static const std::vector<Kind> kinds = {
        {"new",
         [](Shelf& f) {
             // The last field of an answer is the category the window returns.
             f.editor.results = {{true, false, false, 1}};
             f.editor.edit = [](TDaten& d) { d.Firma = "ZZ"; };
             ASSERT_NE(f.cmd.New(), nullptr);
         }},
        {"change",
         [](Shelf& f) {
             f.editor.results = {{true, false, false, f.Nth(2)->Kategorie}};
             f.editor.edit = [](TDaten& d) {
                 // "AA" sorts before "AB", so under the manufacturer sort the changed article
                 // moves to the front.
                 d.Firma = "AA"; // moves it to the front
                 d.EnsureText().Text = "new text\r\n";
             };
             ASSERT_NE(f.cmd.Change(f.Nth(2)), nullptr);
         }},
        {"move to another category",
         [](Shelf& f) {
             // The category is switched in the open window, then OK.
             f.editor.results = {{false, false, true, 3}, {true, false, false, 3}};
             ASSERT_NE(f.cmd.Change(f.Nth(1)), nullptr);
         }},
        {"delete",
         [](Shelf& f) {
             f.editor.results = {{true, false, false, 1}};
             ASSERT_TRUE(f.cmd.Delete(f.Nth(5))); // the highest inventory number goes
         }},
        {"cut",
         [](Shelf& f) {
             f.editor.results = {{true, false, false, 1}};
             ASSERT_TRUE(f.cmd.Cut(f.Nth(3)));
         }},
        {"paste",
         [](Shelf& f) {
             // The copy fills the fake clipboard, and the paste makes the new article from that
             // block.
             ASSERT_TRUE(f.cmd.Copy(f.Nth(1)));
             ASSERT_NE(f.cmd.Paste(), nullptr);
         }},
        {"price change", PriceRun},
        {"currency conversion",
         [](Shelf& f) { RunChanging(f, CurrencyConversionCommand("EUR", 1.95583, 1)); }},
        {"category definition",
         [](Shelf& f) {
             // Categories 1 and 2 change places; their articles follow.
             CategoryDefinition d = SwappedDefinition(f.c);
             RunChanging(f, DefineCategoriesCommand(d));
             EXPECT_EQ(f.c.categories[0].Name, "Wagen");
             EXPECT_EQ(f.c.categories[2].Name, "Gleis");
         }},
        {"adoption",
         [](Shelf& f) {
             TKategorie k;
             k.Name = "Signale";
             RunChanging(f, AdoptCategoriesCommand({k}, {true}, true));
         }},
        {"text import",
         [](Shelf& f) {
             test::TempDir dir;
             const auto file = dir.path() / "import.txt";
             std::ofstream(file, std::ios::binary) << "Category;Mf.;Art-Number\r\nLoks;BB;1\r\nLoks;BB;2\r\n";
             f.prompter.answers = {Answer::Yes};
             UnattendedImportDialogs dialogs;
             // The import file's two rows add two articles to the six already there, so the count
             // becomes 8.
             const std::optional<ImportResult> r = ImportTextFile(f.doc, file, f.prompter, dialogs, {});
             ASSERT_TRUE(r) << (f.prompter.shown.empty() ? "" : f.prompter.shown.back());
             EXPECT_EQ(f.c.ArticleCount(), 8u);
         }},
        {"sort",
         [](Shelf& f) {
             RunChanging(f, SortCommand({16, 1, 5}));
         }}, // price, manufacturer, number
        {"header sort",
         [](Shelf& f) {
             // The manufacturer's header clicked again: the order turns round.
             const std::optional<std::array<int32_t, 3>> keys = KeysAfterHeaderClick(f.c.sortKeys, 1);
             ASSERT_TRUE(keys);
             RunChanging(f, SortCommand(*keys));
         }},
        {"choice of columns",
         [](Shelf& f) {
             ColumnLayout layout = ActiveLayout(f.c);
             ASSERT_GE(layout.size(), 3u);
             // The first column goes to the third place and the new second column is widened by
             // 40.
             ASSERT_TRUE(MoveColumn(layout, 0, 2));
             layout[1].Spaltenbreite += 40;
             RunChanging(f, ChooseColumnsCommand(layout, true));
             // With true the chosen layout becomes the all-articles layout, and equalLayout is
             // set.
             EXPECT_TRUE(f.c.equalLayout);
             EXPECT_EQ(f.c.allArticlesLayout, layout);
         }},
        {"move of a column", [](Shelf& f) { RunChanging(f, MoveColumnCommand(2, 0)); }},
        {"column width drag",
         [](Shelf& f) {
             // Three widths and the equalising rule on letting go: one step.
             Document::StepSeries drag;
             // Three widths run in the same series join into one step.
             for (int32_t width : {130, 160, 190}) {
                 SimpleEditCommand w = ColumnWidthCommand(1, width);
                 ASSERT_TRUE(f.doc.Run(w, drag));
             }
             SimpleEditCommand rule = ColumnWidthEqualiseCommand(false);
             // The equalising rule joins the same step; its result is not checked because it may
             // change nothing.
             f.doc.Run(rule, drag);
             EXPECT_EQ(f.doc.UndoText(), "Undo change of a column width");
         }},
        {"password",
         [](Shelf& f) {
             // The dialog answers OK with a password, so the collection gains one and the command
             // records a step.
             f.dialogs.passwords = {{PasswordAnswer::OK, "geheim"}};
             f.doc.PasswordCommand();
         }},
        {"picture",
         [](Shelf& f) {
             FoundPictureCommand enter(f.Nth(3)->id, "found.jpg");
             ASSERT_TRUE(f.doc.Run(enter));
             EXPECT_TRUE(enter.Entered());
             EXPECT_EQ(f.doc.UndoText(), "Undo picture of " + ArticleLabel(*f.Nth(3)));
         }},
        {"roster import",
         [](Shelf& f) {
             RosterImportCommand import(OneNewLocomotive(f.c), 1, {}, 45000);
             ASSERT_TRUE(f.doc.Run(import));
             // One planned entry, one added article.
             ASSERT_EQ(import.Outcome().added, 1);
             EXPECT_EQ(f.doc.UndoText(), "Undo import of locomotives (1 article)");
         }},
        {"change of several articles",
         [](Shelf& f) {
             // The manufacturer is the first sort key: the written value moves the articles.
             BulkEdit e;
             // "ZZ" sorts after every manufacturer, so under the manufacturer sort both written
             // articles move towards the end.
             ASSERT_TRUE(e.Set("Firma", std::string("ZZ")));
             ASSERT_TRUE(e.Set("Haendler", std::string("Neuer Laden")));
             BulkEditPlanResult r = PlanBulkEdit(f.c, std::vector{f.Nth(0), f.Nth(2)}, std::move(e), 46000.5);
             ASSERT_TRUE(r.plan);
             RunChanging(f, BulkEditCommand(std::move(*r.plan)));
             EXPECT_EQ(f.doc.UndoText(), "Undo change (2 articles)");
         }},
        {"move of several articles to another category",
         [](Shelf& f) {
             BulkEdit e;
             // Only the category is set, so the two articles move to category 3 and keep their
             // other fields.
             e.category = 3;
             BulkEditPlanResult r = PlanBulkEdit(f.c, std::vector{f.Nth(0), f.Nth(1)}, std::move(e), 46000.5);
             ASSERT_TRUE(r.plan);
             RunChanging(f, BulkEditCommand(std::move(*r.plan)));
             EXPECT_EQ(f.doc.UndoText(), "Undo move to another category (2 articles)");
         }},
        {"price change of several articles",
         [](Shelf& f) {
             // All six catalogue prices rise by 8 percent in one plan.
             PricePlanResult r = PlanPriceChange(
                 f.c.articles.InStoredOrder(), PriceChangeSpec{PriceField::Catalogue, PriceStep::Percent, 8});
             ASSERT_TRUE(r.plan);
             RunChanging(f, PriceChangeCommand(std::move(*r.plan)));
         }},
        {"purchase prices of several articles",
         [](Shelf& f) {
             // All six purchase prices change by an amount of 5.
             PricePlanResult r = PlanPriceChange(f.c.articles.InStoredOrder(),
                                                 PriceChangeSpec{PriceField::Purchase, PriceStep::Amount, 5});
             ASSERT_TRUE(r.plan);
             RunChanging(f, PriceChangeCommand(std::move(*r.plan)));
         }},
    };
    return kinds;
}

TEST(History, EveryKindOfStepUndoesAndRedoesToTheSameBytes) {
    // Each kind gets a fresh Shelf, so no step from an earlier kind is in its history.
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        Shelf f;
        // Marks the opened state as saved, so Modified tells whether undo and redo reached it.
        f.doc.SetModified(false); // the state saved
        const std::string before = f.Bytes();
        ArticleHandle selected = f.view.selected;
        const int32_t view = f.c.currentCategory;
        k.run(f);
        // An ASSERT inside a runner only leaves the runner, so a fatal failure is checked here and
        // ends the whole test.
        if (HasFatalFailure()) return;
        const std::string after = f.Bytes();
        ASSERT_NE(after, before);
        // A command must make exactly one step, however many parts it changes.
        ASSERT_EQ(f.doc.Steps().Count(), 1u) << "one step for one command";
        EXPECT_TRUE(f.doc.Modified());
        // rfind from position 0 only matches at the start, so this tests that the text begins with
        // "Undo ".
        EXPECT_EQ(f.doc.UndoText().rfind("Undo ", 0), 0u);

        f.doc.Undo();
        EXPECT_TRUE(f.Bytes() == before) << "undo gives the collection before";
        EXPECT_FALSE(f.doc.Modified()) << "back at the saved state";
        // Undo must show again the view and the selection that were current before the command.
        EXPECT_EQ(f.view.shownView, view);
        EXPECT_EQ(f.view.selected, selected);
        EXPECT_TRUE(f.doc.CanRedo());

        f.doc.Redo();
        // The message is only built when the bytes differ; it names the first differing index, for
        // example 2 when "abXd" is compared with "abcd".
        EXPECT_TRUE(f.Bytes() == after) << "redo gives the collection after" << [&] {
            const std::string now = f.Bytes();
            std::size_t i = 0;
            while (i < now.size() && i < after.size() && now[i] == after[i]) ++i;
            return " (first difference at byte " + std::to_string(i) + " of " + std::to_string(after.size()) +
                   ")";
        }();
        EXPECT_TRUE(f.doc.Modified());

        // Saving after the step moves the saved mark to the state after it, so undo now leaves the
        // saved state and redo comes back to it.
        f.doc.SetModified(false); // saved after the step
        f.doc.Undo();
        EXPECT_TRUE(f.Bytes() == before);
        EXPECT_TRUE(f.doc.Modified()) << "undone past the saved state";
        f.doc.Redo();
        EXPECT_FALSE(f.doc.Modified());
        // Twice more, for steps that hold their other state after an exchange.
        f.doc.Undo();
        f.doc.Redo();
        EXPECT_TRUE(f.Bytes() == after);
    }
}

TEST_F(HistoryFixture, CommandsThatChangeNothingMakeNoStep) {
    // This answer does not confirm the delete, so Delete answers false and nothing is recorded.
    editor.results = {{false, false, false, 1}};
    EXPECT_FALSE(cmd.Delete(Nth(0)));
    StepRecorder sort(doc);
    // The shelf is already sorted by its keys, so the recorder sees no change and Commit answers
    // false.
    SortCollection(c); // already in order
    EXPECT_FALSE(sort.Commit("sort"));
    // Deleting a password when there is none changes nothing.
    dialogs.passwords = {{PasswordAnswer::Delete, ""}}; // there is none
    doc.PasswordCommand();
    EXPECT_EQ(doc.Steps().Count(), 0u);
    EXPECT_FALSE(doc.CanUndo());
    // With no step the undo text is the bare "Undo".
    EXPECT_EQ(doc.UndoText(), "Undo");
}

// Commands handed answers that change nothing: no step, and the saved state stays saved.
TEST(History, CommandsGivenNothingToChangeRecordNothing) {
    using Make = std::function<std::unique_ptr<EditCommand>(Shelf&)>;
    // Wraps a SimpleEditCommand by move so every case yields the same pointer type.
    auto simple = [](SimpleEditCommand c) { return std::make_unique<SimpleEditCommand>(std::move(c)); };
    const std::vector<std::pair<const char*, Make>> cases = {
        {"sort by the keys in force", [&](Shelf& f) { return simple(SortCommand(f.c.sortKeys)); }},
        {"column onto its own place", [&](Shelf&) { return simple(MoveColumnCommand(1, 1)); }},
        {"column beyond the layout", [&](Shelf&) { return simple(MoveColumnCommand(0, 999)); }},
        {"width as it is",
         [&](Shelf& f) { return simple(ColumnWidthCommand(0, ActiveLayout(f.c)[0].Spaltenbreite)); }},
        {"width of no column", [&](Shelf&) { return simple(ColumnWidthCommand(999, 10)); }},
        {"quick prices as they are",
         [](Shelf& f) -> std::unique_ptr<EditCommand> {
             // The price given is the price the article already has.
             return std::make_unique<QuickPriceCommand>(
                 std::vector<std::pair<ArticleId, double>>{{f.Nth(0)->id, f.Nth(0)->Preis}}, f.Nth(0)->id);
         }},
        {"quick price of an article gone",
         [](Shelf&) -> std::unique_ptr<EditCommand> {
             // No article has id 999999, and kNoArticle names no article to end at.
             return std::make_unique<QuickPriceCommand>(
                 std::vector<std::pair<ArticleId, double>>{{999999, 5.0}}, kNoArticle);
         }},
        {"conversion at the same rate into the same currency",
         [](Shelf& f) -> std::unique_ptr<EditCommand> {
             // The collection's own currency at rate 1.
             return std::make_unique<CurrencyConversionCommand>(f.c.currency, 1, 1);
         }},
        {"adoption with nothing ticked",
         [](Shelf&) -> std::unique_ptr<EditCommand> {
             TKategorie k;
             k.Name = "Signale";
             // The offered category is not ticked, so nothing is adopted.
             return std::make_unique<AdoptCategoriesCommand>(std::vector<TKategorie>{k},
                                                             std::vector<bool>{false}, true);
         }},
        {"picture of an article gone",
         [](Shelf&) -> std::unique_ptr<EditCommand> {
             return std::make_unique<FoundPictureCommand>(999999, "found.jpg");
         }},
    };
    // Each case runs on a fresh Shelf marked as saved.
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Shelf f;
        f.doc.SetModified(false);
        const std::string before = f.Bytes();
        const std::unique_ptr<EditCommand> command = make(f);
        EXPECT_FALSE(f.doc.Run(*command));
        EXPECT_TRUE(f.Bytes() == before);
        EXPECT_EQ(f.doc.Steps().Count(), 0u);
        EXPECT_FALSE(f.doc.Modified());
        // A command that changed nothing must not leave its recorder open.
        EXPECT_FALSE(f.doc.CommandOpen());
    }
}

TEST_F(HistoryFixture, AnUnchangedCategoryDefinitionRecordsNothing) {
    doc.SetModified(false);
    // A definition built from the collection and left as it is.
    CategoryDefinition d(c);
    DefineCategoriesCommand define(d);
    EXPECT_FALSE(doc.Run(define));
    EXPECT_FALSE(doc.Modified());
}

// The widths of one drag join the drag's first step; what happened in between decides whether a
// later width still joins it.
TEST_F(HistoryFixture, AStepSeriesJoinsOnlyItsOwnNewestStep) {
    const std::string before = Bytes();
    const int32_t width = ActiveLayout(c)[0].Spaltenbreite;
    Document::StepSeries drag;
    // Runs a width command for column 0 within the given series.
    auto widen = [&](int32_t w, Document::StepSeries& series) {
        SimpleEditCommand command = ColumnWidthCommand(0, w);
        return doc.Run(command, series);
    };
    ASSERT_TRUE(widen(width + 10, drag));
    // The saved mark now falls between the first and second width of the same drag.
    doc.SetModified(false); // the autosave wrote the first width
    ASSERT_TRUE(widen(width + 20, drag));
    EXPECT_EQ(doc.Steps().Count(), 1u);
    // The two widths joined into one step, so the state saved between them is no point undo can
    // return to and the document stays modified.
    EXPECT_TRUE(doc.Modified()) << "the state saved in the middle of the drag is no step to come back to";
    doc.Undo();
    // Undoing the single joined step returns to the state before the first width.
    EXPECT_TRUE(Bytes() == before) << "one undo takes back the whole drag";

    // After an undo the drag's step is no longer the newest: the next width is a step of its own.
    doc.Redo();
    doc.Undo();
    // This width drops the undone step and starts a new one, since the series' step is no longer
    // the newest done step.
    ASSERT_TRUE(widen(width + 30, drag));
    EXPECT_EQ(doc.Steps().Count(), 1u) << "the undone step went";
    EXPECT_EQ(ActiveLayout(c)[0].Spaltenbreite, width + 30);

    // Another command in between: the series starts again.
    SimpleEditCommand sort = SortCommand({16, 1, 5});
    // The sort becomes the second step, so the next width cannot join the first.
    ASSERT_TRUE(doc.Run(sort));
    ASSERT_TRUE(widen(width + 40, drag));
    // Width, sort and the new width: three steps.
    EXPECT_EQ(doc.Steps().Count(), 3u);
    // An ended series starts a step even right after its own.
    drag.End();
    // After End, even the series' own newest step takes no more widths.
    ASSERT_TRUE(widen(width + 50, drag));
    EXPECT_EQ(doc.Steps().Count(), 4u);
    // A width that changes nothing leaves the series where it was.
    EXPECT_FALSE(widen(width + 50, drag));
    ASSERT_TRUE(widen(width + 60, drag));
    // The next real width still joins the fourth step.
    EXPECT_EQ(doc.Steps().Count(), 4u);
}

// A series whose commands change more than header values: undo and redo still give the bytes
// before and after the whole series, however often.
TEST_F(HistoryFixture, AJoinedStepOfPricesAndOrderUndoesAsOne) {
    const std::string before = Bytes();
    Document::StepSeries series;
    QuickPriceCommand price({{Nth(0)->id, 999}}, kNoArticle);
    ASSERT_TRUE(doc.Run(price, series));
    // Sorting by price moves the article whose price was set, so Nth(1) below may be a different
    // article than before.
    SimpleEditCommand sort = SortCommand({16, 1, 5}); // by price: the article moves
    ASSERT_TRUE(doc.Run(sort, series));
    QuickPriceCommand again({{Nth(1)->id, 0.5}}, kNoArticle);
    ASSERT_TRUE(doc.Run(again, series));
    const std::string after = Bytes();
    ASSERT_EQ(doc.Steps().Count(), 1u);
    // The joined step takes its undo text from the first command in the series.
    EXPECT_EQ(doc.UndoText(), "Undo price change (1 article)") << "the first command names the series";
    // Undo and redo twice, for steps that swap their held state on each application.
    for (int i = 0; i < 2; ++i) {
        doc.Undo();
        EXPECT_TRUE(Bytes() == before);
        doc.Redo();
        EXPECT_TRUE(Bytes() == after);
    }
}

TEST_F(HistoryFixture, ADeletedArticleComesBackAtItsPlaceWithNumberAndText) {
    // Under the manufacturer sort the last article is PX 200.
    ArticleHandle a = Nth(5);
    // Copied into a string before the delete, so the check does not rely on the article's own
    // storage.
    const std::string inventory(a->Inventarnummer.view());
    editor.results = {{true, false, false, 1}};
    ASSERT_TRUE(cmd.Delete(a));
    EXPECT_EQ(doc.UndoText(), "Undo delete of PX 200 Tenderlok");
    doc.Undo();
    // Undo puts the same handle back at the same index.
    EXPECT_EQ(Nth(5), a);
    EXPECT_EQ(a->Inventarnummer, inventory);
    EXPECT_EQ(a->TextOrEmpty(), "text of 200\r\n");
    EXPECT_EQ(doc.RedoText(), "Redo delete of PX 200 Tenderlok");
}

TEST_F(HistoryFixture, TheHundredAndFirstStepDropsTheFirstAndFreesWhatOnlyItHeld) {
    // The first step moves an article, the second deletes it: dropping the first must not free
    // the article the second still holds.
    editor.results = {{true, false, false, 1}};
    editor.edit = [](TDaten& d) { d.Firma = "AA"; };
    ArticleHandle moved = Nth(4);
    ASSERT_NE(cmd.Change(moved), nullptr);
    editor.edit = nullptr;
    editor.results = {{true, false, false, 1}};
    ASSERT_TRUE(cmd.Delete(moved));
    for (int i = 0; i < 99; ++i) {
        StepRecorder step(doc);
        // The recorder must watch the price fields, or the price change would not be seen.
        step.WatchNumbers(PriceFields());
        // Prices 1000 to 1098, each different from the last, so every commit records a step.
        Nth(0)->Preis = i + 1000;
        ASSERT_TRUE(step.Commit("price"));
    }
    // Two article steps plus 99 price steps make 101; the bound keeps the newest 100, so the first
    // step, the change, is dropped.
    EXPECT_EQ(doc.Steps().Count(), 100u);
    EXPECT_EQ(doc.Steps().Done(), 100u);
    while (doc.CanUndo()) doc.Undo();
    EXPECT_EQ(doc.Steps().Done(), 0u);
    // The oldest step left is the delete, and undoing it links the article again; the drop of the
    // change step did not free it.
    EXPECT_TRUE(c.articles.IsLinked(moved)) << "the delete, now the oldest step, is undone";
    // The change can no longer be undone, so the manufacturer stays "AA".
    EXPECT_EQ(moved->Firma, "AA") << "the change stays: its step is gone";
    // The saved state lay before the dropped step, so no undo reaches it.
    EXPECT_TRUE(doc.Modified()) << "the state saved before the first step is out of reach";
}

TEST_F(HistoryFixture, OkInTheEditWindowWithNothingChangedMakesNoStep) {
    doc.SetModified(false);
    const std::string before = Bytes();
    // Nth(1) is in the category shown but not first, so a wrong move to the head would change the
    // bytes.
    ArticleHandle a = Nth(1); // of the category shown, not at the head
    ASSERT_EQ(a->Kategorie, c.currentCategory);
    // The change timestamp must stay as it was when nothing is changed.
    const double stamp = a->Geaendert;
    editor.results = {{true, false, false, a->Kategorie}};
    EXPECT_EQ(cmd.Change(a), a);
    EXPECT_EQ(a->Geaendert, stamp);
    // The message part runs only when the bytes differ and names the first differing index.
    EXPECT_TRUE(Bytes() == before) << "not moved to the head, not stamped" << [&] {
        const std::string now = Bytes();
        std::size_t i = 0;
        while (i < now.size() && i < before.size() && now[i] == before[i]) ++i;
        return " (first difference at byte " + std::to_string(i) + " of " + std::to_string(before.size()) +
               ")";
    }();
    EXPECT_EQ(doc.Steps().Count(), 0u);
    EXPECT_FALSE(doc.Modified());
    // A real change still is one.
    editor.results = {{true, false, false, a->Kategorie}};
    editor.edit = [](TDaten& d) { d.Beschreibung = "neu"; };
    // A changed description makes one step and marks the document modified.
    cmd.Change(a);
    EXPECT_EQ(doc.Steps().Count(), 1u);
    EXPECT_TRUE(doc.Modified());
}

// A command that throws halfway: header, order, numbers and one article changed, one article
// made and one deleted. Nothing of it stays, and nothing is recorded.
TEST_F(HistoryFixture, ACommandThatThrowsMidwayLeavesTheCollectionAsItWas) {
    doc.SetModified(false);
    const std::string before = Bytes();
    const std::size_t count = c.ArticleCount();
    // Watch registers the price fields and Nth(1); Apply changes the currency, a category name, a
    // price, an article's description and text, makes and puts first a new article, unlinks the
    // last one, and then throws.
    struct Failing : EditCommand {
        HistoryFixture& f;
        explicit Failing(HistoryFixture& fixture) : f(fixture) {}
        void Watch(StepRecorder& step) override {
            step.WatchNumbers(PriceFields());
            step.WatchArticle(f.Nth(1));
        }
        std::string Name() const override { return "failing"; }
        void Apply(Collection& e, StepRecorder&) override {
            // Apply runs while the command is open.
            EXPECT_TRUE(f.doc.CommandOpen());
            e.currency = "CHF";
            e.categories[0].Name = "Dampfloks";
            f.Nth(0)->Preis = 1;
            f.Nth(1)->Beschreibung = "anders";
            f.Nth(1)->EnsureText().Text = "anderer Text\r\n";
            ArticleHandle made = e.articles.Create();
            made->Nummer = "neu";
            e.articles.PutFirst(made);
            e.articles.Unlink(f.Nth(5));
            throw std::runtime_error("disk full");
        }
    } failing(*this);
    // Run lets the exception through after undoing what Apply did.
    EXPECT_THROW(doc.Run(failing), std::runtime_error);
    EXPECT_FALSE(doc.CommandOpen());
    // The made article is gone and the unlinked one is back, so the count is as before.
    EXPECT_EQ(c.ArticleCount(), count);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_EQ(doc.Steps().Count(), 0u);
    EXPECT_FALSE(doc.Modified());
}

TEST_F(HistoryFixture, NoCommandStartsInsideAnother) {
    StepRecorder outer(doc);
    // A second recorder refuses to start while one is open, by throwing std::logic_error.
    EXPECT_THROW(StepRecorder inner(doc), std::logic_error);
    EXPECT_TRUE(doc.CommandOpen()) << "the refused one did not end the open one";
    Nth(0)->Preis = 5; // watched by nobody, but the order and header are
    // Edit() gives the collection the open recorder watches; the changed currency makes Commit
    // answer true.
    outer.Edit().currency = "CHF";
    EXPECT_TRUE(outer.Commit("currency"));
    EXPECT_FALSE(doc.CommandOpen());
    // Once the outer recorder has committed, a new one may start.
    StepRecorder next(doc); // the next command may start
}

// The autosave that comes while a command stands waits for its end: the file never holds half a
// command, and undo past the state it wrote shows the mark again.
TEST(History, TheAutosaveWaitsForTheOpenCommand) {
    test::TempDir dir;
    Shelf f;
    const auto file = dir.path() / "c.fvd";
    SaveCollection(file, f.c);
    // The view forgets the collection and the selection before the reopen and is pointed at the
    // reopened collection afterwards.
    f.view.c = nullptr;
    f.view.selected = nullptr; // as the window forgets it with the collection
    ASSERT_TRUE(f.doc.OpenFile(file));
    Collection& c = f.doc.ForTesting();
    f.view.c = &c;
    // Reads the file straight from disk, so what the autosave wrote is seen without the document.
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = read();
    {
        StepRecorder step(f.doc);
        step.WatchNumbers(PriceFields());
        c.articles.First()->Preis = 1; // the first price typed, the dialog still open
        // An autosave tick while the recorder is open writes nothing.
        f.doc.AutosaveTick();
        EXPECT_TRUE(read() == saved) << "half a command reached the file";
        c.articles.First()->Naechster->Preis = 2;
        // No autosave is announced while the command stands.
        EXPECT_EQ(f.view.autosavesDue, 0);
        ASSERT_TRUE(step.Commit("price change (2 articles)"));
        // The commit announces the autosave that waited.
        EXPECT_EQ(f.view.autosavesDue, 1) << "the autosave is due again after the command";
    }
    f.doc.AutosaveTick();
    const std::string after = read();
    EXPECT_FALSE(after == saved);
    // After the autosave the file holds the committed state, so the document is not modified.
    EXPECT_FALSE(f.doc.Modified());
    f.doc.Undo();
    // Undo leaves the state the file holds, so the document is modified again.
    EXPECT_TRUE(f.doc.Modified()) << "the file holds the change undone";
    f.doc.Redo();
    EXPECT_FALSE(f.doc.Modified());
}

// A step remembers its selected article by id: the article gone and another made in its memory,
// undo selects nothing rather than the stranger.
TEST_F(HistoryFixture, AFreedArticleIsNeverTakenForAnother) {
    ArticleHandle gone = Nth(2);
    view.selected = gone;
    const ArticleId goneId = gone->id;
    {
        // The step records the selected article, and only by its id.
        StepRecorder step(doc);
        step.WatchNumbers(PriceFields());
        Nth(0)->Preis = 3;
        ASSERT_TRUE(step.Commit("price"));
    }
    view.selected = nullptr;
    // Destroyed without the history, so the step still holds the old id.
    c.articles.Destroy(gone); // outside the history: the step only knew it as selected
    ArticleHandle stranger = c.articles.Create();
    // Create hands out the same slot again, so the handle compares equal; the test depends on it.
    ASSERT_EQ(stranger, gone) << "the test wants the slot given again";
    c.articles.PutFirst(stranger);
    EXPECT_NE(stranger->id, goneId);
    // The new article has a new id, so a lookup by the old one finds nothing.
    EXPECT_EQ(c.articles.Find(goneId), nullptr);
    EXPECT_EQ(c.articles.FindLinked(stranger->id), stranger);
    doc.Undo();
    // Undo looks the selection up by id and finds none, so it selects nothing rather than the
    // article in the reused slot.
    EXPECT_EQ(view.selected, nullptr);
}

// Save As to another folder without copying the pictures: picture names that undo and redo bring
// back still name the pictures where they are.
TEST(History, PicturesAStepBringsBackStayInTheFolderTheyWereRecordedFor) {
    test::TempDir dir;
    const auto oldFile = dir.path() / "a" / "c.fvd";
    const auto newFile = dir.path() / "b" / "c.fvd";
    std::filesystem::create_directories(oldFile.parent_path());
    std::filesystem::create_directories(newFile.parent_path());
    Shelf f;
    // Save As copies no pictures with this option.
    f.doc.options.pictureCopy = GraphikKopieren::Nie;
    f.Nth(0)->Bild1 = "vorher.jpg";
    f.Nth(5)->Bild1 = "geloescht.jpg";
    SaveCollection(oldFile, f.c);
    f.view.c = nullptr;
    f.view.selected = nullptr;
    ASSERT_TRUE(f.doc.OpenFile(oldFile));
    Collection& c = f.doc.ForTesting();
    f.view.c = &c;
    // Taken before Save As moves the document to the other folder.
    const std::filesystem::path oldFolder = f.doc.PictureFolder();
    ArticleHandle edited = f.Nth(0);
    ArticleHandle deleted = f.Nth(5);
    ASSERT_EQ(edited->Bild1, "vorher.jpg");
    f.editor.results = {{true, false, false, edited->Kategorie}};
    f.editor.edit = [](TDaten& d) { d.Bild1 = "nachher.jpg"; };
    ASSERT_NE(f.cmd.Change(edited), nullptr);
    f.editor.edit = nullptr;
    f.editor.results = {{true, false, false, 1}};
    ASSERT_TRUE(f.cmd.Delete(deleted));
    ASSERT_TRUE(f.doc.SaveAsChosen({newFile, SaveFormat::Current}));
    // After Save As the picture names become absolute names in the old folder, where the uncopied
    // pictures still are.
    EXPECT_EQ(edited->Bild1, AbsolutePictureName("nachher.jpg", oldFolder));
    f.doc.Undo(); // the delete
    // Undoing the delete brings back a name already turned absolute for the old folder.
    EXPECT_EQ(deleted->Bild1, AbsolutePictureName("geloescht.jpg", oldFolder));
    f.doc.Undo(); // the change
    // The name an undo restores also names the old folder.
    EXPECT_EQ(edited->Bild1, AbsolutePictureName("vorher.jpg", oldFolder));
    f.doc.Redo();
    EXPECT_EQ(edited->Bild1, AbsolutePictureName("nachher.jpg", oldFolder));
}

// A stub step of a given size that counts how often the history releases it.
struct BigStep : HistoryStep {
    std::size_t bytes;
    int* released;
    BigStep(std::size_t b, int* r) : bytes(b), released(r) {}
    void Apply(Collection&) override {}
    void Release(Collection&) override { ++*released; }
    std::size_t Bytes() const override { return bytes; }
};

TEST(History, AStepLargerThanTheBoundStaysAloneUntilTheNext) {
    Collection c;
    History h;
    int released = 0;
    h.Push(c, std::make_unique<BigStep>(1000, &released));
    h.Push(c, std::make_unique<BigStep>(1000, &released));
    // A step over kMaxBytes on its own releases both earlier steps and stays alone, still
    // undoable.
    h.Push(c, std::make_unique<BigStep>(History::kMaxBytes + 1, &released));
    EXPECT_EQ(h.Count(), 1u);
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(h.CanUndo());
    // The next step pushes the big one out: one step of 1000 bytes remains and three have been
    // released.
    h.Push(c, std::make_unique<BigStep>(1000, &released));
    EXPECT_EQ(h.Count(), 1u);
    EXPECT_EQ(h.Bytes(), 1000u);
    // Undone steps go when a new step comes.
    h.Undo(c);
    // Pushing after an undo releases the undone step, the fourth release, and leaves nothing to
    // redo.
    h.Push(c, std::make_unique<BigStep>(10, &released));
    EXPECT_EQ(released, 4);
    EXPECT_FALSE(h.CanRedo());
}

TEST(History, AWriteProtectedCollectionHasNoUndo) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    View view;
    Document doc{prompter, dialogs, view};
    view.c = &doc.ForTesting();
    ArticleHandle a = doc.ForTesting().AppendArticle();
    a->Nummer = "1";
    const auto file = dir.path() / "c.fvd";
    SaveCollection(file, doc.ForTesting());
    // The file is opened read-only.
    ASSERT_TRUE(doc.OpenFile(file, /*readOnly=*/true));
    StepRecorder step(doc);
    ArticleHandle gone = doc.collection.articles.First();
    doc.ForTesting().articles.Unlink(gone);
    // Commit answers false here, and per its message the unlinked article is freed, not held by a
    // step.
    EXPECT_FALSE(step.Commit("delete")) << "the unlinked article is freed, not held";
    EXPECT_FALSE(doc.CanUndo());
    // Nothing was recorded, so the read-only document stays unmodified.
    EXPECT_FALSE(doc.Modified());
}

} // namespace
} // namespace kv
