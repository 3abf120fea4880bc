// The estate pack: its folder (start page, a list per recipient and per way, the PDF, the
// catalogue with the estate details on the item sheets), what it leaves out unless asked, hostile
// texts shown as text, and the folders it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/article/TPCXBitmap.h"
#include "core/companion/Companion.h"
#include "core/companion/Estate.h"
#include "core/printing/RecordingCanvas.h"
#include "core/publish/CatalogueFolder.h"
#include "core/publish/EstatePack.h"
#include "core/support/TempDir.h"
#include "core/text/Cp1252.h"
#include "core/text/MoneyFormat.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The file is read in binary, so the bytes compared are exactly those written, line endings
// included.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the folder, by relative name.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // Keys are relative paths with forward slashes, so lookups such as "recipients/1.html" work on
    // every platform.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().lexically_relative(dir).generic_string()] = ReadBytes(e.path());
    return out;
}

// Reads no picture: the pack is about its pages here.
struct NoPictures : CataloguePictureReader {
    // Every read throws, so no picture data can reach the pack.
    RgbImage Read(const fs::path& file) override { throw EPictureError("no picture " + file.string()); }
};

// Markup with a script and an event handler, used as an article description to check that the
// pages escape it.
constexpr const char* kHostile = "<script>alert(1)</script><img src=x onerror=alert(2)>";

class EstatePackTest : public ::testing::Test {
protected:
    EstatePackTest() {
        c.currency = "EUR";
        c.categories.resize(2);
        c.categories[0].Name = "Loks";
        c.categories[1].Name = "Wagen";
        struct Row {
            const char* number;
            int category;
            const char* description;
            const char* dealer;
            double purchase;
        };
        const Row rows[] = {{"1", 1, "Tenderlok", "Hobby Huber", 123.45},
                            {"2", 1, kHostile, "Hobby Huber", 10},
                            {"3", 2, "Kesselwagen", "Bahnladen", 20},
                            {"4", 2, "Packwagen", "Bahnladen", 30}};
        for (const Row& r : rows) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.category;
            a->Inventarnummer = r.number;
            a->Beschreibung = r.description;
            a->Haendler = r.dealer;
            a->Kaufpreis = r.purchase;
            a->Preis = 99;
        }
        // Rows link to articles by inventory number. Article 1 goes to Anna within the family with
        // no range, article 2 goes to "<b>Ben</b>" at auction for 100–150 and incomplete, article
        // 3 goes to Anna at auction for 40–60 and complete, and article 4 has no row.
        c.companion.Exec("INSERT INTO estate(article, recipient, way, low, high, complete) VALUES "
                         "('1', 'Anna', 'family', NULL, NULL, NULL), "
                         "('2', '<b>Ben</b>', 'auction', 100, 150, 0), "
                         "('3', 'Anna', 'auction', 40, 60, 1)");
        // A place with nothing stored in it, which the start page lists as "Keller (0)".
        c.companion.Exec(
            "INSERT INTO place(id, parent, name, position, checked) VALUES (1, NULL, 'Keller', 0, '')");
        o.title = "Sammlung";
        o.owner = "Erika Muster";
        o.today = "14.12.2026";
        o.currency = c.currency;
        // The contact's ampersand checks the escaping on the start page.
        o.contacts = {{"Club & Co", "0123 456", "club@example.org", "Bahnweg 1, 12345 Gleisdorf"}};
    }

    // The PDF maker returns fixed bytes, so the tests only see that estate.pdf is written and
    // linked.
    EstatePackResult Write(const fs::path& target) {
        NoPictures pictures;
        NullProgress progress;
        return WriteEstatePack(c, dir / "pictures", target, settings, o, pictures, progress,
                               [](const EstateSummary&) { return std::string("%PDF-1.4 stand-in"); });
    }

    // The money text is converted from CP1252 so that it matches the UTF-8 bytes of the pages.
    std::string Money(double v) const { return Cp1252ToUtf8(MoneyFormat(o.locale, c.currency).Format(v)); }

    test::TempDir dir;
    Collection c;
    Settings settings;
    EstatePackOptions o;
};

