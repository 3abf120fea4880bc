/*
 * Tests the article sheet printout against a RecordingCanvas, which records each text, line and
 * picture with its page, position and font so that layout can be checked in numbers. The fixture
 * sets up one sample article, and Input turns it into an ArticleSheetInput through the same detail
 * helpers that build the pairs and caption. The tests cover the head and two-column layout, hidden
 * pairs, page breaks with continuation notes, line wrapping, picture sizing and placement, and
 * printer failure and cancel.
 */
#include <gtest/gtest.h>

#include "core/article/ArticlePrintout.h"
#include "core/printing/PrintText.h"
#include "core/printing/RecordingCanvas.h"
#include "core/text/MoneyFormat.h"

namespace kv {
namespace {

// A4: W = 1800, H = 2670, M = 900, L = 360; font size 8 gives the line step 32.
constexpr int kW = 1800, kH = 2670, kM = 900, kL = 360, kStep = 32;

class ArticlePrintoutTest : public ::testing::Test {
protected:
    ArticlePrintoutTest() {
        a.Firma = "ABC";
        a.Nummer = "1234";
        a.Bahngesell = "DB";
        a.Stueck = 2;
        a.Preis = 100;
        a.Art = "Dampflok";
        a.Farbe = "schwarz";
        a.Beschreibung = "Dampflok";
    }

    // Built on each call, so changes a test makes to a, k, settings or text are picked up; today
    // is a fixed string so that it can be found by its text.
    ArticleSheetInput Input() {
        const MoneyFormat money(locale, "EUR");
        const DetailSources sources{k, settings, locale, money, {}, nullptr, nullptr};
        ArticleSheetInput in;
        in.pairs = ArticleSheetPairs(DetailPairs(a, sources), DetailCaptionsFor(k, settings));
        in.caption = DetailCaption(a, k);
        in.categoryName = "Loks";
        in.number = ArticleNumberText(a);
        in.today = "13.12.2026";
        in.text = text;
        return in;
    }

    TDaten a;
    TKategorie k;
    Settings settings;
    LocaleFormats locale;
    std::string text;
    RecordingCanvas canvas;
};

TEST_F(ArticlePrintoutTest, HeadAndTwoColumnsAtTheirPlaces) {
    // This short sheet is expected to take exactly one page.
    ASSERT_EQ(PrintArticleSheet(canvas, Input()), 1);
    EXPECT_EQ(canvas.title, "KV Rolvenda - DB Dampflok.1234");
    const PrintOp* caption = canvas.FindText("DB Dampflok");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->y, 0);
    EXPECT_TRUE(caption->font.bold);
    const PrintOp* category = canvas.FindText("Loks");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->y, kStep);
    EXPECT_TRUE(category->font.italic);
    // The page number starts at x = M = 900, half the page width, and the date is right-aligned so
    // that its right edge meets W.
    const PrintOp* page = canvas.FindText("Page:  1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->x, kM);
    const PrintOp* date = canvas.FindText("13.12.2026");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x + RecordingCanvas::WidthOf(*date), kW);
    const PrintOp& rule = *std::find_if(canvas.ops.begin(), canvas.ops.end(),
                                        [](const PrintOp& op) { return op.kind == PrintOp::Kind::Line; });
    // The rule under the head lies two line steps down, at 64, drawn with pen width 3.
    EXPECT_EQ(rule.y, 2 * kStep);
    EXPECT_EQ(rule.pen, 3);

    // y = 32 + 40 after the head: the railway company, then the manufacturer, then the pairs.
    const PrintOp* railway = canvas.FindText("DB");
    ASSERT_NE(railway, nullptr);
    EXPECT_EQ(railway->y, 72);
    EXPECT_EQ(canvas.FindText("Hersteller:")->y, 72 + kStep);
    const PrintOp* number = canvas.FindText("Nummer:");
    const PrintOp* tender = canvas.FindText("Tender type:");
    ASSERT_TRUE(number && tender);
    // Left column: label at 0, value at L + 10 = 370. Right column: label at M = 900, value at M +
    // L + 10 = 1270.
    EXPECT_EQ(number->x, 0);
    EXPECT_EQ(canvas.FindText("1234")->x, kL + 10);
    EXPECT_EQ(tender->x, kM);
    EXPECT_EQ(tender->y, number->y);
    const PrintOp* colour = canvas.FindText("schwarz");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->x, kM + kL + 10);
    // Pairs that share a printed line share y, and Anzahl comes on an earlier line than
    // Katalogwert.
    EXPECT_EQ(canvas.FindText("Art des Modells:")->y, canvas.FindText("Farbgebung:")->y);
    EXPECT_EQ(canvas.FindText("Anzahl:")->y, canvas.FindText("Kaufdatum:")->y);
    EXPECT_LT(canvas.FindText("Anzahl:")->y, canvas.FindText("Katalogwert:")->y);
}

