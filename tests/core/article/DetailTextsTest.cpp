/*
 * Tests the pure text helpers behind the article details: value increase, catalogue, availability
 * and number texts, condition and count texts, unit-aware sizes, dates and time stamps, long names
 * looked up in lookup and address lists, captions, and which label pairs each category flag shows.
 * Further cases check the alternation between two thumbnails, fitting a picture into a box,
 * shrinking the detail view to the screen, and stepping between the articles of the current view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/article/DetailTexts.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/DateTime.h"
#include "core/view/ViewState.h"
#include "core/view/ViewStepping.h"

namespace kv {
namespace {

LocaleFormats German() {
    return LocaleFormats{};
} // "dd.mm.yyyy", ',' decimals, '.' thousands, euro after

TEST(DetailTexts, IncreaseInValue) {
    // The increase is (Preis - Kaufpreis) / Kaufpreis * 100: 80 against 100 gives -20 %, and
    // 12345.678 against 1 gives 1234467.8, shown with thousands separators.
    const struct {
        double preis, kaufpreis;
        const char* text;
        bool red;
    } cases[] = {
        {100, 0, "---", false},       // no purchase price
        {100, -5, "---", false},      // nor a negative one
        {80, 100, "-20,00 %", true},  // a loss is red
        {150, 100, "50,00 %", false}, // and a gain is not
        {100, 100, "0,00 %", false},   {12345.678, 1, "1.234.467,80 %", false},
        {1e308, 1e-308, "---", false}, // the computation overflows
    };
    for (const auto& c : cases) {
        IncreaseText t = IncreaseInValueText(c.preis, c.kaufpreis, German());
        EXPECT_EQ(t.text, c.text) << c.preis << " " << c.kaufpreis;
        EXPECT_EQ(t.red, c.red) << c.text;
    }
}

TEST(DetailTexts, CatalogueAvailabilityAndNumber) {
    const struct {
        const char* jahr;
        const char* seite;
        const char* text;
    } catalogue[] = {
        {"", "", ""},
        {"  ", " ", ""},
        {"2004", "", "2004, page ???"},
        {"", "12", "????, page 12"},
        {" 2004 ", "12", "2004, page 12"},
    };
    for (const auto& c : catalogue) {
        TDaten a;
        a.KatalogJahr = c.jahr;
        a.Katalogseite = c.seite;
        EXPECT_EQ(CatalogueText(a), c.text) << "[" << c.jahr << "][" << c.seite << "]";
    }

    const struct {
        bool lieferbar;
        const char* ab;
        const char* bis;
        bool kAb, kBis;
        const char* text;
    } availability[] = {
        {true, "", "", true, true, ""},
        {true, "1999", "2003", true, true, "since 1999 "}, // available: no "until"
        {false, "1999", "2003", true, true, "since 1999 until 2003"},
        {false, "", "", true, true, "until ????"},
        {false, "1999", "2003", false, true, "until 2003"},
        {false, "1999", "2003", true, false, "since 1999 "},
        {true, " ", "", true, true, ""}, // a blank "since" is left out
    };
    for (const auto& c : availability) {
        TDaten a;
        TKategorie k;
        a.Lieferbar = c.lieferbar;
        a.LieferbarAb = c.ab;
        a.LieferbarBis = c.bis;
        k.LieferbarAb = c.kAb;
        k.LieferbarBis = c.kBis;
        EXPECT_EQ(AvailabilityText(a, k), c.text);
    }

    TDaten a;
    a.Nummer = "3047";
    EXPECT_EQ(ArticleNumberText(a), "3047");
    a.NummerPraefix = "H0";
    a.NummerSuffix = "b";
    a.Kinematik = true;
    // Prefix, number, suffix and a "K" for Kinematik are joined by blanks.
    EXPECT_EQ(ArticleNumberText(a), "H0 3047 b K");
}

TEST(DetailTexts, LightingConditionLengthsWeightAndDates) {
    const struct {
        bool ib, sb, kIB, kSB;
        const char* text;
    } lighting[] = {
        {true, true, true, true, "With interior and tail lights"},
        {true, false, false, false, "With interior lighting"},
        {false, true, true, true, "With tail lights"},
        {false, false, true, true, "No interior lighting"},
        {false, false, false, true, "No tail lights"},
        {false, false, false, false, ""},
    };
    for (const auto& c : lighting) {
        TDaten a;
        TKategorie k;
        a.IBVorhanden = c.ib;
        a.SBVorhanden = c.sb;
        k.IstIB = c.kIB;
        k.IstSB = c.kSB;
        EXPECT_EQ(LightingText(a, k), c.text);
    }

    // ConditionText maps 0 to "---" and numbers past the named range to their digits; CountOrEmpty
    // blanks zero and negative counts.
    EXPECT_EQ(ConditionText(0), "---");
    EXPECT_EQ(ConditionText(3), "Heavy defects");
    EXPECT_EQ(ConditionText(10), "Practically new");
    EXPECT_EQ(ConditionText(11), "11");
    EXPECT_EQ(CountOrEmpty(0), "");
    EXPECT_EQ(CountOrEmpty(-3), "");
    EXPECT_EQ(CountOrEmpty(4), "4");

    // Lengths follow the unit option; the total is quantity times length.
    TDaten a;
    a.Stueck = 2;
    a.Laenge = 100;
    a.Gewicht = 1234.5;
    TKategorie k;
    Settings s;
    // Laengen::Amerika changes the length unit; 2 pieces of 100 give a total of 200, and 2 *
    // 1234.5 gives a total weight of 2469.
    s.Measure = Laengen::Amerika;
    const LocaleFormats loc = German();
    MoneyFormat money(loc, "EUR");
    DetailSources src{k, s, loc, money, {}, nullptr, nullptr};
    std::map<std::string, std::string> text;
    for (const DetailPair& p : DetailPairs(a, src)) text[p.label] = p.text;
    EXPECT_EQ(text["AnzLaenge"], "100,00 lines");
    EXPECT_EQ(text["AnzGLaenge"], "200,00 lines");
    EXPECT_EQ(text["AnzGewicht"], "1.234,50 g (total: 2.469,00 g)");
    // Sizes never entered leave their labels empty.
    a.Laenge = a.Gewicht = 0;
    a.Breite = 30;
    text.clear();
    for (const DetailPair& p : DetailPairs(a, src)) text[p.label] = p.text;
    for (const char* label : {"AnzLaenge", "AnzGLaenge", "AHoehe", "AnzGewicht"})
        EXPECT_EQ(text[label], "") << label;
    // Only Breite was entered, so only its label has text.
    EXPECT_EQ(text["ABreite"], "30,00 lines");

    // Dates: the no-date value and nonsense show "?"; time stamps use the short date format.
    EXPECT_EQ(DetailDateText(kNoDate, "dd.mm.yyyy"), "?");
    EXPECT_EQ(DetailDateText(1e300, "dd.mm.yyyy"), "?");
    EXPECT_EQ(DetailDateText(EncodeDate(2004, 3, 7), "dd.mm.yyyy"), "07.03.2004");
    TDaten t;
    t.Angelegt = EncodeDateTime(2004, 3, 7, 9, 5);
    t.Geaendert = EncodeDateTime(2010, 12, 31, 23, 59);
    // The time stamps add hours and minutes, two digits each, to the short date.
    EXPECT_EQ(TimeStampsLine(t, loc), "Created: 07.03.2004 09:05 h  |  Last changed: 31.12.2010 23:59 h");
}

TEST(DetailTexts, LongNamesFromTheLists) {
    THilfsDBLists lookups;
    lookups.AddList("Epochs", false);
    THilfsDBList& europe = lookups.AddList("European Railroads", true);
    // "DB;III" matches only when Epoche is III; with epoch V the plain "DB" entry is found.
    europe.Add(std::make_unique<THilfsDB>("Deutsche Bundesbahn", "DB;III"));
    europe.Add(std::make_unique<THilfsDB>("Deutsche Bahn AG", "DB"));
    THilfsDBList& america = lookups.AddList("American Railroads", true);
    america.Add(std::make_unique<THilfsDB>("Union Pacific", "UP"));

    TDaten a;
    a.Bahngesell = "DB";
    a.Epoche = "III";
    EXPECT_EQ(RailwayLongName(a, lookups, Bahnen::Europa), "Deutsche Bundesbahn");
    a.Epoche = "V";
    EXPECT_EQ(RailwayLongName(a, lookups, Bahnen::Europa), "Deutsche Bahn AG");
    EXPECT_EQ(RailwayLongName(a, lookups, Bahnen::Amerika), "DB"); // not in that list
    // Short forms match regardless of case; a name found in no list comes back as typed.
    a.Bahngesell = "up";
    EXPECT_EQ(RailwayLongName(a, lookups, Bahnen::Amerika), "Union Pacific");
    EXPECT_EQ(RailwayLongName(a, THilfsDBLists{}, Bahnen::Europa), "up"); // no lists at all

    TAddressLists addresses;
    TAddress& m = addresses.AddList("Manufacturers").AddNew();
    m.Kuerzel = "RK";
    m.Anzeigename = "Rolf Kessler Modellbau";
    // Manufacturer short forms also match regardless of case, and an unknown one is returned
    // unchanged.
    EXPECT_EQ(ManufacturerDisplayName("rk", addresses), "Rolf Kessler Modellbau");
    EXPECT_EQ(ManufacturerDisplayName("XY", addresses), "XY");
    EXPECT_EQ(ManufacturerDisplayName("RK", TAddressLists{}), "RK");
}

TEST(DetailTexts, CaptionsAndPairVisibility) {
    TDaten a;
    TKategorie k;
    a.Bahngesell = "DB";
    a.Baureihe = "BR 50";
    a.Beschreibung = "Dampflok";
    a.Art = "Lok";
    // The caption joins railway, series and description. With the category's Bahngesell flag off
    // the railway is left out, and with no series and a blank description the model type stands
    // alone.
    EXPECT_EQ(DetailCaption(a, k), "DB BR 50 Dampflok");
    k.Bahngesell = false;
    EXPECT_EQ(DetailCaption(a, k), "BR 50 Dampflok");
    a.Baureihe.clear();
    a.Beschreibung = " ";
    EXPECT_EQ(DetailCaption(a, k), "Lok");

    Settings s;
    EXPECT_EQ(DetailCaptionsFor(k, s).tender, "Tender type:");
    EXPECT_EQ(DetailCaptionsFor(k, s).collector, "Catalogue no.:");
    k.Pantographentyp = true;
    s.Sammlerkatalog = "Koll ";
    // Under Pantographentyp the tender caption becomes the collector caption, and the collector
    // number caption takes the trimmed Sammlerkatalog name.
    EXPECT_EQ(DetailCaptionsFor(k, s).tender, "Collector type:");
    EXPECT_EQ(DetailCaptionsFor(k, s).collector, "Koll number:");

    // Each row clears one flag (or switch) and names the pairs that must disappear with it.
    const struct {
        bool TKategorie::*flag;
        CollectionSwitches switches;
        std::vector<const char*> hidden;
    } cases[] = {
        {&TKategorie::Stueck, {}, {"AnzStueck", "AnzGesamtPreis", "AnzSchaetzwertGes", "AnzKaufpreisGes"}},
        {&TKategorie::Kaufpreis, {}, {"AnzKaufpreis", "AnzKaufpreisGes", "AnzWertsteigerung"}},
        {&TKategorie::Laenge, {}, {"AnzLaenge", "AnzGLaenge"}},
        {&TKategorie::Inventarnummer, {}, {"AInventarnummer", "AInventarnummer2"}},
        {&TKategorie::Lieferbarkeit, {}, {"ALieferbar"}},
        {&TKategorie::Stromabnehmer, {}, {"AnzStromabnehmer"}},
        {nullptr, {false, true}, {"AnzMittelschleifer"}}, // centre conductor switched off
        {nullptr, {true, false}, {"AnzSammlernummer"}},   // collector catalogue switched off
    };
    for (const auto& c : cases) {
        TKategorie cat;
        cat.Zusatz.fill(true);
        // Every Zusatz flag is on and, whenever a flag is cleared, both switches are on, so only
        // the listed pairs may be hidden.
        if (c.flag) cat.*c.flag = false;
        const CollectionSwitches all{true, true};
        for (const DetailPair& p : DetailPairs(
                 a, DetailSources{cat, s, LocaleFormats{}, MoneyFormat({}, ""), c.flag ? all : c.switches})) {
            const bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(),
                                             [&](const char* n) { return p.label == n; }) != c.hidden.end();
            EXPECT_EQ(p.visible, !hidden) << p.label;
        }
    }
    // Pairs with two flags need only one of them.
    TKategorie one;
    one.Katalogjahr = false;
    one.Tendertyp = false;
    EXPECT_EQ(DetailPairVisible("AKatalog", one, {}), true);
    // AnzTendertyp hides once Tendertyp is off; an unknown label gives std::nullopt rather than
    // true or false.
    EXPECT_EQ(DetailPairVisible("AnzTendertyp", one, {}), false);
    one.Katalogseite = false;
    EXPECT_EQ(DetailPairVisible("AKatalog", one, {}), false);
    EXPECT_EQ(DetailPairVisible("Nichts", one, {}), std::nullopt);
}

TEST(DetailTexts, ThumbnailTurnAndScaling) {
    // (pictures that load, last shown) -> shown next
    const struct {
        bool one, two;
        int last;
        std::optional<int> shown;
    } turns[] = {
        {true, true, 0, 1},
        {true, true, 1, 2},
        {true, true, 2, 1},
        {false, true, 0, 2},
        {true, false, 1, 1},
        {false, true, 2, 2},
        {false, false, 0, std::nullopt},
        {false, false, 1, std::nullopt},
    };
    for (const auto& t : turns) {
        std::vector<int> tried;
        // The callback reports whether picture n loads. The turn alternates between 1 and 2, skips
        // one that fails, tries at most two, and gives nullopt when neither loads.
        auto shown = AdvanceThumbnail(t.last, [&](int n) {
            tried.push_back(n);
            return n == 1 ? t.one : t.two;
        });
        EXPECT_EQ(shown, t.shown) << t.one << t.two << t.last;
        EXPECT_LE(tried.size(), 2u);
    }

    // The result is x, y, width and height, centred in the box: 100 x 50 in 239 x 104 keeps its
    // size at x = (239 - 100) / 2 = 69 and y = 27.
    EXPECT_EQ(FitPictureIntoBox(100, 50, 239, 104), (PictureRect{69, 27, 100, 50})); // never enlarged
    // 478 x 104 scales by 239 / 478 = 0.5 to 239 x 52, so y = (104 - 52) / 2 = 26.
    EXPECT_EQ(FitPictureIntoBox(478, 104, 239, 104), (PictureRect{0, 26, 239, 52})); // width decides
    EXPECT_EQ(FitPictureIntoBox(200, 520, 239, 104), (PictureRect{99, 0, 40, 104})); // height decides
    EXPECT_EQ(FitPictureIntoBox(2000, 500, 400, 300), (PictureRect{0, 100, 400, 100}));
    // A zero pixel width gives an empty rectangle.
    EXPECT_EQ(FitPictureIntoBox(0, 10, 239, 104), PictureRect{});
}

TEST(DetailTexts, ScreenFitting) {
    // A view of 560 pixels on a 1024 x 600 screen: shrinks until it is shorter than 570.
    EXPECT_EQ(FitDetailViewToScreen(710, 560, 100, 1024, 600, false).memoSteps, 0);
    EXPECT_EQ(FitDetailViewToScreen(710, 575, 100, 1024, 600, false).memoSteps, 1);
    EXPECT_EQ(FitDetailViewToScreen(710, 600, 100, 1024, 600, false).memoSteps, 4);
    EXPECT_EQ(FitDetailViewToScreen(710, 900, 40, 1024, 600, false).memoSteps, 3); // the memo keeps 10 pixels
    EXPECT_FALSE(FitDetailViewToScreen(710, 560, 100, 1024, 600, false).widen);
    // widen is set for the 710-wide view on a 730-wide screen, but not when the last argument is
    // true.
    EXPECT_TRUE(FitDetailViewToScreen(710, 560, 100, 730, 600, false).widen);
    EXPECT_FALSE(FitDetailViewToScreen(710, 560, 100, 730, 600, true).widen);
}

TEST(ViewStepping, SkipsArticlesOutsideTheView) {
    Collection c;
    c.categories.resize(2);
    std::vector<ArticleHandle> a;
    for (int32_t cat : {1, 2, 1, 1, 2}) {
        a.push_back(c.AppendArticle());
        a.back()->Kategorie = cat;
    }
    a[3]->Stueck = 0; // a wish model
    c.currentCategory = 1;
    c.wishFilter = WishFilter::NoWishModels;
    // The view holds category 1 articles that are not wish models, a[0] and a[2]: a[3] has Stueck
    // 0, and a[1] and a[4] are in category 2.
    ViewPredicate view(c, kNoPseudoMask);
    EXPECT_EQ(StepInView(a[0], StepDirection::Next, view), a[2]);
    EXPECT_EQ(StepInView(a[2], StepDirection::Next, view), nullptr);
    EXPECT_EQ(StepInView(a[2], StepDirection::Previous, view), a[0]);
    EXPECT_EQ(StepInView(a[0], StepDirection::Previous, view), nullptr);
    // Stepping from a null article gives null.
    EXPECT_EQ(StepInView(nullptr, StepDirection::Next, view), nullptr);
}

} // namespace
} // namespace kv
