// The insurance inventory: which articles it lists and with which value, its groups and sums
// (checked against the statistics window's), its pages and its pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "core/article/TPCXBitmap.h"
#include "core/companion/Companion.h"
#include "core/companion/NewestValuations.h"
#include "core/printing/InsuranceInventory.h"
#include "core/printing/PrintText.h"
#include "core/printing/RecordingCanvas.h"
#include "core/publish/CataloguePictures.h"
#include "core/statistics/CollectionStatistics.h"
#include "core/support/TempDir.h"
#include "core/text/MoneyFormat.h"

namespace kv {
namespace {

class InsuranceInventoryTest : public ::testing::Test {
protected:
    InsuranceInventoryTest() {
        for (const char* name : {"Loks", "Wagen", "Gleise"}) {
            TKategorie k;
            k.Name = name;
            c.categories.push_back(k);
        }
        c.currency = "EUR";
    }

    ArticleHandle Add(int category, std::string number, int quantity, double price, double estimate) {
        ArticleHandle a = c.AppendArticle();
        a->Kategorie = category;
        a->Inventarnummer = number;
        a->Firma = "Maker" + number;
        a->Nummer = "N-" + number;
        a->Beschreibung = "Article " + number;
        a->Stueck = quantity;
        a->Preis = price;
        a->Schaetzwert = estimate;
        rows.push_back(a);
        return a;
    }

    void Value(const std::string& number, const char* date, double value, const char* source = "") {
        c.companion.Exec("INSERT INTO valuation(article, date, value, source) VALUES ('" + number + "', '" +
                         date + "', " + std::to_string(value) + ", '" + source + "')");
    }

    std::vector<ArticleView> Rows() const { return {rows.begin(), rows.end()}; }

    InventoryPrintOptions Options() const {
        InventoryPrintOptions o;
        o.owner = "Erika Muster";
        o.today = "14.12.2026";
        o.currency = c.currency;
        return o;
    }

    std::string Money(double v) const { return MoneyFormat(LocaleFormats{}, c.currency).Format(v); }