TEST_F(EstatePackTest, WritesTheStartPageTheListsThePdfAndTheCatalogue) {
    const EstatePackResult r = Write(dir / "pack");
    // Article 4 has no estate row but is still counted.
    EXPECT_EQ(r.articles, 4u);
    EXPECT_EQ(r.recipients, 2u); // Anna and Ben
    EXPECT_EQ(r.ways, 2u);       // family and auction
    const auto files = Files(dir / "pack");
    // Recipient and way pages are numbered from 1 in their listing order.
    for (const char* name : {"start-here.html", "estate.pdf", "recipients/1.html", "recipients/2.html",
                             "ways/1.html", "ways/2.html", "catalogue/index.html", "catalogue/data.js",
                             "catalogue/catalogue.js", "catalogue/details/0.js"})
        EXPECT_TRUE(files.count(name)) << name;

    const std::string& start = files.at("start-here.html");
    EXPECT_NE(start.find("Club &amp; Co"), std::string::npos);
    EXPECT_NE(start.find("Loks: 2 articles"), std::string::npos);
    EXPECT_NE(start.find("Keller (0)"), std::string::npos);
    // Lists in the order of the names (ignoring case): "<b>Ben</b>" before "Anna".
    EXPECT_NE(start.find("href=\"recipients/2.html\">Anna</a>: 2 articles, realistic resale " + Money(40) +
                         " \xE2\x80\x93 " + Money(60)),
              std::string::npos);
    EXPECT_NE(start.find("href=\"estate.pdf\""), std::string::npos);
    // The auction: 100-150 and 40-60.
    EXPECT_NE(start.find(Money(140) + " \xE2\x80\x93 " + Money(210)), std::string::npos);

    // "<b>Ben</b>" sorts before "Anna" because '<' precedes letters, so Anna's page is number 2.
    // Her resale range comes from article 3 alone, since article 1 has no range.
    const std::string& anna = files.at("recipients/2.html");
    EXPECT_NE(anna.find("Tenderlok"), std::string::npos);
    EXPECT_NE(anna.find("Kesselwagen"), std::string::npos);
    EXPECT_EQ(anna.find("Packwagen"), std::string::npos);
    // The link to the item sheet escapes the ampersand inside the attribute.
    EXPECT_NE(anna.find("index.html#v=0&amp;a=0"), std::string::npos);
    // The auction total adds the two ranges: 100 + 40 = 140 and 150 + 60 = 210.
    const std::string& auction = files.at("ways/2.html");
    EXPECT_NE(auction.find("Total realistic resale: " + Money(140) + " \xE2\x80\x93 " + Money(210)),
              std::string::npos);

    // The item sheets carry the estate details.
    const std::string& details = files.at("catalogue/details/0.js");
    // "\\n" is an escaped line break inside the script text, and the way "family" reads as "keep
    // in the family".
    EXPECT_NE(details.find("Recipient: Anna\\nIntended way: keep in the family"), std::string::npos);
    // A complete value of 0 prints as "no".
    EXPECT_NE(details.find("Box and papers complete: no"), std::string::npos);
}

