#pragma once
// The article record and its accompanying text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kv {

struct TDaten;
// An article handle: the stable address of an article owned by its collection. Chains, text
// back references and the main window's current article all refer to handles.
using ArticleHandle = TDaten*;

inline constexpr int kExtraFieldCount = 11;

// Condition grades of `Zustand`; -1 occurs only in search and filter templates.
inline constexpr int kZustandIgnorieren = -1;

// Neutral values of search and filter templates.
inline constexpr int kFilterNoNumber = -1;
inline constexpr double kFilterNoReal = -1.0;
inline constexpr double kFilterNoDate = -999999998.0;

// The accompanying text of an article, with a back reference to its article.
struct TText {
    std::string Text; // free text, lines end in CR LF
    ArticleHandle Artikel = nullptr;
};

// Every stored field of an article, in declared order. Plain values: copying this part copies
// the record without its links and without its text block.
struct TDatenFelder {
    TDatenFelder();

    int32_t Kategorie = 1;
    std::string Inventarnummer;
    std::string Firma;
    std::string NummerPraefix;
    std::string Nummer;
    std::string NummerSuffix;
    bool Kinematik = false;
    std::string Sammlernummer;
    int32_t Stueck = 1;
    std::string Haendler;
    std::string Bahngesell;
    std::string Baureihe;
    std::string Betriebsnr;
    std::string Bahngesellschaft_Ur;
    std::string Betriebsnummer_Ur;
    std::string Beschreibung;
    std::string Art;
    std::string Tendertyp;
    std::string Pantographentyp;
    std::string Farbe;
    double Preis = 0;
    double Kaufpreis = 0;
    double Kaufdatum = 0; // today
    double Wartung = 0;   // today
    std::string KatalogJahr;
    std::string Katalogseite;
    bool Lieferbar = true;
    std::string LieferbarAb;
    std::string LieferbarBis;
    std::string Modellart;
    int32_t Auflage = 0;
    std::string Achsfolge;
    std::string AchsfolgeTender;
    double Laenge = 0;
    double Breite = 0;
    double Hoehe = 0;
    double Gewicht = 0;
    std::string Epoche;
    std::string Zugnummer;
    std::string Aufbewahrungsort;
    std::string Digitalschnittstelle;
    std::string Decoder;
    std::string Digitaladresse;
    std::string Signalbegriffe;
    std::string Vorsignalbegriffe;
    std::string Bild1;
    std::string Bild2;
    bool Originalverpackung = true;
    bool Alterung = false;
    bool IstRauchgenerator = false;
    bool IBVorhanden = false;
    bool SBVorhanden = false;
    std::string Lichtwechsel;
    int32_t Zustand = 0;
    double Schaetzwert = 0;
    std::string Wappen;
    std::string Name;
    std::string Seriennummer;
    std::string IB;
    std::string IBErs;
    std::string SB;
    std::string SBErs;
    std::string Mittelschleifer;
    std::string Motor;
    std::string Haftreifen;
    int32_t AnzHaftreifen = 0;
    std::string Kohle;
    std::string Kupplung;
    std::string Kupplungsart;
    std::string Platine;
    std::string Gehaeuse;
    std::string Fahrgestell;
    std::string Bodenplatte;
    std::string Gewichte;
    std::string Fenstereinsatz;
    std::string Kardanwelle;
    std::string Getriebe;
    std::string Schneckensatz;
    std::string Radsatz;
    std::string RadsatzHaftreifen;
    std::string Drehgestell;
    std::string Kupplungskammer;
    std::string Pantographen;
    std::string Rauchgenerator;
    std::string Reedkontakt;
    std::string Verbesserung;
    std::array<std::string, kExtraFieldCount> Zusatz; // Zusatz1 .. Zusatz11
    double Angelegt = 0;  // now
    double Geaendert = 0; // now
};

// An article: its fields, its text block (created on demand) and the links of the stored chain
// and the display chain. Not copyable: records are copied with Assign, which never copies links.
struct TDaten : TDatenFelder {
    TDaten() = default;
    TDaten(const TDaten&) = delete;
    TDaten& operator=(const TDaten&) = delete;

    std::unique_ptr<TText> Text;
    ArticleHandle Naechster = nullptr;
    ArticleHandle Vorheriger = nullptr;
    ArticleHandle AnzeigeNaechster = nullptr;
    ArticleHandle AnzeigeVorheriger = nullptr;
    // Bookkeeping of the owning ArticleChain: where the article sits in its store.
    std::size_t storeSlot = static_cast<std::size_t>(-1);

    // Copies every field; when both records have a text block the text is copied too,
    // otherwise this record keeps its own text (or lack of one).
    void Assign(const TDaten& source);
    // Creates an empty text block when there is none, and returns it.
    TText& EnsureText();
    const std::string& TextOrEmpty() const;

    ArticleHandle GetNaechster() const { return Naechster; }
    ArticleHandle GetVorheriger() const { return Vorheriger; }
    ArticleHandle GetAnzeigeNaechster() const { return AnzeigeNaechster; }
    ArticleHandle GetAnzeigeVorheriger() const { return AnzeigeVorheriger; }
    void SetNaechster(ArticleHandle h) { Naechster = h; }
    void SetVorheriger(ArticleHandle h) { Vorheriger = h; }
    void SetAnzeigeNaechster(ArticleHandle h) { AnzeigeNaechster = h; }
    void SetAnzeigeVorheriger(ArticleHandle h) { AnzeigeVorheriger = h; }

    // Derived values.
    double TotalValue() const { return Preis * Stueck; }
    double TotalPurchasePrice() const { return Kaufpreis * Stueck; }
    double TotalEstimate() const { return Schaetzwert * Stueck; }
    bool IsWishModel() const { return Stueck == 0; }
    // Increase in value in percent; nothing when the purchase price is not above 0.
    bool HasIncreaseInValue() const { return Kaufpreis > 0; }
    double IncreaseInValue() const { return (Preis - Kaufpreis) * 100.0 / Kaufpreis; }
};

} // namespace kv
