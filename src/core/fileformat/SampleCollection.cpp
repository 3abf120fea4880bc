/*
 * Fills a collection with invented sample articles and the address lists with matching invented
 * makers and dealers, and recognises a collection made that way. All random values come from Rng,
 * a seeded std::mt19937, so the same seed gives the same articles on every platform, as long as
 * the order of the random calls stays the same. Each article's category picks a Kind, whose lists
 * and ranges give the class, description, price and length. The maker codes and dealer names are
 * shared by all three functions: AddSampleAddresses links addresses to the same codes the articles
 * carry, and MadeFromSampleCollection looks for them again.
 */
#include "core/fileformat/SampleCollection.h"

#include "core/subsidiary/TAddressLists.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/text/Ascii.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

class Rng {
public:
    explicit Rng(uint32_t seed) : engine_(seed) {}
    // The modulo gives values 0 to n-1 and Below(0) gives 0; for the small n used here the skew of
    // the modulo is negligible.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(engine_() % n); }
    // Below(100) is 0 to 99, so Chance(10) holds for 10 of the 100 values and Chance(0) is never
    // true.
    bool Chance(int percent) { return Below(100) < static_cast<uint32_t>(percent); }
    template <std::size_t N> const char* Pick(const std::array<const char*, N>& a) { return a[Below(N)]; }

private:
    std::mt19937 engine_; // the same sequence on every platform
};

// Texts are Windows-1252: \xE4 ä, \xF6 ö, \xFC ü, \xDF ß, \xC4 Ä, \xD6 Ö, \xDC Ü.
// Manufacturer short codes in lower case, as the edit window stores them.
const std::array<const char*, 10> kMakers = {"bw", "kr", "ts", "vl", "hm", "ln", "st", "gr", "pf", "ob"};
// The same index links a maker code in kMakers to a name in AddSampleAddresses, and dealer i to
// town 9 - i there.
const std::array<const char*, 10> kDealers = {"Modellbahn M\xFCller",
                                              "Spielwaren Kr\xE4mer",
                                              "Bahnhof-Shop Gr\xFCnwald",
                                              "Hobbyecke S\xFC"
                                              "d",
                                              "B\xF6rse Dortmund",
                                              "Eisenbahn-Eck",
                                              "Online-Auktion",
                                              "Modellbau Wei\xDF",
                                              "Geschenk",
                                              "Sammlerb\xF6rse K\xF6ln"};
const std::array<const char*, 12> kRailways = {"DB",
                                               "DR",
                                               "\xD6"
                                               "BB",
                                               "SBB",
                                               "SNCF",
                                               "NS",
                                               "DSB",
                                               "K.Bay.Sts.B.",
                                               "DRG",
                                               "FS",
                                               "SNCB",
                                               "DB AG"};
const std::array<const char*, 9> kEpochs = {"I", "II", "III", "IIIa", "IIIb", "IV", "V", "VI", "III-IV"};
const std::array<const char*, 8> kColours = {"rot",         "gr\xFCn",         "blau/beige",
                                             "orientrot",   "ozeanblau/beige", "schwarz",
                                             "verkehrsrot", "t\xFCrkis/beige"};
const std::array<const char*, 6> kConditions = {"OVP", "neuwertig", "bespielt", "leichte Kratzer", "", ""};
const std::array<const char*, 6> kStorage = {"Vitrine 1",
                                             "Vitrine 2",
                                             "Keller Regal A",
                                             "Dachboden Kiste 3",
                                             "Anlage",
                                             "Schrank B\xFC"
                                             "ro"};
const std::array<const char*, 5> kInterfaces = {"NEM 652", "PluX22", "Next18", "21MTC", "ohne"};

// bit is matched against the category's KatArt flags; 0 marks the fallback entry. Prices and
// lengths are ranges; maxLength 0 means no length at all.
struct Kind {
    int32_t bit;
    std::array<const char*, 8> classes;
    std::array<const char*, 6> descriptions;
    double minPrice, maxPrice, minLength, maxLength;
};