// A hostile article text and recipient are text on every page; the pages bring no script and
// fetch nothing; purchase prices and dealers stay out unless asked for.
TEST_F(EstatePackTest, HostileTextsAndWhatStaysPrivate) {
    // By default the dealer and the purchase price options are off.
    Write(dir / "plain");
    for (const auto& [name, bytes] : Files(dir / "plain")) {
        // The catalogue's own pages are left out of this check because they run scripts. Every
        // other page must carry no script, no raw markup and no "http", so it fetches nothing.
        if (name.ends_with(".html") && !name.starts_with("catalogue/")) {
            EXPECT_EQ(bytes.find("<script"), std::string::npos) << name;
            EXPECT_EQ(bytes.find("<img src=x"), std::string::npos) << name;
            EXPECT_EQ(bytes.find("<b>Ben"), std::string::npos) << name;
            EXPECT_EQ(bytes.find("http"), std::string::npos) << name;
        }
        if (name.ends_with(".js")) {
            // A "</script" inside a script file would end an enclosing script element.
            EXPECT_EQ(bytes.find("</script"), std::string::npos) << name;
        }
        EXPECT_EQ(bytes.find("Hobby Huber"), std::string::npos) << name;
        // 123,45 is how article 1's purchase price would be written, and no file may hold it by
        // default.
        EXPECT_EQ(bytes.find("123,45"), std::string::npos) << name;
    }
    // Ben is recipient 1, and both his name and the article text appear escaped on his page.
    const std::string ben = ReadBytes(dir / "plain" / "recipients" / "1.html");
    EXPECT_NE(ben.find("&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(2)&gt;"),
              std::string::npos);
    EXPECT_NE(ben.find("<h1>&lt;b&gt;Ben&lt;/b&gt;</h1>"), std::string::npos);

    // With both options on, article 1's dealer and price appear on Anna's page and in the item
    // sheets.
    o.dealers = true;
    o.purchasePrices = true;
    Write(dir / "full");
    const auto files = Files(dir / "full");
    EXPECT_NE(files.at("recipients/2.html").find("Hobby Huber"), std::string::npos);
    EXPECT_NE(files.at("recipients/2.html").find(Money(123.45)), std::string::npos);
    EXPECT_NE(files.at("catalogue/details/0.js").find("Hobby Huber"), std::string::npos);
}

// A folder of other files is never used; writing again replaces the earlier pack whole.
TEST_F(EstatePackTest, FoldersItRefusesAndReplaces) {
    fs::create_directories(dir / "letters");
    std::ofstream(dir / "letters" / "will.txt") << "keep";
    // The folder holds an unrelated file, so the writer refuses it and leaves the folder
    // untouched.
    EXPECT_THROW(Write(dir / "letters"), EPublishError);
    EXPECT_EQ(Files(dir / "letters").size(), 1u);

    Write(dir / "pack");
    c.companion.Exec("DELETE FROM estate WHERE recipient = 'Anna'");
    // Writing into the same folder again replaces the whole pack, so Anna's old page disappears.
    const EstatePackResult again = Write(dir / "pack");
    EXPECT_EQ(again.recipients, 1u);
    const auto files = Files(dir / "pack");
    EXPECT_FALSE(files.count("recipients/2.html"));
    EXPECT_EQ(files.at("start-here.html").find("Anna"), std::string::npos);
    // Ben stays recipient 1 and keeps his escaped name.
    EXPECT_NE(files.at("recipients/1.html").find("&lt;b&gt;Ben"), std::string::npos);
}

// The paper copy holds every list with its total.
TEST_F(EstatePackTest, PrintsEveryList) {
    std::vector<const TDaten*> articles;
    // Articles are collected in list order for the summary.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) articles.push_back(a);
    const EstateSummary s = BuildEstateSummary(c, articles, o);
    RecordingCanvas canvas;
    const int pages = PrintEstatePack(canvas, s, o);
    EXPECT_EQ(pages, canvas.pages);
    // One start page plus one page per recipient and one per way.
    EXPECT_EQ(pages, 1 + 2 + 2); // the start, two recipients, two ways
    EXPECT_NE(canvas.FindText("For: Anna"), nullptr);
    // Printed text is not HTML, so the name appears with its markup as written.
    EXPECT_NE(canvas.FindText("For: <b>Ben</b>"), nullptr);
    EXPECT_NE(canvas.FindText("Way: auction"), nullptr);
    EXPECT_TRUE(canvas.HasTextContaining("Club & Co"));
    EXPECT_TRUE(canvas.ended);
}

} // namespace
} // namespace kv
