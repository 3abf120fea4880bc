/*
 * Tests both directions of the article form. ShowArticleForm turns a TDaten record into box texts
 * and check states for an edit mode and category, and ReadArticleForm turns the boxes back into a
 * record. The Options helper fixes a German-style locale and the standard manufacturer, epoch and
 * railway that new articles start with. Further cases check round trips of shown numbers under
 * many separator pairs, the catalogue-value boxes on leaving, and date boxes on leaving.
 */
#include <gtest/gtest.h>

#include "core/article/ArticleForm.h"
#include "core/text/DateTime.h"

namespace kv {
namespace {

ArticleFormOptions Options(EditMode mode, const TKategorie* k) {
    ArticleFormOptions o;
    o.mode = mode;
    o.category = k;
    o.locale.shortDateFormat = "dd.mm.yyyy";
    o.locale.decimalSeparator = ',';
    o.locale.thousandSeparator = '.';
    o.standardHersteller = "XYZ Modellbau";
    o.standardEpoche = "III";
    // The blanks around the railway default let the first test check that it is trimmed to "DB".
    o.standardBahngesellschaft = "  DB ";
    return o;
}

TEST(ArticleForm, NewArticleStartsWithTheDefaultsOnce) {
    TKategorie k;
    TDaten r;
    r.Firma = "abc";
    bool applied = false;
    // The flag is false going in and comes back true; it is then passed unchanged to the second
    // showing below.
    ArticleForm f = ShowArticleForm(r, Options(EditMode::New, &k), applied);
    EXPECT_TRUE(applied);
    // The standard manufacturer "XYZ Modellbau" is expected to show as "xyz" in place of the
    // record's "abc".
    EXPECT_EQ(f.Text("EingabeFirma"), "xyz");
    EXPECT_EQ(f.Text("EingabeBahngesell"), "DB");
    EXPECT_EQ(f.Text("EingabeEpoche"), "III");
    // The next showing of the same article keeps the record's values.
    f = ShowArticleForm(r, Options(EditMode::New, &k), applied);
    EXPECT_EQ(f.Text("EingabeFirma"), "abc");
}

TEST(ArticleForm, ShowsNumbersDatesAndTheTenderByCategory) {
    TKategorie k;
    k.Pantographentyp = true;
    TDaten r;
    r.Kategorie = 2;
    r.Preis = 1234.5;
    r.Kaufpreis = 0;
    r.Laenge = 120;
    r.Kaufdatum = EncodeDate(2004, 12, 24);
    r.Wartung = kNoDate;
    r.Tendertyp = "T";
    r.Pantographentyp = "P";
    r.AnzHaftreifen = 0;
    r.Auflage = 0;
    bool applied = true;
    ArticleForm f = ShowArticleForm(r, Options(EditMode::Change, &k), applied);
    // 1234.5 with '.' thousands and ',' decimals at two places gives "1.234,50"; the zero purchase
    // price shows as an empty box.
    EXPECT_EQ(f.Text("EingabePreis"), "1.234,50");
    EXPECT_EQ(f.Text("EingabeKaufpreis"), "");
    EXPECT_EQ(f.Text("EingabeLaenge"), "120,00");
    EXPECT_EQ(f.Text("EingabeDatum"), "24.12.2004");
    EXPECT_EQ(f.Text("EingabeWartung"), "?");
    // With the category's Pantographentyp flag set, the tender box shows the pantograph type "P",
    // not the tender type "T".
    EXPECT_EQ(f.Text("EingabeTendertyp"), "P");
    EXPECT_EQ(f.Text("EingabeAnzHaftreifen"), "0"); // change mode shows 0 tyres
    EXPECT_EQ(f.Text("EingabeAuflage"), "");
    EXPECT_TRUE(f.withQuantity);
    f = ShowArticleForm(r, Options(EditMode::Confirm, &k), applied);
    // In Confirm mode the zero tyre count shows empty, unlike in Change mode.
    EXPECT_EQ(f.Text("EingabeAnzHaftreifen"), "");
    // A value far outside any date range shows "?" just as kNoDate does.
    EXPECT_EQ(DateBoxText(1e300, "dd.mm.yyyy"), "?");
}

// What empty boxes of a template read as, and that typed values survive a round trip.
TEST(ArticleForm, EmptyBoxesReadAsNeutralValuesByMode) {
    // Filter mode reads empty number boxes as -1 and empty dates as kFilterNoDate; Search mode
    // reads them as 0 and kNoDate.
    const struct {
        EditMode mode;
        int32_t stueck, tyres, auflage;
        double preis, kaufdatum;
    } cases[] = {
        {EditMode::Filter, -1, -1, -1, -1.0, kFilterNoDate},
        {EditMode::Search, 0, 0, 0, 0.0, kNoDate},
    };
    for (const auto& c : cases) {
        TDaten r;
        r.Kategorie = 0;
        r.Zustand = -1;
        bool applied = false;
        ArticleFormOptions o = Options(c.mode, nullptr);
        ArticleForm f = ShowArticleForm(r, o, applied);
        EXPECT_FALSE(f.withQuantity);
        EXPECT_EQ(f.Text("EingabeFirma"), "");
        // A box holding only blanks still counts as empty for the quantity.
        f.texts["EingabeStueck"] = "  ";
        TDaten out;
        out.Kategorie = 0;
        // Passing 3 here still leaves Kategorie at 0 in both modes.
        ReadArticleForm(f, o, 3, out);
        EXPECT_EQ(out.Kategorie, 0);
        EXPECT_EQ(out.Stueck, c.stueck);
        EXPECT_EQ(out.AnzHaftreifen, c.tyres);
        EXPECT_EQ(out.Auflage, c.auflage);
        EXPECT_EQ(out.Zustand, -1);
        // Every price and size field gets the same neutral value as Preis.
        for (double v :
             {out.Preis, out.Kaufpreis, out.Schaetzwert, out.Laenge, out.Breite, out.Hoehe, out.Gewicht})
            EXPECT_EQ(v, c.preis);
        EXPECT_EQ(out.Kaufdatum, c.kaufdatum);
        EXPECT_EQ(out.Wartung, c.kaufdatum);
        // A text that is no date still reads as no date.
        f.texts["EingabeDatum"] = "?";
        ReadArticleForm(f, o, 3, out);
        // Even in Filter mode "?" reads as kNoDate, not as kFilterNoDate.
        EXPECT_EQ(out.Kaufdatum, kNoDate);
    }
}

TEST(ArticleForm, ReadsTypedValuesIntoTheChosenCategory) {
    TKategorie loco;
    TDaten r;
    r.Kategorie = 1;
    bool applied = true;
    ArticleFormOptions o = Options(EditMode::New, &loco);
    ArticleForm f = ShowArticleForm(r, o, applied);
    // Firma is trimmed while Baureihe keeps its blanks, and "3x" reads as 3. Under one locale,
    // "1'234.50" reads as 1234.5 and "1.250,5" as 1250.5.
    f.texts["EingabeFirma"] = "  abc ";
    f.texts["EingabeBaureihe"] = " BR 01 ";
    f.texts["EingabeStueck"] = "3x";
    f.texts["EingabePreis"] = "1'234.50";
    f.texts["EingabeLaenge"] = " 24,5 ";
    f.texts["EingabeGewicht"] = "1.250,5";
    f.texts["EingabeDatum"] = "24.12.2004";
    f.texts["EingabeTendertyp"] = "2'2 T 34";
    f.texts["EingabeZusatz11"] = "elf";
    f.texts["EingabeReedkontakt"] = "R1";
    // Grey is the third check state; the read turns it into false.
    f.checks["EingabeKinematik"] = CheckState::Grey;
    f.checks["EingabeAlterung"] = CheckState::Checked;
    f.zustand = 8;
    ReadArticleForm(f, o, 4, r);
    // Passing 4 for the category gives Kategorie 5 in this form.
    EXPECT_EQ(r.Kategorie, 5);
    EXPECT_EQ(r.Firma, "abc");
    EXPECT_EQ(r.Baureihe, " BR 01 ");
    EXPECT_EQ(r.Stueck, 3);
    EXPECT_DOUBLE_EQ(r.Preis, 1234.5);
    EXPECT_DOUBLE_EQ(r.Laenge, 24.5);
    EXPECT_DOUBLE_EQ(r.Gewicht, 1250.5);
    EXPECT_EQ(r.Kaufdatum, EncodeDate(2004, 12, 24));
    EXPECT_EQ(r.Tendertyp, "2'2 T 34");
    EXPECT_EQ(r.Zusatz[10], "elf");
    EXPECT_EQ(r.Reedkontakt, "R1");
    EXPECT_FALSE(r.Kinematik); // grey reads as clear
    EXPECT_TRUE(r.Alterung);
    EXPECT_EQ(r.Zustand, 8);

    // Only the pages asked for are read.
    f.texts["EingabeReedkontakt"] = "R2";
    f.texts["EingabeBaureihe"] = "BR 03";
    // With kPageErsatzteile the reed contact is read again, while Baureihe keeps its earlier
    // value.
    ReadArticleForm(f, o, 4, r, kPageErsatzteile);
    EXPECT_EQ(r.Reedkontakt, "R2");
    EXPECT_EQ(r.Baureihe, " BR 01 ");
}

// What the window writes into the number boxes reads back unchanged on every system, whatever
// its thousands separator; OK must not alter a value nobody touched.
TEST(ArticleForm, ShownNumbersReadBackOnEverySystem) {
    const struct {
        char thousands;
        char decimal;
    } systems[] = {{'.', ','}, {',', '.'},    {'\'', '.'}, {'\x92', '.'},
                   {' ', ','}, {'\xA0', ','}, {'\0', ','}};
    TKategorie k;
    for (const auto& sys : systems) {
        ArticleFormOptions o = Options(EditMode::Change, &k);
        o.locale.thousandSeparator = sys.thousands;
        o.locale.decimalSeparator = sys.decimal;
        for (double v : {0.75, 24.5, 1234.5, 1234567.25}) {
            TDaten r;
            r.Kategorie = 1;
            // All seven number fields get the same value, so one read checks each of them.
            r.Preis = r.Schaetzwert = r.Kaufpreis = r.Laenge = r.Breite = r.Hoehe = r.Gewicht = v;
            bool applied = true;
            ArticleForm f = ShowArticleForm(r, o, applied);
            TDaten back;
            back.Kategorie = 1;
            ReadArticleForm(f, o, 0, back);
            // The shown text is only printed when a check fails, to tell which formatting did not
            // read back.
            const std::string shown = f.Text("EingabeGewicht");
            for (double got : {back.Preis, back.Schaetzwert, back.Kaufpreis, back.Laenge, back.Breite,
                               back.Hoehe, back.Gewicht})
                EXPECT_DOUBLE_EQ(got, v) << shown;
        }
    }
}

TEST(ArticleForm, LeavingTheCatalogueValue) {
    const struct {
        EditMode mode;
        const char *preis, *kaufpreis, *expectPreis, *expectKaufpreis, *expectSchaetzwert;
    } cases[] = {
        {EditMode::New, "25", "", "25", "25", "25"},
        {EditMode::Change, "25", "", "25", "", ""},
        {EditMode::New, "12,-", "7", "12,0", "7", "12,0"},
        {EditMode::Filter, "30", "", "30", "30", "30"},
    };
    for (const auto& c : cases) {
        ArticleForm f;
        f.texts["EingabePreis"] = c.preis;
        f.texts["EingabeKaufpreis"] = c.kaufpreis;
        LeaveCatalogueValue(f, c.mode);
        EXPECT_EQ(f.Text("EingabePreis"), c.expectPreis);
        EXPECT_EQ(f.Text("EingabeKaufpreis"), c.expectKaufpreis);
        EXPECT_EQ(f.Text("EingabeSchaetzwert"), c.expectSchaetzwert);
    }
}

TEST(ArticleForm, LeavingADateBox) {
    const struct {
        const char* text;
        EditMode mode;
        const char* expect;
        bool warn;
    } cases[] = {
        {"24122004", EditMode::New, "24.12.2004", false},
        {"31.02.2004", EditMode::New, "?", true},
        {"", EditMode::New, "?", false},
        {"", EditMode::Filter, "", false},
        {"  ", EditMode::Search, "", false},
        {"31.02.2004", EditMode::Filter, "?", true},
    };
    for (const auto& c : cases) {
        // Eight digits gain the date separators, and an impossible day gives "?" with a warning.
        // An empty box shows "?" in New mode but stays empty in Filter and Search mode.
        DateLeave d = LeaveDateBox(c.text, "dd.mm.yyyy", c.mode);
        EXPECT_EQ(d.text, c.expect) << c.text;
        EXPECT_EQ(d.warn, c.warn) << c.text;
    }
}

} // namespace
} // namespace kv
