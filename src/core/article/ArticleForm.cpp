/*
 * Converts an article record into the texts and check states of the edit window's boxes, keyed by
 * objectName, and reads them back. Constant tables pair each control name with a member pointer
 * into the record. The text and check tables also carry a page bit. ShowArticleForm walks the
 * tables to fill an ArticleForm, then applies the mode rules on top. ReadArticleForm walks the
 * same tables back into the record, touching only the pages asked for. The Leave functions repair
 * a box's text when focus leaves it.
 */
#include "core/article/ArticleForm.h"

#include <cmath>
#include <string>

#include "core/article/DateInput.h"
#include "core/text/Ascii.h"
#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"
#include "core/text/NumberFormat.h"

namespace kv {
namespace {

using F = TDatenFelder;

// One text-box row. `trimmed` applies only when reading back; showing copies the field unchanged.
// `page` is the bit ReadArticleForm tests before writing the field.
struct TextBox {
    std::string_view control;
    CompactString F::*field;
    unsigned page;
    bool trimmed = false; // read with blanks around it removed
};

// Every box that holds one text field as it is. The manufacturer, epoch and railway-company boxes
// are shown by the mode rules; Inventarnummer .. Bild2 are shown as they are.
constexpr TextBox kTextBoxes[] = {
    {"EingabeInventarnummer", &F::Inventarnummer, kPageDaten},
    {"EingabeFirma", &F::Firma, kPageDaten, true},
    {"EingabeNummerPraefix", &F::NummerPraefix, kPageDaten, true},
    {"EingabeNummer", &F::Nummer, kPageDaten, true},
    {"EingabeNummerSuffix", &F::NummerSuffix, kPageDaten, true},
    {"EingabeSammlernummer", &F::Sammlernummer, kPageDaten},
    {"EingabeHaendler", &F::Haendler, kPageDaten},
    {"EingabeBahngesell", &F::Bahngesell, kPageDaten},
    {"EingabeBaureihe", &F::Baureihe, kPageDaten},
    {"EingabeBetriebsnr", &F::Betriebsnr, kPageDaten},
    {"EingabeBeschreibung", &F::Beschreibung, kPageDaten},
    {"EingabeType", &F::Art, kPageDaten},
    {"EingabeFarbe", &F::Farbe, kPageDaten},
    {"EingabeModellart", &F::Modellart, kPageDaten},
    {"EingabeLieferbarAb", &F::LieferbarAb, kPageDaten},
    {"EingabeLieferbarBis", &F::LieferbarBis, kPageDaten},
    {"EingabeKatalogseite", &F::Katalogseite, kPageDaten},
    {"EingabeKatalogJahr", &F::KatalogJahr, kPageDaten},
    {"EingabeAchsfolge", &F::Achsfolge, kPageDaten},
    {"EingabeAchsfolgeTender", &F::AchsfolgeTender, kPageDaten},
    {"EingabeEpoche", &F::Epoche, kPageDaten},
    {"EingabeZugnummer", &F::Zugnummer, kPageDaten},
    {"EingabeAufbewahrungsort", &F::Aufbewahrungsort, kPageDaten},
    {"EingabeDigitalschnittstelle", &F::Digitalschnittstelle, kPageDaten},
    {"EingabeDigitaladresse", &F::Digitaladresse, kPageDaten, true},
    {"EingabeBild1", &F::Bild1, kPageDaten},
    {"EingabeBild2", &F::Bild2, kPageDaten},
    {"EingabeKupplungsart", &F::Kupplungsart, kPageWeitere},
    {"EingabeSeriennummer", &F::Seriennummer, kPageWeitere},
    {"EingabeVerbesserung", &F::Verbesserung, kPageWeitere},
    {"EingabeWappen", &F::Wappen, kPageWeitere},
    {"EingabeName", &F::Name, kPageWeitere},
    {"EingabeBahngesellschaft_Ur", &F::Bahngesellschaft_Ur, kPageWeitere},
    {"EingabeBetriebsnummer_Ur", &F::Betriebsnummer_Ur, kPageWeitere},
    {"EingabeLichtwechsel", &F::Lichtwechsel, kPageWeitere},
    {"EingabeSignalbegriffe", &F::Signalbegriffe, kPageWeitere},
    {"EingabeVorsignalbegriffe", &F::Vorsignalbegriffe, kPageWeitere},
    {"EingabeIB", &F::IB, kPageErsatzteile},
    {"EingabeIBErs", &F::IBErs, kPageErsatzteile},
    {"EingabeSB", &F::SB, kPageErsatzteile},
    {"EingabeSBErs", &F::SBErs, kPageErsatzteile},
    {"EingabeMittelschleifer", &F::Mittelschleifer, kPageErsatzteile},
    {"EingabeMotor", &F::Motor, kPageErsatzteile},
    {"EingabeHaftreifen", &F::Haftreifen, kPageErsatzteile},
    {"EingabeKohle", &F::Kohle, kPageErsatzteile},
    {"EingabeKupplung", &F::Kupplung, kPageErsatzteile},
    {"EingabeDecoder", &F::Decoder, kPageErsatzteile},
    {"EingabePlatine", &F::Platine, kPageErsatzteile},
    {"EingabeGehaeuse", &F::Gehaeuse, kPageErsatzteile},
    {"EingabeFahrgestell", &F::Fahrgestell, kPageErsatzteile},
    {"EingabeBodenplatte", &F::Bodenplatte, kPageErsatzteile},
    {"EingabeGewichte", &F::Gewichte, kPageErsatzteile},
    {"EingabeFenstereinsatz", &F::Fenstereinsatz, kPageErsatzteile},
    {"EingabeKardanwelle", &F::Kardanwelle, kPageErsatzteile},
    {"EingabeGetriebe", &F::Getriebe, kPageErsatzteile},
    {"EingabeSchneckensatz", &F::Schneckensatz, kPageErsatzteile},
    {"EingabeRadsatz", &F::Radsatz, kPageErsatzteile},
    {"EingabeRadsatzHaftreifen", &F::RadsatzHaftreifen, kPageErsatzteile},
    {"EingabeDrehgestell", &F::Drehgestell, kPageErsatzteile},
    {"EingabeKupplungskammer", &F::Kupplungskammer, kPageErsatzteile},
    {"EingabePantographen", &F::Pantographen, kPageErsatzteile},
    {"EingabeRauchgenerator", &F::Rauchgenerator, kPageErsatzteile},
    {"EingabeReedkontakt", &F::Reedkontakt, kPageErsatzteile},
};

// Bool fields shown as check boxes. Showing maps true to Checked; reading treats only Checked as
// true, so Grey reads back as false.
struct CheckBox {
    std::string_view control;
    bool F::*field;
    unsigned page;
};
constexpr CheckBox kCheckBoxes[] = {
    {"EingabeKinematik", &F::Kinematik, kPageDaten},
    {"EingabeLieferbar", &F::Lieferbar, kPageDaten},
    {"EingabeOriginalverpackung", &F::Originalverpackung, kPageWeitere},
    {"EingabeAlterung", &F::Alterung, kPageWeitere},
    {"EingabeIstRauchgenerator", &F::IstRauchgenerator, kPageWeitere},
    {"EingabeIBVorhanden", &F::IBVorhanden, kPageWeitere},
    {"EingabeSBVorhanden", &F::SBVorhanden, kPageWeitere},
};
// The same seven controls as kCheckBoxes in a different order, handed out through YesNoBoxes.
constexpr std::string_view kYesNoNames[] = {
    "EingabeKinematik",   "EingabeLieferbar",   "EingabeOriginalverpackung",
    "EingabeIBVorhanden", "EingabeSBVorhanden", "EingabeIstRauchgenerator",
    "EingabeAlterung"};

// The kind only selects the parser used when reading. Showing formats every kind the same way,
// with two decimals.
enum class Number { Money, Length, Weight };
struct NumberBox {
    std::string_view control;
    double F::*field;
    Number kind;
};
constexpr NumberBox kNumberBoxes[] = {
    {"EingabePreis", &F::Preis, Number::Money},
    {"EingabeSchaetzwert", &F::Schaetzwert, Number::Money},
    {"EingabeKaufpreis", &F::Kaufpreis, Number::Money},
    {"EingabeLaenge", &F::Laenge, Number::Length},
    {"EingabeBreite", &F::Breite, Number::Length},
    {"EingabeHoehe", &F::Hoehe, Number::Length},
    {"EingabeGewicht", &F::Gewicht, Number::Weight},
};

// Boxes kept out of the tables because they need a conversion or depend on the category, so they
// are only shown for an article with a category.
constexpr std::string_view kTender = "EingabeTendertyp";
constexpr std::string_view kStueck = "EingabeStueck";
constexpr std::string_view kDatum = "EingabeDatum";
constexpr std::string_view kWartung = "EingabeWartung";
constexpr std::string_view kAnzHaftreifen = "EingabeAnzHaftreifen";
constexpr std::string_view kAuflage = "EingabeAuflage";

// Control names are 1-based: index 0 gives "EingabeZusatz1".
std::string ExtraName(std::size_t i) {
    return "EingabeZusatz" + std::to_string(i + 1);
}

// Strips only space characters, not tabs. "  ab " gives "ab"; a string of blanks, or an empty one,
// gives "".
std::string Trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

// A name with no entry yields a reference to a static empty string, so the lookup never inserts.
// The std::less<> maps allow lookup by string_view without building a std::string.
const std::string& ArticleForm::Text(std::string_view name) const {
    static const std::string empty;
    auto it = texts.find(name);
    return it == texts.end() ? empty : it->second;
}

// A box never stored counts as Clear.
CheckState ArticleForm::Check(std::string_view name) const {
    auto it = checks.find(name);
    return it == checks.end() ? CheckState::Clear : it->second;
}

std::span<const std::string_view> YesNoBoxes() {
    return kYesNoNames;
}

std::string DateBoxText(double date, std::string_view shortDateFormat) {
    // Days from year 1 to year 9999; anything outside cannot be written as a date.
    constexpr double kFirst = -693593.0, kLast = 2958466.0;
    // The range is half-open, so kLast itself already shows "?". A formatter returning nothing
    // also falls back to "?".
    if (date == kNoDate || !std::isfinite(date) || date < kFirst || date >= kLast) return "?";
    std::string text = FormatDate(date, shortDateFormat);
    return text.empty() ? "?" : text;
}

// The order matters. The tables copy every field first, the mode rules overwrite some of those
// boxes, and the category block runs last. `defaultsApplied` is owned by the caller, so the
// defaults go in only on the first call per new article.
ArticleForm ShowArticleForm(const TDaten& r, const ArticleFormOptions& o, bool& defaultsApplied) {
    ArticleForm f;
    for (const TextBox& b : kTextBoxes) f.texts[std::string(b.control)] = r.*b.field;
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) f.texts[ExtraName(i)] = r.Zusatz[i];
    for (const CheckBox& c : kCheckBoxes)
        f.checks[std::string(c.control)] = r.*c.field ? CheckState::Checked : CheckState::Clear;