TEST_F(ArticlePrintoutTest, HiddenPairsAreLeftOutButSectionsKeepTheirEmptyLines) {
    // No spare parts: the empty line before them and the time stamps remain.
    for (bool* f : {&k.Innenbeleuchtung, &k.ErsatzIB,        &k.Schlussbeleuchtung,
                    &k.ErsatzSB,         &k.Mittelschleifer, &k.Ersatzmotor,
                    &k.Haftreifen,       &k.Kohle,           &k.Kupplung,
                    &k.Digitaldecoder,   &k.Platine,         &k.Gehaeuse,
                    &k.Fahrgestell,      &k.Bodenplatte,     &k.Gewichte,
                    &k.Fenstereinsatz,   &k.Kardanwelle,     &k.Getriebe,
                    &k.Schneckensatz,    &k.Radsatz,         &k.RadsatzHaftreifen,
                    &k.Drehgestell,      &k.Kupplungskammer, &k.Stromabnehmer,
                    &k.Rauchgenerator,   &k.Reedkontakt})
        *f = false;
    // Switching Stueck off removes Anzahl, while Kaufdatum, the other half of that line, still
    // prints.
    k.Stueck = false;
    PrintArticleSheet(canvas, Input());
    EXPECT_EQ(canvas.FindText("Anzahl:"), nullptr);
    EXPECT_EQ(canvas.FindText("Innenbeleuchtung:"), nullptr);
    EXPECT_NE(canvas.FindText("Kaufdatum:"), nullptr); // the right half of the line stays
    const PrintOp* lastMore = canvas.FindText("Auflage:");
    const PrintOp* created = canvas.FindText("Artikel angelegt:");
    ASSERT_TRUE(lastMore && created);
    // The improvements line and the empty lines before the spare parts and the stamps.
    EXPECT_EQ(canvas.FindText("Letzte \xc4nderung:")->y, created->y);
    // More than two steps lie between the last further pair and the stamps, because the empty
    // lines stay even with no spare parts between them.
    EXPECT_GT(created->y, lastMore->y + 2 * kStep);
}

TEST_F(ArticlePrintoutTest, LongSheetsContinueWithANoteAndTheHeadAgain) {
    // 200 CRLF-ended lines force at least three pages.
    for (int i = 0; i < 200; ++i) text += "Zeile " + std::to_string(i + 1) + "\r\n";
    const int pages = PrintArticleSheet(canvas, Input());
    EXPECT_GE(pages, 3);
    // The second argument picks the page: the note on page 1 names page 2, is bold italic and is
    // right-aligned at W.
    const PrintOp* note = canvas.FindText("Fortsetzung auf Seite 2", 1);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->font.bold && note->font.italic);
    EXPECT_EQ(note->x + RecordingCanvas::WidthOf(*note), kW);
    EXPECT_NE(canvas.FindText("Page:  2", 2), nullptr);
    EXPECT_NE(canvas.FindText("DB Dampflok", 2), nullptr);
    // A continuation page starts its lines at h + h + 2.
    const std::vector<const PrintOp*> page2 = canvas.Texts(2);
    int firstLine = kH;
    for (const PrintOp* op : page2)
        if (op->text.starts_with("Zeile")) firstLine = std::min(firstLine, op->y);
    // 2 * 32 + 2 = 66: below the repeated head lines plus a 2-unit gap.
    EXPECT_EQ(firstLine, 2 * kStep + 2);
    EXPECT_NE(canvas.FindText("Zeile 200"), nullptr);
    for (const PrintOp* op : canvas.Texts())
        if (op->text.starts_with("Zeile")) {
            // Every text line stays more than four line steps above the bottom edge H.
            EXPECT_LT(op->y + 4 * kStep, kH) << op->text;
        }
}

