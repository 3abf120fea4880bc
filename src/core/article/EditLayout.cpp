/*
 * Builds the edit window's layout for an article's category from a static rule table. Each rule
 * ties a control's objectName to a category flag, an optional further condition and up to two
 * companion controls. `Set` turns one rule into visibility entries for the control, its "Text"
 * label and its companions. `LayOutEditWindow` has two paths. Without a category (a search or
 * filter template) almost everything is shown, and only the collection switches hide anything.
 * With a category, each rule's flag and condition decide, and then the number box geometry, the
 * tender/collector caption and the extra-field captions are worked out.
 */
#include "core/article/EditLayout.h"

namespace kv {
namespace {

using C = LayoutCondition;
using K = TKategorie;

// Rules are in page order, and the visibility list follows that order. Several rules share one
// flag: "EingabeFirma" and "EingabeFirmaLang" are both ruled by `Firma`, so they appear and
// disappear together. Rules with `hasLabel` false add no "Text" entry. Unused companion slots stay
// empty and `Set` skips them.
constexpr EditControlRule kRules[] = {
    // Page "Allgemeine Daten"
    {"EingabeInventarnummer", true, &K::Inventarnummer},
    {"EingabeFirma", true, &K::Firma},
    {"EingabeFirmaLang", false, &K::Firma},
    {"EingabeNummerPraefix", false, &K::NummerPraefix, C::WithNummer},
    {"EingabeNummer", true, &K::Nummer},
    {"EingabeNummerSuffix", false, &K::NummerSuffix, C::WithNummer},
    {"EingabeKinematik", false, &K::Kinematik},
    {"EingabeSammlernummer", true, &K::Sammlernummer, C::WithSammlerkatalog},
    {"EingabeStueck", true, &K::Stueck},
    {"EingabeHaendler", true, &K::Haendler},
    {"EingabeBahngesell", true, &K::Bahngesell},
    {"EingabeBahnGesellLang", false, &K::Bahngesell},
    {"EingabeBaureihe", true, &K::Baureihe},
    {"EingabeBetriebsnr", true, &K::Betriebsnr},
    {"EingabeBeschreibung", true, &K::Kurztext},
    {"EingabeType", true, &K::Art},
    {"EingabeFarbe", true, &K::Farbgebung},
    {"EingabePreis", true, &K::Katalogwert, C::None, {"Currency2Text"}},
    {"EingabeSchaetzwert", true, &K::Schaetzwert, C::None, {"EingabeSchaetzwertCurrency"}},
    {"EingabeKaufpreis", true, &K::Kaufpreis, C::None, {"Currency1Text"}},
    {"EingabeDatum", true, &K::Kaufdatum, C::None, {"SelectKaufdatum"}},
    {"EingabeWartung", true, &K::Wartung, C::None, {"SelectWartung"}},
    {"EingabeModellart", true, &K::Modellart},
    {"EingabeLieferbar", false, &K::Lieferbarkeit},
    {"EingabeLieferbarAb", true, &K::LieferbarAb, C::WithLieferbarkeit},
    {"EingabeLieferbarBis", true, &K::LieferbarBis, C::WithLieferbarkeitClear},
    {"EingabeKatalogJahr", true, &K::Katalogjahr},
    {"EingabeKatalogseite", true, &K::Katalogseite},
    {"EingabeAchsfolge", true, &K::Achsfolge},
    {"EingabeAchsfolgeTender", true, &K::AchsfolgeTender},
    {"EingabeLaenge", true, &K::Laenge, C::None, {"EingabeLaengeAngabe"}},
    {"EingabeBreite", true, &K::Breite, C::None, {"EingabeBreiteAngabe"}},
    {"EingabeHoehe", true, &K::Hoehe, C::None, {"EingabeHoeheAngabe"}},
    {"EingabeGewicht", true, &K::Gewicht, C::None, {"Gewichtangabe"}},
    {"EingabeEpoche", true, &K::Epoche},
    {"EingabeZugnummer", true, &K::Zugnummer},
    {"EingabeAufbewahrungsort", true, &K::Aufbewahrungsort},
    {"EingabeDigitaladresse", true, &K::Digitaladresse},
    {"EingabeDigitalschnittstelle", true, &K::Digitalschnittstelle},
    {"EingabeBild1", true, &K::Bild1, C::None, {"BildOeffnen1", "BildSuchen1"}},
    {"EingabeBild2", true, &K::Bild2, C::None, {"BildOeffnen2", "BildSuchen2"}},
    // Page "Weitere Daten"
    {"EingabeOriginalverpackung", false, &K::Originalverpackung},
    {"EingabeAlterung", false, &K::Gealtert},
    {"EingabeIstRauchgenerator", false, &K::IstRauchgenerator},
    {"EingabeIBVorhanden", false, &K::IstIB},
    {"EingabeSBVorhanden", false, &K::IstSB},
    {"EingabeAnzHaftreifen", true, &K::AnzahlHaftreifen},
    {"EingabeKupplungsart", true, &K::Kupplungsart},
    {"EingabeSeriennummer", true, &K::Seriennummer},
    {"EingabeAuflage", true, &K::Auflage},
    {"EingabeVerbesserung", true, &K::Verbesserungen},
    {"EingabeZustandbox", false, &K::Modellzustand},
    {"EingabeWappen", true, &K::Wappen},
    {"EingabeName", true, &K::Modellname},
    {"EingabeBahngesellschaft_Ur", true, &K::Bahngesell_Ur},
    {"EingabeBetriebsnummer_Ur", true, &K::Betriebsnr_Ur},
    {"EingabeLichtwechsel", true, &K::Lichtwechsel},
    {"EingabeSignalbegriffe", true, &K::Signalbegriffe},
    {"EingabeVorsignalbegriffe", true, &K::Vorsignalbegriffe},
    // Page "Ersatzteilliste"
    {"EingabeIB", true, &K::Innenbeleuchtung},
    {"EingabeIBErs", true, &K::ErsatzIB},
    {"EingabeSB", true, &K::Schlussbeleuchtung},
    {"EingabeSBErs", true, &K::ErsatzSB},
    {"EingabeMittelschleifer", true, &K::Mittelschleifer, C::WithMittelleiter},
    {"EingabeMotor", true, &K::Ersatzmotor},
    {"EingabeHaftreifen", true, &K::Haftreifen},
    {"EingabeKohle", true, &K::Kohle},
    {"EingabeKupplung", true, &K::Kupplung},
    {"EingabeDecoder", true, &K::Digitaldecoder},
    {"EingabePlatine", true, &K::Platine},
    {"EingabeGehaeuse", true, &K::Gehaeuse},
    {"EingabeFahrgestell", true, &K::Fahrgestell},
    {"EingabeBodenplatte", true, &K::Bodenplatte},
    {"EingabeGewichte", true, &K::Gewichte},
    {"EingabeFenstereinsatz", true, &K::Fenstereinsatz},
    {"EingabeKardanwelle", true, &K::Kardanwelle},
    {"EingabeGetriebe", true, &K::Getriebe},
    {"EingabeSchneckensatz", true, &K::Schneckensatz},
    {"EingabeRadsatz", true, &K::Radsatz},
    {"EingabeRadsatzHaftreifen", true, &K::RadsatzHaftreifen},
    {"EingabeDrehgestell", true, &K::Drehgestell},
    {"EingabeKupplungskammer", true, &K::Kupplungskammer},
    {"EingabePantographen", true, &K::Stromabnehmer},
    {"EingabeRauchgenerator", true, &K::Rauchgenerator},
    {"EingabeReedkontakt", true, &K::Reedkontakt},
};

// The number box's width comes from what sits beside it. For example, with a prefix box but no
// suffix box the width is 89 + 32 = 121; with neither box it is 121 + 32 = 153; with both it is
// 89.
constexpr int kNumberBoxGap = 7;
constexpr int kNumberBoxWidthAfterPrefix = 89;
constexpr int kNumberBoxWidthAfterLabel = 121;
constexpr int kNumberBoxSuffixRoom = 32;

// A control's label and companions always get the same visibility as the control itself. Entries
// are appended and never replaced.
void Set(EditLayout& layout, const EditControlRule& rule, bool visible) {
    layout.visibility.emplace_back(std::string(rule.control), visible);
    if (rule.hasLabel) layout.visibility.emplace_back(std::string(rule.control) + "Text", visible);
    for (std::string_view c : rule.companions)
        if (!c.empty()) layout.visibility.emplace_back(std::string(c), visible);
}

void SetNamed(EditLayout& layout, std::string_view name, bool visible) {
    layout.visibility.emplace_back(std::string(name), visible);
}

// `i` counts from zero and the names count from one: i = 0 with "Text" gives "EingabeZusatz1Text".
std::string ExtraName(std::size_t i, std::string_view suffix) {
    return "EingabeZusatz" + std::to_string(i + 1) + std::string(suffix);
}

} // namespace

std::span<const EditControlRule> EditControlRules() {
    return kRules;
}

// This is a linear search, and the first entry with a matching name decides.
std::optional<bool> EditLayout::Visible(std::string_view name) const {
    for (const auto& [n, v] : visibility)
        if (n == name) return v;
    return std::nullopt;
}

// Checks the category's `LieferbarBis` flag directly, so it can stand in for the rule's own flag
// and condition together.
bool LieferbarBisVisible(const TKategorie& category, bool lieferbarChecked) {
    return category.Lieferbarkeit && category.LieferbarBis && !lieferbarChecked;
}

EditLayout LayOutEditWindow(const TKategorie* category, const CollectionSwitches& switches,
                            bool lieferbarChecked) {
    EditLayout layout;
    // Template path: the category flags are not consulted. The Nummer and Lieferbarkeit conditions
    // do not apply here, so prefix, suffix and "bis:" are all shown.
    if (category == nullptr) {
        layout.templateLayout = true;
        SetNamed(layout, "Kategoriewahl", false);
        SetNamed(layout, "KategoriewahlText", false);
        for (const EditControlRule& rule : kRules) {
            bool visible = rule.condition == C::WithSammlerkatalog ? switches.sammlerkatalogAktiv
                           : rule.condition == C::WithMittelleiter ? switches.mittelleiterAktiv
                                                                   : true;
            Set(layout, rule, visible);
        }
        // `numberBox`, `tenderCaption` and `extraCaptions` are left empty on this path, which
        // tells the window to keep its current values.
        SetNamed(layout, "EingabeStueckUpDown", false);
        SetNamed(layout, "EingabeTendertyp", true);
        SetNamed(layout, "EingabeTendertypText", true);
        SetNamed(layout, "EingabeZusatzBox", true);
        for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
            SetNamed(layout, ExtraName(i, ""), true);
            SetNamed(layout, ExtraName(i, "Text"), true);
        }
        SetNamed(layout, "Zust_Ignorieren", true);
        return layout;
    }

