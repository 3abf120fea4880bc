/*
 * Turns an article record and its category into the texts and visibility of every label pair in
 * the detail view, and adds helpers for captions, dates, money, sizes and the view's picture and
 * screen fitting. The table kPairs gives each label a visibility rule, read from the category
 * flags and collection switches, and a text rule, read from the article and the lookup sources.
 * DetailPairs walks that table in order, and DetailPairVisible looks up one label in it. The text
 * rules call the helper functions below, which fall back to plain field values, empty strings or
 * "?" when a lookup source or value is missing.
 */
#include "core/article/DetailTexts.h"

#include <algorithm>
#include <cmath>

#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/Ascii.h"
#include "core/text/DatePatterns.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "core/view/CellFormatter.h"

namespace kv {

namespace {

// Dates the calendar can write: 0001-01-01 .. 9999-12-31.
constexpr double kFirstDate = -693593.0;
// FormattableDate compares with <, so this value is already outside the range.
constexpr double kLastDate = 2958466.0;

// A text of blanks alone counts as blank.
bool Blank(std::string_view s) {
    return Trim(s).empty();
}

// NaN and infinity fail isfinite before the range test.
bool FormattableDate(double d) {
    return std::isfinite(d) && d >= kFirstDate && d < kLastDate;
}

// The search ignores case and returns the first match as a pointer into the list, or nullptr when
// none matches.
const THilfsDB* FindEntryByKuerzel(const THilfsDBList& list, std::string_view kuerzel) {
    for (int i = 0; i < list.Count(); ++i)
        if (EqualsIgnoringCase(list.Items(i).Kuerzel, kuerzel)) return &list.Items(i);
    return nullptr;
}

// A length of 0 was never entered: the label stays empty rather than reading "0,00 mm".
std::string SizeText(double length, Laengen measure, const LocaleFormats& loc) {
    return length == 0 ? std::string() : FormatLength(length, measure, loc);
}

using K = TKategorie;
using SW = CollectionSwitches;
using Visible = bool (*)(const K&, const SW&);
using Text = std::string (*)(const TDaten&, const DetailSources&);

// Both rules are plain function pointers, which the capture-free lambdas below convert to.
struct PairRule {
    std::string_view label;
    Visible visible;
    Text text;
};

// The visibility is one category flag; the collection switches are ignored.
#define KV_FLAG(f) [](const K& k, const SW&) { return k.f; }
// The explicit return type converts the field to std::string.
#define KV_FIELD(f) [](const TDaten& a, const DetailSources&) -> std::string { return a.f; }
#define KV_MONEY(expr) [](const TDaten& a, const DetailSources& s) { return s.money.Format(expr); }
// The length goes through SizeText, so a zero length leaves the label empty; it is written in the
// measure from the settings.
#define KV_LENGTH(expr)                                                                                      \
    [](const TDaten& a, const DetailSources& s) { return SizeText(expr, s.settings.Measure, s.locale); }
// The label comes from literal pasting ("AnzZusatz" #n gives "AnzZusatz1"), and n from 1 to 11
// indexes Zusatz[n - 1] for both the flag and the field.
#define KV_EXTRA(n)                                                                                          \
    {                                                                                                        \
        "AnzZusatz" #n, [](const K& k, const SW&) { return k.Zusatz[n - 1]; },                               \
            [](const TDaten& a, const DetailSources&) -> std::string { return a.Zusatz[n - 1]; }             \
    }

// The order of this table is the order of DetailPairs, and the first entry with a label answers
// DetailPairVisible. The labels are the names the data sheet looks up.
const PairRule kPairs[] = {
    // Page "Allgemeine Daten"
    {"AnzBahngesellschaft", KV_FLAG(Bahngesell),
     [](const TDaten& a, const DetailSources& s) {
         // Without lookup lists the short railway code is shown as it is.
         return s.lookups ? RailwayLongName(a, *s.lookups, s.settings.Kontinent) : a.Bahngesell.str();
     }},
    {"AnzFirma", KV_FLAG(Firma),
     [](const TDaten& a, const DetailSources& s) {
         // Without address lists the raw manufacturer field is shown.
         return s.addresses ? ManufacturerDisplayName(a.Firma, *s.addresses) : a.Firma.str();
     }},
    {"AnzNummer", KV_FLAG(Nummer),
     [](const TDaten& a, const DetailSources&) { return ArticleNumberText(a); }},
    {"AnzSammlernummer", [](const K& k, const SW& sw) { return k.Sammlernummer && sw.sammlerkatalogAktiv; },
     KV_FIELD(Sammlernummer)},
    {"AnzBetriebsnr", KV_FLAG(Betriebsnr), KV_FIELD(Betriebsnr)},
    {"AnzArt", KV_FLAG(Art), KV_FIELD(Art)},
    {"AnzTendertyp", [](const K& k, const SW&) { return k.Tendertyp || k.Pantographentyp; },
     [](const TDaten& a, const DetailSources& s) {
         // The pair is visible under either flag, but its text follows DetailTenderPair: a
         // category with Pantographentyp shows the pantograph type instead of the tender type.
         return (DetailTenderPair(s.category).pantograph ? a.Pantographentyp : a.Tendertyp).str();
     }},
    {"AnzAchsfolge", KV_FLAG(Achsfolge), KV_FIELD(Achsfolge)},
    {"AAchsfolgeTender", KV_FLAG(AchsfolgeTender), KV_FIELD(AchsfolgeTender)},
    {"AnzFarbgebung", KV_FLAG(Farbgebung), KV_FIELD(Farbe)},
    {"AnzStueck", KV_FLAG(Stueck),
     [](const TDaten& a, const DetailSources&) { return std::to_string(a.Stueck); }},
    {"AnzPreis", KV_FLAG(Katalogwert), KV_MONEY(a.Preis)},
    {"AnzGesamtPreis", [](const K& k, const SW&) { return k.Katalogwert && k.Stueck; },
     KV_MONEY(a.TotalValue())},
    {"AnzSchaetzwert", KV_FLAG(Schaetzwert), KV_MONEY(a.Schaetzwert)},
    {"AnzSchaetzwertGes", [](const K& k, const SW&) { return k.Schaetzwert && k.Stueck; },
     KV_MONEY(a.TotalEstimate())},
    {"AnzKaufpreis", KV_FLAG(Kaufpreis), KV_MONEY(a.Kaufpreis)},
    {"AnzKaufpreisGes", [](const K& k, const SW&) { return k.Kaufpreis && k.Stueck; },
     KV_MONEY(a.TotalPurchasePrice())},
    {"AnzWertsteigerung", [](const K& k, const SW&) { return k.Kaufpreis && k.Katalogwert; },
     [](const TDaten& a, const DetailSources& s) {
         // Only the text is kept here; the red flag for a loss is dropped.
         return IncreaseInValueText(a.Preis, a.Kaufpreis, s.locale).text;
     }},
    {"AnzKaufdatum", KV_FLAG(Kaufdatum),
     [](const TDaten& a, const DetailSources& s) {
         // DetailDateText turns a missing or unwritable date into "?".
         return DetailDateText(a.Kaufdatum, s.locale.shortDateFormat);
     }},
    {"AnzWartung", KV_FLAG(Wartung),
     [](const TDaten& a, const DetailSources& s) {
         return DetailDateText(a.Wartung, s.locale.shortDateFormat);
     }},
    {"AModellart", KV_FLAG(Modellart), KV_FIELD(Modellart)},
    {"ALieferbar", [](const K& k, const SW&) { return k.Lieferbarkeit && (k.LieferbarAb || k.LieferbarBis); },
     [](const TDaten& a, const DetailSources& s) { return AvailabilityText(a, s.category); }},
    {"AKatalog", [](const K& k, const SW&) { return k.Katalogjahr || k.Katalogseite; },
     [](const TDaten& a, const DetailSources&) { return CatalogueText(a); }},
    {"AnzLaenge", KV_FLAG(Laenge), KV_LENGTH(a.Laenge)},
    {"AnzGLaenge", KV_FLAG(Laenge), KV_LENGTH(a.Laenge* a.Stueck)},
    {"ABreite", KV_FLAG(Breite), KV_LENGTH(a.Breite)},
    {"AHoehe", KV_FLAG(Hoehe), KV_LENGTH(a.Hoehe)},
    {"AnzGewicht", KV_FLAG(Gewicht),
     [](const TDaten& a, const DetailSources& s) { return WeightText(a, s.locale); }},
    {"AnzEpoche", KV_FLAG(Epoche), KV_FIELD(Epoche)},
    {"AnzZugnummer", KV_FLAG(Zugnummer), KV_FIELD(Zugnummer)},
    {"AnzDigi_Adresse", KV_FLAG(Digitaladresse), KV_FIELD(Digitaladresse)},
    {"AnzDigi_NEM", KV_FLAG(Digitalschnittstelle), KV_FIELD(Digitalschnittstelle)},
    {"AnzHaendler", KV_FLAG(Haendler), KV_FIELD(Haendler)},
    {"AnzLagerort", KV_FLAG(Aufbewahrungsort), KV_FIELD(Aufbewahrungsort)},
    {"AInventarnummer", KV_FLAG(Inventarnummer), KV_FIELD(Inventarnummer)},
    // Page "Weitere Daten"
    {"AnzOVP", KV_FLAG(Originalverpackung),
     [](const TDaten& a, const DetailSources&) { return YesNo(a.Originalverpackung); }},
    {"AnzGealtert", KV_FLAG(Gealtert),
     [](const TDaten& a, const DetailSources&) { return YesNo(a.Alterung); }},
    {"AnzIstRauchgenerator", KV_FLAG(IstRauchgenerator),
     [](const TDaten& a, const DetailSources&) { return YesNo(a.IstRauchgenerator); }},
    {"AnzIstBeleuchtung", [](const K& k, const SW&) { return k.IstIB || k.IstSB; },
     [](const TDaten& a, const DetailSources& s) { return LightingText(a, s.category); }},
    {"AAnzHaftreifen", KV_FLAG(AnzahlHaftreifen),
     [](const TDaten& a, const DetailSources&) { return CountOrEmpty(a.AnzHaftreifen); }},
    {"AKupplungsart", KV_FLAG(Kupplungsart), KV_FIELD(Kupplungsart)},
    {"AnzSeriennummer", KV_FLAG(Seriennummer), KV_FIELD(Seriennummer)},
    {"AAuflage", KV_FLAG(Auflage),
     [](const TDaten& a, const DetailSources&) { return CountOrEmpty(a.Auflage); }},
    {"AVerbesserungen", KV_FLAG(Verbesserungen), KV_FIELD(Verbesserung)},
    {"AModellzustand", KV_FLAG(Modellzustand),
     [](const TDaten& a, const DetailSources&) { return ConditionText(a.Zustand); }},
    {"AnzWappen", KV_FLAG(Wappen), KV_FIELD(Wappen)},
    {"AnzName", KV_FLAG(Modellname), KV_FIELD(Name)},
    {"ABahngesell_Ur", KV_FLAG(Bahngesell_Ur), KV_FIELD(Bahngesellschaft_Ur)},
    {"ABetriebsnummer_Ur", KV_FLAG(Betriebsnr_Ur), KV_FIELD(Betriebsnummer_Ur)},
    {"AnzLichtwechsel", KV_FLAG(Lichtwechsel), KV_FIELD(Lichtwechsel)},
    {"ASignalbegriffe", KV_FLAG(Signalbegriffe), KV_FIELD(Signalbegriffe)},
    {"AVorsignalbegriffe", KV_FLAG(Vorsignalbegriffe), KV_FIELD(Vorsignalbegriffe)},
    KV_EXTRA(1),
    KV_EXTRA(2),
    KV_EXTRA(3),
    KV_EXTRA(4),
    KV_EXTRA(5),
    KV_EXTRA(6),
    KV_EXTRA(7),
    KV_EXTRA(8),
    KV_EXTRA(9),
    KV_EXTRA(10),
    KV_EXTRA(11),
    // Page "Ersatzteilliste"
    {"AnzInnenbeleuchtung", KV_FLAG(Innenbeleuchtung), KV_FIELD(IB)},
    {"AnzErsatzbirne", KV_FLAG(ErsatzIB), KV_FIELD(IBErs)},
    {"AnzSchlussbeleuchtung", KV_FLAG(Schlussbeleuchtung), KV_FIELD(SB)},
    {"AnzErsatzbirneSchluss", KV_FLAG(ErsatzSB), KV_FIELD(SBErs)},
    {"AnzMittelschleifer", [](const K& k, const SW& sw) { return k.Mittelschleifer && sw.mittelleiterAktiv; },
     KV_FIELD(Mittelschleifer)},
    {"AnzErsatzmotor", KV_FLAG(Ersatzmotor), KV_FIELD(Motor)},
    {"AnzHaftreifen", KV_FLAG(Haftreifen), KV_FIELD(Haftreifen)},
    {"AnzKohle", KV_FLAG(Kohle), KV_FIELD(Kohle)},
    {"AnzKupplung", KV_FLAG(Kupplung), KV_FIELD(Kupplung)},
    {"AnzDigitaldecoder", KV_FLAG(Digitaldecoder), KV_FIELD(Decoder)},
    {"AnzPlatine", KV_FLAG(Platine), KV_FIELD(Platine)},
    {"AnzGehaeuse", KV_FLAG(Gehaeuse), KV_FIELD(Gehaeuse)},
    {"AnzFahrgestell", KV_FLAG(Fahrgestell), KV_FIELD(Fahrgestell)},
    {"AnzBodenplatte", KV_FLAG(Bodenplatte), KV_FIELD(Bodenplatte)},
    {"AnzGewichte", KV_FLAG(Gewichte), KV_FIELD(Gewichte)},
    {"AnzFenstereinsatz", KV_FLAG(Fenstereinsatz), KV_FIELD(Fenstereinsatz)},
    {"AnzKardanwelle", KV_FLAG(Kardanwelle), KV_FIELD(Kardanwelle)},
    {"AnzGetriebe", KV_FLAG(Getriebe), KV_FIELD(Getriebe)},
    {"AnzSchneckensatz", KV_FLAG(Schneckensatz), KV_FIELD(Schneckensatz)},
    {"AnzRadsatz", KV_FLAG(Radsatz), KV_FIELD(Radsatz)},
    {"AnzRadsatzHaftreifen", KV_FLAG(RadsatzHaftreifen), KV_FIELD(RadsatzHaftreifen)},
    {"AnzDrehgestell", KV_FLAG(Drehgestell), KV_FIELD(Drehgestell)},
    {"AnzKupplungskammer", KV_FLAG(Kupplungskammer), KV_FIELD(Kupplungskammer)},
    {"AnzStromabnehmer", KV_FLAG(Stromabnehmer), KV_FIELD(Pantographen)},
    {"AnzRauchgenerator", KV_FLAG(Rauchgenerator), KV_FIELD(Rauchgenerator)},
    {"AnzReedkontakt", KV_FLAG(Reedkontakt), KV_FIELD(Reedkontakt)},
    {"AAngelegt", [](const K&, const SW&) { return true; },
     [](const TDaten& a, const DetailSources& s) { return TimeStampText(a.Angelegt, s.locale); }},
    {"AGeaendert", [](const K&, const SW&) { return true; },
     [](const TDaten& a, const DetailSources& s) { return TimeStampText(a.Geaendert, s.locale); }},
    {"AInventarnummer2", KV_FLAG(Inventarnummer), KV_FIELD(Inventarnummer)},
    {"Anlagedatum", [](const K&, const SW&) { return true; },
     [](const TDaten& a, const DetailSources& s) { return TimeStampsLine(a, s.locale); }},
};

#undef KV_FLAG
#undef KV_FIELD
#undef KV_MONEY
#undef KV_LENGTH
#undef KV_EXTRA

} // namespace

// The railway and the series are added only when the category shows them and they are non-empty,
// each followed by a blank. For example, "AB", "101" and "Lok" give "AB 101 Lok".
std::string DetailCaption(const TDaten& a, const TKategorie& k) {
    std::string out;
    if (!a.Bahngesell.empty() && k.Bahngesell) out += a.Bahngesell + " ";
    if (!a.Baureihe.empty() && k.Baureihe) out += a.Baureihe + " ";
    out += a.Beschreibung;
    // Blank trims, so a caption of blanks alone also falls back to the article type.
    return Blank(out) ? a.Art.str() : out;
}

// List 1 is read for Europe and list 2 otherwise. The code joined with the epoch (for example
// "AB;III") is tried first, then the code alone, and the code itself is the last fallback.
std::string RailwayLongName(const TDaten& a, const THilfsDBLists& lookups, Bahnen kontinent) {
    const int index = kontinent == Bahnen::Europa ? 1 : 2;
    // When there are too few lookup lists, the short code is returned.
    if (index >= lookups.Count()) return a.Bahngesell;
    const THilfsDBList& list = lookups.Items(index);
    if (const THilfsDB* e = FindEntryByKuerzel(list, a.Bahngesell + ";" + a.Epoche)) return e->Name;
    if (const THilfsDB* e = FindEntryByKuerzel(list, a.Bahngesell)) return e->Name;
    return a.Bahngesell;
}

// Only the first address list is searched, ignoring case on the short name; the first match gives
// its display name.
std::string ManufacturerDisplayName(const std::string& firma, const TAddressLists& addresses) {
    if (addresses.Count() < 1) return firma;
    const TAddressList& list = addresses.Items(0);
    for (int i = 0; i < list.Count(); ++i)
        if (EqualsIgnoringCase(list.Items(i).Kuerzel, firma)) return list.Items(i).Anzeigename;
    return firma;
}

// Empty prefix and suffix add no blanks. Prefix "X", number "1234", suffix "B" and Kinematik give
// "X 1234 B K".
std::string ArticleNumberText(const TDaten& a) {
    std::string out;
    if (!a.NummerPraefix.empty()) out += a.NummerPraefix + " ";
    out += a.Nummer;
    if (!a.NummerSuffix.empty()) out += " " + a.NummerSuffix;
    if (a.Kinematik) out += " K";
    return out;
}

// The increase is a percentage of the purchase price: a price of 150 against a purchase price of
// 100 gives 50, written with two decimals and " %".
IncreaseText IncreaseInValueText(double preis, double kaufpreis, const LocaleFormats& loc) {
    // A purchase price of zero, a negative one or NaN gives the no-value text, never red.
    if (!(kaufpreis > 0)) return {std::string(kNoValueText), false};
    const double increase = (preis - kaufpreis) / kaufpreis * 100.0;
    // This catches an infinite or NaN price, which the test above lets through.
    if (!std::isfinite(increase)) return {std::string(kNoValueText), false};
    std::string text = FormatNumber(increase, 2, loc) + " %";
    // Red marks a loss, judged from the formatted text starting with a minus sign.
    const bool red = text.starts_with('-');
    return {std::move(text), red};
}

// A condition without a name is shown as its number.
std::string ConditionText(int32_t zustand) {
    const std::string_view name = ConditionName(zustand);
    return name.empty() ? std::to_string(zustand) : std::string(name);
}

// The no-date marker and dates outside the calendar range become "?".
std::string DetailDateText(double date, std::string_view pattern) {
    if (date == kNoDate || !FormattableDate(date)) return "?";
    return FormatDate(date, pattern);
}

// Only the range is checked here, not kNoDate; an unwritable stamp reads "? h".
std::string TimeStampText(double stamp, const LocaleFormats& loc) {
    if (!FormattableDate(stamp)) return "? h";
    return FormatDate(stamp, TimeStampPattern(loc.shortDateFormat)) + " h";
}

std::string TimeStampsLine(const TDaten& a, const LocaleFormats& loc) {
    return "Created: " + TimeStampText(a.Angelegt, loc) + "  |  " +
           "Last changed: " + TimeStampText(a.Geaendert, loc);
}

std::string AvailabilityText(const TDaten& a, const TKategorie& k) {
    std::string out;
    if (!Blank(a.LieferbarAb) && k.LieferbarAb) out = "since " + a.LieferbarAb + " ";
    if (k.LieferbarBis && !a.Lieferbar)
        out += "until " + (Blank(a.LieferbarBis) ? std::string("????") : a.LieferbarBis.str());
    return out;
}

std::string CatalogueText(const TDaten& a) {
    const bool noYear = Blank(a.KatalogJahr);
    const bool noPage = Blank(a.Katalogseite);
    if (noYear && noPage) return {};
    return (noYear ? std::string("????") : Trim(a.KatalogJahr)) + ", page " +
           (noPage ? std::string("???") : a.Katalogseite.str());
}

// The total is weight times pieces; a weight of 0 leaves the label empty.
std::string WeightText(const TDaten& a, const LocaleFormats& loc) {
    if (a.Gewicht == 0) return {};
    return FormatNumber(a.Gewicht, 2, loc) + " g (total: " + FormatNumber(a.Gewicht * a.Stueck, 2, loc) +
           " g)";
}

std::string NoAddressMessage(std::string_view shownName) {
    return "The address book holds no address for \"" + std::string(shownName) + "\".";
}

// The lights present come first. A category with both flags and neither light present reads only
// "No interior lighting", because IstIB is checked first.
std::string LightingText(const TDaten& a, const TKategorie& k) {
    if (a.IBVorhanden && a.SBVorhanden) return "With interior and tail lights";
    if (a.IBVorhanden) return "With interior lighting";
    if (a.SBVorhanden) return "With tail lights";
    if (k.IstIB) return "No interior lighting";
    if (k.IstSB) return "No tail lights";
    return {};
}

// Zero and negative counts show as empty.
std::string CountOrEmpty(int32_t n) {
    return n < 1 ? std::string() : std::to_string(n);
}

// Pantographentyp wins, so a category with both flags gets the collector caption.
TenderPair DetailTenderPair(const TKategorie& k) {
    if (k.Pantographentyp) return {"Collector type:", true};
    return {"Tender type:", false};
}

// One entry per table rule, visible or not, in table order, each with its text already computed.
std::vector<DetailPair> DetailPairs(const TDaten& a, const DetailSources& s) {
    std::vector<DetailPair> out;
    out.reserve(std::size(kPairs));
    for (const PairRule& r : kPairs)
        out.push_back({std::string(r.label), r.text(a, s), r.visible(s.category, s.switches)});
    return out;
}

// An unknown label gives nullopt rather than false.
std::optional<bool> DetailPairVisible(std::string_view label, const TKategorie& k,
                                      const CollectionSwitches& sw) {
    for (const PairRule& r : kPairs)
        if (r.label == label) return r.visible(k, sw);
    return std::nullopt;
}

// The extra captions are copied index by index from ZusatzB, as many as the extras hold.
DetailCaptions DetailCaptionsFor(const TKategorie& k, const Settings& s) {
    DetailCaptions c;
    c.tender = DetailTenderPair(k).caption;
    c.collector = CollectorNumberCaption(s.Sammlerkatalog);
    for (std::size_t i = 0; i < c.extras.size(); ++i) c.extras[i] = k.ZusatzB[i];
    return c;
}

// The thumbnail alternates between 1 and 2, starting with the one not shown last. last = 1 tries 2
// and then 1, and any other value tries 1 and then 2. It gives nullopt when tryShow fails for
// both.
std::optional<int> AdvanceThumbnail(int last, const std::function<bool(int)>& tryShow) {
    int next = last == 1 ? 2 : 1;
    for (int tries = 0; tries < 2; ++tries, next = next == 1 ? 2 : 1)
        if (tryShow(next)) return next;
    return std::nullopt;
}

// The picture is only ever shrunk, by the larger of the two ratios, then truncated and centred.
// For example, 800 by 600 in a 400 by 400 box gives factor 2, a 400 by 300 picture, x = 0 and y =
// 50.
PictureRect FitPictureIntoBox(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    double factor = 1.0;
    if (pictureWidth > boxWidth || pictureHeight > boxHeight)
        factor = std::max(static_cast<double>(pictureWidth) / boxWidth,
                          static_cast<double>(pictureHeight) / boxHeight);
    PictureRect r;
    r.width = static_cast<int>(pictureWidth / factor);
    r.height = static_cast<int>(pictureHeight / factor);
    r.x = (boxWidth - r.width) / 2;
    r.y = (boxHeight - r.height) / 2;
    return r;
}

DetailScreenFit FitDetailViewToScreen(int viewWidth, int viewHeight, int memoHeight, int screenWidth,
                                      int screenHeight, bool fittedBefore) {
    DetailScreenFit fit;
    // The view and the memo shrink together by 10 while the view reaches within 30 of the screen
    // and the memo keeps at least 10. For example, view 800, memo 100 and screen 790 take five
    // steps, leaving 750 and 50.
    while (viewHeight >= screenHeight - 30 && memoHeight - 10 >= 10) {
        viewHeight -= 10;
        memoHeight -= 10;
        ++fit.memoSteps;
    }
    // Widening is asked for only on the first fit, and only when the view comes within 25 of the
    // screen width.
    fit.widen = !fittedBefore && viewWidth >= screenWidth - 25;
    return fit;
}

} // namespace kv