    Collection c;
    std::vector<ArticleHandle> rows;
};

// A spread of quantities and prices over the categories, with a wish model and an article of a
// category that does not exist: the groups' and the whole inventory's sums are the statistics
// window's, and every owned article is printed.
TEST_F(InsuranceInventoryTest, SumsAreTheStatisticsWindowsAndEveryArticleIsPrinted) {
    for (int i = 1; i <= 30; ++i)
        Add(1 + i % 3, std::to_string(100 + i), 1 + i % 4, 10.25 * i, 7.5 * i + 0.35);
    Add(2, "wish", 0, 99, 88);   // a wish model: owned by nobody
    Add(9, "lost", 2, 12.5, 11); // a category that is gone

    const Inventory inv = BuildInventory(c, Rows(), InventoryGrouping::Category);
    const CollectionStatistics st = CollectionStatistics::Compute(c);
    ASSERT_EQ(inv.groups.size(), 4u);
    for (std::size_t h = 0; h < 3; ++h) {
        const InventoryGroup& g = inv.groups[h];
        EXPECT_EQ(g.title, c.categories[h].Name);
        EXPECT_DOUBLE_EQ(g.sums.replacement, st.sums[h].value) << g.title;
        EXPECT_DOUBLE_EQ(g.sums.current, st.sums[h].estimate) << g.title;
        EXPECT_EQ(g.sums.quantity, st.sums[h].quantity) << g.title;
    }
    EXPECT_EQ(inv.groups[3].title, "(no category)");
    EXPECT_DOUBLE_EQ(inv.totals.replacement, st.sums[st.WholeSlot()].value);
    EXPECT_DOUBLE_EQ(inv.totals.current, st.sums[st.WholeSlot()].estimate);
    EXPECT_EQ(inv.totals.articles, 31);
    EXPECT_EQ(inv.fromRecord, 31u);
    EXPECT_TRUE(inv.oldestValuation.empty());

    RecordingCanvas canvas;
    const int pages = PrintInsuranceInventory(canvas, inv, Options());
    ASSERT_GT(pages, 3);
    EXPECT_EQ(pages, canvas.pages);
    EXPECT_EQ(pages, InventoryPageCount(canvas, inv));
    EXPECT_TRUE(canvas.ended);
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(canvas.FindText("Page " + std::to_string(p) + " of " + std::to_string(pages), p), nullptr)
            << p;
    for (ArticleView a : rows) {
        const bool owned = a->Stueck > 0;
        EXPECT_EQ(canvas.HasTextContaining("Inventory no. " + std::string(a->Inventarnummer.view()) + " "),
                  owned)
            << a->Inventarnummer.view();
    }
    // Each group's subtotal and the closing page's rows carry the same sums.
    for (const InventoryGroup& g : inv.groups) {
        EXPECT_TRUE(canvas.HasTextContaining("Subtotal " + g.title + ": ")) << g.title;
        EXPECT_NE(canvas.FindText("Replacement " + Money(g.sums.replacement)), nullptr) << g.title;
        EXPECT_NE(canvas.FindText("Estimated " + Money(g.sums.current)), nullptr) << g.title;
    }
    EXPECT_NE(canvas.FindText(Money(inv.totals.replacement), pages), nullptr);
    EXPECT_NE(canvas.FindText(Money(inv.totals.current), pages), nullptr);
    EXPECT_NE(canvas.FindText(Money(inv.totals.current), 1), nullptr); // the cover's total
    EXPECT_TRUE(canvas.HasTextContaining("Signature", pages));
    // Nothing runs below the page's usable height or past its width.
    const PageGeometry g = UsablePage(canvas);
    for (const PrintOp* t : canvas.Texts()) {
        EXPECT_LE(t->y + t->font.height, g.height) << t->text;
        EXPECT_LE(t->x + RecordingCanvas::WidthOf(*t), g.width) << t->text;
    }
}

// The newest valuation counts: the latest date, of one date the row entered last; a number two
// articles hold, a value that is not a number and an article without valuations keep the
// record's estimated value.
TEST_F(InsuranceInventoryTest, TheNewestValuationGivesTheCurrentValue) {
    Add(1, "1", 2, 100, 50);
    Add(1, "2", 1, 100, 60);
    Add(1, "3", 1, 100, 70);
    Add(1, "3", 1, 100, 75); // holds number 3 as well: neither owns its valuations
    Add(1, "4", 3, 100, 80);
    Add(1, "5", 1, 100, 90);
    Value("1", "2024-05-01", 40, "dealer");
    Value("1", "2026-01-10", 45, "auction Köln");
    Value("1", "2025-12-31", 99, "older");
    Value("2", "2025-03-01", 61, "first");
    Value("2", "2025-03-01", 62, "entered later");
    Value("3", "2026-01-01", 1);
    c.companion.Exec("INSERT INTO valuation(article, date, value) VALUES ('4', '2026-02-02', 'much')");
    Value("5", "2023-07-07", 0, "written off");

    const auto newest = ReadNewestValuations(c.companion);
    EXPECT_EQ(newest.size(), 4u);

    const Inventory inv = BuildInventory(c, Rows(), InventoryGrouping::Category);
    ASSERT_EQ(inv.groups.size(), 1u);
    const auto& lines = inv.groups[0].lines;
    ASSERT_EQ(lines.size(), 6u);
    struct Expect {
        double value;
        bool valued;
        const char* date;
        const char* source;
    };
    const Expect expect[] = {
        {45, true, "2026-01-10", "auction Köln"},
        {62, true, "2025-03-01", "entered later"},
        {70, false, "", ""},
        {75, false, "", ""},
        {80, false, "", ""},
        {0, true, "2023-07-07", "written off"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(lines[i].value, expect[i].value);
        EXPECT_EQ(lines[i].valued, expect[i].valued);
        EXPECT_EQ(lines[i].valuedOn, expect[i].date);
        EXPECT_EQ(lines[i].source, expect[i].source);
    }
    EXPECT_EQ(inv.oldestValuation, "2023-07-07");
    EXPECT_EQ(inv.fromRecord, 3u);
    EXPECT_DOUBLE_EQ(inv.totals.current, 2 * 45 + 62 + 70 + 75 + 3 * 80 + 0);

    RecordingCanvas canvas;
    PrintInsuranceInventory(canvas, inv, Options());
    EXPECT_TRUE(canvas.HasTextContaining("(valued 10.01.2026, auction K\xF6ln)"));
    EXPECT_TRUE(canvas.HasTextContaining("(estimated value of the record)"));
    EXPECT_NE(canvas.FindText("07.07.2023", 1), nullptr); // the oldest valuation, on the cover
}

// Grouped by storage place: the places in the tree's order, texts that name no place after them
// in alphabetical order, articles without a place last; the minimum value leaves out the lines
// worth less; the cover lists every place's last stocktake.
TEST_F(InsuranceInventoryTest, GroupsByStoragePlaceAndKeepsTheValuableOnes) {
    c.companion.Exec(
        "INSERT INTO place(id, parent, name, position, checked) VALUES "
        "(1, NULL, 'Keller', 1, '2026-11-30'), (2, 1, 'Regal', 0, ''), (3, NULL, 'Dachboden', 0, '')");
    struct Row {
        const char* place;
        int quantity;
        double estimate;
    };
    const Row table[] = {
        {"Keller / Regal", 1, 20}, {"", 2, 30},         {"Schrank", 1, 40},           {"Dachboden", 1, 5},
        {"Keller", 4, 10},         {"anderswo", 1, 60}, {"Keller / Regal", 1, 19.99},
    };
    int n = 0;
    for (const Row& r : table)
        Add(1, std::to_string(++n), r.quantity, 1, r.estimate)->Aufbewahrungsort = r.place;

    const Inventory inv = BuildInventory(c, Rows(), InventoryGrouping::Place, 20);
    std::vector<std::string> titles;
    for (const InventoryGroup& g : inv.groups) titles.push_back(g.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Keller", "Keller / Regal", "anderswo", "Schrank",
                                                "(no storage place)"}));
    EXPECT_EQ(inv.totals.articles, 5); // 5 and 19.99 are below the minimum
    EXPECT_DOUBLE_EQ(inv.totals.current, 40 + 20 + 60 + 40 + 60);