    const TKategorie& k = *category;
    SetNamed(layout, "Kategoriewahl", true);
    SetNamed(layout, "KategoriewahlText", true);
    for (const EditControlRule& rule : kRules) {
        // The rule's pointer-to-member picks the category's flag for this control.
        bool visible = k.*rule.flag;
        switch (rule.condition) {
        case C::None:
            break;
        case C::WithNummer:
            visible = visible && k.Nummer;
            break;
        case C::WithLieferbarkeit:
            visible = visible && k.Lieferbarkeit;
            break;
        case C::WithLieferbarkeitClear:
            // Replaces the flag result rather than combining with it, because
            // `LieferbarBisVisible` already includes the `LieferbarBis` flag.
            visible = LieferbarBisVisible(k, lieferbarChecked);
            break;
        case C::WithSammlerkatalog:
            visible = visible && switches.sammlerkatalogAktiv;
            break;
        case C::WithMittelleiter:
            visible = visible && switches.mittelleiterAktiv;
            break;
        }
        Set(layout, rule, visible);
    }
    SetNamed(layout, "EingabeStueckUpDown", k.Stueck);
    SetNamed(layout, "Zust_Ignorieren", false);

    // The prefix and suffix only count when the number itself is shown, matching the `WithNummer`
    // condition applied above.
    const bool prefix = k.Nummer && k.NummerPraefix;
    const bool suffix = k.Nummer && k.NummerSuffix;
    NumberBoxGeometry g;
    g.anchor = prefix ? NumberBoxGeometry::Anchor::PrefixBox : NumberBoxGeometry::Anchor::Label;
    g.gap = kNumberBoxGap;
    g.width = (prefix ? kNumberBoxWidthAfterPrefix : kNumberBoxWidthAfterLabel) +
              (suffix ? 0 : kNumberBoxSuffixRoom);
    layout.numberBox = g;