TEST_F(ArticlePrintoutTest, LongTextLinesWrapOverAsManyLinesAsNeeded) {
    RecordingCanvas c;
    // At size 32 the recording canvas gives 16 units per character, and 1800 / 16 = 112.5, so 112
    // whole characters fit.
    c.SetFont({"Arial", kStep, false, false}); // 16 units a character: 112 fit into W
    std::string rest;
    const std::string solid(300, 'x');
    EXPECT_EQ(SplitSheetLine(c, solid, kW, rest).size(), 112u); // no blank: cut where it fits
    // 300 - 112 = 188 characters are left over for the next line.
    EXPECT_EQ(rest.size(), 188u);
    std::string words;
    while (words.size() < 150) words += "abcdefghi ";
    const std::string first = SplitSheetLine(c, words, kW, rest);
    EXPECT_EQ(first.size(), 110u); // back to the last blank
    EXPECT_EQ(first.back(), ' ');
    EXPECT_EQ(first + rest, words);
    EXPECT_EQ(SplitSheetLine(c, "kurz", kW, rest), "kurz");
    EXPECT_TRUE(rest.empty());

    // The 300-character line prints in several pieces whose concatenation must be the whole line.
    text = solid + "\r\nEnde";
    PrintArticleSheet(canvas, Input());
    std::string printed;
    for (const PrintOp* op : canvas.Texts())
        if (op->text.starts_with("xxx")) printed += op->text;
    EXPECT_EQ(printed, solid); // nothing of the line is lost
    EXPECT_NE(canvas.FindText("Ende"), nullptr);
}