    ASSERT_EQ(inv.places.size(), 3u);
    RecordingCanvas canvas;
    PrintInsuranceInventory(canvas, inv, Options());
    const PrintOp* dach = canvas.FindText("Dachboden", 1);
    const PrintOp* keller = canvas.FindText("Keller", 1);
    const PrintOp* regal = canvas.FindText("Keller / Regal", 1);
    ASSERT_TRUE(dach && keller && regal);
    EXPECT_LT(dach->y, keller->y);
    EXPECT_LT(keller->y, regal->y);
    auto dateBeside = [&](const PrintOp* place) {
        for (const PrintOp* t : canvas.Texts(1))
            if (t != place && t->y == place->y) return t->text;
        return std::string();
    };
    EXPECT_EQ(dateBeside(dach), "never");
    EXPECT_EQ(dateBeside(keller), "30.11.2026");
    EXPECT_EQ(dateBeside(regal), "never");
}

// Reads "*.ok" pictures as a 400 x 100 picture and fails on any other.
class FakeReader : public CataloguePictureReader {
public:
    RgbImage Read(const std::filesystem::path& file) override {
        read.push_back(file.filename().string());
        if (file.extension() != ".ok") throw EPictureError("cannot read " + file.string());
        RgbImage img;
        img.width = 400;
        img.height = 100;
        img.pixels.assign(400 * 100, Rgb(10, 20, 30));
        return img;
    }
    std::vector<std::string> read;
};

// The main picture of each article is read from the picture folder (a JPEG file by the program's
// own decoder at a small scale, others by the reader), scaled down before the canvas gets it,
// drawn in its shape and handed back; a picture that cannot be read is said so.
TEST_F(InsuranceInventoryTest, MainPicturesAreScaledDrawnAndReleased) {
    test::TempDir dir;
    RgbImage photo;
    photo.width = 1600;
    photo.height = 1200;
    photo.pixels.assign(1600 * 1200, Rgb(200, 30, 40));
    std::ofstream(dir / "photo.JPG", std::ios::binary) << EncodeJpeg(photo);
    Add(1, "1", 1, 1, 1)->Bild1 = "front.ok";
    Add(1, "2", 1, 1, 1)->Bild1 = "broken.png";
    Add(1, "3", 1, 1, 1);
    Add(1, "4", 1, 1, 1)->Bild1 = "photo.JPG";
    Add(1, "5", 1, 1, 1)->Bild1 = "missing.jpg";
    FakeReader reader;
    std::vector<std::pair<int, int>> sizes;
    std::set<int> dropped;
    InventoryPrintOptions o = Options();
    o.reader = &reader;
    o.pictureFolder = dir.path();
    o.addPicture = [&](const RgbImage& img) {
        sizes.emplace_back(img.width, img.height);
        return static_cast<int>(sizes.size());
    };
    o.dropPicture = [&](int id) { dropped.insert(id); };

    RecordingCanvas canvas;
    PrintInsuranceInventory(canvas, BuildInventory(c, Rows(), InventoryGrouping::Category), o);
    EXPECT_EQ(reader.read, (std::vector<std::string>{"front.ok", "broken.png"}));
    EXPECT_EQ(sizes,
              (std::vector<std::pair<int, int>>{{kInventoryPictureSide, kInventoryPictureSide / 4},
                                                {kInventoryPictureSide, kInventoryPictureSide * 3 / 4}}));
    EXPECT_EQ(dropped, (std::set<int>{1, 2}));
    std::vector<const PrintOp*> pictures;
    for (const PrintOp& op : canvas.ops)
        if (op.kind == PrintOp::Kind::Picture) pictures.push_back(&op);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->pen, 1);
    EXPECT_EQ(pictures[0]->x2, 4 * pictures[0]->y2); // the shape kept
    EXPECT_EQ(pictures[1]->x2 * 3, 4 * pictures[1]->y2);
    std::size_t unreadable = 0;
    for (const PrintOp* t : canvas.Texts()) unreadable += t->text == "(picture not readable)" ? 1 : 0;
    EXPECT_EQ(unreadable, 2u);
}

