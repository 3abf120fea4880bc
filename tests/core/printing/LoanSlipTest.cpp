// The loan slip: one per borrower of the articles chosen (those not lent left out), with the
// articles' pictures, numbers and values, the dates, and the two lines to sign; a long list goes
// on to further pages, all inside the page.
#include <gtest/gtest.h>

#include "core/companion/Loans.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/printing/LoanSlip.h"
#include "core/printing/RecordingCanvas.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;

namespace {

// Members are built in declaration order, so dir, prompter, dialogs and view all exist before doc
// is built from them, and Options() can already use dir.path() when doc's initializer calls it.
struct LoanSlips : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view, Options()};
    LocaleFormats loc;

    // Backups are off, so saving in a test leaves only the files the test expects in the temporary
    // folder.
    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = false;
        return o;
    }
    // Numbers the articles 1..n and sets their values. With 4 articles the estimates are 10, 0, 30
    // and 40, every catalogue value is 7, and only article 1 has a picture file. The collection is
    // saved and reopened through the document, so the tests work on doc.collection.
    void OpenWith(int articles) {
        Collection c;
        c.version = 250;
        c.currency = "EUR";
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            a->Inventarnummer = std::to_string(++n);
            a->Firma = "M";
            a->Nummer = std::to_string(n * 100);
            a->Beschreibung = "Lok " + std::to_string(n);
            a->Stueck = 1;
            a->Schaetzwert = n == 2 ? 0 : 10.0 * n;
            a->Preis = 7;
            a->Bild1 = n == 1 ? "lok1.jpg" : "";
        }
        c.highestItemNumber = articles;
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    // Walks the linked article list through Naechster, so positions in the result follow the list
    // order.
    std::vector<ArticleView> All() {
        std::vector<ArticleView> all;
        for (ArticleHandle a = doc.collection.articles.First(); a; a = a->Naechster) all.push_back(a);
        return all;
    }
    // Collects the ids of the articles at positions [from, to) of All(). For example, Ids(0, 2)
    // gives the first two articles.
    std::vector<ArticleId> Ids(std::size_t from, std::size_t to) {
        std::vector<ArticleId> ids;
        const std::vector<ArticleView> all = All();
        for (std::size_t i = from; i < to; ++i) ids.push_back(all[i]->id);
        return ids;
    }
};

} // namespace

TEST_F(LoanSlips, OneSlipPerBorrowerWithPicturesValuesAndSignatureLines) {
    OpenWith(4);
    Lend(doc, Ids(0, 2), {"Anna Berg", "2026-12-01", "2026-12-20", "", "für die Ausstellung"});
    Lend(doc, Ids(2, 3), {"Club", "2026-12-02", "", "", ""});
    const MoneyFormat money(loc, "EUR");
    // Anna's slip has article 1 with estimate 10 and article 2 with estimate 0. The second falls
    // back to the catalogue value of 7, so the total is 10 + 7 = 17.
    std::vector<LoanSlip> slips = MakeLoanSlips(doc.collection, All(), money, "dd.mm.yyyy");
    ASSERT_EQ(slips.size(), 2u); // the fourth article is not lent
    EXPECT_EQ(slips[0].borrower, "Anna Berg");
    // The note was lent as UTF-8 text, and the slip holds it in single-byte form.
    EXPECT_EQ(slips[0].note, "f\xFCr die Ausstellung");
    ASSERT_EQ(slips[0].items.size(), 2u);
    EXPECT_EQ(slips[0].items[0].pictureFile, "lok1.jpg");
    EXPECT_EQ(slips[0].items[1].value, money.Format(7)); // no estimate: the catalogue value
    EXPECT_EQ(slips[0].total, money.Format(17));
    EXPECT_EQ(slips[1].due, "");
    // The picture value is passed on to the canvas: below, it is counted as a Picture op on page 1
    // with pen 3.
    slips[0].items[0].picture = 3;

    RecordingCanvas canvas;
    // Each slip is printed on its own page: Anna's on page 1 and Club's on page 2.
    EXPECT_EQ(PrintLoanSlips(canvas, slips), 2);
    EXPECT_TRUE(canvas.ended);
    EXPECT_EQ(canvas.title, kLoanSlipJobTitle);
    for (const char* text :
         {"Lent to: Anna Berg", "Date out: 01.12.2026", "Due back: 20.12.2026", "Inventory number 2",
          "Date, signature of the lender", "Date, signature of the borrower"})
        EXPECT_TRUE(canvas.HasTextContaining(text, 1)) << text;
    EXPECT_TRUE(canvas.HasTextContaining(ArticleLabel(*All()[0]), 1));
    EXPECT_TRUE(canvas.HasTextContaining("Total value: " + money.Format(17), 1));
    EXPECT_TRUE(canvas.HasTextContaining("Lent to: Club", 2));
    // Club was lent with an empty due date, so its page has no due line at all.
    EXPECT_FALSE(canvas.HasTextContaining("Due back", 2));
    EXPECT_FALSE(canvas.HasTextContaining(ArticleLabel(*All()[3]), 0));
    int pictures = 0, signLines = 0;
    for (const PrintOp& op : canvas.ops) {
        if (op.kind == PrintOp::Kind::Picture && op.page == 1 && op.pen == 3) ++pictures;
        // Lines below y 2500 lie in the bottom part of the 2970-high page, where the two signature
        // lines go.
        if (op.kind == PrintOp::Kind::Line && op.page == 1 && op.y > 2500) ++signLines;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(signLines, 2);
}

// All 14 articles are lent to one borrower, so the list cannot fit on a single page.
TEST_F(LoanSlips, ALongListGoesOnToMorePagesInsideThePage) {
    OpenWith(14);
    Lend(doc, Ids(0, 14), {"Club", "2026-12-01", "", "", ""});
    const MoneyFormat money(loc, "EUR");
    RecordingCanvas canvas;
    const int pages = PrintLoanSlips(canvas, MakeLoanSlips(doc.collection, All(), money, "dd.mm.yyyy"));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(canvas.pages, pages);
    EXPECT_TRUE(canvas.HasTextContaining("Loan slip (continued)", 2));
    // The last article is checked on the last page, which shows the list carries on across pages.
    EXPECT_TRUE(canvas.HasTextContaining(ArticleLabel(*All()[13]), pages));
    for (const PrintOp& op : canvas.ops) {
        // For text ops, the right edge is x plus the width the recording canvas measures. Other
        // ops are checked by x alone against the 2100 by 2970 page.
        const int right = op.kind == PrintOp::Kind::Text ? op.x + RecordingCanvas::WidthOf(op) : op.x;
        EXPECT_TRUE(op.x >= 0 && right <= 2100 && op.y >= 0 && op.y <= 2970) << op.text << " " << op.y;
    }
    // Nothing lent among the chosen: nothing to print.
    RecordingCanvas none;
    // Once every article is returned, no slip is made, so printing returns 0 and never begins a
    // job.
    MarkReturned(doc, Ids(0, 14), "2026-12-05");
    EXPECT_EQ(PrintLoanSlips(none, MakeLoanSlips(doc.collection, All(), money, "dd.mm.yyyy")), 0);
    EXPECT_FALSE(none.begun);
}