    // The shared box is shown for either flag. When both are set, the pantograph caption and field
    // win.
    const bool tender = k.Tendertyp || k.Pantographentyp;
    SetNamed(layout, "EingabeTendertyp", tender);
    SetNamed(layout, "EingabeTendertypText", tender);
    layout.tenderCaption = k.Pantographentyp ? kCollectorCaption : kTenderCaption;
    layout.tenderIsPantograph = k.Pantographentyp;

    // Each extra field's caption is its `ZusatzB` name followed by a colon. An empty name leaves
    // the caption as ":" alone.
    SetNamed(layout, "EingabeZusatzBox", k.UsesAnyExtraField());
    std::array<std::string, kExtraFieldCount> captions;
    for (std::size_t i = 0; i < kExtraFieldCount; ++i) {
        SetNamed(layout, ExtraName(i, ""), k.Zusatz[i]);
        SetNamed(layout, ExtraName(i, "Text"), k.Zusatz[i]);
        captions[i] = k.ZusatzB[i] + ":";
    }
    layout.extraCaptions = std::move(captions);
    return layout;
}

// The name is joined to "number:" exactly as it stands, so any separating space has to come from
// the name itself, for example "Club " gives "Club number:".
std::string CollectorNumberCaption(std::string_view sammlerkatalog) {
    if (sammlerkatalog.empty()) return "Catalogue no.:";
    return std::string(sammlerkatalog) + "number:";
}

} // namespace kv