// Nothing to list still gives a cover and a closing page; a cancel stops the printout; control
// characters in a record's texts are printed as spaces.
TEST_F(InsuranceInventoryTest, EdgeCases) {
    {
        RecordingCanvas canvas;
        EXPECT_EQ(
            PrintInsuranceInventory(canvas, BuildInventory(c, {}, InventoryGrouping::Category), Options()),
            2);
        EXPECT_NE(canvas.FindText("Page 2 of 2", 2), nullptr);
    }
    for (int i = 0; i < 40; ++i) Add(1, std::to_string(i), 1, 1, 1)->Beschreibung = "line\r\nbreak";
    const Inventory inv = BuildInventory(c, Rows(), InventoryGrouping::Category);
    {
        RecordingCanvas canvas;
        canvas.abortAfterTexts = 50;
        EXPECT_EQ(PrintInsuranceInventory(canvas, inv, Options()), 0);
        EXPECT_FALSE(canvas.ended);
    }
    RecordingCanvas canvas;
    PrintInsuranceInventory(canvas, inv, Options());
    EXPECT_TRUE(canvas.HasTextContaining("line  break"));
    EXPECT_FALSE(canvas.HasTextContaining("\n"));
    EXPECT_EQ(IsoDateText("2026-02-30", "dd.mm.yyyy"), "2026-02-30");
    EXPECT_EQ(IsoDateText("2026-02-03", "dd.mm.yyyy"), "03.02.2026");
}

} // namespace
} // namespace kv
