/*
 * Builds the one table of text-file columns, once, and maps the import's element numbers and names
 * onto it. Small builders fill a TextColumn for each kind, set header and element name from the
 * same literal, and point it at the matching TDatenFelder member. A column's position in the table
 * is its place in the file. Apart from elements 1 and 2, which are swapped, that position is also
 * its element number.
 */
#include "core/exchange/TextColumns.h"

#include "core/text/Ascii.h"

namespace kv {

namespace {

using F = TDatenFelder;

// Header and element are both views of the same string literal, which lives as long as the
// program.
TextColumn T(std::string_view header, CompactString F::*field) {
    TextColumn c;
    c.header = header;
    c.element = header;
    c.text = field;
    return c;
}
// Serves columns whose value is not one plain member (category, increase, text block); the kind
// alone decides how they are written.
TextColumn K(std::string_view header, ColumnKind kind) {
    TextColumn c;
    c.header = header;
    c.element = header;
    c.kind = kind;
    return c;
}
// Whole and Circulation columns hold an int32_t member; the kind defaults to Whole.
TextColumn W(std::string_view header, int32_t F::*field, ColumnKind kind = ColumnKind::Whole) {
    TextColumn c = K(header, kind);
    c.whole = field;
    return c;
}
// Decimal, Date, DateOnly and Total columns all point at a double member, and the kind decides the
// formatting.
TextColumn R(std::string_view header, double F::*field, ColumnKind kind = ColumnKind::Decimal) {
    TextColumn c = K(header, kind);
    c.real = field;
    return c;
}
// `text` is what the export writes for a set switch; an unset switch writes an empty field.
TextColumn B(std::string_view header, bool F::*field, std::string_view text,
             ColumnKind kind = ColumnKind::Flag) {
    TextColumn c = K(header, kind);
    c.flag = field;
    c.flagText = text;
    return c;
}
// A picture name is stored as text, so `text` is set and only the kind differs.
TextColumn P(std::string_view header, CompactString F::*field) {
    TextColumn c = T(header, field);
    c.kind = ColumnKind::Picture;
    return c;
}
// n must be 1..11. It indexes kNames at n-1 here, and the article's Zusatz and the extra captions
// later, so any other n reads outside those arrays.
TextColumn X(int n) {
    static constexpr std::array<std::string_view, 11> kNames = {"Extra 1", "Extra 2",  "Extra 3", "Extra 4",
                                                                "Extra 5", "Extra 6",  "Extra 7", "Extra 8",
                                                                "Extra 9", "Extra 10", "Extra 11"};
    TextColumn c = K(kNames[static_cast<std::size_t>(n - 1)], ColumnKind::Extra);
    c.extra = n;
    return c;
}
// Shares the field of its amount column; the export multiplies it by Stueck, so a "Total price"
// for 2 pieces at 10 is 20.
TextColumn Sum(std::string_view header, double F::*field) {
    TextColumn c = R(header, field, ColumnKind::Total);
    return c;
}

std::array<TextColumn, kTextColumnCount> Build() {
    // This order is both the column order of the file and the element numbering that
    // kLastFieldElement (103, "Image 2") and kTextElement (104, "Text") rely on, so inserting a
    // column shifts every later number. Exactly kTextColumnCount entries are needed: missing
    // trailing ones would become default Text columns with an empty header and no field.
    std::array<TextColumn, kTextColumnCount> t = {
        T("Item No.", &F::Inventarnummer),
        K("Category", ColumnKind::CategoryName),
        K("Category As Number", ColumnKind::CategoryNumber),
        T("Mf.", &F::Firma),
        T("Pre-No.", &F::NummerPraefix),
        T("Art-Number", &F::Nummer),
        T("Suffix", &F::NummerSuffix),
        B("K", &F::Kinematik, "K", ColumnKind::Kinematik),
        T("Coll. Number", &F::Sammlernummer),
        W("Quantity", &F::Stueck),
        T("Dealer", &F::Haendler),
        T("Railroad", &F::Bahngesell),
        T("Type", &F::Baureihe),
        T("Operat. no.", &F::Betriebsnr),
        T("Description", &F::Beschreibung),
        T("Kind", &F::Art),
        T("Tender type", &F::Tendertyp),
        T("Collector type", &F::Pantographentyp),
        T("Color", &F::Farbe),
        R("Price", &F::Preis),
        Sum("Total price", &F::Preis),
        R("Estimate price", &F::Schaetzwert),
        Sum("Total est. price", &F::Schaetzwert),
        R("Purch. price", &F::Kaufpreis),
        Sum("Total purch. price", &F::Kaufpreis),
        K("Increase in value", ColumnKind::Increase),
        R("Purch. date", &F::Kaufdatum, ColumnKind::Date),
        R("Last maintenance", &F::Wartung, ColumnKind::Date),
        B("Available", &F::Lieferbar, "Lieferbar", ColumnKind::Lieferbar),
        T("Available since", &F::LieferbarAb),
        T("Available til", &F::LieferbarBis),
        T("Special model", &F::Modellart),
        T("Axis order", &F::Achsfolge),
        T("Axis Order Engine Tender", &F::AchsfolgeTender),
        R("Length", &F::Laenge),
        R("Width", &F::Breite),
        R("Height", &F::Hoehe),
        R("Weight", &F::Gewicht),
        T("Epoch", &F::Epoche),
        T("Train number", &F::Zugnummer),
        T("Storage place", &F::Aufbewahrungsort),
        T("Interface", &F::Digitalschnittstelle),
        T("Decoder", &F::Decoder),
        T("Address", &F::Digitaladresse),
        B("Original packing", &F::Originalverpackung, "Original box existing"),
        B("Grown old", &F::Alterung, "Grown old"),
        B("Steam generator?", &F::IstRauchgenerator, "Steam generator existing"),
        B("Internal lighting?", &F::IBVorhanden, "Interiour lights existing"),
        B("Rear lighting?", &F::SBVorhanden, "Tail-lights existing"),
        T("Headlight change", &F::Lichtwechsel),
        W("Condition", &F::Zustand, ColumnKind::Condition),
        T("Coat of arms", &F::Wappen),
        T("Name", &F::Name),
        W("Circulation", &F::Auflage, ColumnKind::Circulation),
        T("S/N", &F::Seriennummer),
        T("Revised", &F::Verbesserung),
        T("Catalogue", &F::KatalogJahr),
        T("Page", &F::Katalogseite),
        T("Signal Concepts", &F::Signalbegriffe),
        T("Distant Signal Concepts", &F::Vorsignalbegriffe),
        T("First railroad", &F::Bahngesellschaft_Ur),
        T("First Operat. No.", &F::Betriebsnummer_Ur),
        W("Cnt. Outer Cover", &F::AnzHaftreifen),
        T("Type Of Coupling", &F::Kupplungsart),
        T("Interiour light", &F::IB),
        T("Substitute bulb", &F::IBErs),
        T("Taillight", &F::SB),
        T("Subst. bulb for tl", &F::SBErs),
        T("Middle wiper", &F::Mittelschleifer),
        T("Motor", &F::Motor),
        T("Outer cover", &F::Haftreifen),
        T("Carbon brush", &F::Kohle),
        T("Coupling", &F::Kupplung),
        T("Board", &F::Platine),
        T("Cabinet", &F::Gehaeuse),
        T("Chassis", &F::Fahrgestell),
        T("Base-plate", &F::Bodenplatte),
        T("Weights", &F::Gewichte),
        T("Window-inset", &F::Fenstereinsatz),
        T("Cardan shaft", &F::Kardanwelle),
        T("Gearing", &F::Getriebe),
        T("Screws", &F::Schneckensatz),
        T("Wheel set", &F::Radsatz),
        T("Covered wheel set", &F::RadsatzHaftreifen),
        T("Bogie", &F::Drehgestell),
        T("Coupling chamber", &F::Kupplungskammer),
        T("Collector", &F::Pantographen),
        T("Steam generator", &F::Rauchgenerator),
        T("Reed contact", &F::Reedkontakt),
        R("Created", &F::Angelegt, ColumnKind::DateOnly),
        R("Changed", &F::Geaendert, ColumnKind::DateOnly),
        X(1),
        X(2),
        X(3),
        X(4),
        X(5),
        X(6),
        X(7),
        X(8),
        X(9),
        X(10),
        X(11),
        P("Image 1", &F::Bild1),
        P("Image 2", &F::Bild2),
        K("Text", ColumnKind::TextBlock),
    };
    return t;
}

} // namespace

const std::array<TextColumn, kTextColumnCount>& TextColumns() {
    // A function-local static, built on the first call and shared afterwards; C++ runs its
    // initialization once even when several threads call.
    static const std::array<TextColumn, kTextColumnCount> table = Build();
    return table;
}

const TextColumn* ColumnOfElement(int element) {
    if (element < 0 || element >= kTextColumnCount) return nullptr;
    // Element 1 is "Category As Number" and element 2 is "Category", the reverse of their
    // positions in the table.
    if (element == 1)
        element = 2;
    else if (element == 2)
        element = 1;
    return &TextColumns()[static_cast<std::size_t>(element)];
}

int ElementByName(std::string_view name) {
    // Walks element numbers, not positions, so "category" returns 2 and "Category As Number"
    // returns 1; the first match wins.
    for (int e = 0; e < kTextColumnCount; ++e)
        if (EqualsIgnoringCase(ColumnOfElement(e)->element, name)) return e;
    return -1;
}

} // namespace kv