// The order matters: KindOf takes the first entry whose flag the category has, and the entry with
// bit 0 must stay last.
const Kind kKinds[] = {
    {kKatArtLok,
     {"BR 01", "BR 44", "BR 50", "E 94", "V 200", "BR 218", "E 10", "BR 103"},
     {"Schnellzug-Dampflok", "G\xFCterzug-Dampflok", "Elektrolok", "Diesellok", "Rangierlok", "Tenderlok"},
     89,
     649,
     110,
     320},
    {kKatArtTriebwagen,
     {"VT 95", "VT 98", "ET 420", "VT 11.5", "ET 403", "BR 628", "VT 08", "ET 25"},
     {"Schienenbus", "S-Bahn-Triebzug", "Dieseltriebwagen", "TEE-Triebzug", "Akku-Triebwagen", "Beiwagen"},
     79,
     520,
     150,
     900},
    {kKatArtPersonenwagen,
     {"Bm 234", "ABm 225", "WRmh 132", "B4yg", "Silberling", "Umbauwagen",
      "Donnerb\xFC"
      "chse",
      "Ci"},
     {"Schnellzugwagen 2. Kl.", "Speisewagen", "Nahverkehrswagen",
      "Gep\xE4"
      "ckwagen",
      "Liegewagen", "Steuerwagen"},
     25,
     119,
     140,
     305},
    {kKatArtGueterwagen,
     {"Gs 210", "Fals", "Eaos", "Kesselwagen", "Rungenwagen", "K\xFChlwagen", "Tds", "Shimmns"},
     {"Gedeckter G\xFCterwagen", "Selbstentladewagen", "Offener G\xFCterwagen", "Kesselwagen \"Aral\"",
      "Containertragwagen", "Bierwagen"},
     14,
     69,
     90,
     230},
    {kKatArtGleis,
     {"", "", "", "", "", "", "", ""},
     {"Gerades Gleis 180 mm", "Gebogenes Gleis R2", "Weiche links", "Weiche rechts", "Kreuzung", "Prellbock"},
     2,
     45,
     0,
     180},
    {kKatSignale,
     {"", "", "", "", "", "", "", ""},
     {"Hauptsignal", "Vorsignal", "Blocksignal", "Gleissperrsignal", "Lichtsignal Ks",
      "Formsignal zweifl\xFCgelig"},
     9,
     59,
     0,
     0},
    {kKatArtAutos,
     {"", "", "", "", "", "", "", ""},
     {"Lkw mit Anh\xE4nger", "Omnibus", "Feuerwehr", "Traktor", "Postauto", "Polizeiwagen"},
     5,
     35,
     30,
     140},
    {0,
     {"", "", "", "", "", "", "", ""},
     {"Bahnhofsgeb\xE4ude", "Stellwerk", "Lokschuppen", "Figurenset", "Trafo", "Oberleitungsmast"},
     6,
     149,
     0,
     0},
};

// A category with no matching flag falls back to the last entry.
const Kind& KindOf(const TKategorie& k) {
    for (const Kind& kind : kKinds)
        if (kind.bit != 0 && (k.KatArt & kind.bit)) return kind;
    return kKinds[std::size(kKinds) - 1];
}

// The value is a long long, so every format here must use the ll length; snprintf cuts the text at
// 63 characters.
std::string Format(const char* fmt, long long v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The value is cut, not rounded, to whole cents: lo 89, hi 649 and a draw of 5000 give 89 + 560 *
// 0.5 = 369.00.
double Money(Rng& rng, double lo, double hi) {
    double v = lo + (hi - lo) * rng.Below(10000) / 10000.0;
    return static_cast<int>(v * 100) / 100.0;
}

} // namespace

