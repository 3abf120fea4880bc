/*
 * Checks how CellFormatter turns an article's fields into list cell texts and column headers. The
 * fixture gives the same article data to two categories, the second leaving several fields unused,
 * so any difference between the loco and track cells comes from the category alone. Each test
 * changes the layout, settings or article and reads cells by column id.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/text/DateTime.h"
#include "core/view/CellFormatter.h"

namespace kv {
namespace {

// Each id becomes one column of width 100, left aligned, in the order given.
ColumnLayout Layout(std::initializer_list<int> ids) {
    ColumnLayout l;
    for (int id : ids) l.push_back(TZelle{id, 100, kLinksbuendig});
    return l;
}

// Two categories: locomotives use every field; track uses no railroad, price, purchase price,
// purchase date, length or extra field 1.
struct CellFixture : ::testing::Test {
    Collection c;
    Settings s;
    LocaleFormats loc; // "." thousands, "," decimals, "dd.mm.yyyy"
    ArticleHandle loco = nullptr;
    ArticleHandle track = nullptr;

    CellFixture() {
        c.currency = "EUR";
        c.categories.resize(2);
        c.categories[0].Name = "Loks";
        c.categories[0].ZusatzB[0] = "Umbau";
        // Blank after trimming, so header 102 falls back to its default caption.
        c.categories[0].ZusatzB[1] = "  ";
        c.categories[1].Name = "Gleise";
        c.categories[1].ZusatzB[0] = " Umbau ";
        TKategorie& t = c.categories[1];
        t.Bahngesell = t.Katalogwert = t.Kaufpreis = t.Kaufdatum = t.Laenge = false;
        c.RecomputeExtraCaptions();
        loco = c.AppendArticle();
        TDaten& a = *loco;
        // Kategorie counts from 1: 1 is categories[0], 2 is categories[1], as the extra-field and
        // header tests also show.
        a.Kategorie = 1;
        a.NummerPraefix = "H";
        a.Nummer = "4711";
        a.NummerSuffix = "A";
        a.Bahngesell = "DB";
        a.Baureihe = "BR 50";
        a.Art = "Dampflok";
        a.Beschreibung = "Zuglok";
        a.Farbe = "schwarz";
        a.Wappen = "Bayern";
        a.Name = "Adler";
        a.Kinematik = true;
        a.Alterung = false;
        a.Stueck = 2;
        a.Preis = 1234.5;
        a.Kaufpreis = 1000;
        a.Laenge = 215.5;
        a.Gewicht = 300;
        a.Zustand = 7;
        a.Auflage = 5000;
        a.Kaufdatum = EncodeDate(2020, 3, 5);
        a.Wartung = kNoDate;
        a.Angelegt = EncodeDateTime(2021, 1, 2, 13, 45);
        a.Geaendert = kNoDate;
        track = c.AppendArticle();
        // Copies every loco field; only the category changes afterwards.
        track->Assign(a);
        track->Kategorie = 2;
        SetLayout({1, 3, 5, 7, 12, 17, 18});
    }
    void SetLayout(std::initializer_list<int> ids) {
        // Showing all categories, the formatter reads allArticlesLayout; RecomputeMarks must
        // follow each layout change, since the composite cells depend on which columns exist.
        c.currentCategory = kAllCategories;
        c.allArticlesLayout = Layout(ids);
        c.RecomputeMarks();
    }
    std::string Cell(ArticleHandle a, int id) const { return CellFormatter(c, s, loc).Text(*a, id); }
};

TEST_F(CellFixture, CompositeArtNumberLeavesOutWhatHasItsOwnColumn) {
    struct Case {
        std::initializer_list<int> layout;
        const char* prefix;
        const char* expected;
    };
    // Column 2 drops the prefix and column 4 the suffix from the composite number; an empty prefix
    // leaves no leading space, as the last case shows.
    const Case cases[] = {
        {{3}, "H", "H 4711 A"},  {{2, 3, 4}, "H", "4711"}, {{2, 3}, "H", "4711 A"},
        {{3, 4}, "H", "H 4711"}, {{3}, "", "4711 A"},
    };
    for (const Case& k : cases) {
        SetLayout(k.layout);
        loco->NummerPraefix = k.prefix;
        EXPECT_EQ(Cell(loco, 3), k.expected) << k.expected;
    }
}

TEST_F(CellFixture, CompositeDescriptionByOptionsMarksAndCategory) {
    struct Case {
        std::initializer_list<int> layout;
        bool allOptions;
        ArticleHandle CellFixture::*article;
        const char* expected;
    };
    // Columns 9, 10 and 13 each remove their piece (DB, BR 50, Dampflok) from the description; 16
    // and 47 remove the colour and the name even when the options ask for them, while the coat of
    // arms stays.
    const Case cases[] = {
        {{12}, false, &CellFixture::loco, "DB BR 50 Dampflok Zuglok"},
        {{9, 12}, false, &CellFixture::loco, "BR 50 Dampflok Zuglok"},
        {{10, 13, 12}, false, &CellFixture::loco, "DB Zuglok"},
        {{12}, true, &CellFixture::loco, "DB BR 50 Dampflok Zuglok (schwarz) Bayern \"Adler\""},
        {{12, 16, 47}, true, &CellFixture::loco, "DB BR 50 Dampflok Zuglok Bayern"},
        // every piece column but Kind present: the description alone
        {{9, 10, 16, 46, 47, 12}, true, &CellFixture::loco, "Zuglok"},
        // the track category does not use the railroad
        {{12}, false, &CellFixture::track, "BR 50 Dampflok Zuglok"},
    };
    for (const Case& k : cases) {
        SetLayout(k.layout);
        // These three options add the colour in brackets, the coat of arms and the quoted name
        // after the description.
        s.FarbeInText = s.WappenInText = s.NameInText = k.allOptions;
        EXPECT_EQ(Cell(this->*k.article, 12), k.expected);
    }
    s = Settings{};
    // With BahnInText off the railroad is left out even for the loco, whose category uses it.
    s.BahnInText = false;
    SetLayout({12});
    EXPECT_EQ(Cell(loco, 12), "BR 50 Dampflok Zuglok");
}

TEST_F(CellFixture, CellTextsByFieldId) {
    struct Case {
        int id;
        const char* loco;
        const char* track;
    };
    // Traced through the fixture: 18 is 2 × 1234.5, 75 is 2 × 1000, 74 is (1234.5 − 1000) / 1000 =
    // 23.45 %, 93 is 2 × 215.5 and 94 is 2 × 300; track cells are empty where its category drops
    // the field.
    const Case cases[] = {
        {5, "K", "K"},
        {7, "2", "2"},
        {9, "DB", ""},
        {17, "1.234,50 EUR", ""},
        {18, "2.469,00 EUR", ""}, // flag of the price
        {19, "1.000,00 EUR", ""},
        {74, "23,45 %", ""}, // flag of the purchase price
        {75, "2.000,00 EUR", ""},
        {76, "0,00 EUR", "0,00 EUR"},
        {20, "05.03.2020", ""},
        {21, "", ""},                                 // no date
        {81, "02.01.2021 13:45", "02.01.2021 13:45"}, // always shown, in the short date format
        {82, "", ""},
        {28, "215,50 mm", ""},
        {93, "431,00 mm", ""},
        {29, "300,00 g", "300,00 g"},
        {94, "600,00 g", "600,00 g"},
        {38, "OVP", "OVP"},
        {39, "", ""},
        {22, "Lieferbar", "Lieferbar"},
        {44, "Good", "Good"},
        {78, "5.000", "5.000"},
        {26, "", ""},
        {0, "", ""},
        {112, "", ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Cell(loco, k.id), k.loco) << k.id;
        EXPECT_EQ(Cell(track, k.id), k.track) << k.id;
    }
}

TEST_F(CellFixture, IncreaseInValueAndConditionEdges) {
    // 500 against a purchase price of 1000 gives (500 − 1000) / 1000 = −50 %; a purchase price of
    // zero or below leaves the cell empty instead of dividing.
    loco->Preis = 500;
    EXPECT_EQ(Cell(loco, 74), "-50,00 %");
    loco->Kaufpreis = 0;
    EXPECT_EQ(Cell(loco, 74), "");
    loco->Kaufpreis = -10;
    EXPECT_EQ(Cell(loco, 74), "");
    // Condition 0 shows "---", 10 the top text, and a value past 10 its bare number.
    loco->Zustand = 0;
    EXPECT_EQ(Cell(loco, 44), "---");
    loco->Zustand = 10;
    EXPECT_EQ(Cell(loco, 44), "Practically new");
    loco->Zustand = 11;
    EXPECT_EQ(Cell(loco, 44), "11");
    // The American measure swaps only the unit; the number keeps the locale's decimal comma.
    s.Measure = Laengen::Amerika;
    EXPECT_EQ(Cell(loco, 28), "215,50 lines");
}

TEST_F(CellFixture, SizesNeverEnteredShowEmptyCells) {
    // Length, width, height and weight of 0 (and their totals) were never entered: no "0,00 mm".
    loco->Laenge = loco->Breite = loco->Hoehe = loco->Gewicht = 0;
    for (int id : {28, 79, 80, 93, 29, 94}) EXPECT_EQ(Cell(loco, id), "") << id;
    // A wish model with a length has no total length, but its own length shows.
    loco->Laenge = 215.5;
    loco->Hoehe = -1;
    loco->Stueck = 0;
    EXPECT_EQ(Cell(loco, 28), "215,50 mm");
    EXPECT_EQ(Cell(loco, 93), "");
    EXPECT_EQ(Cell(loco, 80), "-1,00 mm") << "only 0 means empty";
}

TEST_F(CellFixture, HeadersWithCatalogueNameAndExtraCaptions) {
    // Built once, yet the later changes to s and c show up in its headers, so it reads both at
    // each call.
    CellFormatter f(c, s, loc);
    EXPECT_EQ(f.Header(6), "Catalogue no.");
    EXPECT_EQ(f.Header(3), "Art-Number");
    EXPECT_EQ(f.Header(74), "Increase in value");
    EXPECT_EQ(f.Header(26), "");
    s.Sammlerkatalog = "Kovex-";
    EXPECT_EQ(f.Header(6), "Kovex-number");
    // All articles: the categories agree on extra field 1 after trimming, extra field 2 is blank.
    EXPECT_EQ(f.Header(101), "Umbau");
    EXPECT_EQ(f.Header(102), "Extra 2");
    EXPECT_EQ(f.Header(111), "Extra 11");
    // Once the trimmed captions differ, the all-articles view falls back to the default caption,
    // while a single category shows its own.
    c.categories[1].ZusatzB[0] = "Umbauten";
    c.RecomputeExtraCaptions();
    EXPECT_EQ(f.Header(101), "Extra 1");
    c.currentCategory = 2;
    EXPECT_EQ(f.Header(101), "Umbauten");
    c.currentCategory = 1;
    EXPECT_EQ(f.Header(102), "Extra 2");
}

TEST_F(CellFixture, ExtraFieldCellFollowsTheArticlesCategory) {
    loco->Zusatz[0] = track->Zusatz[0] = "neu lackiert";
    // Only the loco's category turns extra field 1 on, so the same text shows for it alone.
    c.categories[0].Zusatz[0] = true;
    EXPECT_EQ(Cell(loco, 101), "neu lackiert");
    EXPECT_EQ(Cell(track, 101), "");
}

} // namespace
} // namespace kv
