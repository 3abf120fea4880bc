/*
 * Describes every article field once in a static table: its member name, type, label, list column
 * id, list header, the category flag that shows it, its extra-field index and an accessor
 * returning the field's address in TDatenFelder. A second table adds the computed list columns,
 * which have no member of their own. On first use both are merged into an array indexed by list
 * column id, so a column is found by direct indexing; the field table itself is searched by name.
 * Category flags decide per category whether a field or column applies.
 */
#include "core/records/FieldTable.h"

#include <array>

namespace kv {

// Extra fields use the category's Zusatz entry for their index; other fields use their flag
// member, and a field without flag (such as Angelegt or Geaendert) counts as used by every
// category.
bool ArticleField::UsedBy(const TKategorie& k) const {
    if (extra >= 0) return k.Zusatz[static_cast<std::size_t>(extra)];
    return flag == nullptr || k.*flag;
}

namespace {

// #n gives the name as the exact member name, so FindArticleField matches the TDatenFelder member
// it accesses; -1 marks a field that is not an extra field.
#define KV_F(n, type, label, id, header, flag)                                                               \
    ArticleField {                                                                                           \
#n, FieldType::type, label, id, header, flag, -1, [](TDatenFelder & d) -> void* { return &d.n; }     \
    }
// KV_X(3), for example, gives the name "Zusatz3", list id 103, extra index 2 and an accessor
// returning &d.Zusatz[2], with empty label and header and no flag.
#define KV_X(i)                                                                                              \
    ArticleField {                                                                                           \
        "Zusatz" #i, FieldType::Text, "", 100 + i, "", nullptr, i - 1,                                       \
            [](TDatenFelder& d) -> void* { return &d.Zusatz[i - 1]; }                                        \
    }
// A pointer to a bool member of TKategorie, read by UsedBy as k.*flag.
#define FL(n) &TKategorie::n

// FindArticleField returns the first entry with a name, and ArticleFields hands out the entries in
// this order. Kategorie has list id 0, so it gets no list column. The label and the header differ
// in a few entries, for example Sammlernummer and Modellart.
const ArticleField kFields[] = {
    KV_F(Kategorie, Int, "Category As Number", 0, "", nullptr),
    KV_F(Inventarnummer, Text, "Item No.", 84, "Item No.", FL(Inventarnummer)),
    KV_F(Firma, Text, "Mf.", 1, "Mf.", FL(Firma)),
    KV_F(NummerPraefix, Text, "Pre-No.", 2, "Pre-No.", FL(NummerPraefix)),
    KV_F(Nummer, Text, "Art-Number", 3, "Art-Number", FL(Nummer)),
    KV_F(NummerSuffix, Text, "Suffix", 4, "Suffix", FL(NummerSuffix)),
    KV_F(Kinematik, Bool, "K", 5, "K", FL(Kinematik)),
    KV_F(Sammlernummer, Text, "Coll. Number", 6, "Catalogue no.", FL(Sammlernummer)),
    KV_F(Stueck, Int, "Quantity", 7, "Quantity", FL(Stueck)),
    KV_F(Haendler, Text, "Dealer", 8, "Dealer", FL(Haendler)),
    KV_F(Bahngesell, Text, "Railroad", 9, "Railroad", FL(Bahngesell)),
    KV_F(Baureihe, Text, "Type", 10, "Type", FL(Baureihe)),
    KV_F(Betriebsnr, Text, "Operat. no.", 11, "Operat. no.", FL(Betriebsnr)),
    KV_F(Bahngesellschaft_Ur, Text, "First railroad", 89, "First railroad", FL(Bahngesell_Ur)),
    KV_F(Betriebsnummer_Ur, Text, "First Operat. No.", 90, "First Operat. No.", FL(Betriebsnr_Ur)),
    KV_F(Beschreibung, Text, "Description", 12, "Description", FL(Kurztext)),
    KV_F(Art, Text, "Kind", 13, "Kind", FL(Art)),
    KV_F(Tendertyp, Text, "Tender type", 14, "Tender type", FL(Tendertyp)),
    KV_F(Pantographentyp, Text, "Collector type", 15, "Collector type", FL(Pantographentyp)),
    KV_F(Farbe, Text, "Color", 16, "Color", FL(Farbgebung)),
    KV_F(Preis, Real, "Price", 17, "Price", FL(Katalogwert)),
    KV_F(Kaufpreis, Real, "Purch. price", 19, "Purch. price", FL(Kaufpreis)),
    KV_F(Kaufdatum, Date, "Purch. date", 20, "Purch. date", FL(Kaufdatum)),
    KV_F(Wartung, Date, "Last maintenance", 21, "Last maintenance", FL(Wartung)),
    KV_F(KatalogJahr, Text, "Catalogue", 85, "Catalogue", FL(Katalogjahr)),
    KV_F(Katalogseite, Text, "Page", 86, "Page", FL(Katalogseite)),
    KV_F(Lieferbar, Bool, "Available", 22, "Available", FL(Lieferbarkeit)),
    KV_F(LieferbarAb, Text, "Available since", 23, "Available since", FL(LieferbarAb)),
    KV_F(LieferbarBis, Text, "Available til", 24, "Available til", FL(LieferbarBis)),
    KV_F(Modellart, Text, "Special model", 25, "Kind of model", FL(Modellart)),
    KV_F(Auflage, Int, "Circulation", 78, "Circulation", FL(Auflage)),
    KV_F(Achsfolge, Text, "Axis order", 27, "Axis order", FL(Achsfolge)),
    KV_F(AchsfolgeTender, Text, "Axis Order Engine Tender", 77, "Axis Order Engine Tender",
         FL(AchsfolgeTender)),
    KV_F(Laenge, Real, "Length", 28, "Length", FL(Laenge)),
    KV_F(Breite, Real, "Width", 79, "Width", FL(Breite)),
    KV_F(Hoehe, Real, "Height", 80, "Height", FL(Hoehe)),
    KV_F(Gewicht, Real, "Weight", 29, "Weight", FL(Gewicht)),
    KV_F(Epoche, Text, "Epoch", 30, "Epoch", FL(Epoche)),
    KV_F(Zugnummer, Text, "Train number", 31, "Train number", FL(Zugnummer)),
    KV_F(Aufbewahrungsort, Text, "Storage place", 32, "Storage place", FL(Aufbewahrungsort)),
    KV_F(Digitalschnittstelle, Text, "Interface", 33, "Interface", FL(Digitalschnittstelle)),
    KV_F(Decoder, Text, "Decoder", 34, "Decoder", FL(Digitaldecoder)),
    KV_F(Digitaladresse, Text, "Address", 35, "Address", FL(Digitaladresse)),
    KV_F(Signalbegriffe, Text, "Signal Concepts", 87, "Signal Concepts", FL(Signalbegriffe)),
    KV_F(Vorsignalbegriffe, Text, "Distant Signal Concepts", 88, "Distant Signal Concepts",
         FL(Vorsignalbegriffe)),
    KV_F(Bild1, Text, "Image 1", 36, "Image (model)", FL(Bild1)),
    KV_F(Bild2, Text, "Image 2", 37, "Image (original)", FL(Bild2)),
    KV_F(Originalverpackung, Bool, "Original packing", 38, "Original packing", FL(Originalverpackung)),
    KV_F(Alterung, Bool, "Grown old", 39, "Grown old", FL(Gealtert)),
    KV_F(IstRauchgenerator, Bool, "Steam generator?", 40, "Steam generator?", FL(IstRauchgenerator)),
    KV_F(IBVorhanden, Bool, "Internal lighting?", 41, "Internal lighting?", FL(IstIB)),
    KV_F(SBVorhanden, Bool, "Rear lighting?", 42, "Rear lighting?", FL(IstSB)),
    KV_F(Lichtwechsel, Text, "Headlight change", 43, "Headlight change", FL(Lichtwechsel)),
    KV_F(Zustand, Int, "Condition", 44, "Condition", FL(Modellzustand)),
    KV_F(Schaetzwert, Real, "Estimate price", 45, "Estimate price", FL(Schaetzwert)),
    KV_F(Wappen, Text, "Coat of arms", 46, "Coat of arms", FL(Wappen)),
    KV_F(Name, Text, "Name", 47, "Name", FL(Modellname)),
    KV_F(Seriennummer, Text, "S/N", 48, "S/N", FL(Seriennummer)),
    KV_F(IB, Text, "Interiour light", 49, "Interiour light", FL(Innenbeleuchtung)),
    KV_F(IBErs, Text, "Substitute bulb", 50, "Substitute bulb", FL(ErsatzIB)),
    KV_F(SB, Text, "Taillight", 51, "Taillight", FL(Schlussbeleuchtung)),
    KV_F(SBErs, Text, "Subst. bulb for tl", 52, "Subst. bulb for tl", FL(ErsatzSB)),
    KV_F(Mittelschleifer, Text, "Middle wiper", 53, "Middle wiper", FL(Mittelschleifer)),
    KV_F(Motor, Text, "Motor", 54, "Motor", FL(Ersatzmotor)),
    KV_F(Haftreifen, Text, "Outer cover", 55, "Outer cover", FL(Haftreifen)),
    KV_F(AnzHaftreifen, Int, "Cnt. Outer Cover", 91, "Cnt. Outer Cover", FL(AnzahlHaftreifen)),
    KV_F(Kohle, Text, "Carbon brush", 56, "Carbon brush", FL(Kohle)),
    KV_F(Kupplung, Text, "Coupling", 57, "Coupling", FL(Kupplung)),
    KV_F(Kupplungsart, Text, "Type Of Coupling", 92, "Type Of Coupling", FL(Kupplungsart)),
    KV_F(Platine, Text, "Board", 58, "Board", FL(Platine)),
    KV_F(Gehaeuse, Text, "Cabinet", 59, "Cabinet", FL(Gehaeuse)),
    KV_F(Fahrgestell, Text, "Chassis", 60, "Chassis", FL(Fahrgestell)),
    KV_F(Bodenplatte, Text, "Base-plate", 61, "Base-plate", FL(Bodenplatte)),
    KV_F(Gewichte, Text, "Weights", 62, "Weights", FL(Gewichte)),
    KV_F(Fenstereinsatz, Text, "Window-inset", 63, "Window-inset", FL(Fenstereinsatz)),
    KV_F(Kardanwelle, Text, "Cardan shaft", 64, "Cardan shaft", FL(Kardanwelle)),
    KV_F(Getriebe, Text, "Gearing", 65, "Gearing", FL(Getriebe)),
    KV_F(Schneckensatz, Text, "Screws", 66, "Screws", FL(Schneckensatz)),
    KV_F(Radsatz, Text, "Wheel set", 67, "Wheel set", FL(Radsatz)),
    KV_F(RadsatzHaftreifen, Text, "Covered wheel set", 68, "Covered wheel set", FL(RadsatzHaftreifen)),
    KV_F(Drehgestell, Text, "Bogie", 69, "Bogie", FL(Drehgestell)),
    KV_F(Kupplungskammer, Text, "Coupling chamber", 70, "Coupling chamber", FL(Kupplungskammer)),
    KV_F(Pantographen, Text, "Collector", 71, "Collector", FL(Stromabnehmer)),
    KV_F(Rauchgenerator, Text, "Steam generator", 72, "Steam generator", FL(Rauchgenerator)),
    KV_F(Reedkontakt, Text, "Reed contact", 73, "Reed contact", FL(Reedkontakt)),
    KV_F(Verbesserung, Text, "Revised", 83, "Revised", FL(Verbesserungen)),
    KV_X(1),
    KV_X(2),
    KV_X(3),
    KV_X(4),
    KV_X(5),
    KV_X(6),
    KV_X(7),
    KV_X(8),
    KV_X(9),
    KV_X(10),
    KV_X(11),
    KV_F(Angelegt, Date, "Created", 81, "Created", nullptr),
    KV_F(Geaendert, Date, "Changed", 82, "Changed", nullptr),
};
#undef KV_F
#undef KV_X
#undef FL

// flagOf is the list id of the field whose category flag decides whether the computed column
// applies.
struct ComputedColumn {
    int id;
    std::string_view header;
    Computed computed;
    int flagOf;
};
// The ids 18, 74, 75, 76, 93 and 94 are ones no entry of kFields uses, so these columns fill free
// places of the lookup array. Total price (18), for example, follows the flag of Price (17), and
// the purchase-based columns follow Kaufpreis (19).
constexpr ComputedColumn kComputed[] = {
    {18, "Total price", Computed::TotalPrice, 17},
    {74, "Increase in value", Computed::IncreaseInValue, 19},
    {75, "Total purch. price", Computed::TotalPurchasePrice, 19},
    {76, "Total est. price", Computed::TotalEstimate, 45},
    {93, "Total Length", Computed::TotalLength, 28},
    {94, "Total Weight", Computed::TotalWeight, 29},
};

// The array starts zeroed, and id 0 marks an empty place. Field entries point at their
// ArticleField and give their own id as flagOf; computed entries have no field and give the id of
// the field they depend on.
std::array<ListField, kMaxFieldId + 1> BuildListFields() {
    std::array<ListField, kMaxFieldId + 1> t{};
    for (const ArticleField& f : kFields)
        if (f.listId > 0)
            t[static_cast<std::size_t>(f.listId)] = {f.listId, f.header, &f, Computed::None, f.listId};
    for (const ComputedColumn& c : kComputed)
        t[static_cast<std::size_t>(c.id)] = {c.id, c.header, nullptr, c.computed, c.flagOf};
    return t;
}

} // namespace

// The span covers the whole static table, so it stays valid for the program's run.
std::span<const ArticleField> ArticleFields() {
    return kFields;
}

// Linear search over the member names; null when no field has that name.
const ArticleField* FindArticleField(std::string_view name) {
    for (const ArticleField& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

const ListField* FindListField(int id) {
    // Built on the first call only; the language makes this one initialisation safe when several
    // threads call at once.
    static const std::array<ListField, kMaxFieldId + 1> table = BuildListFields();
    // Ids outside 1..kMaxFieldId, and ids no field or computed column uses, give null.
    if (id < 1 || id > kMaxFieldId) return nullptr;
    const ListField& f = table[static_cast<std::size_t>(id)];
    return f.id == 0 ? nullptr : &f;
}

} // namespace kv
