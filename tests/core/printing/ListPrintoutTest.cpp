/*
 * Tests the printed article list: how ListColumnExtents shares the page width among the screen
 * columns, when AskForLandscape asks, and what PrintArticleList draws onto a RecordingCanvas,
 * whose recorded texts and lines the tests read back by text, page and position. The fixture holds
 * one category with three cells and fills its rows through AddArticles. Input() then ties the
 * layout, rows, a freshly built CellFormatter and fixed head and footer texts together. Positions
 * are checked against the page width kW and the line height kH.
 */
#include <gtest/gtest.h>

#include "core/printing/ListPrintout.h"
#include "core/printing/PrintText.h"
#include "core/printing/RecordingCanvas.h"
#include "core/support/Fakes.h"
#include "core/view/ViewState.h"

namespace kv {
namespace {

// An A4 page gives W = 1800, H = 2670; font size 8 gives the line height 32.
constexpr int kW = 1800;
constexpr int kH = 32;

class ListPrintoutTest : public ::testing::Test {
protected:
    ListPrintoutTest() {
        TKategorie k;
        k.Name = "Loks";
        // The tests read the first cell as the Kind text, the second as the quantity and the third
        // as money; only the last two get sums.
        k.Zellen = {{13, 300, kLinksbuendig}, {7, 100, kRechtsbuendig}, {18, 200, kRechtsbuendig}};
        c.categories.push_back(k);
        // The articles below name this category by the number 1 as well, so ActiveLayout(c) yields
        // these three cells.
        c.currentCategory = 1;
        c.currency = "EUR";
    }

    // Rows are named "Lok 1", "Lok 2", … so tests can find each one by its text; by default each
    // has 2 pieces at 10.00.
    void AddArticles(int count, int stueck = 2, double preis = 10.0) {
        for (int i = 0; i < count; ++i) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Art = "Lok " + std::to_string(i + 1);
            a->Stueck = stueck;
            a->Preis = preis;
            rows.push_back(a);
        }
    }

    // The CellFormatter is rebuilt on each call from the current settings and locale, so a test
    // has to change the locale before calling Input(). It is kept in the fixture so that in.cells
    // and cells->Money() stay valid after printing.
    ListPrintInput Input() {
        cells = std::make_unique<CellFormatter>(c, settings, locale);
        ListPrintInput in;
        // This points into the category's Zellen, so layout changes made before printing are what
        // gets printed.
        in.columns = &ActiveLayout(c);
        in.rows = rows;
        in.cells = cells.get();
        in.locale = locale;
        in.viewTitle = "Loks";
        in.today = "13.12.2026";
        in.fileName = "/home/sammler/bahn.fvd";
        in.jobTitle = "KV Rolvenda 4.0.0 - bahn.fvd";
        return in;
    }

    Collection c;
    Settings settings;
    LocaleFormats locale;
    std::vector<ArticleHandle> rows;
    std::unique_ptr<CellFormatter> cells;
    RecordingCanvas canvas;
};

// Neighbouring columns are 20 units apart (440 to 460); the first starts at 0 and the last ends
// exactly at kW.
TEST(ListColumnExtents, ProportionalWithOneMillimetreGaps) {
    // A column with a quarter of the screen width gets a quarter of the page less the gaps.
    const std::vector<PrintColumn> cols = ListColumnExtents({{1, 100}, {3, 100}, {12, 100}, {7, 100}}, kW);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].left, 0);
    EXPECT_EQ(cols[0].right, 440);
    EXPECT_EQ(cols[1].left, 460);
    EXPECT_EQ(cols[1].right, 890);
    EXPECT_EQ(cols[3].left, 1360);
    EXPECT_EQ(cols[3].right, kW);
}

// With no usable width at all, the two columns split what is left after one gap: (1800 − 20) / 2 =
// 890.
TEST(ListColumnExtents, DamagedWidthsNeverDivideByZero) {
    EXPECT_TRUE(ListColumnExtents({}, kW).empty());
    for (const ColumnLayout& layout : {ColumnLayout{{1, 0}, {3, 0}}, ColumnLayout{{1, -50}, {3, 0}}}) {
        const std::vector<PrintColumn> cols = ListColumnExtents(layout, kW);
        ASSERT_EQ(cols.size(), 2u);
        EXPECT_EQ(cols[0].left, 0);
        EXPECT_EQ(cols[1].right, kW);
        EXPECT_EQ(cols[0].right, 890); // nothing left to share: equal halves
    }
    // A negative width next to real ones counts as nothing: its column is empty.
    const std::vector<PrintColumn> cols = ListColumnExtents({{1, -100}, {3, 100}}, kW);
    EXPECT_LE(cols[0].right - cols[0].left, 0);
}

