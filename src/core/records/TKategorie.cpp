/*
 * Holds category records and a table of their field flags. The table pairs each flag's name with
 * its member pointer and tells whether older files store it. Code that reads or writes flags by
 * name looks them up here instead of naming members. Assign copies a whole category but keeps the
 * receiver's own column marks.
 */
#include "core/records/TKategorie.h"

#include <algorithm>

namespace kv {

TKategorie::TKategorie() : Zellen(1) {}

void TKategorie::Assign(const TKategorie& source) {
    if (&source == this) return;
    // Marke is saved and restored around the full copy, so the marks stay those of this category
    // rather than the source's.
    TKatMarke own = Marke;
    *this = source;
    Marke = own;
}

bool TKategorie::UsesAnyExtraField() const {
    return std::any_of(Zusatz.begin(), Zusatz.end(), [](bool b) { return b; });
}

namespace {

// #n turns the member name into the entry's name, so a flag's name always matches its TKategorie
// member exactly.
#define KV_FLAG(n, v250)                                                                                     \
    KategorieFlag {                                                                                          \
#n, &TKategorie::n, v250                                                                             \
    }
// Entries follow the member order of TKategorie (AchsfolgeTender before Achsfolge, as declared).
// The second value marks flags that version 170 files do not store.
constexpr KategorieFlag kFlags[] = {
    KV_FLAG(Inventarnummer, true),
    KV_FLAG(Firma, false),
    KV_FLAG(NummerPraefix, false),
    KV_FLAG(Nummer, false),
    KV_FLAG(NummerSuffix, false),
    KV_FLAG(Kinematik, false),
    KV_FLAG(Sammlernummer, false),
    KV_FLAG(Stueck, false),
    KV_FLAG(Haendler, false),
    KV_FLAG(Bahngesell, false),
    KV_FLAG(Baureihe, false),
    KV_FLAG(Betriebsnr, false),
    KV_FLAG(Bahngesell_Ur, true),
    KV_FLAG(Betriebsnr_Ur, true),
    KV_FLAG(Kurztext, false),
    KV_FLAG(Art, false),
    KV_FLAG(Tendertyp, false),
    KV_FLAG(Pantographentyp, false),
    KV_FLAG(Farbgebung, false),
    KV_FLAG(Katalogwert, false),
    KV_FLAG(Kaufpreis, false),
    KV_FLAG(Kaufdatum, false),
    KV_FLAG(Wartung, false),
    KV_FLAG(Katalogjahr, true),
    KV_FLAG(Katalogseite, true),
    KV_FLAG(Lieferbarkeit, false),
    KV_FLAG(LieferbarAb, false),
    KV_FLAG(LieferbarBis, false),
    KV_FLAG(Modellart, false),
    KV_FLAG(Auflage, true),
    KV_FLAG(AchsfolgeTender, true),
    KV_FLAG(Achsfolge, false),
    KV_FLAG(Laenge, false),
    KV_FLAG(Breite, true),
    KV_FLAG(Hoehe, true),
    KV_FLAG(Gewicht, false),
    KV_FLAG(Epoche, false),
    KV_FLAG(Zugnummer, false),
    KV_FLAG(Aufbewahrungsort, false),
    KV_FLAG(Digitalschnittstelle, false),
    KV_FLAG(Digitaldecoder, false),
    KV_FLAG(Digitaladresse, false),
    KV_FLAG(Signalbegriffe, true),
    KV_FLAG(Vorsignalbegriffe, true),
    KV_FLAG(Bild1, false),
    KV_FLAG(Bild2, false),
    KV_FLAG(Originalverpackung, false),
    KV_FLAG(Gealtert, false),
    KV_FLAG(IstRauchgenerator, false),
    KV_FLAG(IstIB, false),
    KV_FLAG(IstSB, false),
    KV_FLAG(Lichtwechsel, false),
    KV_FLAG(Modellzustand, false),
    KV_FLAG(Schaetzwert, false),
    KV_FLAG(Wappen, false),
    KV_FLAG(Modellname, false),
    KV_FLAG(Seriennummer, false),
    KV_FLAG(Innenbeleuchtung, false),
    KV_FLAG(ErsatzIB, false),
    KV_FLAG(Schlussbeleuchtung, false),
    KV_FLAG(ErsatzSB, false),
    KV_FLAG(Mittelschleifer, false),
    KV_FLAG(Ersatzmotor, false),
    KV_FLAG(Haftreifen, false),
    KV_FLAG(AnzahlHaftreifen, true),
    KV_FLAG(Kohle, false),
    KV_FLAG(Kupplung, false),
    KV_FLAG(Kupplungsart, true),
    KV_FLAG(Platine, false),
    KV_FLAG(Gehaeuse, false),
    KV_FLAG(Fahrgestell, false),
    KV_FLAG(Bodenplatte, false),
    KV_FLAG(Gewichte, false),
    KV_FLAG(Fenstereinsatz, false),
    KV_FLAG(Kardanwelle, false),
    KV_FLAG(Getriebe, false),
    KV_FLAG(Schneckensatz, false),
    KV_FLAG(Radsatz, false),
    KV_FLAG(RadsatzHaftreifen, false),
    KV_FLAG(Drehgestell, false),
    KV_FLAG(Kupplungskammer, false),
    KV_FLAG(Stromabnehmer, false),
    KV_FLAG(Rauchgenerator, false),
    KV_FLAG(Reedkontakt, false),
    KV_FLAG(Verbesserungen, true),
};
#undef KV_FLAG

} // namespace

std::span<const KategorieFlag> KategorieFlags() {
    // The array has static storage, so the returned span stays valid for the whole run.
    return kFlags;
}

const KategorieFlag* FindKategorieFlag(std::string_view name) {
    // A linear search by exact, case-sensitive name; an unknown name gives null.
    for (const KategorieFlag& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace kv
