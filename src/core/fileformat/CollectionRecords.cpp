/*
 * Reads and writes the records inside a collection file: length-prefixed strings scrambled with
 * the collection key, category records and article records, each in the layout of version 250 or
 * the shorter version 170. Every writer mirrors its reader field for field and in the same order,
 * so a change to one has to be made to the other. Category flags are packed into 16-bit words
 * through the kFlagBits table, which both directions walk. Article strings are read and written in
 * groups through member-pointer tables placed between the numeric items. Fields stored only by
 * version 250 are skipped for 170, and on reading they keep whatever the target held.
 */
#include "core/fileformat/CollectionRecords.h"

#include "core/fileformat/Scrambler.h"
#include "core/text/Ascii.h"

namespace kv {

// Takes a 32-bit length and that many bytes. With a nonzero key the bytes are unscrambled, and
// every zero byte that results becomes 0xFF, so the string ends up with no embedded NUL.
void ReadString(ByteReader& r, std::string& out, int key) {
    std::string_view raw = r.LengthPrefixed();
    out.assign(raw);
    if (key != 0) {
        DecodeInPlace(out, key);
        for (char& c : out)
            if (c == '\0') c = static_cast<char>(0xFF);
    }
}

// With key 0 the raw bytes go straight into the CompactString; otherwise they are decoded through
// a temporary std::string first.
void ReadString(ByteReader& r, CompactString& out, int key) {
    if (key == 0) {
        out.assign(r.LengthPrefixed());
        return;
    }
    std::string decoded;
    ReadString(r, decoded, key);
    out.assign(decoded);
}

// The length goes first and is the size of the plain string; scrambling works on a copy, so `s`
// itself is never changed.
void WriteString(ByteWriter& w, std::string_view s, int key) {
    w.I32(static_cast<int32_t>(s.size()));
    if (key == 0) {
        w.Bytes(s);
    } else {
        std::string e(s);
        EncodeInPlace(e, key);
        w.Bytes(e);
    }
}

// Ids 77 to 100 are written as 0, and every other id one lower, e.g. 5 as 4. The subtraction is
// done unsigned so that the lowest int32 wraps instead of overflowing.
int32_t FieldIdTo170(int32_t id) {
    return (id >= 77 && id <= 100) ? 0 : static_cast<int32_t>(static_cast<uint32_t>(id) - 1u);
}

namespace {

// ---- category flag words -------------------------------------------------------------------

struct FlagBit {
    // The index into the word arrays; index 0 is never used, so the word number can be used as the
    // index.
    int word; // 1..7
    uint16_t bit;
    // Hands out a reference to the category's bool, so the same entry serves both reading and
    // writing.
    bool& (*ref)(TKategorie&);
    // Set for flags that only version 250 stores; for 170 files both directions skip them.
    bool only250;
};

// The accessor is a lambda that captures nothing, so it converts to the plain function pointer
// held in `ref`.
#define B(word, bit, member, v250)                                                                           \
    FlagBit {                                                                                                \
        word, bit, [](TKategorie& k) -> bool& { return k.member; }, v250                                     \
    }
// Word 6 is shared: its low three bits exist in both versions and the rest only in 250, while word
// 7 is written only by 250. Word 2's bit 0x0100 has no entry, so reading ignores it and writing
// leaves it clear.
const FlagBit kFlagBits[] = {
    B(1, 0x0001, Firma, false),
    B(1, 0x0002, NummerPraefix, false),
    B(1, 0x0004, Nummer, false),
    B(1, 0x0008, NummerSuffix, false),
    B(1, 0x0010, Kinematik, false),
    B(1, 0x0020, Sammlernummer, false),
    B(1, 0x0040, Stueck, false),
    B(1, 0x0080, Haendler, false),
    B(1, 0x0100, Bahngesell, false),
    B(1, 0x0200, Baureihe, false),
    B(1, 0x0400, Betriebsnr, false),
    B(1, 0x0800, Kurztext, false),
    B(1, 0x1000, Art, false),
    B(1, 0x2000, Tendertyp, false),
    B(1, 0x4000, Pantographentyp, false),
    B(1, 0x8000, Farbgebung, false),
    B(2, 0x0001, Katalogwert, false),
    B(2, 0x0002, Kaufpreis, false),
    B(2, 0x0004, Kaufdatum, false),
    B(2, 0x0008, Wartung, false),
    B(2, 0x0010, Lieferbarkeit, false),
    B(2, 0x0020, LieferbarAb, false),
    B(2, 0x0040, LieferbarBis, false),
    B(2, 0x0080, Modellart, false),
    B(2, 0x0200, Achsfolge, false),
    B(2, 0x0400, Laenge, false),
    B(2, 0x0800, Gewicht, false),
    B(2, 0x1000, Epoche, false),
    B(2, 0x2000, Zugnummer, false),
    B(2, 0x4000, Aufbewahrungsort, false),
    B(2, 0x8000, Digitalschnittstelle, false),
    B(3, 0x0001, Digitaldecoder, false),
    B(3, 0x0002, Digitaladresse, false),
    B(3, 0x0004, Bild1, false),
    B(3, 0x0008, Bild2, false),
    B(3, 0x0010, Originalverpackung, false),
    B(3, 0x0020, Gealtert, false),
    B(3, 0x0040, IstRauchgenerator, false),
    B(3, 0x0080, IstIB, false),
    B(3, 0x0100, IstSB, false),
    B(3, 0x0200, Lichtwechsel, false),
    B(3, 0x0400, Modellzustand, false),
    B(3, 0x0800, Schaetzwert, false),
    B(3, 0x1000, Wappen, false),
    B(3, 0x2000, Modellname, false),
    B(3, 0x4000, Seriennummer, false),
    B(3, 0x8000, Innenbeleuchtung, false),
    B(4, 0x0001, ErsatzIB, false),
    B(4, 0x0002, Schlussbeleuchtung, false),
    B(4, 0x0004, ErsatzSB, false),
    B(4, 0x0008, Mittelschleifer, false),
    B(4, 0x0010, Ersatzmotor, false),
    B(4, 0x0020, Haftreifen, false),
    B(4, 0x0040, Kohle, false),
    B(4, 0x0080, Kupplung, false),
    B(4, 0x0100, Platine, false),
    B(4, 0x0200, Gehaeuse, false),
    B(4, 0x0400, Fahrgestell, false),
    B(4, 0x0800, Bodenplatte, false),
    B(4, 0x1000, Gewichte, false),
    B(4, 0x2000, Fenstereinsatz, false),
    B(4, 0x4000, Kardanwelle, false),
    B(4, 0x8000, Getriebe, false),
    B(5, 0x0001, Schneckensatz, false),
    B(5, 0x0002, Radsatz, false),
    B(5, 0x0004, RadsatzHaftreifen, false),
    B(5, 0x0008, Drehgestell, false),
    B(5, 0x0010, Kupplungskammer, false),
    B(5, 0x0020, Stromabnehmer, false),
    B(5, 0x0040, Rauchgenerator, false),
    B(5, 0x0080, Zusatz[0], false),
    B(5, 0x0100, Zusatz[1], false),
    B(5, 0x0200, Zusatz[2], false),
    B(5, 0x0400, Zusatz[3], false),
    B(5, 0x0800, Zusatz[4], false),
    B(5, 0x1000, Zusatz[5], false),
    B(5, 0x2000, Zusatz[6], false),
    B(5, 0x4000, Zusatz[7], false),
    B(5, 0x8000, Zusatz[8], false),
    B(6, 0x0001, Zusatz[9], false),
    B(6, 0x0002, Zusatz[10], false),
    B(6, 0x0004, Reedkontakt, false),
    B(6, 0x0008, AchsfolgeTender, true),
    B(6, 0x0010, Auflage, true),
    B(6, 0x0020, Breite, true),
    B(6, 0x0040, Hoehe, true),
    B(6, 0x0080, Reserve1, true),
    B(6, 0x0100, Reserve2, true),
    B(6, 0x0200, Kupplungsart, true),
    B(6, 0x0400, Verbesserungen, true),
    B(6, 0x0800, Inventarnummer, true),
    B(6, 0x1000, Katalogjahr, true),
    B(6, 0x2000, Katalogseite, true),
    B(6, 0x4000, Signalbegriffe, true),
    B(6, 0x8000, AnzahlHaftreifen, true),
    B(7, 0x0001, Bahngesell_Ur, true),
    B(7, 0x0002, Betriebsnr_Ur, true),
    B(7, 0x0004, Vorsignalbegriffe, true),
};
#undef B

// ---- article flags --------------------------------------------------------------------------

constexpr uint16_t kOriginalverpackung = 0x0001, kAlterung = 0x0002, kIstRauchgenerator = 0x0004,
                   kIBVorhanden = 0x0008, kSBVorhanden = 0x0010, kSpecialModel = 0x0020,
                   kLimitedSpecialModel = 0x0040, kKinematik = 0x0080, kLieferbar = 0x0100;

// Version 170 keeps the model type in the article flag bits; these texts are what those bits
// become in Modellart and what sets them on writing.
constexpr std::string_view kKatalogmodell = "Katalogmodell";
constexpr std::string_view kSpecialModelText = "Special model";
constexpr std::string_view kLimitedSpecialModelText = "Limited special model";

// The strings of an article record between its numeric items, by group.
#define KV_STRINGS_2                                                                                         \
    &TDaten::Firma, &TDaten::NummerPraefix, &TDaten::Nummer, &TDaten::NummerSuffix, &TDaten::Sammlernummer
#define KV_STRINGS_4                                                                                         \
    &TDaten::Haendler, &TDaten::Bahngesell, &TDaten::Baureihe, &TDaten::Betriebsnr, &TDaten::Beschreibung,   \
        &TDaten::Art, &TDaten::Tendertyp, &TDaten::Pantographentyp, &TDaten::Farbe
#define KV_STRINGS_6 &TDaten::LieferbarAb, &TDaten::LieferbarBis, &TDaten::Achsfolge
#define KV_STRINGS_8                                                                                         \
    &TDaten::Epoche, &TDaten::Zugnummer, &TDaten::Aufbewahrungsort, &TDaten::Digitalschnittstelle,           \
        &TDaten::Decoder, &TDaten::Digitaladresse, &TDaten::Bild1, &TDaten::Bild2
#define KV_STRINGS_13                                                                                        \
    &TDaten::Wappen, &TDaten::Name, &TDaten::Seriennummer, &TDaten::IB, &TDaten::IBErs, &TDaten::SB,         \
        &TDaten::SBErs, &TDaten::Mittelschleifer, &TDaten::Motor, &TDaten::Haftreifen, &TDaten::Kohle,       \
        &TDaten::Kupplung, &TDaten::Platine, &TDaten::Gehaeuse, &TDaten::Fahrgestell, &TDaten::Bodenplatte,  \
        &TDaten::Gewichte, &TDaten::Fenstereinsatz, &TDaten::Kardanwelle, &TDaten::Getriebe,                 \
        &TDaten::Schneckensatz, &TDaten::Radsatz, &TDaten::RadsatzHaftreifen, &TDaten::Drehgestell,          \
        &TDaten::Kupplungskammer, &TDaten::Pantographen, &TDaten::Rauchgenerator, &TDaten::Reedkontakt
#define KV_STRINGS_17                                                                                        \
    &TDaten::Kupplungsart, &TDaten::Verbesserung, &TDaten::Inventarnummer, &TDaten::KatalogJahr,             \
        &TDaten::Katalogseite, &TDaten::Signalbegriffe, &TDaten::Vorsignalbegriffe
// Modellart is read and written as a string only in 250 records; 170 records carry it in the flag
// word.
#define KV_STRINGS_19 &TDaten::Bahngesellschaft_Ur, &TDaten::Betriebsnummer_Ur, &TDaten::Modellart

using StrMember = CompactString TDatenFelder::*;
// One table per group for ReadStrings and WriteStrings. The order in each macro is the order on
// disk, so reordering one changes the file format.
constexpr StrMember kStrings2[] = {KV_STRINGS_2};
constexpr StrMember kStrings4[] = {KV_STRINGS_4};
constexpr StrMember kStrings6[] = {KV_STRINGS_6};
constexpr StrMember kStrings8[] = {KV_STRINGS_8};
constexpr StrMember kStrings13[] = {KV_STRINGS_13};
constexpr StrMember kStrings17[] = {KV_STRINGS_17};
constexpr StrMember kStrings19[] = {KV_STRINGS_19};

// The array size is a template parameter, so each group is walked without a length argument. With
// key 0 each string is assigned straight from the length-prefixed bytes; otherwise ReadString
// decodes it.
template <std::size_t N> void ReadStrings(ByteReader& r, TDaten& d, const StrMember (&m)[N], int key) {
    if (key == 0) {
        for (StrMember s : m) (d.*s).assign(r.LengthPrefixed()); // the common case, without a call
        return;
    }
    for (StrMember s : m) ReadString(r, d.*s, key);
}
template <std::size_t N> void WriteStrings(ByteWriter& w, const TDaten& d, const StrMember (&m)[N], int key) {
    for (StrMember s : m) WriteString(w, d.*s, key);
}

} // namespace

// ---- categories -----------------------------------------------------------------------------

void ReadCategoryRecord(ByteReader& r, TKategorie& k, int key, int version) {
    // The cells are stored as their highest index followed by the cells in reverse order, so the
    // vector fills from its end: with high = 2, the first three cells read land in Zellen[2], [1]
    // and [0].
    int32_t high = r.I32();
    std::size_t count = r.Count(static_cast<int64_t>(high) + 1, 12);
    k.Zellen.assign(count, TZelle{});
    for (std::size_t i = count; i-- > 0;) { // stored last cell first
        TZelle& z = k.Zellen[i];
        z.Feld = r.I32();
        z.Spaltenbreite = r.I32();
        z.Ausrichtung = r.I32();
        if (version < 250) z.Feld = FieldIdFrom170(z.Feld);
    }
    k.KatNummer = r.I32();
    ReadString(r, k.Name, key);
    ReadString(r, k.Kurz, key);
    ReadString(r, k.Piktogramm, key);
    k.Buttonerz = r.Bool();
    k.Menueaufnahme = r.Bool();
    k.KatArt = r.I32();
    // 250 files store seven words and 170 files six.
    uint16_t words[8] = {};
    int wordCount = version >= 250 ? 7 : 6;
    for (int i = 1; i <= wordCount; ++i) words[i] = static_cast<uint16_t>(r.I16());
    for (const FlagBit& f : kFlagBits) {
        if (f.only250 && version < 250) continue; // keeps the default
        f.ref(k) = (words[f.word] & f.bit) != 0;
    }
    // Every ZusatzB caption is read, as many as the array holds; the file stores no count for
    // them.
    for (std::string& caption : k.ZusatzB) ReadString(r, caption, key);
}

void WriteCategoryRecord(ByteWriter& w, const TKategorie& k, int key, int version) {
    // The highest index is size minus 1, so an empty cell list writes -1, which reads back as zero
    // cells.
    w.I32(static_cast<int32_t>(k.Zellen.size()) - 1);
    // Cells go out last first, matching ReadCategoryRecord.
    for (std::size_t i = k.Zellen.size(); i-- > 0;) {
        const TZelle& z = k.Zellen[i];
        w.I32(version < 250 ? FieldIdTo170(z.Feld) : z.Feld);
        w.I32(z.Spaltenbreite);
        w.I32(z.Ausrichtung);
    }
    w.I32(k.KatNummer);
    WriteString(w, k.Name, key);
    WriteString(w, k.Kurz, key);
    WriteString(w, k.Piktogramm, key);
    w.Bool(k.Buttonerz);
    w.Bool(k.Menueaufnahme);
    w.I32(k.KatArt);
    uint16_t words[8] = {};
    TKategorie& mk = const_cast<TKategorie&>(k); // the bit table hands out references; nothing is changed
    for (const FlagBit& f : kFlagBits) {
        if (f.only250 && version < 250) continue;
        if (f.ref(mk)) words[f.word] |= f.bit;
    }
    int wordCount = version >= 250 ? 7 : 6;
    // A 170 file gets six words, so the 250-only flags of word 6 are dropped and word 7 is not
    // written.
    for (int i = 1; i <= wordCount; ++i) w.I16(static_cast<int16_t>(words[i]));
    for (const std::string& caption : k.ZusatzB) WriteString(w, caption, key);
}

// ---- articles -------------------------------------------------------------------------------

void ReadArticleRecord(ByteReader& r, TDaten& d, int key, int version) {
    // The fixed order of the file: string groups with numeric items between them, the flag word,
    // the fields only 250 stores, and the Zusatz strings last in both versions.
    d.Kategorie = r.I32();
    ReadStrings(r, d, kStrings2, key);
    d.Stueck = r.I32();
    ReadStrings(r, d, kStrings4, key);
    d.Preis = r.Double();
    d.Kaufpreis = r.Double();
    d.Kaufdatum = r.Double();
    d.Wartung = r.Double();
    ReadStrings(r, d, kStrings6, key);
    d.Laenge = r.Double();
    d.Gewicht = r.Double();
    ReadStrings(r, d, kStrings8, key);
    // The flag word packs seven booleans; the bits 0x0020 and 0x0040 are read only for 170 files,
    // where they carry the model type.
    auto flags = static_cast<uint16_t>(r.I16());
    d.Originalverpackung = flags & kOriginalverpackung;
    d.Alterung = flags & kAlterung;
    d.IstRauchgenerator = flags & kIstRauchgenerator;
    d.IBVorhanden = flags & kIBVorhanden;
    d.SBVorhanden = flags & kSBVorhanden;
    d.Kinematik = flags & kKinematik;
    d.Lieferbar = flags & kLieferbar;
    // A 170 file sets Modellart from the flags, the limited special model winning over the special
    // model, and clears it when neither is set. In 250 files these bits are ignored and Modellart
    // is read as a string later.
    if (version < 250) {
        if (flags & kLimitedSpecialModel)
            d.Modellart = kLimitedSpecialModelText;
        else if (flags & kSpecialModel)
            d.Modellart = kSpecialModelText;
        else
            d.Modellart.clear();
    }
    ReadString(r, d.Lichtwechsel, key);
    d.Zustand = r.I32();
    d.Schaetzwert = r.Double();
    ReadStrings(r, d, kStrings13, key);
    // Everything from here up to the Zusatz strings exists only in 250 records; for 170 these
    // fields keep what the article already held.
    if (version >= 250) {
        ReadString(r, d.AchsfolgeTender, key);
        d.Auflage = r.I32();
        d.Breite = r.Double();
        d.Hoehe = r.Double();
        d.Angelegt = r.Double();
        d.Geaendert = r.Double();
        ReadStrings(r, d, kStrings17, key);
        d.AnzHaftreifen = r.I32();
        ReadStrings(r, d, kStrings19, key);
    }
    // Every Zusatz entry is read, as many as the array holds, with no count in the file.
    for (CompactString& z : d.Zusatz) ReadString(r, z, key);
}

// Writes the fields in exactly the order ReadArticleRecord reads them, including the version
// checks.
void WriteArticleRecord(ByteWriter& w, const TDaten& d, int key, int version) {
    w.I32(d.Kategorie);
    WriteStrings(w, d, kStrings2, key);
    w.I32(d.Stueck);
    WriteStrings(w, d, kStrings4, key);
    w.Double(d.Preis);
    w.Double(d.Kaufpreis);
    w.Double(d.Kaufdatum);
    w.Double(d.Wartung);
    WriteStrings(w, d, kStrings6, key);
    w.Double(d.Laenge);
    w.Double(d.Gewicht);
    WriteStrings(w, d, kStrings8, key);
    uint16_t flags = 0;
    if (d.Originalverpackung) flags |= kOriginalverpackung;
    if (d.Alterung) flags |= kAlterung;
    if (d.IstRauchgenerator) flags |= kIstRauchgenerator;
    if (d.IBVorhanden) flags |= kIBVorhanden;
    if (d.SBVorhanden) flags |= kSBVorhanden;
    if (d.Kinematik) flags |= kKinematik;
    if (d.Lieferbar) flags |= kLieferbar;
    // Any nonempty Modellart other than the catalogue model text, case ignored, sets the
    // special-model bit, and the limited text sets both bits. So "limited special model" gives
    // 0x0060 and reads back as the limited text, while an empty Modellart or "katalogmodell" sets
    // neither.
    if (version < 250) {
        if (!d.Modellart.empty() && !EqualsIgnoringCase(d.Modellart, kKatalogmodell)) flags |= kSpecialModel;
        if (EqualsIgnoringCase(d.Modellart, kLimitedSpecialModelText)) flags |= kLimitedSpecialModel;
    }
    w.I16(static_cast<int16_t>(flags));
    WriteString(w, d.Lichtwechsel, key);
    w.I32(d.Zustand);
    w.Double(d.Schaetzwert);
    WriteStrings(w, d, kStrings13, key);
    if (version >= 250) {
        WriteString(w, d.AchsfolgeTender, key);
        w.I32(d.Auflage);
        w.Double(d.Breite);
        w.Double(d.Hoehe);
        w.Double(d.Angelegt);
        w.Double(d.Geaendert);
        WriteStrings(w, d, kStrings17, key);
        w.I32(d.AnzHaftreifen);
        WriteStrings(w, d, kStrings19, key);
    }
    // The Zusatz strings end the record in both versions.
    for (const CompactString& z : d.Zusatz) WriteString(w, z, key);
}

} // namespace kv