void AddSampleArticles(Collection& c, int count, uint32_t seed) {
    // At least one category is needed, because the category number below is drawn from their
    // count.
    if (c.categories.empty()) c.categories.emplace_back();
    Rng rng(seed);
    const double today = EncodeDate(2026, 12, 1);
    for (int i = 0; i < count; ++i) {
        ArticleHandle a = c.AppendArticle();
        TDaten& d = *a;
        // Category numbers are 1-based, so the draw 0 to size-1 is shifted by one and the index
        // below subtracts it again.
        int32_t cat = static_cast<int32_t>(rng.Below(static_cast<uint32_t>(c.categories.size()))) + 1;
        const TKategorie& k = c.categories[static_cast<std::size_t>(cat) - 1];
        const Kind& kind = KindOf(k);
        d.Kategorie = cat;
        // Inventory numbers continue from the collection's highest number and keep raising it.
        d.Inventarnummer = std::to_string(++c.highestItemNumber);
        d.Firma = rng.Pick(kMakers);
        // Below(89999) is 0 to 89998, so the number has five digits from 10000 to 99998.
        d.Nummer = Format("%05lld", 10000 + rng.Below(89999));
        if (rng.Chance(10)) d.NummerPraefix = "H";
        if (rng.Chance(12)) d.NummerSuffix = rng.Chance(50) ? "A" : "-1";
        d.Kinematik = rng.Chance(5);
        // 8 percent of articles have no pieces; of the rest 85 percent have one and the others 2
        // to 6.
        d.Stueck = rng.Chance(8) ? 0 : (rng.Chance(85) ? 1 : static_cast<int32_t>(2 + rng.Below(5)));
        d.Haendler = rng.Pick(kDealers);
        d.Bahngesell = rng.Pick(kRailways);
        d.Baureihe = rng.Pick(kind.classes);
        d.Beschreibung = rng.Pick(kind.descriptions);
        // The running number takes the class after its first space plus three digits, "BR 01"
        // giving for example "01 042"; a class with no space makes find return npos, which becomes
        // 0 after +1, so "Fals" gives "Fals 042".
        if (!d.Baureihe.empty())
            d.Betriebsnr =
                d.Baureihe.substr(d.Baureihe.find(' ') + 1) + " " + Format("%03lld", rng.Below(999));
        d.Farbe = rng.Pick(kColours);
        d.Epoche = rng.Pick(kEpochs);
        d.Preis = Money(rng, kind.minPrice, kind.maxPrice);
        d.Kaufpreis = rng.Chance(10) ? 0.0 : Money(rng, kind.minPrice * 0.6, kind.maxPrice);
        d.Schaetzwert = rng.Chance(40) ? 0.0 : Money(rng, kind.minPrice * 0.5, kind.maxPrice * 1.4);
        d.Kaufdatum = rng.Chance(5) ? kNoDate : today - rng.Below(365 * 30);
        d.Wartung = rng.Chance(30) ? kNoDate : today - rng.Below(365 * 3);
        // Creation time gets a fraction of a day as a time of day; the change date lies up to 399
        // whole days later.
        d.Angelegt = today - rng.Below(365 * 10) + rng.Below(86400) / 86400.0;
        d.Geaendert = d.Angelegt + rng.Below(400);
        d.KatalogJahr = Format("%lld", 1975 + rng.Below(50));
        d.Katalogseite = Format("%lld", 1 + rng.Below(400));
        d.Lieferbar = rng.Chance(40);
        d.LieferbarAb = Format("%lld", 1970 + rng.Below(50));
        // An end of delivery is given only to articles no longer deliverable.
        if (!d.Lieferbar) d.LieferbarBis = Format("%lld", 1995 + rng.Below(30));
        if (rng.Chance(15)) d.Modellart = rng.Chance(50) ? "Special model" : "Limited special model";
        // An edition size exists only for special models.
        if (!d.Modellart.empty()) d.Auflage = static_cast<int32_t>(500 + rng.Below(5000));
        // The length is drawn inclusive of both ends: 110 to 320 draws Below(211), 0 to 210,
        // giving 110 to 320. Kinds with maxLength 0 get no length and, below, no weight.
        d.Laenge =
            kind.maxLength > 0
                ? kind.minLength + rng.Below(static_cast<uint32_t>(kind.maxLength - kind.minLength + 1))
                : 0;
        d.Gewicht = d.Laenge > 0 ? 40 + rng.Below(600) : 0;
        d.Aufbewahrungsort = rng.Pick(kStorage);
        // Only locomotives and railcars get the digital and drive fields; the flag is compared
        // exactly, so KindOf's choice decides.
        if (kind.bit == kKatArtLok || kind.bit == kKatArtTriebwagen) {
            d.Digitalschnittstelle = rng.Pick(kInterfaces);
            d.Digitaladresse = Format("%lld", 1 + rng.Below(9999));
            d.Achsfolge = rng.Chance(50) ? "2'C1'" : "Bo'Bo'";
            d.IstRauchgenerator = rng.Chance(20);
            d.Lichtwechsel = rng.Chance(70) ? "wei\xDF/rot" : "";
            d.Motor = "Motor " + Format("%lld", 100 + rng.Below(900));
            d.Haftreifen = "Haftreifen 7152";
            d.AnzHaftreifen = static_cast<int32_t>(rng.Below(5));
            d.Zugnummer = Format("D %lld", 100 + rng.Below(900));
        }
        d.IBVorhanden = rng.Chance(25);
        d.Originalverpackung = rng.Chance(80);
        d.Alterung = rng.Chance(10);
        d.Zustand = static_cast<int32_t>(rng.Below(11));
        if (rng.Chance(10)) d.Name = rng.Chance(50) ? "Rheingold" : "Schwarzwald";
        if (rng.Chance(20)) d.Bild1 = "bild" + std::to_string(i + 1) + ".jpg";
        if (rng.Chance(30)) d.Zusatz[0] = rng.Pick(kConditions);
        // Every article gets a text object, mostly empty, so later code can use Text without
        // creating it.
        d.EnsureText().Text = rng.Chance(40) ? std::string("Gekauft bei ") + d.Haendler +
                                                   ".\r\nZustand gepr\xFC"
                                                   "ft, l\xE4uft ruhig."
                                             : std::string();
    }
}

