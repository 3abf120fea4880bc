/*
 * Maps a value label's object name to its fixed caption through one constant table kept in the
 * detail view's page order. PairCaption scans the table front to back, so the first row whose name
 * matches exactly wins. The caption texts are Windows-1252 bytes, not UTF-8, and the returned view
 * holds them unchanged, so whoever shows them has to take that code page into account.
 */
#include "core/article/PairCaptions.h"

namespace kv {

namespace {

// One table row holds the label's objectName and its caption. Both point to string literals, so
// the views PairCaption returns stay valid for the whole run of the program.
struct Caption {
    const char* label;
    // Non-ASCII letters are written as single escaped bytes of that code page. An empty caption
    // marks an extra field whose text is set for each article, and such a row still counts as
    // found.
    const char* caption; // Windows-1252
};

// In the order of the detail view's pages.
constexpr Caption kCaptions[] = {
    {"AnzFirma", "Hersteller:"},
    {"AnzNummer", "Nummer:"},
    {"AnzSammlernummer", "Catalogue no.:"},
    {"AnzBetriebsnr", "Betriebsnummer:"},
    {"AnzArt", "Art des Modells:"},
    {"AnzTendertyp", "Tender type:"},
    {"AnzAchsfolge", "Achsfolge:"},
    {"AAchsfolgeTender", "Achsfolge Tender:"},
    {"AnzFarbgebung", "Farbgebung:"},
    {"AnzStueck", "Anzahl:"},
    {"AnzPreis", "Katalogwert:"},
    {"AnzGesamtPreis", "Gesamtpreis:"},
    {"AnzSchaetzwert", "Sch\xe4tzwert:"},
    {"AnzSchaetzwertGes", "Sch\xe4tzwert ges.:"},
    {"AnzKaufpreis", "Kaufpreis:"},
    {"AnzKaufpreisGes", "Kaufpreis gesamt:"},
    {"AnzWertsteigerung", "Wertsteigerung:"},
    {"AnzKaufdatum", "Kaufdatum:"},
    {"AnzWartung", "Letzte Wartung:"},
    {"AModellart", "Modellart:"},
    {"ALieferbar", "Lieferbar:"},
    {"AKatalog", "Katalog:"},
    {"AnzLaenge", "L\xe4nge:"},
    {"AnzGLaenge", "Gesamtl\xe4nge:"},
    {"ABreite", "Breite:"},
    {"AHoehe", "H\xf6he:"},
    {"AnzGewicht", "Gewicht:"},
    {"AnzEpoche", "Epoche:"},
    {"AnzZugnummer", "Zugnummer:"},
    {"AnzDigi_Adresse", "Digitaladresse:"},
    {"AnzDigi_NEM", "Digi-Schnittstelle:"},
    {"AnzHaendler", "H\xe4ndler:"},
    {"AnzLagerort", "Lagerort:"},
    {"AInventarnummer", "Inventarnummer:"},
    {"AnzOVP", "Originalverpackung:"},
    {"AnzGealtert", "Gealtert/Verschmutzt:"},
    {"AnzIstRauchgenerator", "Rauchgenerator:"},
    {"AnzIstBeleuchtung", "Beleuchtung:"},
    {"AAnzHaftreifen", "Anzahl Haftreifen:"},
    {"AKupplungsart", "Kupplungsart:"},
    {"AnzSeriennummer", "Seriennummer:"},
    {"AAuflage", "Auflage:"},
    {"AVerbesserungen", "Verbesserungen:"},
    {"AModellzustand", "Modellzustand:"},
    {"AnzWappen", "Wappen:"},
    {"AnzName", "Name:"},
    {"ABahngesell_Ur", "Ursprgl. Bahn:"},
    {"ABetriebsnummer_Ur", "Ursprgl. Betriebsnr.:"},
    {"AnzLichtwechsel", "Lichtwechsel:"},
    {"ASignalbegriffe", "Signalbegriffe:"},
    {"AVorsignalbegriffe", "Vorsignalbegriffe:"},
    {"AnzZusatz1", ""},
    {"AnzZusatz2", ""},
    {"AnzZusatz3", ""},
    {"AnzZusatz4", ""},
    {"AnzZusatz5", ""},
    {"AnzZusatz6", ""},
    {"AnzZusatz7", ""},
    {"AnzZusatz8", ""},
    {"AnzZusatz9", ""},
    {"AnzZusatz10", ""},
    {"AnzZusatz11", ""},
    {"AnzInnenbeleuchtung", "Innenbeleuchtung:"},
    {"AnzErsatzbirne", "Ersatzbirne:"},
    {"AnzSchlussbeleuchtung", "Schlussbeleuchtung:"},
    {"AnzErsatzbirneSchluss", "Ersatzbirne SB:"},
    {"AnzMittelschleifer", "Mittelschleifer:"},
    {"AnzErsatzmotor", "Ersatzmotor:"},
    {"AnzHaftreifen", "Haftreifen:"},
    {"AnzKohle", "Kohleb\xfcrsten:"},
    {"AnzKupplung", "Kupplung:"},
    {"AnzDigitaldecoder", "Digitaldecoder:"},
    {"AnzPlatine", "Platine:"},
    {"AnzGehaeuse", "Geh\xe4use:"},
    {"AnzFahrgestell", "Fahrgestell:"},
    {"AnzBodenplatte", "Bodenplatte:"},
    {"AnzGewichte", "Gewichte:"},
    {"AnzFenstereinsatz", "Fenstereinsatz:"},
    {"AnzKardanwelle", "Kardanwelle:"},
    {"AnzGetriebe", "Getriebe (komplett):"},
    {"AnzSchneckensatz", "Schneckensatz:"},
    {"AnzRadsatz", "Radsatz:"},
    {"AnzRadsatzHaftreifen", "Radsatz (m. Haftr.):"},
    {"AnzDrehgestell", "Drehgestell:"},
    {"AnzKupplungskammer", "Kupplungskammer:"},
    {"AnzStromabnehmer", "Stromabnehmer:"},
    {"AnzRauchgenerator", "Rauchgenerator:"},
    {"AnzReedkontakt", "Reedkontakt:"},
    {"AAngelegt", "Artikel angelegt:"},
    {"AGeaendert", "Letzte \xc4nderung:"},
    {"AInventarnummer2", "Inventarnummer:"},
};

} // namespace

// The search is linear over the whole table and case-sensitive: "anzfirma" finds nothing, while
// "AnzFirma" yields "Hersteller:". Several labels share one caption; "AInventarnummer" and
// "AInventarnummer2" both give "Inventarnummer:".
std::optional<std::string_view> PairCaption(std::string_view label) {
    // Comparing the string_view with the row's C string measures that C string and compares the
    // bytes exactly, with no trimming and no case folding.
    for (const Caption& c : kCaptions)
        if (label == c.label) return std::string_view(c.caption);
    // Nothing is returned both for a label without a caption of its own and for an unknown label,
    // so the caller cannot tell these two cases apart.
    return std::nullopt;
}

} // namespace kv
