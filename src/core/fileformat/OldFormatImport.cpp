/*
 * Reads the data and text files of the oldest collection format into a collection. The 10-byte
 * signature at the start of each file selects the version, which decides which fields a record
 * holds; ReadOldRecord reads one article field by field in file order. ImportOldFormatFromBytes
 * appends the articles first, fixes their text and category, and only then attaches the texts by
 * position from the text file, whose count must equal the number of articles appended.
 * ImportOldFormat loads both files from disk and still imports the articles when the text file
 * cannot be read.
 */
#include "core/fileformat/OldFormatImport.h"

#include <cmath>

#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

struct OldSignature {
    std::string_view text;
    int version;
};
// Several signatures can share a version: the last entry reads as version 110 and also has no
// currency field.
constexpr OldSignature kOld[] = {
    {"FV98-V1.10", 110}, {"FV98-V1.20", 120}, {"FV98-V1.21", 121}, {"FVWG-V1.50", 150}, {"FVPRO-V100", 110},
};

// An unknown signature yields 0, which callers treat as a foreign file.
int OldVersion(std::string_view sig) {
    for (const OldSignature& s : kOld)
        if (s.text == sig) return s.version;
    return 0;
}

double Real48(ByteReader& r) {
    std::string_view b = r.Bytes(6);
    return Real48ToDouble(reinterpret_cast<const unsigned char*>(b.data()));
}

void Str(ByteReader& r, std::string& out) {
    out.assign(r.LengthPrefixed());
}
void Str(ByteReader& r, CompactString& out) {
    out.assign(r.LengthPrefixed());
}

// Fields are read in exactly the file order; a version gate skips a field only when that version
// did not have it.
void ReadOldRecord(ByteReader& r, TDaten& d, int v, const LoadOptions& options) {
    d.Kategorie = r.I32();
    std::string_view code = r.Bytes(2);
    while (!code.empty() && (code.back() == '\0' || code.back() == ' ')) code.remove_suffix(1);
    d.Firma.assign(code);
    Str(r, d.Nummer);
    if (v >= 150) {
        Str(r, d.NummerPraefix);
        Str(r, d.NummerSuffix);
        // This byte and the one below are read only to move past them.
        r.U8();
    }
    r.U8();
    Str(r, d.Betriebsnr);
    d.Kinematik = r.Bool();
    d.Stueck = r.I32();
    Str(r, d.Bahngesell);
    Str(r, d.Beschreibung);
    d.Preis = Real48(r);
    d.Kaufpreis = Real48(r);
    if (v <= 121) {
        std::string text;
        Str(r, text);
        // Up to version 121 the purchase date is a text in the short date format; a text that does
        // not parse becomes kNoDate.
        d.Kaufdatum = ParseDate(text, options.shortDateFormat).value_or(kNoDate);
    } else {
        d.Kaufdatum = r.Double();
    }
    d.Laenge = Real48(r);
    for (CompactString* s :
         {&d.IB, &d.IBErs, &d.SB, &d.SBErs, &d.Mittelschleifer, &d.Kupplung, &d.Kohle, &d.Haftreifen})
        Str(r, *s);
    // In category 8 the same field holds the reed contact instead of the motor.
    Str(r, d.Kategorie == 8 ? d.Reedkontakt : d.Motor);
    Str(r, d.Epoche);
    if (v >= 120) Str(r, d.Bild1);
    if (v >= 121) {
        Str(r, d.Decoder);
        Str(r, d.Digitaladresse);
    }
    // Records before version 150 end here and have no maintenance date.
    if (v < 150) {
        d.Wartung = kNoDate;
        return;
    }
    d.Lieferbar = r.Bool();
    Str(r, d.LieferbarAb);
    Str(r, d.LieferbarBis);
    d.Wartung = r.Double();
    std::string ignored;
    Str(r, ignored);
    Str(r, d.Zusatz[0]);
    d.Gewicht = r.Double();
    Str(r, d.Baureihe);
    Str(r, d.Tendertyp);
    Str(r, d.Zugnummer);
}

} // namespace