void AddSampleAddresses(TAddressLists& addresses) {
    // Invented firms in invented towns; the postcodes are of no real place.
    static const std::array<const char*, 10> kMakerNames = {
        "Bergwald Modellbahnen", "Kronhagen Miniaturen",    "Tessberg Spur",      "Vellmar Lokbau",
        "Hammerfeld Modelle",    "Lindenau Bahnzubeh\xF6r", "Steinau Modellwerk", "Grauberg & S\xF6hne",
        "Pfeilstedt Feinbau",    "Obermoor Modellbau"};
    static const std::array<const char*, 10> kTowns = {"Bergwald",   "Kronhagen", "Tessberg", "Vellmar",
                                                       "Hammerfeld", "Lindenau",  "Steinau",  "Grauberg",
                                                       "Pfeilstedt", "Obermoor"};
    // The first list holds the makers and the second the dealers; without both nothing is added.
    if (addresses.Count() < 2) return;
    TAddressList& makers = addresses.Items(0);
    for (std::size_t i = 0; i < kMakers.size(); ++i) {
        // Entries already there by display name are skipped, so running this twice adds no
        // duplicates.
        if (makers.ContainsAnzeigename(kMakerNames[i])) continue;
        auto a = std::make_unique<TAddress>();
        a->Name = kMakerNames[i];
        a->Anzeigename = kMakerNames[i];
        // The short code equals the maker code the sample articles carry in Firma, which links
        // articles to these addresses.
        a->Kuerzel = kMakers[i];
        a->Strasse = "Werkstra\xDF"
                     "e";
        // House numbers run 3, 10, 17 and so on, postcodes 99010, 99021 and so on.
        a->Hausnummer = std::to_string(3 + 7 * i);
        a->PLZ = std::to_string(99010 + 11 * i);
        a->Ort = kTowns[i];
        a->Land = "Demoland";
        makers.Add(std::move(a));
    }
    // Sorting after all additions keeps the list in order whatever was in it before.
    makers.Sort();
    TAddressList& dealers = addresses.Items(1);
    for (std::size_t i = 0; i < kDealers.size(); ++i) {
        if (dealers.ContainsAnzeigename(kDealers[i])) continue;
        auto a = std::make_unique<TAddress>();
        a->Name = kDealers[i];
        a->Anzeigename = kDealers[i];
        a->Strasse = "Marktplatz";
        a->Hausnummer = std::to_string(1 + i);
        a->PLZ = std::to_string(99500 + 13 * i);
        // Dealers take the towns in reverse order: dealer 0 lives in the last town.
        a->Ort = kTowns[9 - i];
        a->Land = "Demoland";
        dealers.Add(std::move(a));
    }
    dealers.Sort();
}

// Returns true once at least three different sample maker codes and three different sample dealers
// have appeared in the articles; an empty collection gives false.
bool MadeFromSampleCollection(const Collection& c) {
    constexpr std::size_t kEnough = 3;
    std::array<bool, kMakers.size()> makers{};
    std::array<bool, kDealers.size()> dealers{};
    std::size_t makersSeen = 0, dealersSeen = 0;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        for (std::size_t i = 0; i < kMakers.size(); ++i)
            if (!makers[i] && EqualsIgnoringCase(a->Firma, kMakers[i])) {
                makers[i] = true;
                ++makersSeen;
            }
        for (std::size_t i = 0; i < kDealers.size(); ++i)
            if (!dealers[i] && a->Haendler == kDealers[i]) {
                dealers[i] = true;
                ++dealersSeen;
            }
        // The scan stops at the first article that reaches both thresholds, so a large collection
        // is not read to its end.
        if (makersSeen >= kEnough && dealersSeen >= kEnough) return true;
    }
    return false;
}

} // namespace kv
