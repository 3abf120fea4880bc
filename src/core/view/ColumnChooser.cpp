/*
 * Holds the column chooser's check-box table and turns the checked ids into a new column layout.
 * The table's order is the dialog's order, and new columns are appended in that order too. HasBox
 * and ChosenLayout both scan the table linearly, and ChooserBoxes hands it out as a span.
 */
#include "core/view/ColumnChooser.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

// \xE4 ä, \xF6 ö, \xFC ü, \xC4 Ä, \xDF ß
constexpr ChooserBox kBoxes[] = {
    {"CheckBox1", 1, "Firma"},
    {"CheckBox2", 2, "Vor-Nummer"},
    {"CheckBox3", 3, "Nummer"},
    {"CheckBox31", 4, "Nach-Nummer"},
    {"CheckBox4", 5, "Kinematik"},
    {"CheckBox32", 6, "Catalogue no."},
    {"CheckBox5", 7,
     "St\xFC"
     "ckzahl"},
    {"CheckBox6", 8, "H\xE4ndler"},
    {"CheckBox7", 9, "Bahngesellschaft"},
    {"CheckBox8", 10, "Baureihe"},
    {"CheckBox9", 11, "Betriebsnummer"},
    {"CheckBox10", 12, "Kurzbeschreibung"},
    {"CheckBox21", 13, "Art"},
    {"CheckBox22", 14, "Tendertyp"},
    {"CheckBox23", 15, "Stromabnehmertyp"},
    {"CheckBox24", 16, "Farbgebung"},
    {"CheckBox30", 17, "Katalogwert (Einzelpreis)"},
    {"CheckBox11", 18, "Gesamtpreis"},
    {"CheckBox12", 19, "Kaufpreis"},
    {"CheckBox13", 20, "Kaufdatum"},
    {"CheckBox14", 21, "Letzte Wartung"},
    {"CheckBox15", 22, "Lieferbarkeit"},
    {"CheckBox16", 23, "Lieferbar seit"},
    {"CheckBox17", 24, "Lieferbar bis"},
    {"CheckBox18", 25, "Modellart"},
    {"CheckBox26", 27, "Achsfolge"},
    {"CheckBox27", 28, "L\xE4nge"},
    {"CheckBox28", 29, "Gewicht"},
    {"CheckBox29", 30, "Epoche"},
    {"CheckBox19", 31, "Zugnummer"},
    {"CheckBox20", 32, "Aufbewahrungsort"},
    {"CheckBox33", 33, "Digitalschnittstelle"},
    {"CheckBox34", 34, "Digitaldecoder"},
    {"CheckBox35", 35, "Digitaladresse"},
    {"CheckBox36", 38, "Originalverpackung"},
    {"CheckBox37", 39, "Gealtert"},
    {"CheckBox38", 40, "Rauchgenerator vorh."},
    {"CheckBox39", 41, "Innenbeleuchtung vorh."},
    {"CheckBox40", 42, "Schlusslicht vorh."},
    {"CheckBox41", 43, "Lichtwechsel"},
    {"CheckBox42", 44, "Modellzustand"},
    {"CheckBox43", 45, "Sch\xE4tzwert"},
    {"CheckBox44", 46, "Wappen"},
    {"CheckBox45", 47, "Name"},
    {"CheckBox46", 48, "Seriennummer"},
    {"CheckBox47", 49, "Innenbeleuchtung"},
    {"CheckBox48", 50, "Ersatzbirne"},
    {"CheckBox49", 51, "Schlussbeleuchtung"},
    {"CheckBox50", 52, "Ersatzbirne f\xFCr Schlussb."},
    {"CheckBox51", 53, "Mittelschleifer"},
    {"CheckBox52", 54, "Ersatzmotor"},
    {"CheckBox53", 55, "Haftreifen"},
    {"CheckBox54", 56, "Kohleb\xFCrsten"},
    {"CheckBox55", 57, "Kupplung"},
    {"CheckBox56", 58, "Platine"},
    {"CheckBox57", 59, "Geh\xE4use"},
    {"CheckBox58", 60, "Fahrgestell"},
    {"CheckBox59", 61, "Bodenplatte"},
    {"CheckBox60", 62, "Gewichte"},
    {"CheckBox61", 63, "Fenstereinsatz"},
    {"CheckBox62", 64, "Kardanwelle"},
    {"CheckBox63", 65, "Getriebe"},
    {"CheckBox64", 66, "Schnecken"},
    {"CheckBox65", 67, "Radsatz"},
    {"CheckBox66", 68, "Radsatz mit Haftreifen"},
    {"CheckBox67", 69, "Drehgestell"},
    {"CheckBox68", 70, "Kupplungskammer"},
    {"CheckBox69", 71, "Stromabnehmer"},
    {"CheckBox70", 72, "Rauchgenerator"},
    {"CheckBox71", 73, "Reedkontakt"},
    {"CheckBox81", 74, "Wertsteigerung"},
    {"CheckBox79", 75, "Kaufpreis gesamt"},
    {"CheckBox80", 76, "Sch\xE4tzwert gesamt"},
    {"CheckBox82", 77, "Achsfolge Tender"},
    {"CheckBox25", 78, "Auflage"},
    {"CheckBox83", 79, "Breite"},
    {"CheckBox84", 80, "H\xF6he"},
    {"CheckBox93", 81, "Anlagedatum"},
    {"CheckBox94", 82, "\xC4nderungsdatum"},
    {"Modellverbesserung", 83, "Modellverbesserungen"},
    {"CheckBox95", 84, "Inventarnummer"},
    {"CheckBox85", 85, "Katalogjahr"},
    {"CheckBox86", 86, "Katalogseite"},
    {"CheckBox91", 87, "Signalbegriffe"},
    {"CheckBox92", 88, "Vorsignalbegriffe"},
    {"CheckBox87", 89, "Ursprgl. Bahngesellsch."},
    {"CheckBox88", 90, "Ursprgl. Betriebsnummer"},
    {"CheckBox89", 91, "Anzahl Haftreifen"},
    {"CheckBox90", 92, "Kupplungsart"},
    {"CheckBox72", 93, "Gesamtl\xE4nge"},
    {"CheckBox73", 94, "Gesamtgewicht"},
    {"Z1", 101, "Extra 1"},
    {"Z2", 102, "Extra 2"},
    {"Z3", 103, "Extra 3"},
    {"Z4", 104, "Extra 4"},
    {"Z5", 105, "Extra 5"},
    {"Z6", 106, "Extra 6"},
    {"Z7", 107, "Extra 7"},
    {"Z8", 108, "Extra 8"},
    {"Z9", 109, "Extra 9"},
    {"Z10", 110, "Extra 10"},
    {"Z11", 111, "Extra 11"},
    // Columns of the companion: the open loan and the next service.
    {"CheckBoxVerliehenAn", 141, "Lent to"},
    {"CheckBoxRueckgabe", 142, "Due"},
    {"CheckBoxNaechsteWartung", 143, "Next service"},
};

