#pragma once
// A category: identity and looks, one flag per article field, the extra fields and the column
// layout of the article list while the category is shown.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/records/TDaten.h"
#include "core/records/TKatMarke.h"
#include "core/records/TZelle.h"

namespace kv {

// Bits of `KatArt`.
enum KatArtBit : int32_t {
    kKatArtLok = 1,
    kKatArtTriebwagen = 2,
    kKatArtPersonenwagen = 4,
    kKatArtGueterwagen = 8,
    kKatArtSonderfzg = 16,
    kKatArtSchmalspur = 32,
    kKatArtGleis = 64,
    kKatArtOberleitung = 128,
    kKatArtZubehoer = 256,
    kKatArtElektronik = 512,
    kKatArtAutos = 1024,
    kKatSignale = 2048,
    kKatLaternen = 4096,
};

struct TKategorie {
    TKategorie();

    ColumnLayout Zellen;
    int32_t KatNummer = 0;
    std::string Name = "Standard";
    std::string Kurz;
    std::string Piktogramm;
    bool Buttonerz = true;
    bool Menueaufnahme = true;
    int32_t KatArt = 0;

    // Field flags, in declared order: the article field is used by this category.
    bool Inventarnummer = true;
    bool Firma = true;
    bool NummerPraefix = true;
    bool Nummer = true;
    bool NummerSuffix = true;
    bool Kinematik = true;
    bool Sammlernummer = true;
    bool Stueck = true;
    bool Haendler = true;
    bool Bahngesell = true;
    bool Baureihe = true;
    bool Betriebsnr = true;
    bool Bahngesell_Ur = true;
    bool Betriebsnr_Ur = true;
    bool Kurztext = true;
    bool Art = true;
    bool Tendertyp = true;
    bool Pantographentyp = false;
    bool Farbgebung = true;
    bool Katalogwert = true;
    bool Kaufpreis = true;
    bool Kaufdatum = true;
    bool Wartung = true;
    bool Katalogjahr = true;
    bool Katalogseite = true;
    bool Lieferbarkeit = true;
    bool LieferbarAb = true;
    bool LieferbarBis = true;
    bool Modellart = true;
    bool Auflage = true;
    bool AchsfolgeTender = true;
    bool Achsfolge = true;
    bool Laenge = true;
    bool Breite = true;
    bool Hoehe = true;
    bool Gewicht = true;
    bool Epoche = true;
    bool Zugnummer = true;
    bool Aufbewahrungsort = true;
    bool Digitalschnittstelle = true;
    bool Digitaldecoder = true;
    bool Digitaladresse = true;
    bool Signalbegriffe = true;
    bool Vorsignalbegriffe = true;
    bool Bild1 = true;
    bool Bild2 = true;
    bool Originalverpackung = true;
    bool Gealtert = true;
    bool IstRauchgenerator = true;
    bool IstIB = true;
    bool IstSB = true;
    bool Lichtwechsel = true;
    bool Modellzustand = true;
    bool Schaetzwert = true;
    bool Wappen = true;
    bool Modellname = true;
    bool Seriennummer = true;
    bool Innenbeleuchtung = true;
    bool ErsatzIB = true;
    bool Schlussbeleuchtung = true;
    bool ErsatzSB = true;
    bool Mittelschleifer = true;
    bool Ersatzmotor = true;
    bool Haftreifen = true;
    bool AnzahlHaftreifen = true;
    bool Kohle = true;
    bool Kupplung = true;
    bool Kupplungsart = true;
    bool Platine = true;
    bool Gehaeuse = true;
    bool Fahrgestell = true;
    bool Bodenplatte = true;
    bool Gewichte = true;
    bool Fenstereinsatz = true;
    bool Kardanwelle = true;
    bool Getriebe = true;
    bool Schneckensatz = true;
    bool Radsatz = true;
    bool RadsatzHaftreifen = true;
    bool Drehgestell = true;
    bool Kupplungskammer = true;
    bool Stromabnehmer = true;
    bool Rauchgenerator = true;
    bool Reedkontakt = true;
    bool Verbesserungen = true;

    std::array<bool, kExtraFieldCount> Zusatz{};         // Zusatz1 .. Zusatz11: extra field n is used
    std::array<std::string, kExtraFieldCount> ZusatzB{}; // Zusatz1B .. Zusatz11B: its caption
    bool Reserve1 = true;
    bool Reserve2 = true;
    TKatMarke Marke;

    // Copies everything but `Marke`; the cells become fresh copies of the source's cells.
    void Assign(const TKategorie& source);
    bool UsesAnyExtraField() const;
    bool operator==(const TKategorie&) const = default;
};

// One field flag of a category, by name, in declared order.
struct KategorieFlag {
    std::string_view name;
    bool TKategorie::*member;
    bool since250; // version 170 files do not store it
};
std::span<const KategorieFlag> KategorieFlags();
const KategorieFlag* FindKategorieFlag(std::string_view name);

// Working copy of a category for the category definition dialog. Assigning one cache to another
// shares the category (the dialog swaps entries that way).
struct TKategorieCache {
    std::shared_ptr<TKategorie> Kategorie = std::make_shared<TKategorie>();
    int32_t AlteNummer = 0;
    bool HatArtikel = false;

    void Assign(const TKategorieCache& source) { *this = source; }
};

} // namespace kv
