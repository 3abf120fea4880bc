/*
 * Moves data between a collection article (TDaten) and a RosterEntry. EntryFromArticle builds an
 * entry for export, FillNewArticle fills a new article on import, and DigitalChanges with
 * ApplyDigitalFields merges the digital fields into an existing article. ApplyDigitalFields
 * decides the address from the text DigitalChanges returns. JoinLines and SplitLines convert line
 * ends for attribute text.
 */
#include "core/roster/RosterEntry.h"

#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

// Matches German or English words anywhere in the kind, ignoring ASCII case. Steam is tested
// first, so a kind naming both steam and diesel counts as steam. No match gives an empty text, and
// WriteLoco then writes no engine attribute.
std::string EngineOf(std::string_view kind) {
    const std::string k = AsciiLowerCase(kind);
    if (k.find("dampf") != std::string::npos || k.find("steam") != std::string::npos) return "steam";
    if (k.find("diesel") != std::string::npos) return "diesel";
    if (k.find("elektr") != std::string::npos || k.find("electric") != std::string::npos ||
        k.find("e-lok") != std::string::npos)
        return "electric";
    return {};
}

std::string Joined(std::string_view a, std::string_view b) {
    std::string r = Trim(a);
    const std::string t = Trim(b);
    if (!r.empty() && !t.empty()) r += ' ';
    return r + t;
}

} // namespace

// Road name alone is no id: when the running number is blank, the first choice is dropped.
// Example: Bahngesell "DB", Betriebsnr "", Firma "Roco", Nummer "" gives "Roco", which equals the
// manufacturer, so the id becomes "Item " plus the inventory number.
std::string RosterIdFor(const TDaten& a) {
    std::string id = Joined(a.Bahngesell, a.Betriebsnr);
    if (Trim(a.Betriebsnr).empty()) id.clear();
    if (id.empty()) id = Joined(a.Firma, Joined(a.NummerPraefix, Joined(a.Nummer, a.NummerSuffix)));
    if (id.empty() || id == Trim(a.Firma)) id = "Item " + std::string(a.Inventarnummer);
    return id;
}

RosterEntry EntryFromArticle(const TDaten& a, const std::string& currency,
                             const std::filesystem::path& pictureFolder) {
    RosterEntry e;
    e.id = RosterIdFor(a);
    e.manufacturer = Trim(a.Firma);
    e.model = Trim(a.Baureihe);
    e.roadName = Trim(a.Bahngesell);
    e.roadNumber = Trim(a.Betriebsnr);
    e.catalogueNumber = Trim(a.Nummer);
    e.numberPrefix = Trim(a.NummerPraefix);
    e.numberSuffix = Trim(a.NummerSuffix);
    e.epoch = Trim(a.Epoche);
    e.description = Trim(a.Beschreibung);
    e.interfaceText = Trim(a.Digitalschnittstelle);
    e.decoder = Trim(a.Decoder);
    e.articleId = Trim(a.Inventarnummer);
    // kNoDate and dates of zero or below leave the purchase date unset, and a price of zero or
    // below leaves the price unset.
    if (a.Kaufdatum != kNoDate && a.Kaufdatum > 0) e.purchaseDate = a.Kaufdatum;
    if (a.Kaufpreis > 0) e.purchasePrice = a.Kaufpreis;
    e.currency = Trim(currency);
    e.comment = a.TextOrEmpty();
    e.engine = EngineOf(a.Art);
    e.address = ParseDigitalAddress(a.Digitaladresse, a.Decoder);
    // Only a non-blank Bild1 is resolved. pictureName is set whatever ResolvePicture returns, so
    // messages can name a picture that is not there.
    if (!Trim(a.Bild1).empty()) {
        e.picture = ResolvePicture(Trim(a.Bild1), pictureFolder);
        e.pictureName = Trim(a.Bild1);
    }
    return e;
}

// The id, currency, engine and CV values have no article field and are not stored. An absent date
// becomes kNoDate and an absent price 0. A text record is created only for a non-empty comment.
void FillNewArticle(TDaten& a, const RosterEntry& e) {
    a.Firma = e.manufacturer;
    a.Baureihe = e.model;
    a.Bahngesell = e.roadName;
    a.Betriebsnr = e.roadNumber;
    a.Nummer = e.catalogueNumber;
    a.NummerPraefix = e.numberPrefix;
    a.NummerSuffix = e.numberSuffix;
    a.Epoche = e.epoch;
    a.Beschreibung = e.description;
    a.Digitalschnittstelle = e.interfaceText;
    a.Decoder = e.decoder;
    a.Digitaladresse = AddressBoxText(e.address);
    a.Kaufdatum = e.purchaseDate.value_or(kNoDate);
    a.Kaufpreis = e.purchasePrice.value_or(0.0);
    if (!e.comment.empty()) a.EnsureText().Text = e.comment;
}

// The address is compared only when the entry's is digital, so an analogue entry never changes the
// box. "Same" requires a digital box of the same kind: for numbers, the same number, protocol and
// long form; for text, the same text. Example: an empty box and entry address 3 give "address none
// -> 3". Parts are joined with "; ".
std::string DigitalChanges(const TDaten& a, const RosterEntry& e) {
    std::string r;
    auto add = [&r](const std::string& what) { r += (r.empty() ? "" : "; ") + what; };
    if (e.address.digital) {
        const DigitalAddress now = ParseDigitalAddress(a.Digitaladresse, a.Decoder);
        const bool same =
            now.digital && now.numeric == e.address.numeric &&
            (e.address.numeric ? now.number == e.address.number && now.protocol == e.address.protocol &&
                                     now.longForm == e.address.longForm
                               : now.text == e.address.text);
        if (!same)
            add("address " + (Trim(a.Digitaladresse).empty() ? std::string("none") : Trim(a.Digitaladresse)) +
                " -> " + AddressBoxText(e.address));
    }
    if (!e.decoder.empty() && e.decoder != Trim(a.Decoder)) add("decoder");
    if (!e.interfaceText.empty() && e.interfaceText != Trim(a.Digitalschnittstelle)) add("interface");
    return r;
}

void ApplyDigitalFields(TDaten& a, const RosterEntry& e) {
    const std::string changes = DigitalChanges(a, e);
    // The address is replaced only when DigitalChanges named it. Decoder and interface are
    // assigned whenever the entry has them, even when they are equal.
    if (changes.find("address") != std::string::npos) a.Digitaladresse = AddressBoxText(e.address);
    if (!e.decoder.empty()) a.Decoder = e.decoder;
    if (!e.interfaceText.empty()) a.Digitalschnittstelle = e.interfaceText;
}

// CR LF, a lone CR and a lone LF each become one separator, e.g. "a\r\nb\nc" with " / " gives "a /
// b / c".
std::string JoinLines(std::string_view text, std::string_view separator) {
    std::string r;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            r += separator;
        } else {
            r += text[i];
        }
    }
    return r;
}

// Scans left to right and turns every occurrence of the separator into CR LF. A separator already
// in the original text splits as well, and a lone LF comes back as CR LF. The empty-separator test
// keeps an empty match from being found at every position.
std::string SplitLines(std::string_view text, std::string_view separator) {
    std::string r;
    for (std::size_t i = 0; i < text.size();) {
        if (!separator.empty() && text.substr(i, separator.size()) == separator) {
            r += "\r\n";
            i += separator.size();
        } else {
            r += text[i++];
        }
    }
    return r;
}

} // namespace kv
