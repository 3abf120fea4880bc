#pragma once
// The article record and its accompanying text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/CompactString.h"

namespace kv {

struct TDaten;
// An article handle: the stable address of an article owned by its collection. Chains, text
// back references and the main window's current article all refer to handles.
using ArticleHandle = TDaten*;
// A read-only view of an article: what the windows hold. A command that changes the article
// finds its own handle in the collection it edits (StepRecorder::Article).
using ArticleView = const TDaten*;
// An article's identity for as long as the program runs: given once when the article is made and
// never given again (also not to an article made later in the same memory). Whatever outlives
// a command (the selection, a search position, a download, an undo step's selection) keeps the
// id and asks the collection for the article: an article that is gone is not found. 0 is none.
using ArticleId = uint64_t;
inline constexpr ArticleId kNoArticle = 0;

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
    CompactString Inventarnummer;
    CompactString Firma;
    CompactString NummerPraefix;
    CompactString Nummer;
    CompactString NummerSuffix;
    bool Kinematik = false;
    CompactString Sammlernummer;
    int32_t Stueck = 1;
    CompactString Haendler;
    CompactString Bahngesell;
    CompactString Baureihe;
    CompactString Betriebsnr;
    CompactString Bahngesellschaft_Ur;
    CompactString Betriebsnummer_Ur;
    CompactString Beschreibung;
    CompactString Art;
    CompactString Tendertyp;
    CompactString Pantographentyp;
    CompactString Farbe;
    double Preis = 0;
    double Kaufpreis = 0;
    double Kaufdatum = 0; // today
    double Wartung = 0;   // today
    CompactString KatalogJahr;
    CompactString Katalogseite;
    bool Lieferbar = true;
    CompactString LieferbarAb;
    CompactString LieferbarBis;
    CompactString Modellart;
    int32_t Auflage = 0;
    CompactString Achsfolge;
    CompactString AchsfolgeTender;
    double Laenge = 0;
    double Breite = 0;
    double Hoehe = 0;
    double Gewicht = 0;
    CompactString Epoche;
    CompactString Zugnummer;
    CompactString Aufbewahrungsort;
    CompactString Digitalschnittstelle;
    CompactString Decoder;
    CompactString Digitaladresse;
    CompactString Signalbegriffe;
    CompactString Vorsignalbegriffe;
    CompactString Bild1;
    CompactString Bild2;
    bool Originalverpackung = true;
    bool Alterung = false;
    bool IstRauchgenerator = false;
    bool IBVorhanden = false;
    bool SBVorhanden = false;
    CompactString Lichtwechsel;
    int32_t Zustand = 0;
    double Schaetzwert = 0;
    CompactString Wappen;
    CompactString Name;
    CompactString Seriennummer;
    CompactString IB;
    CompactString IBErs;
    CompactString SB;
    CompactString SBErs;
    CompactString Mittelschleifer;
    CompactString Motor;
    CompactString Haftreifen;
    int32_t AnzHaftreifen = 0;
    CompactString Kohle;
    CompactString Kupplung;
    CompactString Kupplungsart;
    CompactString Platine;
    CompactString Gehaeuse;
    CompactString Fahrgestell;
    CompactString Bodenplatte;
    CompactString Gewichte;
    CompactString Fenstereinsatz;
    CompactString Kardanwelle;
    CompactString Getriebe;
    CompactString Schneckensatz;
    CompactString Radsatz;
    CompactString RadsatzHaftreifen;
    CompactString Drehgestell;
    CompactString Kupplungskammer;
    CompactString Pantographen;
    CompactString Rauchgenerator;
    CompactString Reedkontakt;
    CompactString Verbesserung;
    std::array<CompactString, kExtraFieldCount> Zusatz; // Zusatz1 .. Zusatz11
    double Angelegt = 0;                                // now
    double Geaendert = 0;                               // now

    bool operator==(const TDatenFelder&) const = default;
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
    // Given by the owning ArticleChain; not a field of the record (not copied, compared or stored).
    ArticleId id = kNoArticle;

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