// Whether id has a box; ids without one are dropped from a chosen layout.
bool HasBox(int id) {
    return std::any_of(std::begin(kBoxes), std::end(kBoxes),
                       [id](const ChooserBox& b) { return b.id == id; });
}

} // namespace

// The span views the static table, so it stays valid for the program's whole run.
std::span<const ChooserBox> ChooserBoxes() {
    return kBoxes;
}

ColumnLayout ChosenLayout(const ColumnLayout& old, const std::vector<int>& checkedIds) {
    // The checked ids still to be placed, each at most once and only if it has a box.
    std::vector<int> open;
    // The order of checkedIds does not affect the result: old columns keep the old order and new
    // ones take the table's order.
    for (int id : checkedIds)
        if (HasBox(id) && std::find(open.begin(), open.end(), id) == open.end()) open.push_back(id);
    ColumnLayout out;
    // Removes id from the open list and reports whether it was there, so each id is placed once
    // even if the old layout holds it twice.
    auto take = [&open](int id) {
        auto it = std::find(open.begin(), open.end(), id);
        if (it == open.end()) return false;
        open.erase(it);
        return true;
    };
    // Old columns keep their position, width and alignment; unchecked ones drop out.
    for (const TZelle& z : old)
        if (take(z.Feld)) out.push_back(z);
    // Newly checked ids follow in table order, 100 wide and left aligned.
    for (const ChooserBox& b : kBoxes)
        if (take(b.id)) out.push_back(TZelle{b.id, 100, kLinksbuendig});
    // Example: the old layout is 3 (80 wide), 12, 17 and the checked ids are 17, 5, 3, 999, 5. The
    // open list is 17, 5, 3. The old pass keeps 3 and 17 and drops 12, and the table pass adds 5.
    // The result is 3, 17, 5, with 3 still 80 wide; 999 has no box and vanishes.
    return out;
}

} // namespace kv
