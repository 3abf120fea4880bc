/*
 * Drives the statistics tables, labels, navigation, manufacturer shares and printout through one
 * fixture. Each Table call recomputes CollectionStatistics from the collection and builds a fresh
 * StatisticsTexts over it, so articles, options or locale changed in a test take effect at the
 * next Table call. StatisticsTexts reads the settings at call time, as the length check shows. The
 * printout tests pass a finished table and its labels to PrintStatistics and inspect what a
 * RecordingCanvas captured.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/printing/RecordingCanvas.h"
#include "core/statistics/CollectionStatistics.h"
#include "core/statistics/StatisticsPrintout.h"
#include "core/statistics/StatisticsTable.h"
#include "core/subsidiary/TAddressLists.h"

namespace kv {
namespace {

// Categories: 1 locomotives (with lengths), 2 track, 3 overhead line, 4 accessories (no kind).
class StatisticsTest : public ::testing::Test {
protected:
    // Categories get ids 1 to 4 in this order, and stats.sums[i] holds category i+1. One
    // manufacturer with a short code is registered so that drill-downs can show its display name.
    StatisticsTest() {
        const std::pair<const char*, int32_t> kinds[] = {{"Loks", kKatArtLok},
                                                         {"Gleise", kKatArtGleis},
                                                         {"Oberleitung", kKatArtOberleitung},
                                                         {"Zubehoer", kKatArtZubehoer}};
        for (const auto& [name, kind] : kinds) {
            TKategorie k;
            k.Name = name;
            k.KatArt = kind;
            c.categories.push_back(k);
        }
        c.currency = "EUR";
        settings.OptSchaetzwert = true;
        TAddressList& makers = addresses.AddList("Manufacturers");
        auto a = std::make_unique<TAddress>();
        a->Kuerzel = "ABC";
        a->Anzeigename = "ABC Modellbahnen";
        makers.Add(std::move(a));
        addresses.AddList("Dealers");
    }

    // The estimated value is set to the price, so the estimated-value column mirrors the price
    // column in every test.
    ArticleHandle Add(int32_t category, int32_t stueck, double preis, double kaufpreis, double laenge = 0,
                      const char* firma = "", const char* haendler = "") {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = category;
        a->Stueck = stueck;
        a->Preis = preis;
        a->Kaufpreis = kaufpreis;
        a->Schaetzwert = preis;
        a->Laenge = laenge;
        a->Firma = firma;
        a->Haendler = haendler;
        return a;
    }

    // The statistics are recomputed before the texts are built, because StatisticsTexts is given
    // the stats computed here.
    StatTable Table(const StatPlace& place = {}) {
        stats = CollectionStatistics::Compute(c);
        texts = std::make_unique<StatisticsTexts>(c, stats, settings, locale, &addresses);
        return texts->Table(place);
    }

    Collection c;
    Settings settings;
    LocaleFormats locale; // "," decimals, "." thousands, currency after the amount
    TAddressLists addresses;
    CollectionStatistics stats;
    std::unique_ptr<StatisticsTexts> texts;
};

TEST_F(StatisticsTest, SumsPerCategoryAndForTheSummarySlots) {
    Add(1, 1, 100, 80, 1500, "ABC", "Huber");
    Add(1, 2, 50, 0, 2500, "abc", "huber");
    Add(1, 0, 999, 999, 999, "XYZ"); // a wish model counts as an article but adds nothing
    Add(2, 10, 5, 4, 1000);
    Add(3, 3, 20, 10, 1000);
    const StatTable t = Table();
    // For the locomotives the quantities add to 1+2+0 = 3. The value is 100*1 + 50*2 = 200 and the
    // purchase 80*1 + 0*2 = 80, so prices are multiplied by the quantity. The length is 1500*1 +
    // 2500*2 = 6500.
    const StatSums& loks = stats.sums[0];
    EXPECT_EQ(loks.articles, 3);
    EXPECT_EQ(loks.quantity, 3);
    EXPECT_DOUBLE_EQ(loks.value, 200);
    EXPECT_DOUBLE_EQ(loks.purchase, 80);
    EXPECT_DOUBLE_EQ(loks.length, 6500);
    EXPECT_DOUBLE_EQ(stats.sums[stats.TrackSlot()].length, 10000);
    EXPECT_DOUBLE_EQ(stats.sums[stats.OverheadSlot()].length, 3000);
    EXPECT_EQ(stats.sums[stats.RollingStockSlot()].quantity, 3);
    // The whole collection adds every category: 1+2+0+10+3 = 16.
    EXPECT_EQ(stats.sums[stats.WholeSlot()].quantity, 16);
    EXPECT_EQ(stats.articleCount, 5u);

    // The first header belongs to the name column, so row cells are indexed one lower: cells[4] is
    // the increase.
    ASSERT_EQ(t.headers, (std::vector<std::string>{"", "pcs.", "Price", "Estimated value", "Purchase price",
                                                   "Incr.", "Length "}));
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.title, "KV Rolvenda - Statistics");
    EXPECT_EQ(t.rows[0].name, "Loks");
    // The increase is (200 - 80) / 80 = 150 %, and the length of 6500 prints as 6,500 m.
    EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{"3 ", "200,00 EUR", "200,00 EUR", "80,00 EUR",
                                                         "150,00 %", "6,500 m"}));
    // Accessories have no length kind: the length cell stays empty; no purchase gives "---".
    EXPECT_EQ(t.rows[3].cells[4], "---");
    EXPECT_EQ(t.rows[3].cells[5], "");
    EXPECT_EQ(t.summary[0].name, "Entire collection");
    EXPECT_EQ(t.summary[1].name, "Rolling stock only");
    EXPECT_EQ(t.summary[1].cells[0], "3 ");
}

TEST_F(StatisticsTest, ALossShowsAsANegativeFigureInEveryTable) {
    Add(1, 1, 50, 100, 0, "ABC"); // a loss
    Add(2, 1, 5, 5, 0, "ABC");    // neither gain nor loss
    const StatTable overview = Table();
    EXPECT_EQ(overview.rows[0].cells[4], "-50,00 %"); // the category row as the drill-down below
    EXPECT_EQ(overview.rows[1].cells[4], "0,00 %");
    EXPECT_EQ(overview.rows[2].cells[4], "---"); // no purchase: no figure
    // The whole collection has a value of 55 and a purchase of 105, so (55 - 105) / 105 gives
    // -47,62 %.
    EXPECT_EQ(overview.summary[0].cells[4], "-47,62 %");
    const StatTable drill = texts->Table({StatKind::Manufacturers, 0});
    EXPECT_EQ(drill.rows[0].cells[4], "-50,00 %");
    EXPECT_EQ(drill.summary[1].cells[4], "-50,00 %");
    // Losses are painted red, nothing else is.
    EXPECT_TRUE(ShowsLoss(StatColumn::Increase, overview.rows[0].cells[4]));
    for (const char* cell : {"0,00 %", "---", "12,00 %", ""})
        EXPECT_FALSE(ShowsLoss(StatColumn::Increase, cell)) << cell;
    EXPECT_FALSE(ShowsLoss(StatColumn::Value, "-3,00 EUR")) << "only the increase column";
}

TEST_F(StatisticsTest, DrillDownMergesKeysIgnoringCaseAndNamesManufacturers) {
    Add(1, 1, 10, 5, 0, "ZZ", "Zander");
    Add(1, 1, 10, 5, 0, "ABC", "Huber");
    Add(1, 2, 10, 5, 0, "abc", "huber");
    // "ABC" and "abc" become one row with 1 + 2 = 3 pieces. The row is named by the address whose
    // short code matches, and it sorts before ZZ.
    const StatTable byMaker = Table({StatKind::Manufacturers, 0});
    EXPECT_EQ(byMaker.title, "KV Rolvenda - Statistics - Loks");
    ASSERT_EQ(byMaker.rows.size(), 2u);
    EXPECT_EQ(byMaker.rows[0].name, "ABC Modellbahnen"); // sorted, merged, named by the address book
    EXPECT_EQ(byMaker.rows[0].cells[0], "3 ");
    EXPECT_EQ(byMaker.rows[1].name, "ZZ"); // no address: the key itself
    EXPECT_EQ(byMaker.summary[1].name, "Thereof Loks");
    // With the whole-collection slot, the title gets no category name and the second summary row
    // names all manufacturers. The two dealer spellings merge into one row, shown here with the
    // spelling of the earlier article.
    const StatTable byDealer = texts->Table({StatKind::Dealers, stats.WholeSlot()});
    EXPECT_EQ(byDealer.title, "KV Rolvenda - Statistics");
    ASSERT_EQ(byDealer.rows.size(), 2u);
    EXPECT_EQ(byDealer.rows[0].name, "Huber");
    EXPECT_EQ(byDealer.summary[1].name, "Thereof all manufacturers");
    // Slot 1 is the track category, which has no articles, so the table has one "No data" row with
    // six empty cells.
    const StatTable empty = texts->Table({StatKind::Manufacturers, 1});
    ASSERT_EQ(empty.rows.size(), 1u);
    EXPECT_EQ(empty.rows[0].name, "No data");
    EXPECT_EQ(empty.rows[0].cells, std::vector<std::string>(6));
}

TEST_F(StatisticsTest, ArticlesOutsideTheCategoriesCountOnlyForTheWholeCollection) {
    // Category ids 0, 99 and -7 match no category.
    Add(0, 1, 10, 5, 100);
    Add(99, 2, 10, 5, 100);
    Add(-7, 4, 10, 5, 100);
    const StatTable t = Table();
    for (std::size_t i = 0; i < c.categories.size(); ++i) EXPECT_EQ(stats.sums[i].articles, 0) << i;
    // Their 1 + 2 + 4 = 7 pieces still reach the whole-collection slot, and the item count still
    // counts three articles.
    EXPECT_EQ(stats.sums[stats.WholeSlot()].quantity, 7);
    EXPECT_EQ(t.summary[0].cells[0], "7 ");
    EXPECT_EQ(texts->Labels().positions, "The file contains 3 items.");
}

TEST_F(StatisticsTest, QuantitySumsDoNotOverflow) {
    // Three times 2,000,000,000 exceeds the int32 range, so the sum must be kept in 64 bits. The
    // quantity text has no thousands separator.
    for (int i = 0; i < 3; ++i) Add(1, 2000000000, 0, 0);
    Table();
    EXPECT_EQ(stats.sums[0].quantity, 6000000000LL);
    EXPECT_EQ(texts->Quantity(stats.sums[0].quantity), "6000000000 ");
}

TEST_F(StatisticsTest, OptionsChooseColumnsAndHideUnusedCategories) {
    // Switching off pieces, estimated value and increase removes their headers. OptAUK keeps the
    // rows of categories without articles but marks them hidden, so rows[1] still exists.
    settings.OptStueck = false;
    settings.OptSchaetzwert = false;
    settings.OptWertsteig = false;
    settings.OptAUK = true;
    Add(1, 1, 10, 5, 2000);
    const StatTable t = Table();
    EXPECT_EQ(t.headers, (std::vector<std::string>{"", "Price", "Purchase price", "Length "}));
    EXPECT_FALSE(t.rows[0].hidden);
    EXPECT_TRUE(t.rows[1].hidden);
    // The measure is changed after the texts were built and still applies. A zero length prints as
    // an empty cell.
    settings.Measure = Laengen::Amerika;
    EXPECT_EQ(texts->Length(4320), "10,000 yards");
    EXPECT_EQ(texts->Length(0), "");
}

TEST_F(StatisticsTest, LabelsUnderTheTable) {
    // A value of 100 less a purchase of 40 gives an increase of 60. Only the locomotive has a
    // manufacturer; the track and overhead articles count as the empty key, giving two
    // manufacturers.
    Add(1, 1, 100, 40, 500, "ABC");
    Add(2, 1, 0, 0, 2000);
    Add(3, 1, 0, 0, 1000);
    Table();
    const StatLabels l = texts->Labels();
    EXPECT_EQ(l.increase, "The total increase in value equals 60,00 EUR");
    EXPECT_EQ(l.manufacturers, "There are 2 manufacturers in this database"); // "ABC" and the empty key
    // Rolling-stock length 500 over track length 2000 is 25 %, and overhead length 1000 over the
    // same 2000 is 50 %.
    EXPECT_EQ(l.rollingStock, "The rolling stock covers 25,00 % of the tracks.");
    EXPECT_EQ(l.wired, "50,00 % of the tracks are wired.");
    locale.currencyFormat = 0;
    Table();
    // The money format of the list and the printouts: the symbol right before the amount.
    EXPECT_EQ(texts->Labels().increase, "The total increase in value equals EUR60,00");
    EXPECT_EQ(texts->Money(1.5), "EUR1,50");
    // With no articles the track length is zero, and both ratios show "---" instead of a figure.
    c.articles.Clear();
    Table();
    EXPECT_EQ(texts->Labels().rollingStock, "---");
    EXPECT_EQ(texts->Labels().wired, "---");
}

// A row click on the overview drills into that slot's manufacturers, and a row click inside a
// drill-down goes back. The manufacturer and dealer buttons keep the current slot, or use the
// whole slot (7 here) when pressed on the overview.
TEST(StatisticsNavigation, ClicksMoveBetweenOverviewAndDrillDowns) {
    const std::size_t whole = 7;
    const StatPlace overview{};
    const StatPlace loks{StatKind::Manufacturers, 2};
    EXPECT_EQ(NavigateStatistics(overview, StatClick::Row, 2, whole), loks);
    EXPECT_EQ(NavigateStatistics(loks, StatClick::Row, 0, whole), overview);
    EXPECT_EQ(NavigateStatistics(overview, StatClick::Manufacturers, 0, whole),
              (StatPlace{StatKind::Manufacturers, whole}));
    EXPECT_EQ(NavigateStatistics(overview, StatClick::Dealers, 0, whole),
              (StatPlace{StatKind::Dealers, whole}));
    EXPECT_EQ(NavigateStatistics(loks, StatClick::Dealers, 0, whole), (StatPlace{StatKind::Dealers, 2}));
    EXPECT_EQ(NavigateStatistics(loks, StatClick::Overview, 0, whole), overview);
}

TEST_F(StatisticsTest, LargestManufacturersWithTheRestAsOthers) {
    // This adds twelve manufacturers with values 100 to 111. The ten largest come first in
    // descending order, and the two smallest, 100 and 101, are folded into one Others share
    // flagged as such.
    for (int i = 0; i < 12; ++i) Add(1, 1, 100 + i, 0, 0, ("M" + std::to_string(i)).c_str());
    Table();
    const std::vector<StatShare> shares = LargestManufacturers(stats, stats.WholeSlot(), &addresses);
    ASSERT_EQ(shares.size(), 11u);
    EXPECT_EQ(shares[0].name, "M11");
    EXPECT_EQ(shares[10].name, "Others");
    EXPECT_TRUE(shares[10].others);
    EXPECT_FALSE(shares[9].others);
    EXPECT_DOUBLE_EQ(shares[10].value, 100 + 101);
}

TEST_F(StatisticsTest, PrintoutSkipsHiddenRowsAndEndsWithLabelsAndFile) {
    // OptAUK hides the unused categories, so only the locomotive row prints and one page suffices.
    settings.OptAUK = true;
    Add(1, 1, 100, 40, 500, "ABC");
    const StatTable t = Table();
    StatisticsPrintInput in;
    in.table = &t;
    in.labels = texts->Labels();
    in.today = "13.12.2026";
    in.fileName = "bahn";
    RecordingCanvas canvas;
    EXPECT_EQ(PrintStatistics(canvas, in), 1);
    EXPECT_EQ(canvas.title, "KV Rolvenda - Statistics");
    EXPECT_NE(canvas.FindText("KV Rolvenda 4.0.0 Statistics      -      Page: 1"), nullptr);
    EXPECT_NE(canvas.FindText("As of: 13.12.2026"), nullptr);
    EXPECT_NE(canvas.FindText("Loks"), nullptr);
    EXPECT_EQ(canvas.FindText("Gleise"), nullptr); // hidden: no articles
    const PrintOp* second = canvas.FindText("Rolling stock only");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->font.bold);
    // Data columns end 10 units inside their part of the width.
    const PrintOp* price = canvas.FindText("100,00 EUR");
    ASSERT_NE(price, nullptr);
    // The width of 1800 splits into eight parts of 225. The price, the third column, ends at 1800
    // - 4*225 - 10 = 890, so name, pcs. and price together take four parts, with the name column
    // taking two of them.
    const int part = 1800 / 8; // seven columns: eight parts
    EXPECT_EQ(price->x + RecordingCanvas::WidthOf(*price), 1800 - 4 * part - 10);
    EXPECT_NE(canvas.FindText("The file contains 1 items."), nullptr);
    // The footer carries the file name and uses a font 16 high.
    const PrintOp* footer = canvas.FindText("KV Rolvenda 4.0.0: bahn");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->font.height, 16);
}

TEST_F(StatisticsTest, LongTablesContinueOnNewPages) {
    // 150 more categories give 154 rows, which need three pages, and the page-number header is
    // looked up on page 3.
    for (int i = 0; i < 150; ++i) {
        TKategorie k;
        k.Name = "K" + std::to_string(i);
        c.categories.push_back(k);
    }
    const StatTable t = Table();
    StatisticsPrintInput in;
    in.table = &t;
    in.labels = texts->Labels();
    RecordingCanvas canvas;
    EXPECT_EQ(PrintStatistics(canvas, in), 3);
    EXPECT_NE(canvas.FindText("KV Rolvenda 4.0.0 Statistics      -      Page: 3", 3), nullptr);
    // Each text line is taken as 32 high and must end at or above 2670 - 5*32 = 2510, leaving room
    // for five lines above 2670 on every page.
    for (const PrintOp* op : canvas.Texts()) EXPECT_LE(op->y + 32, 2670 - 5 * 32) << op->text;
}

} // namespace
} // namespace kv