TEST(ArticlePrintoutPictures, TallPicturesAndThePageEdge) {
    struct Case {
        int pw, ph, column, space, max;
        SheetPictureSize expected;
    };
    // Each case gives pixel size, column width, space left and largest height. For example, 100 x
    // 400 with 800 left and a cap of 1000 gives height 800 and width 800 / 4 = 200, and a cap of
    // 700 gives 700 and 175. A zero pixel width or no space gives 0 x 0.
    const Case cases[] = {
        {100, 400, 900, 800, 1000, {200, 800}},   // allowance 800, ratio 4
        {100, 400, 900, 800, 700, {175, 700}},    // the default largest height
        {400, 300, 900, 2000, 700, {900, 675}},   // the column's width
        {1000, 1000, 900, 500, 3000, {500, 500}}, // capped at what is left of the page
        {10, 400, 900, 3000, 5000, {15, 600}},    // small: 1.5 times its pixel height
        {0, 100, 900, 800, 700, {0, 0}},          {100, 100, 900, 0, 700, {0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SheetPictureSizeFor(k.pw, k.ph, k.column, k.space, k.max), k.expected)
            << k.pw << "x" << k.ph;
}

// Every picture is printed: the first two side by side with their captions below, the rest
// small, four to a row, each caption centred under its picture; rows that do not fit go on to the
// next page, and unreadable pictures are left out.
TEST_F(ArticlePrintoutTest, FurtherPicturesAsThumbnailsWithCaptions) {
    ArticleSheetInput in = Input();
    in.withPictures = true;
    in.pictures[0] = {true, 1, 400, 300, "Front"};
    in.pictures[1] = {true, 2, 400, 300, ""};
    // Picture 5 gets width 0, which makes it unreadable and drops it with its caption: 2 + 28 - 1
    // = 29 pictures are printed.
    for (int i = 3; i <= 30; ++i)
        in.morePictures.push_back({true, i, i == 5 ? 0 : 400, 300, "View " + std::to_string(i)});
    ASSERT_GE(PrintArticleSheet(canvas, in), 2);
    std::vector<const PrintOp*> pictures;
    for (const PrintOp& op : canvas.ops)
        if (op.kind == PrintOp::Kind::Picture) pictures.push_back(&op);
    ASSERT_EQ(pictures.size(), 29u) << "all but the unreadable one";
    const PrintOp* front = canvas.FindText("Front");
    ASSERT_NE(front, nullptr);
    // The first picture is 900 wide and 400 x 300 makes it 675 high; its caption sits at picture y
    // - 1 + 675 + 32.
    EXPECT_EQ(front->y, pictures[0]->y - 1 + 675 + kStep);
    // Centred at M / 2 = 450, the middle of the left half.
    EXPECT_EQ(front->x + canvas.TextWidth("Front") / 2, kM / 2) << "centred under its picture";

    // A quarter of the page wide, less the gaps: (1800 - 3 * 16) / 4 = 438; 3/4 of it high.
    const int cell = (kW - 3 * kStep / 2) / 4;
    for (std::size_t i = 2; i < pictures.size(); ++i) {
        const PrintOp& p = *pictures[i];
        EXPECT_LE(p.x2, cell);
        EXPECT_LE(p.y2, cell * 3 / 4);
        EXPECT_NEAR(p.y2 * 400.0 / (p.x2 * 300.0), 1.0, 0.01) << "kept its shape";
        // Here pen carries the picture's number, which ties each thumbnail to its caption.
        const int number = p.pen;
        const PrintOp* caption = canvas.FindText("View " + std::to_string(number));
        ASSERT_NE(caption, nullptr) << number;
        EXPECT_EQ(caption->page, p.page);
        EXPECT_GT(caption->y, p.y + p.y2 - 1);
        EXPECT_LT(std::abs((caption->x + canvas.TextWidth(caption->text) / 2) - (p.x + p.x2 / 2)), 2);
    }
    // Rows of four in the order of the list: pictures 3, 4, 6, 7 side by side.
    EXPECT_EQ(pictures[2]->pen, 3);
    // pictures[4] is picture 6 because picture 5 was dropped.
    EXPECT_EQ(pictures[4]->pen, 6);
    EXPECT_EQ(pictures[2]->y, pictures[5]->y);
    EXPECT_LT(pictures[2]->x, pictures[3]->x);
    // The fifth thumbnail, pictures[6], opens the next row.
    EXPECT_GT(pictures[6]->y, pictures[5]->y);
    EXPECT_EQ(canvas.FindText("View 5"), nullptr);
    // Nothing beyond the page.
    for (const PrintOp& op : canvas.ops)
        EXPECT_LE(op.y + (op.kind == PrintOp::Kind::Picture ? op.y2 : 0), kH);
    EXPECT_EQ(pictures[2]->page, 1);
    EXPECT_EQ(pictures.back()->page, 2) << "the rows that did not fit the first page";
}

TEST_F(ArticlePrintoutTest, PicturesOnTopOrAfterTheText) {
    ArticleSheetInput in = Input();
    in.withPictures = true;
    in.pictures[0] = {true, 1, 400, 300, ""};
    in.pictures[1] = {true, 2, 0, 0, ""}; // named but unreadable: left out
    PrintArticleSheet(canvas, in);
    std::vector<const PrintOp*> pictures;
    for (const PrintOp& op : canvas.ops)
        if (op.kind == PrintOp::Kind::Picture) pictures.push_back(&op);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->pen, 1);
    // On top, the picture starts at 72 + 32 + 1 = 105, the manufacturer's place, and Hersteller
    // moves below its 675 units.
    EXPECT_EQ(pictures[0]->y, 72 + kStep + 1);
    // Full column width 900, and 675 high for a 400 x 300 picture.
    EXPECT_EQ(pictures[0]->x2, 900);
    EXPECT_EQ(pictures[0]->y2, 675);
    EXPECT_GT(canvas.FindText("Hersteller:")->y, pictures[0]->y + 675);

    // Below the text when the option is off; with no picture names it is the plain sheet.
    RecordingCanvas below;
    in.picturesOnTop = false;
    PrintArticleSheet(below, in);
    for (const PrintOp& op : below.ops)
        if (op.kind == PrintOp::Kind::Picture) {
            EXPECT_GT(op.y, below.FindText("Artikel angelegt:")->y);
        }
    RecordingCanvas plain, none;
    PrintArticleSheet(plain, Input());
    in.pictures = {};
    PrintArticleSheet(none, in);
    // With empty picture slots the operations match the plain sheet one for one, in text and in y.
    ASSERT_EQ(plain.ops.size(), none.ops.size());
    for (std::size_t i = 0; i < plain.ops.size(); ++i) {
        EXPECT_EQ(plain.ops[i].text, none.ops[i].text);
        EXPECT_EQ(plain.ops[i].y, none.ops[i].y);
    }
}

TEST_F(ArticlePrintoutTest, PrinterFailuresAndCancel) {
    text = std::string(50, 'x') + "\r\n" + std::string(50, 'y');
    RecordingCanvas failing;
    // failEnd makes ending the document fail, which comes out as EPrintError.
    failing.failEnd = true;
    EXPECT_THROW(PrintArticleSheet(failing, Input()), EPrintError);
    RecordingCanvas cancelled;
    // Aborting after five texts gives 0 pages, and the document is never ended.
    cancelled.abortAfterTexts = 5;
    EXPECT_EQ(PrintArticleSheet(cancelled, Input()), 0);
    EXPECT_FALSE(cancelled.ended);
}

} // namespace
} // namespace kv