    const bool tmpl = IsTemplateMode(o.mode);
    if (o.mode == EditMode::New && !defaultsApplied) {
        // The first three characters of the standard manufacturer, trimmed and lowercased: "ABCDE"
        // gives "abc", and "  A" gives "a".
        f.texts["EingabeFirma"] =
            AsciiLowerCase(Trimmed(std::string_view(o.standardHersteller).substr(0, 3)));
        f.texts["EingabeEpoche"] = o.standardEpoche;
        f.texts["EingabeBahngesell"] = Trimmed(o.standardBahngesellschaft);
        defaultsApplied = true;
    } else if (tmpl) {
        // Templates start these boxes blank, including the number and date boxes, so nothing is
        // compared unless the user types it.
        for (std::string_view n : {kTender, kStueck, kDatum, kWartung}) f.texts[std::string(n)].clear();
        for (const NumberBox& b : kNumberBoxes) f.texts[std::string(b.control)].clear();
        for (std::string_view n :
             {"EingabeDigitaladresse", "EingabeFirma", "EingabeBahngesell", "EingabeEpoche"})
            f.texts[std::string(n)].clear();
        f.checks["EingabeLieferbar"] = CheckState::Clear;
    }
    // A template shows its digital address again like every other plain text.
    f.texts["EingabeDigitaladresse"] = r.Digitaladresse;