double Real48ToDouble(const unsigned char b[6]) {
    if (b[0] == 0) return 0.0;
    // 39 mantissa bits: bytes 1..4 and the low seven bits of byte 5.
    double mantissa = 0;
    // The mantissa is built from byte 5 down to byte 1, the sign bit of byte 5 masked off.
    for (int i = 5; i >= 1; --i) mantissa = mantissa * 256.0 + (i == 5 ? (b[i] & 0x7F) : b[i]);
    // Byte 0 is the exponent biased by 129: {0x81,0,0,0,0,0} gives 1.0 * 2^0 = 1.0 and
    // {0x82,0,0,0,0,0} gives 2.0.
    double value = std::ldexp(1.0 + mantissa / std::ldexp(1.0, 39), b[0] - 129);
    return (b[5] & 0x80) ? -value : value;
}

std::filesystem::path CompanionTextFile(const std::filesystem::path& dataFile) {
    std::string s = dataFile.string();
    // The last three characters are replaced whatever they are, so "a.dat" becomes "a.fvt"; a name
    // shorter than three characters stays as it is.
    if (s.size() >= 3) s.replace(s.size() - 3, 3, "fvt");
    return s;
}

OldImportResult ImportOldFormat(const std::filesystem::path& dataFile, Collection& c,
                                const LoadOptions& options) {
    std::string data = ReadWholeFile(dataFile);
    std::string texts;
    // The data file is checked before the text file is looked for.
    if (OldVersion(std::string_view(data).substr(0, std::min<std::size_t>(10, data.size()))) == 0)
        throw EFileFormatError(kMsgUnknownSignature);
    try {
        texts = ReadWholeFile(CompanionTextFile(dataFile));
    } catch (const EReadError&) {
        // Without the text file the articles are still imported; the missing file is reported.
        OldImportResult r = ImportOldFormatFromBytes(data, {}, c, options);
        (void)r;
        throw;
    }
    return ImportOldFormatFromBytes(data, texts, c, options);
}

OldImportResult ImportOldFormatFromBytes(std::string_view data, std::string_view texts, Collection& c,
                                         const LoadOptions& options) {
    OldImportResult result;
    ByteReader r(data);
    std::string_view sig = data.substr(0, std::min<std::size_t>(10, data.size()));
    const int v = OldVersion(sig);
    if (v == 0) throw EFileFormatError(kMsgUnknownSignature);
    r.Bytes(10);
    result.version = v;
    if (sig != "FVPRO-V100") {
        std::string_view cur = r.Bytes(4);
        // The four currency bytes are a length byte and up to three characters; a larger length is
        // cut to 3.
        std::size_t len = std::min<std::size_t>(static_cast<unsigned char>(cur[0]), 3);
        c.currency.assign(cur.substr(1, len));
    } else {
        c.currency = options.systemCurrency.substr(0, 4);
    }
    const int32_t count = r.I32();
    c.version = static_cast<int16_t>(v);

    std::vector<ArticleHandle> imported;
    // Reading stops at the stated count or at the end of the data, whichever comes first.
    for (int32_t i = 0; i < count && !r.AtEnd(); ++i) {
        ArticleHandle a = c.AppendArticle();
        imported.push_back(a);
        try {
            ReadOldRecord(r, *a, v, options);
        } catch (const EReadError&) {
            // The article of the failed record is already appended and keeps the fields read so
            // far.
            result.damaged = true;
            break;
        }
    }
    // Every article gets a text object, so the assignment of texts below can rely on one, and a
    // category below 1 is set to 1.
    for (ArticleHandle a : imported) {
        a->EnsureText();
        if (a->Kategorie < 1) a->Kategorie = 1;
    }
    result.articlesRead = imported.size();
    // Only an empty string_view made from {} has no data; an empty file read from disk still goes
    // on to the signature check.
    if (texts.data() == nullptr) return result; // no text file

    ByteReader t(texts);
    if (texts.size() < 10 || OldVersion(texts.substr(0, 10)) == 0)
        throw EFileFormatError(kMsgUnknownSignature);
    t.Bytes(10);
    int32_t textCount = t.I32();
    // The damaged last article counts as well, so its text file must have one entry for it.
    if (textCount < 0 || static_cast<std::size_t>(textCount) != imported.size())
        throw EFileFormatError(std::to_string(textCount) + "-" + std::to_string(imported.size()) +
                               " The text file is incompatible to the data file");
    for (ArticleHandle a : imported) {
        // A text file that ends early or has a broken entry leaves the remaining articles with
        // empty texts and raises no error.
        if (t.AtEnd()) break;
        try {
            a->Text->Text.assign(t.LengthPrefixed());
        } catch (const EReadError&) {
            break;
        }
    }
    return result;
}

} // namespace kv