// The first two calls must not use up the scripted Yes, which p.shown staying empty confirms; only
// the third call reaches the prompter.
TEST(ListPrintout, AsksForLandscapeOnlyAboveEightColumnsInPortrait) {
    test::ScriptedPrompter p;
    p.answers = {Answer::Yes};
    EXPECT_FALSE(AskForLandscape(p, 8, false));
    EXPECT_FALSE(AskForLandscape(p, 9, true));
    EXPECT_TRUE(p.shown.empty());
    EXPECT_TRUE(AskForLandscape(p, 9, false));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0], kMsgAskLandscape);
    EXPECT_FALSE(AskForLandscape(p, 9, false)); // "No" keeps portrait
}

// The expected layout is head at 0, header at kH, the three rows at 2kH to 4kH and the sums at
// 5kH. The footer follows at 5kH + kH + 20 = 212 in the half-height font.
TEST_F(ListPrintoutTest, HeadHeaderRowsSumsAndFooterOnOnePage) {
    AddArticles(3);
    const ListPrintResult r = PrintArticleList(canvas, Input());
    EXPECT_EQ(r.pages, 1);
    EXPECT_TRUE(canvas.ended);
    EXPECT_EQ(canvas.title, "KV Rolvenda 4.0.0 - bahn.fvd");
    const PrintOp* head = canvas.FindText("Overall view: Loks");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->y, 0);
    EXPECT_TRUE(head->font.bold && head->font.italic);
    EXPECT_EQ(head->font.height, kH);
    const PrintOp* page = canvas.FindText("Page: 1  -  As of: 13.12.2026");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->x + RecordingCanvas::WidthOf(*page), kW); // right-aligned
    const PrintOp* header = canvas.FindText("Kind");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y, kH);
    EXPECT_TRUE(header->font.bold && !header->font.italic);
    const PrintOp* row1 = canvas.FindText("Lok 1");
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->y, 2 * kH);
    EXPECT_FALSE(row1->font.bold);
    // Totals only in the quantity and money columns, bold, after the last row.
    const PrintOp* pieces = canvas.FindText("6");
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->y, 5 * kH);
    EXPECT_TRUE(pieces->font.bold);
    // 3 rows × 2 pieces × 10.00 = 60.00, in the default money format.
    EXPECT_NE(canvas.FindText("60,00 EUR"), nullptr);
    const PrintOp* footer = canvas.FindText("KV Rolvenda 4.0.0: /home/sammler/bahn.fvd");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->font.height, 16);
    EXPECT_EQ(footer->y, 5 * kH + kH + 20);
    EXPECT_EQ(footer->x + RecordingCanvas::WidthOf(*footer), kW);
    EXPECT_FALSE(canvas.HasTextContaining("Continued"));
}

// 3 × 459.99 = 1379.97. Each currencyFormat value from 0 to 3 puts the currency symbol in a
// different place, and the sum must follow the same format as a single row's value.
TEST_F(ListPrintoutTest, SumsUseTheMoneyFormatOfTheRows) {
    AddArticles(3, 1, 459.99);
    const char* sums[] = {"EUR1.379,97", "1.379,97EUR", "EUR 1.379,97", "1.379,97 EUR"};
    for (int position : {0, 1, 2, 3}) {
        locale.currencyFormat = position;
        RecordingCanvas page;
        PrintArticleList(page, Input());
        EXPECT_NE(page.FindText(cells->Money().Format(459.99)), nullptr) << position;
        EXPECT_NE(page.FindText(sums[position]), nullptr) << position;
    }
}

// H − 4h = 2670 − 128 = 2542, and row n is printed at (n + 1) × 32. Row 79, at 2560, is therefore
// the first row past the limit.
TEST_F(ListPrintoutTest, PageBreakCarriesTheSumsOverAndOnlyPageOneSaysFiltered) {
    AddArticles(100, 1, 1.0);
    ListPrintInput in = Input();
    in.filtered = true;
    const ListPrintResult r = PrintArticleList(canvas, in);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(canvas.pages, 2);
    // Page 1 takes 79 rows: a break comes once H - 4h < y.
    EXPECT_NE(canvas.FindText("Lok 79", 1), nullptr);
    EXPECT_NE(canvas.FindText("Lok 80", 2), nullptr);
    EXPECT_NE(canvas.FindText("Overall view: Loks - [filtered]", 1), nullptr);
    EXPECT_NE(canvas.FindText("Overall view: Loks", 2), nullptr);
    EXPECT_FALSE(canvas.HasTextContaining("[filtered]", 2));
    const PrintOp* note = canvas.FindText("Continued on page 2", 1);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->font.bold && note->font.italic);
    // The sums of page 1 close it and open page 2 (in bold italic); the end has all of them.
    const PrintOp* closing = canvas.FindText("79", 1);
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->font.italic);
    const PrintOp* carried = canvas.FindText("79", 2);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->y, 2 * kH);
    EXPECT_TRUE(carried->font.bold && carried->font.italic);
    EXPECT_NE(canvas.FindText("Lok 80", 2), nullptr);
    EXPECT_EQ(canvas.FindText("Lok 80", 2)->y, 3 * kH);
    // The final sums cover all 100 rows, not only the 21 on page 2.
    EXPECT_NE(canvas.FindText("100", 2), nullptr);
    EXPECT_NE(canvas.FindText("100,00 EUR", 2), nullptr);
    EXPECT_NE(canvas.FindText("Page: 2  -  As of: 13.12.2026", 2), nullptr);
}

