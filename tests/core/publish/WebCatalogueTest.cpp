/*
 * Tests how a collection becomes a static web catalogue. BuildCatalogueData turns the articles
 * into data scripts: the list, the sort keys, and item sheets split into parts. PublishCatalogue
 * writes the page, those scripts and scaled pictures into a target folder. Both fixtures share one
 * collection of two articles in three categories. CatalogueFixture checks the data in memory,
 * while PublishFixture publishes into a temporary folder and inspects the files, including how the
 * old catalogue, user files, leftovers and links fare.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"
#include "core/publish/CatalogueFolder.h"
#include "core/publish/WebCatalogue.h"
#include "core/settings/TLocale.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"
#include "core/view/CellFormatter.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Creates the parent folders first, so a test can write into the picture folder or the target
// before any publish has made them; the stream flushes and closes when the temporary dies at the
// end of the statement.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& file) {
    // A file that cannot be opened yields an empty string, because the stream reads nothing.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A string of several texts split at `separator` (U+E000 unless told).
std::vector<std::string> Split(const json& joined, std::string_view separator = "\xEE\x80\x80") {
    std::vector<std::string> out;
    const std::string s = joined.get<std::string>();
    // The result always has one element more than there are separators: "a", sep, sep, "b" gives
    // {"a", "", "b"} and an empty string gives {""}, so an empty cell still keeps its article's
    // place.
    std::size_t from = 0;
    // Each match moves `from` past the whole separator, so a multi-byte separator is never split.
    for (std::size_t at; (at = s.find(separator, from)) != std::string::npos; from = at + separator.size())
        out.push_back(s.substr(from, at - from));
    // The tail after the last separator; empty when the string ends with one.
    out.push_back(s.substr(from));
    return out;
}

// A column of the list's data: every article's cell, split at the line feeds.
std::vector<std::string> Column(const json& column) {
    // The cells of one column are joined by line feeds, which is why AppendJsLine turns every line
    // feed inside a cell into a space.
    return Split(column, "\n");
}

// The object a data script ("window.NAME = {...};") sets.
json ParseData(const std::string& script) {
    // Only the prefix is checked. The JSON starts after the first " = " and ends before the last
    // semicolon, so a semicolon inside a string does no harm: for "window.KV_X = [1];" start is 14
    // and the parsed text is "[1]".
    EXPECT_TRUE(script.starts_with("window.KV_"));
    const std::size_t start = script.find(" = ") + 3;
    return json::parse(script.substr(start, script.rfind(';') - start));
}

// A picture of two colours: the left half red, the right half blue.
RgbImage TwoColours(int w, int h) {
    RgbImage img;
    img.width = w;
    img.height = h;
    // The size is computed in size_t before multiplying.
    img.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // For w = 2000, columns 0 to 999 are red and 1000 to 1999 blue; with an odd width such as 5, w
    // / 2 is 2, so the extra column goes to blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels[static_cast<std::size_t>(y * w + x)] = x < w / 2 ? Rgb(230, 0, 0) : Rgb(0, 0, 230);
    return img;
}

// The JPEG with an Exif block recording `orientation` right after its start marker.
std::string WithOrientation(std::string jpeg, int orientation) {
    // The bytes are fixed except the one char that carries `orientation`, so only values up to 255
    // fit.
    std::string tiff = std::string("MM\0\x2a\0\0\0\x08", 8) + std::string("\0\x01", 2) + // one entry
                       std::string("\x01\x12\0\x03\0\0\0\x01", 8) + std::string(1, '\0') +
                       std::string(1, static_cast<char>(orientation)) + std::string("\0\0", 2) +
                       std::string("\0\0\0\0", 4);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // A segment's length counts its own two length bytes but not the marker. `tiff` has 26 bytes
    // and body 32, so length is 34, written high byte first as 0 and 34.
    const std::size_t length = body.size() + 2;
    const std::string segment =
        std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
    // Offset 2 lies right after the two-byte start marker; `jpeg` was taken by value, so the
    // caller's string is untouched.
    return jpeg.insert(2, segment);
}

bool Reddish(uint32_t p) {
    // Treats bits 16 to 23 as red and the lowest byte as blue. The wide margins absorb the drift
    // that JPEG compression and scaling give to TwoColours' exact 230 and 0.
    return ((p >> 16) & 0xFF) > 150 && (p & 0xFF) < 100;
}

// Two categories: "Loks" with a layout of its own, "Gleise" showing the all-items columns; a third
// category is not in the menu.
struct CatalogueFixture : ::testing::Test {
    test::TempDir dir;
    Collection c;
    Settings s;
    LocaleFormats loc; // "." thousands, "," decimals
    // Filled by the constructor; tests change these articles before calling Data or Publish.
    ArticleHandle loco = nullptr;
    ArticleHandle track = nullptr;

    CatalogueFixture() {
        c.currency = "EUR";
        // Categories are indexed from 0 here, while an article's Kategorie counts from 1: loco's 1
        // is Loks and track's 2 is Gleise, as the category data in the first test shows.
        c.categories.resize(3);
        c.categories[0].Name = "Loks";
        c.categories[0].KatArt = kKatArtLok;
        // Loks' own columns are 3, 12 and 17. Without the money switch 17 drops out, leaving the
        // two cells the first test expects.
        c.categories[0].Zellen = {{3, 90, kLinksbuendig}, {12, 200, kLinksbuendig}, {17, 80, kRechtsbuendig}};
        c.categories[1].Name = "Gleise";
        c.categories[1].KatArt = kKatArtGleis;
        c.categories[2].Name = "Versteckt";
        // Kept out of the views, yet the category still gets its own entry in the cells, the
        // fourth.
        c.categories[2].Menueaufnahme = false;
        // Manufacturer, article number, price, total price, purchase price, dealer.
        c.allArticlesLayout = {{1, 100, kLinksbuendig},  {3, 90, kLinksbuendig},   {17, 80, kRechtsbuendig},
                               {18, 80, kRechtsbuendig}, {19, 80, kRechtsbuendig}, {8, 80, kLinksbuendig}};
        // Gleise and the hidden category copy the all-items columns, so their cells can refer to
        // the all-items cells instead of repeating them.
        c.categories[1].Zellen = c.allArticlesLayout;
        c.categories[2].Zellen = c.allArticlesLayout;
        c.RecomputeMarks();
        c.RecomputeExtraCaptions();
        loco = c.AppendArticle();
        loco->Kategorie = 1;
        loco->Firma = "Kovo";
        loco->Nummer = "4711";
        loco->Beschreibung = "Zuglok </script><b>fett</b>";
        loco->Preis = 1234.5;
        loco->Kaufpreis = 1000;
        loco->Haendler = "Haendler Meier";
        loco->Aufbewahrungsort = "Keller";
        // The markup and script end tags in description and text feed the escaping checks; the
        // CRLF later comes back as a single line feed.
        loco->EnsureText().Text = "Zeile 1\r\n</script><img src=x onerror=alert(1)>";
        track = c.AppendArticle();
        track->Kategorie = 2;
        track->Firma = "Gleisbau";
        track->Nummer = "9";
        track->Preis = 5;
    }

    CatalogueScripts Data(const CataloguePrivacy& p, const TLocale* language = nullptr) {
        CatalogueInput in;
        in.title = "Meine Sammlung";
        in.privacy = p;
        in.language = language;
        // Uses the fixture's collection, settings and formats as they are at call time, so a test
        // changes them first.
        return BuildCatalogueData(c, CatalogueArticles(c), s, loc, in);
    }
};

TEST_F(CatalogueFixture, ViewsLayoutsAndCellsFollowTheMenuAndTheGrid) {
    // A non-default current category checks that building the data leaves it as it found it.
    c.currentCategory = 2;
    const CatalogueScripts scripts = Data({});
    const json d = ParseData(scripts.list);
    const json keys = ParseData(scripts.keys);
    EXPECT_EQ(c.currentCategory, 2) << "the view is put back";

    std::vector<std::string> names;
    // Five fixed views come first, then the categories in the menu; Versteckt is absent because
    // Menueaufnahme is false.
    for (const json& v : d["views"]) names.push_back(v["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"All items", "All locomotives", "All coaches and wagons",
                                               "All vehicles", "All accessories", "Loks", "Gleise"}));
    // The locomotive view's mask holds two kind bits, so it takes railcars as well.
    EXPECT_EQ(d["views"][1]["mask"], kKatArtLok | kKatArtTriebwagen);
    EXPECT_EQ(d["categories"][0]["kind"], kKatArtLok);

    // Captions are the grid's; the money columns and the dealer are left out.
    c.currentCategory = kAllCategories;
    const CellFormatter f(c, s, loc);
    const json& all = d["layouts"][0]["columns"];
    // With every privacy switch off, only columns 1 and 3 of the six remain: 17, 18 and 19 are
    // money and 8 is the dealer.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["c"], f.Header(1));
    EXPECT_EQ(all[1]["c"], f.Header(3));
    EXPECT_EQ(all[1]["w"], 90);
    EXPECT_EQ(all[0]["k"], 1) << "the card shows the manufacturer in a line of its own";
    EXPECT_EQ(d["layouts"][1]["own"], 1);
    EXPECT_EQ(d["layouts"][2]["own"], 0);

    // Per article, and per column of a layout over all articles in list order.
    EXPECT_EQ(d["category"], (std::vector<int>{1, 2}));
    EXPECT_EQ(d["pictures"], "00");
    // Titles are the descriptions; track has none, so its title is empty but keeps its place.
    EXPECT_EQ(Column(d["titles"]), (std::vector<std::string>{"Zuglok </script><b>fett</b>", ""}));
    // Firma and Nummer joined by one space.
    EXPECT_EQ(Column(d["makers"]), (std::vector<std::string>{"Kovo 4711", "Gleisbau 9"}));
    ASSERT_EQ(d["cells"][0].size(), 2u);
    EXPECT_EQ(Column(d["cells"][0][0]), (std::vector<std::string>{"Kovo", "Gleisbau"}));
    EXPECT_EQ(Column(d["cells"][0][1]), (std::vector<std::string>{f.Text(*loco, 3), f.Text(*track, 3)}));
    // One key string per column of layout 0, each empty because neither column is numeric.
    EXPECT_EQ(keys[0], (std::vector<std::string>{"", ""})) << "no column sorts by a number";
    // Loks formats its own cells, over its one article, but the number column shows what the
    // all-items number column shows and is not written again; Gleise and the hidden category
    // share the all-items cells.
    c.currentCategory = 1;
    // The Loks cells cover only its one article. Their first entry is the integer 1 rather than
    // text, matching its key, because the number column repeats what the all-items number column
    // shows.
    ASSERT_EQ(d["cells"][1].size(), 2u);
    EXPECT_EQ(d["cells"][1][0], 1);
    EXPECT_EQ(keys[1][0], 1);
    EXPECT_EQ(Column(d["cells"][1][1]), (std::vector<std::string>{f.Text(*loco, 12)}));
    // Gleise (2) and the hidden category (3) hold 0: they use the all-items cells as a whole.
    EXPECT_EQ(d["cells"][2], 0);
    EXPECT_EQ(d["cells"][3], 0);
}

TEST_F(CatalogueFixture, PrivacySwitchesDecideWhatEntersTheData) {
    TLocale english;
    // A minimal language with three captions in the Ansicht section; captions it lacks keep their
    // designed German text, as "Lagerort:" shows below.
    english.LoadFromBytes(
        "[Ansicht]\r\nAnzFirmaT=Manufacturer:\r\nAnzHaendlerT=Dealer:\r\nAnzPreisT=Catalogue value:\r\n");
    english.SelectSection("Ansicht");

    // With every switch off, no dealer, storage place, text, money caption or price, whether
    // formatted by `loc` or as a raw number, may appear in any script.
    const CatalogueScripts closed = Data({}, &english);
    ASSERT_EQ(closed.details.size(), 1u);
    for (const char* secret :
         {"Meier", "Keller", "Zeile 1", "Dealer:", "Catalogue value:", "1.234,50", "1234.5", "1000"}) {
        EXPECT_EQ(closed.list.find(secret), std::string::npos) << secret;
        EXPECT_EQ(closed.keys.find(secret), std::string::npos) << secret;
        EXPECT_EQ(closed.details[0].find(secret), std::string::npos) << secret;
    }

    // All four privacy switches on.
    const CatalogueScripts open = Data({true, true, true, true}, &english);
    const json d = ParseData(open.list);
    ASSERT_EQ(open.details.size(), 1u);
    const json sheets = ParseData(open.details[0]);
    c.currentCategory = kAllCategories;
    const CellFormatter f(c, s, loc);
    const json& all = d["layouts"][0]["columns"];
    // All six all-items columns pass now, the price column 17 being the third.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(Column(d["cells"][0][2])[0], f.Text(*loco, 17));
    const json keys = ParseData(open.keys)[0];
    EXPECT_EQ(keys[0], "") << "text columns have no numbers";
    // A numeric key column joins one number per article with commas, so money sorts by its value
    // while the cell shows the formatted text; loco's price 1234.5 comes first.
    EXPECT_EQ(Split(keys[2], ",")[0], "1234.5") << "money sorts by its number";
    EXPECT_EQ(Split(keys[4], ",")[0], "1000");
    // Each article gives three entries to a sheet part, in this order: details, text and pictures.
    ASSERT_EQ(sheets.size(), 6u) << "details, text and pictures of two articles";
    EXPECT_EQ(sheets[2], "") << "no pictures";
    // The text stays as data with its markup, and its CRLF becomes one line feed.
    EXPECT_EQ(sheets[1], "Zeile 1\n</script><img src=x onerror=alert(1)>");

    std::map<std::string, std::string> details;
    std::map<std::string, std::string> groups;
    // Details are pairs split at U+E000, each holding a field index and a value split at the
    // second separator. The index picks the entry in d's fields, whose c is the caption and g an
    // index into groups.
    for (const std::string& pair : Split(sheets[0])) {
        const std::vector<std::string> p = Split(pair, "\xEE\x80\x81");
        ASSERT_EQ(p.size(), 2u) << pair;
        const json& field = d["fields"][std::stoi(p[0])];
        details[field["c"]] = p[1];
        groups[field["c"]] = d["groups"][field["g"].get<int>()];
    }
    EXPECT_EQ(details["Manufacturer:"], "Kovo");
    EXPECT_EQ(details["Dealer:"], "Haendler Meier");
    EXPECT_EQ(details["Catalogue value:"], f.Text(*loco, 17));
    // No English caption exists for the storage place, so the German one is the key.
    EXPECT_EQ(details["Lagerort:"], "Keller") << "no English caption: the designed one";
    EXPECT_EQ(groups["Manufacturer:"], "General data");
    EXPECT_EQ(groups["Artikel angelegt:"], "Created and changed") << "the time stamps are no spare part";
    EXPECT_EQ(groups["Letzte \xc3\x84nderung:"], "Created and changed");
}

TEST_F(CatalogueFixture, CollectionTextsNeverEndTheScriptOrAString) {
    loco->Bahngesell = "\x80\x8c"; // Windows-1252 euro sign and OE ligature, beyond Latin-1
    const CatalogueScripts scripts = Data({true, true, true, true});
    std::string script = scripts.list + scripts.keys;
    for (const std::string& part : scripts.details) script += part;
    // Every '<' is escaped, so no value can close the script element or open a tag.
    EXPECT_EQ(script.find("</"), std::string::npos);
    EXPECT_EQ(script.find("<b>"), std::string::npos);
    EXPECT_NE(script.find("\\u003c/script\\u003e"), std::string::npos);
    // No character beyond Latin-1 as such in the list: the page keeps its copy at one byte a
    // character.
    for (unsigned char ch : scripts.list) ASSERT_LT(ch, 0xC4) << "a UTF-8 lead byte beyond U+00FF";
    // The two Windows-1252 bytes come out as escapes for the characters the inline comment names.
    EXPECT_NE(scripts.list.find("\\u20ac\\u0152"), std::string::npos);
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"x\r\ny\t", "\"x\\u000d\\ny\\u0009\""},
        {"<&>", "\"\\u003c\\u0026\\u003e\""},
        {"\x80 \xe4 \x8c", "\"\\u20ac \xc3\xa4 \\u0152\""}, // euro sign, a-umlaut, OE ligature
    };
    for (const auto& t : cases) EXPECT_EQ(JsString(t.in), t.out) << t.in;
    // A cell or title never holds a line feed: it separates the cells of a column.
    std::string line;
    // CR, LF, tab and DEL each become one space, so CRLF gives two; Latin-1 ä is written as its
    // two UTF-8 bytes.
    AppendJsLine(line, "a\r\nb\tc\x7f\xe4");
    EXPECT_EQ(line, "a  b c \xc3\xa4");
    // A caption comes as UTF-8 from the companion, which other programs may have written.
    const struct {
        std::string in, out;
    } captions[] = {
        {"Front \xc3\xa4 \xe2\x82\xac", "Front \\u00e4 \\u20ac"},
        {"</script>\"\\", "\\u003c/script\\u003e\\\"\\\\"},
        {"line\nfeed\ttab", "line feed tab"},
        {"sep\xee\x80\x80"
         "ar\xee\x80\x81"
         "ators",
         "sep ar ators"},                                   // they part the sheet's values
        {"\xf0\x9f\x9a\x82 train", "\\ud83d\\ude82 train"}, // beyond the first plane
        {"bad \xff\xc3 \xe2\x82", "bad \\ufffd\\ufffd \\ufffd\\ufffd"},
        {"\xe2\x80\xa8", "\\u2028"},
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"}, // a surrogate is no character
    };
    // Each byte of a broken sequence becomes one U+FFFD, a character beyond the first plane
    // becomes a surrogate pair, and U+2028 is escaped.
    for (const auto& t : captions) {
        std::string out;
        AppendJsUtf8Line(out, t.in);
        EXPECT_EQ(out, t.out) << t.in;
        // Wrapping each output in a JSON string and parsing it shows that no escape is left
        // broken.
        EXPECT_EQ(ParseData("window.KV_X = [\"" + out + "\"];")[0].is_string(), true) << t.in;
    }
}

// The storage places enter the data only when the storage places are shown: each place with its
// parent and the items right in it (#place/ID of the page); its name in UTF-8, what lies beyond
// the Basic Multilingual Plane as two escapes, what is no UTF-8 as U+FFFD.
TEST_F(CatalogueFixture, StoragePlacesEnterOnlyWhenShown) {
    loco->Inventarnummer = "1";
    track->Inventarnummer = "2";
    // Place 7 lies in place 1, and both articles, matched by Inventarnummer, lie in 7; place 9 is
    // a second top-level place.
    c.companion.Exec("INSERT INTO place(id, parent, name, position) VALUES (1, NULL, 'Keller', 0),"
                     "(7, 1, 'Kiste \xF0\x9F\x9A\x82 </script>', 0), (9, NULL, 'Dach', 1);"
                     "INSERT INTO article_place(article, place) VALUES ('1', 7), ('2', 7);");
    const CatalogueScripts closed = Data({});
    // With storage off, neither the key nor any place name appears.
    EXPECT_EQ(closed.list.find("places"), std::string::npos);
    EXPECT_EQ(closed.list.find("Kiste"), std::string::npos);

    CataloguePrivacy storage;
    storage.storage = true;
    const CatalogueScripts open = Data(storage);
    EXPECT_EQ(open.list.find("</"), std::string::npos);
    // The names include "</script>", yet no "</" reaches the script, so the name is escaped there.
    const json places = ParseData(open.list)["places"];
    // Places come out in the order 1, 7, 9. Items are list positions, loco 0 and track 1; Keller
    // lists none because it holds only its child place.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1]["id"], 7);
    EXPECT_EQ(places[1]["parent"], 1);
    // Parsing decodes the escapes back to the exact UTF-8 input.
    EXPECT_EQ(places[1]["name"], "Kiste \xF0\x9F\x9A\x82 </script>");
    EXPECT_EQ(places[1]["items"], json::array({0, 1}));
    EXPECT_EQ(places[0]["items"], json::array());
    EXPECT_EQ(places[2]["name"], "Dach");

    std::string odd;
    AppendJsUtf8(odd, "a\xFF\xC3(\xE2\x82");
    // The stray FF, the C3 followed by '(' and the cut-off E2 82 give one, one and two U+FFFD.
    EXPECT_EQ(odd, "a\\ufffd\\ufffd(\\ufffd\\ufffd");
}

TEST_F(CatalogueFixture, SheetDataTravelsInPartsInListOrder) {
    while (c.ArticleCount() < kCatalogueDetailsPart + 1) c.AppendArticle()->Kategorie = 2;
    // The loop leaves kCatalogueDetailsPart + 1 articles, so with this one the second part holds
    // exactly two.
    ArticleHandle last = c.AppendArticle();
    last->Kategorie = 2;
    last->Firma = "Letzter";
    const CatalogueScripts scripts = Data({});
    ASSERT_EQ(scripts.details.size(), 2u);
    // Three entries per article fill a part of kCatalogueDetailsPart articles.
    EXPECT_EQ(ParseData(scripts.details[0]).size(), 3 * kCatalogueDetailsPart);
    EXPECT_TRUE(scripts.details[1].starts_with("window.KV_DETAILS_1 = ["));
    const json second = ParseData(scripts.details[1]);
    ASSERT_EQ(second.size(), 6u) << "the articles after the first part";
    // Entry 3 is the details of the second article in the part, the last one.
    EXPECT_NE(second[3].get<std::string>().find("Letzter"), std::string::npos);
    EXPECT_EQ(CatalogueDetailsName(1), "details/1.js");
    EXPECT_EQ(ParseData(scripts.list)["parts"], kCatalogueDetailsPart);
}

TEST(CataloguePictures, ExifOrientationAndSizes) {
    // Stored as 2000 by 1000 with orientation 6, so standing upright makes it 1000 by 2000.
    const std::string jpeg = WithOrientation(EncodeJpeg(TwoColours(2000, 1000)), 6);
    EXPECT_EQ(JpegOrientation(jpeg), 6);
    EXPECT_EQ(JpegOrientation(EncodeJpeg(TwoColours(8, 8))), 1);
    // Cut to 30 bytes, the block is incomplete and the reader falls back to 1, no turn.
    EXPECT_EQ(JpegOrientation(jpeg.substr(0, 30)), 1) << "a block cut short";

    // Turned upright: the left (red) half of the stored picture is on top.
    const RgbImage up = Upright(DecodeJpeg(jpeg), 6);
    ASSERT_EQ(up.width, 1000);
    ASSERT_EQ(up.height, 2000);
    // The stored left, red half is now the upper half.
    EXPECT_TRUE(Reddish(up.Pixel(500, 100)));
    EXPECT_FALSE(Reddish(up.Pixel(500, 1900)));
    const RgbImage full = ScaledToFit(up, kCataloguePictureSide);
    // Scaling keeps the 1:2 ratio.
    EXPECT_EQ(std::pair(full.width, full.height), std::pair(800, 1600));
    EXPECT_TRUE(Reddish(full.Pixel(400, 100)));
    const RgbImage small = TwoColours(100, 50);
    // A picture smaller than the bound keeps its size.
    EXPECT_EQ(ScaledToFit(small, 320).width, 100) << "never enlarged";
}

// Reads JPEG files and fails the whole run for "boom.jpg", as a full disk would.
struct FailingReader : CorePictureReader {
    RgbImage Read(const fs::path& file) override {
        // Unlike a file that fails to decode, which only adds a message, this exception leaves
        // PublishCatalogue, as the failure test expects.
        if (file.filename() == "boom.jpg") throw std::runtime_error("disk gone");
        return CorePictureReader::Read(file);
    }
};

struct PublishFixture : CatalogueFixture {
    // Target and pictures lie inside the temporary folder, so Tree and the leftover checks see
    // what a publish puts beside the target.
    fs::path target = dir / "web";
    fs::path pictures = dir / "sammlung";
    CorePictureReader reader;
    NullProgress progress;

    PublishResult Publish(CataloguePictureReader& r, const CataloguePrivacy& privacy = {}) {
        PublishOptions o;
        o.title = "Sammlung";
        o.privacy = privacy;
        return PublishCatalogue(c, pictures, target, s, loc, o, r, progress);
    }
    PublishResult Publish() { return Publish(reader); }
    // Everything in the folder that holds the target, by relative name.
    std::set<std::string> Tree() {
        std::set<std::string> out;
        // The iterator enters folders but does not follow links to them, so a link shows as one
        // entry.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            out.insert(fs::relative(e.path(), dir.path()).generic_string());
        return out;
    }
};

TEST_F(PublishFixture, WritesPagePicturesAndLeavesOutWhatCannotBeDecoded) {
    WriteBytes(pictures / "lok.jpg", WithOrientation(EncodeJpeg(TwoColours(2000, 1000)), 6));
    WriteBytes(pictures / "kaputt.jpg", "no picture at all");
    loco->Bild1 = "lok.jpg";
    loco->Bild2 = "kaputt.jpg";
    // A file that does not decode yields a message naming it rather than an error, and counts no
    // picture.
    const PublishResult r = Publish();
    EXPECT_EQ(r.articles, 2u);
    EXPECT_EQ(r.pictures, 1u);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("kaputt.jpg"), std::string::npos);

    for (const char* f :
         {"index.html", "catalogue.js", "catalogue.css", "data.js", "keys.js", "details/0.js"})
        EXPECT_TRUE(fs::is_regular_file(target / f)) << f;
    const RgbImage thumb = DecodeJpeg(ReadBytes(target / CataloguePictureName(0, 1, true)));
    // The thumbnail of the upright 1000 by 2000 picture is 160 by 320 and red on top, so turning
    // comes before scaling.
    EXPECT_EQ(std::pair(thumb.width, thumb.height), std::pair(160, 320));
    EXPECT_TRUE(Reddish(thumb.Pixel(80, 20)));
    EXPECT_EQ(DecodeJpeg(ReadBytes(target / CataloguePictureName(0, 1, false))).height, 1600);
    // The broken picture 2 gets no thumbnail.
    EXPECT_FALSE(fs::exists(target / CataloguePictureName(0, 2, true)));
    const json d = ParseData(ReadBytes(target / "data.js"));
    EXPECT_EQ(d["pictures"], "10") << "only picture 1 of the first article";
    // The file list beside the pictures marks the folder as a catalogue; the refusal test relies
    // on it.
    EXPECT_EQ(Tree().count("web/.kvrolvenda-catalogue"), 1u);
}

// Every picture of an article goes into the catalogue, the further ones numbered 3, 4, ... after
// the record's; the item sheet's data lists them in order with their captions.
TEST_F(PublishFixture, EveryPictureWithItsCaption) {
    for (const char* name : {"front.jpg", "side.jpg", "box.jpg", "under.jpg"})
        WriteBytes(pictures / name, EncodeJpeg(TwoColours(40, 20)));
    loco->Inventarnummer = "7";
    loco->Bild1 = "front.jpg";
    // Row 1 names no file and only gives Bild1 its caption; rows 3 and 5 add pictures; row 4 names
    // a file that does not exist.
    c.companion.Exec("INSERT INTO picture(article, position, file, caption) VALUES "
                     "('7', 1, '', 'Front \xc3\xa4'), ('7', 3, 'side.jpg', 'Side'), "
                     "('7', 4, 'missing.jpg', 'gone'), ('7', 5, 'under.jpg', '')");
    const PublishResult r = Publish();
    // Pictures 1, 3 and 5 are written. box.jpg appears in no row and is not used.
    EXPECT_EQ(r.pictures, 3u);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("missing.jpg"), std::string::npos);
    for (int n : {1, 3, 5})
        for (bool thumbnail : {false, true})
            EXPECT_TRUE(fs::is_regular_file(target / CataloguePictureName(0, n, thumbnail))) << n;
    EXPECT_FALSE(fs::exists(target / CataloguePictureName(0, 4, true)));
    EXPECT_EQ(ParseData(ReadBytes(target / "data.js"))["pictures"], "10") << "the cards know the first two";
    const json sheets = ParseData(ReadBytes(target / "details" / "0.js"));
    // Number and caption pairs, the caption empty for 5; 4 is missing because its file is.
    EXPECT_EQ(sheets[2], "1\xee\x80\x81"
                         "Front \xc3\xa4\xee\x80\x80"
                         "3\xee\x80\x81Side\xee\x80\x80"
                         "5\xee\x80\x81");
    // The estimate counts 2 articles and 4 pictures: Bild1 plus the three rows that name a file,
    // the missing one included.
    EXPECT_EQ(PublishWorkSize(c), 2 * kPublishArticleBytes + 4 * kPublishPictureBytes);

    // A category that shows no pictures shows none of the further ones either.
    c.categories[0].Bild1 = c.categories[0].Bild2 = false;
    Publish();
    EXPECT_EQ(ParseData(ReadBytes(target / "details" / "0.js"))[2], "");
}

TEST_F(PublishFixture, RepublishingReplacesOnlyItsOwnFiles) {
    WriteBytes(pictures / "lok.jpg", EncodeJpeg(TwoColours(40, 20)));
    loco->Bild1 = "lok.jpg";
    Publish();
    // Files of the user inside and beside the target.
    WriteBytes(target / "notes.txt", "mine");
    WriteBytes(target / "pictures" / "extra.jpg", "mine too");
    WriteBytes(dir / "outside.txt", "keep");
    // Listed entries that lead outside the target; republishing must leave them untouched.
    std::ofstream(target / ".kvrolvenda-catalogue", std::ios::app) << "../outside.txt\n/etc/passwd\n";

    loco->Bild1 = "";
    loco->Beschreibung = "Neu";
    Publish();
    const std::set<std::string> tree = Tree();
    EXPECT_EQ(ReadBytes(target / "notes.txt"), "mine");
    EXPECT_EQ(ReadBytes(target / "pictures" / "extra.jpg"), "mine too");
    EXPECT_EQ(ReadBytes(dir / "outside.txt"), "keep");
    // The earlier picture goes because the record no longer names one.
    EXPECT_FALSE(fs::exists(target / CataloguePictureName(0, 1, false)))
        << "the old catalogue's picture went";
    EXPECT_NE(ReadBytes(target / "data.js").find("Neu"), std::string::npos);
    // The tests treat names starting with ".web." beside the target as a publish's work folders;
    // none may remain.
    for (const std::string& name : tree) EXPECT_FALSE(name.starts_with(".web.")) << name << " left behind";
}

TEST_F(PublishFixture, FailureKeepsTheOldCatalogueWhole) {
    Publish();
    const std::string before = ReadBytes(target / "data.js");
    WriteBytes(pictures / "boom.jpg", "x");
    loco->Bild1 = "boom.jpg";
    loco->Beschreibung = "Neu";
    FailingReader failing;
    EXPECT_THROW(Publish(failing), std::runtime_error);
    // data.js is byte for byte the first publish's.
    EXPECT_EQ(ReadBytes(target / "data.js"), before);
    for (const std::string& name : Tree()) EXPECT_FALSE(name.starts_with(".web.")) << name << " left behind";
}

TEST_F(PublishFixture, RefusesFoldersThatAreNotCatalogues) {
    WriteBytes(target / "letter.txt", "private");
    // A non-empty folder without the list is refused, and Tree shows that nothing was added.
    EXPECT_THROW(Publish(), EPublishError);
    EXPECT_EQ(ReadBytes(target / "letter.txt"), "private");
    EXPECT_EQ(Tree(), (std::set<std::string>{"web", "web/letter.txt"}));

    fs::remove_all(target);
    // A plain file at the target path is refused too.
    WriteBytes(target, "a file");
    EXPECT_THROW(Publish(), EPublishError);
    fs::remove(target);
    fs::create_directory(target);
    EXPECT_NO_THROW(Publish()) << "an empty folder is fine";
}

// Every entry below `root` with its bytes (a link: where it points), following no link.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        // A link records where it points without being read through, so comparing snapshots
        // catches a changed link as well as changed files.
        if (it->is_symlink())
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out[rel] = ReadBytes(it->path());
        else
            out[rel] = "(folder)";
    }
    return out;
}

// Links put into a published catalogue lead to someone else's files: republishing removes a link
// standing for a listed file or one of the catalogue's folders as a link, never what it leads to,
// and moves other links along as they are.
TEST_F(PublishFixture, RepublishingNeverFollowsALinkOutOfTheCatalogue) {
    WriteBytes(pictures / "lok.jpg", EncodeJpeg(TwoColours(40, 20)));
    loco->Bild1 = "lok.jpg";
    Publish();
    const fs::path outside = dir / "outside";
    WriteBytes(outside / "thesis.odt", "chapter 1");
    WriteBytes(outside / "letter.txt", "dear");
    // Files at the catalogue's picture paths, which a publish writing through a link would
    // overwrite.
    WriteBytes(outside / CataloguePictureName(0, 1, false), "their picture");
    WriteBytes(outside / CataloguePictureName(0, 1, true), "their thumbnail");
    fs::create_directory_symlink(outside, target / "linked");
    fs::create_directory_symlink(outside, target / "elsewhere");
    fs::remove_all(target / "pictures");
    fs::create_directory_symlink(outside / "pictures", target / "pictures");
    fs::remove(target / "catalogue.css");
    fs::create_symlink(outside / "letter.txt", target / "catalogue.css");
    // A listed path through a link: the link is removed, not thesis.odt.
    std::ofstream(target / ".kvrolvenda-catalogue", std::ios::app) << "linked/thesis.odt\n";
    const auto before = Snapshot(outside);

    const PublishResult r = Publish();
    EXPECT_EQ(Snapshot(outside), before);
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // message.
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    // symlink_status checks the link itself, not what it leads to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "linked")));
    EXPECT_TRUE(fs::is_symlink(target / "elsewhere")) << "a link of someone's goes over as it is";
    EXPECT_FALSE(fs::is_symlink(target / "pictures"));
    EXPECT_FALSE(fs::is_symlink(target / "catalogue.css"));
    EXPECT_EQ(DecodeJpeg(ReadBytes(target / CataloguePictureName(0, 1, true))).width, 40);
    for (const std::string& name : Tree()) EXPECT_FALSE(name.starts_with(".web.")) << name << " left behind";
}

// Publishes killed at random moments leave the old or the new catalogue whole, and the next
// publish of the same folder clears away what they left beside it (also a finished catalogue with
// prices next to one published without them), never a folder a running publish holds, and never
// through a link.
TEST_F(PublishFixture, TheNextPublishClearsWhatKilledPublishesLeft) {
    WriteBytes(pictures / "lok.jpg", EncodeJpeg(TwoColours(400, 200)));
    loco->Bild1 = "lok.jpg";
    // One timed publish sets the range of kill delays, up to twice its duration, so kills land
    // before, during and after a whole publish.
    const auto start = std::chrono::steady_clock::now();
    Publish();
    const auto took =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const CataloguePrivacy open{true, true, true, true};
    // A fixed seed gives the same kill moments on every run.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 12; ++trial) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child publishes endlessly, with prices on and then off, until it is killed. It
        // swallows exceptions and leaves by _exit, which runs no atexit handlers or static
        // destructors in the forked copy.
        if (child == 0) {
            try {
                for (bool withPrices = true;; withPrices = !withPrices)
                    Publish(reader, withPrices ? open : CataloguePrivacy{});
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long long>(0, took.count() * 2)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves the child died from the kill rather than leaving the loop on an exception.
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial;
        const json d = ParseData(ReadBytes(target / "data.js")); // complete, old or new
        // Two articles give two entries.
        EXPECT_EQ(d["category"].size(), 2u) << "one category per article";
    }
    // What a publish killed right after the swap leaves: the earlier catalogue, with files of the
    // user's still in it; and what one killed while writing leaves, here with links to outside.
    CatalogueFolder running(target); // still writing: its folder is no leftover
    running.Add("data.js", "running");
    // The leftovers use the publisher's own prefix, so the next publish treats them as its own.
    const std::string prefix = StagingPrefixFor(target);
    const fs::path swappedOut = dir / (prefix + "Old001"), unfinished = dir / (prefix + "New001");
    // A full copy of the current catalogue plus files of the user; clash.txt also exists in the
    // target.
    fs::copy(target, swappedOut, fs::copy_options::recursive);
    WriteBytes(swappedOut / "mine.txt", "my notes");
    WriteBytes(swappedOut / "clash.txt", "older notes");
    WriteBytes(target / "clash.txt", "newer notes");
    WriteBytes(dir / "outside" / "secret.txt", "keep");
    WriteBytes(unfinished / "data.js", "window.KV_CATALOGUE = {};");
    WriteBytes(unfinished / "keys.js", "window.KV_KEYS = {};");
    WriteBytes(unfinished / "details" / "0.js", "window.KV_DETAILS = {};");
    // An incomplete list, which must not be carried into the target.
    WriteBytes(unfinished / std::string(kCatalogueManifestPart),
               "# Files of a KV Rolvenda web catalogue;\ndata.js\n");
    fs::create_directories(unfinished / "pictures");
    const fs::path emptied = dir / (prefix + "New002"); // killed before its first file
    fs::create_directories(emptied / "pictures");
    fs::create_directories(emptied / "details");
    // Links under picture names in an unfinished folder: removing the folder must remove the
    // links, not secret.txt or outside.
    fs::create_symlink(dir / "outside" / "secret.txt", unfinished / "pictures" / "0-1.jpg");
    fs::create_directory_symlink(dir / "outside", unfinished / "pictures" / "0-2.jpg");
    // Named with the prefix but a link: left in place and never followed.
    fs::create_directory_symlink(dir / "outside", dir / (prefix + "Link01")); // no leftover
    const auto outside = Snapshot(dir / "outside");
    // Only names directly beside the target that start with the prefix.
    auto leftovers = [&] {
        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with(prefix)) left.insert(e.path().filename().string());
        return left;
    };

    // A second round shows that a repeated clean-up keeps the same set and changes nothing
    // outside.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        Publish();
        EXPECT_EQ(Snapshot(dir / "outside"), outside);
        // mine.txt moved from Old001 into the target, while clash.txt exists in both and stays in
        // each place; that is why Old001 remains.
        EXPECT_EQ(ReadBytes(target / "mine.txt"), "my notes") << "the user's file went into the catalogue";
        EXPECT_FALSE(fs::exists(target / std::string(kCatalogueManifestPart)))
            << "half a list is the publisher's";
        EXPECT_EQ(ReadBytes(target / "clash.txt"), "newer notes");
        EXPECT_EQ(ReadBytes(swappedOut / "clash.txt"), "older notes") << "kept where it was";
        EXPECT_EQ(ReadBytes(running.Staging() / "data.js"), "running");
        // Only the link, the partly emptied Old001 and the running publish's work folder may stay.
        const std::set<std::string> expected{prefix + "Link01", prefix + "Old001",
                                             running.Staging().filename().string()};
        std::string what; // what a leftover that stayed holds
        // When the check fails, lists what each unexpected leftover still holds.
        for (const std::string& left : leftovers())
            if (!expected.count(left))
                for (const auto& e : fs::recursive_directory_iterator(dir / left))
                    what += " " + e.path().lexically_relative(dir.path()).string();
        EXPECT_EQ(leftovers(), expected) << what;
    }
    // The last publish used no privacy switches, so whatever the killed publishes with prices
    // wrote, the dealer, storage place and text are absent.
    const std::string data = ReadBytes(target / "data.js") + ReadBytes(target / "keys.js") +
                             ReadBytes(target / "details" / "0.js");
    EXPECT_FALSE(fs::exists(target / "details.js"));
    for (const char* secret : {"Meier", "Keller", "Zeile 1"})
        EXPECT_EQ(data.find(secret), std::string::npos) << secret;
}

} // namespace
} // namespace kv