    // Only an article with Kategorie > 0 gets quantity, tender, number and date texts. For such a
    // record this block overwrites anything cleared above.
    if (r.Kategorie > 0) {
        f.withQuantity = true;
        f.stueck = r.Stueck;
        f.texts[std::string(kStueck)] = std::to_string(r.Stueck);
        const bool pantograph = o.category != nullptr && o.category->Pantographentyp;
        // The category's Pantographentyp flag decides which record field the tender box shows.
        // Without a category pointer, it is Tendertyp.
        f.texts[std::string(kTender)] = pantograph ? r.Pantographentyp : r.Tendertyp;
        for (const NumberBox& b : kNumberBoxes) {
            double v = r.*b.field;
            // Zero or negative values show an empty box.
            f.texts[std::string(b.control)] = v > 0 ? FormatNumber(v, 2, o.locale) : std::string();
        }
        f.texts[std::string(kDatum)] = DateBoxText(r.Kaufdatum, o.locale.shortDateFormat);
        f.texts[std::string(kWartung)] = DateBoxText(r.Wartung, o.locale.shortDateFormat);
    }

    // A positive count is always shown. Zero is shown only in change mode, and a negative count
    // shows an empty box.
    const bool showTyres = r.AnzHaftreifen > 0 || (o.mode == EditMode::Change && r.AnzHaftreifen == 0);
    f.texts[std::string(kAnzHaftreifen)] = showTyres ? std::to_string(r.AnzHaftreifen) : std::string();
    // Values below 1 show an empty box.
    f.texts[std::string(kAuflage)] = r.Auflage >= 1 ? std::to_string(r.Auflage) : std::string();
    f.zustand = r.Zustand;
    return f;
}

// Writes only the fields whose page bit is set in `pages`. For example, kPageWeitere |
// kPageErsatzteile (6) leaves every Daten field untouched. In filter mode, a box holding only
// blanks stores the matching kFilter* value instead of the parsed input.
void ReadArticleForm(const ArticleForm& f, const ArticleFormOptions& o, int chosenCategory, TDaten& r,
                     unsigned pages) {
    const bool filter = o.mode == EditMode::Filter;
    auto empty = [&](std::string_view name) { return Trimmed(f.Text(name)).empty(); };

    for (const TextBox& b : kTextBoxes)
        if (pages & b.page) r.*b.field = b.trimmed ? Trimmed(f.Text(b.control)) : f.Text(b.control);
    for (const CheckBox& c : kCheckBoxes)
        if (pages & c.page) r.*c.field = f.Check(c.control) == CheckState::Checked;

    if (pages & kPageDaten) {
        // Only an article that already has a category moves, and only when a position was chosen
        // (chosenCategory >= 0). Positions are stored 1-based: position 2 becomes Kategorie 3. The
        // pantograph test below uses this updated value.
        if (r.Kategorie > 0 && chosenCategory >= 0) r.Kategorie = chosenCategory + 1;
        r.Stueck = filter && empty(kStueck) ? kFilterNoNumber : ReadLeadingInteger(f.Text(kStueck));
        const bool pantograph = r.Kategorie > 0 && o.category != nullptr && o.category->Pantographentyp;
        (pantograph ? r.Pantographentyp : r.Tendertyp) = f.Text(kTender);
        for (const NumberBox& b : kNumberBoxes) {
            const std::string& t = f.Text(b.control);
            // The parser is chosen by kind and runs even in filter mode; for an empty filter box
            // its result is discarded.
            double v = b.kind == Number::Money    ? ReadMoneyInput(t, o.locale)
                       : b.kind == Number::Length ? ReadLengthInput(t, o.locale)
                                                  : ReadWeightInput(t, o.locale);
            r.*b.field = filter && empty(b.control) ? kFilterNoReal : v;
        }
        for (auto [name, field] : {std::pair{kDatum, &F::Kaufdatum}, std::pair{kWartung, &F::Wartung}}) {
            if (filter && empty(name)) {
                r.*field = kFilterNoDate;
                continue;
            }
            // A text that does not parse is stored as kNoDate, which DateBoxText shows as "?"
            // again.
            std::optional<double> d = ParseDate(f.Text(name), o.locale.shortDateFormat);
            r.*field = d ? *d : kNoDate;
        }
    }
    if (pages & kPageWeitere) {
        // In filter mode an empty box becomes kFilterNoNumber; otherwise the leading integer of
        // the text is stored.
        r.AnzHaftreifen =
            filter && empty(kAnzHaftreifen) ? kFilterNoNumber : ReadLeadingInteger(f.Text(kAnzHaftreifen));
        r.Auflage = filter && empty(kAuflage) ? kFilterNoNumber : ReadLeadingInteger(f.Text(kAuflage));
        // The condition and the extra fields belong to the Weitere page and are read only with it.
        r.Zustand = f.zustand;
        // Extra fields are copied untrimmed.
        for (std::size_t i = 0; i < kExtraFieldCount; ++i) r.Zusatz[i] = f.Text(ExtraName(i));
    }
}

void LeaveCatalogueValue(ArticleForm& f, EditMode mode) {
    // The catalogue value is rewritten in place by MoneyTextOnLeave, and that rewritten text is
    // what gets copied below.
    std::string& preis = f.texts["EingabePreis"];
    preis = MoneyTextOnLeave(preis);
    if (mode == EditMode::Change) return;
    // Outside change mode, a box is filled only when its text is exactly empty. A box holding
    // blanks keeps them.
    for (const char* n : {"EingabeKaufpreis", "EingabeSchaetzwert"})
        if (f.Text(n).empty()) f.texts[n] = preis;
}

DateLeave LeaveDateBox(std::string_view text, std::string_view shortDateFormat, EditMode mode) {
    // In a template a blank box returns an empty text with no warning, so the date stays out of
    // the comparison. Otherwise RepairDateInput decides both the text and the warning.
    if (IsTemplateMode(mode) && Trimmed(text).empty()) return {};
    DateInputResult r = RepairDateInput(text, shortDateFormat);
    return {r.text, r.warn};
}

} // namespace kv