TEST_F(ListPrintoutTest, LongTextsAreCutAtTheirColumnAndTooNarrowColumnsStayEmpty) {
    AddArticles(1);
    rows[0]->Art = std::string(200, 'X');
    ListPrintInput in = Input();
    const std::vector<PrintColumn> cols = ListColumnExtents(*in.columns, kW);
    PrintArticleList(canvas, in);
    const PrintOp* cut = nullptr;
    for (const PrintOp* t : canvas.Texts())
        if (t->text.starts_with("XXX")) cut = t;
    ASSERT_NE(cut, nullptr);
    EXPECT_LE(RecordingCanvas::WidthOf(*cut), cols[0].right - cols[0].left);
    // The cut text fits the column and leaves less than 16 units unused there.
    EXPECT_GT(RecordingCanvas::WidthOf(*cut) + 16, cols[0].right - cols[0].left);

    // A column narrower than one character prints nothing at all.
    RecordingCanvas narrow;
    // A width of 1 against 100000 leaves the first column less than one character wide, so neither
    // its header nor its cell is printed.
    c.categories[0].Zellen = {{13, 1, kLinksbuendig}, {7, 100000, kRechtsbuendig}};
    PrintArticleList(narrow, Input());
    EXPECT_FALSE(narrow.HasTextContaining("XXX"));
    EXPECT_FALSE(narrow.HasTextContaining("Kind"));
}

TEST_F(ListPrintoutTest, EmptyViewAndDamagedLayoutsStillPrintHeadAndFooter) {
    c.categories[0].Zellen = {{13, 300, kLinksbuendig}};
    PrintArticleList(canvas, Input());
    EXPECT_NE(canvas.FindText("Overall view: Loks"), nullptr);
    EXPECT_NE(canvas.FindText("Kind"), nullptr);
    EXPECT_NE(canvas.FindText("KV Rolvenda 4.0.0: /home/sammler/bahn.fvd"), nullptr);
    EXPECT_EQ(canvas.Texts().size(), 4u); // head (two), header cell, footer: the sums row is empty

    // An empty layout, all-zero widths and a negative width must each still give a single finished
    // page.
    for (const ColumnLayout& layout :
         {ColumnLayout{}, ColumnLayout{{7, 0}, {18, 0}}, ColumnLayout{{7, -5}}}) {
        RecordingCanvas damaged;
        c.categories[0].Zellen = layout;
        rows.clear();
        AddArticles(2);
        EXPECT_EQ(PrintArticleList(damaged, Input()).pages, 1);
        EXPECT_TRUE(damaged.ended);
    }
}

TEST_F(ListPrintoutTest, PrinterFailuresAreErrorsAndACancelStops) {
    AddArticles(100);
    struct Case {
        bool failBegin;
        int failAtPage;
        bool failEnd;
        const char* message;
    };
    // Failures at begin, at the second page and at end must each surface as an EPrintError
    // carrying its own message. ADD_FAILURE catches a call that returns instead of throwing.
    for (const Case& k : {Case{true, 0, false, kMsgPrintBegin}, Case{false, 2, false, kMsgPrintPage},
                          Case{false, 0, true, kMsgPrintEnd}}) {
        RecordingCanvas failing;
        failing.failBegin = k.failBegin;
        failing.failAtPage = k.failAtPage;
        failing.failEnd = k.failEnd;
        try {
            PrintArticleList(failing, Input());
            ADD_FAILURE() << k.message;
        } catch (const EPrintError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
    RecordingCanvas cancelled;
    // The canvas cancels after 20 texts, before the footer is reached, so the document is never
    // ended.
    cancelled.abortAfterTexts = 20;
    const ListPrintResult r = PrintArticleList(cancelled, Input());
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(cancelled.ended);
    EXPECT_FALSE(cancelled.HasTextContaining("KV Rolvenda 4.0.0:"));
}

TEST_F(ListPrintoutTest, RulesFrameTheTableAndSeparateTheColumns) {
    AddArticles(2);
    PrintArticleList(canvas, Input());
    int horizontal = 0, vertical = 0;
    // Every rule uses pen 1. Horizontal rules span the full width, and vertical ones start at the
    // header row.
    for (const PrintOp& op : canvas.ops) {
        if (op.kind != PrintOp::Kind::Line) continue;
        EXPECT_EQ(op.pen, 1);
        if (op.y == op.y2) {
            ++horizontal;
            EXPECT_EQ(op.x, 0);
            EXPECT_EQ(op.x2, kW);
        } else {
            ++vertical;
            EXPECT_EQ(op.y, kH); // from the header row
        }
    }
    EXPECT_EQ(horizontal, 5); // header top and bottom, above the sums, the double line under them
    EXPECT_EQ(vertical, 2);   // three columns
}

} // namespace
} // namespace kv
