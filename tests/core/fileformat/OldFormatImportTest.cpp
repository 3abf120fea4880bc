// Import of the oldest data files with their companion text files.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fileformat/OldFormatImport.h"
#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"

using namespace kv;

namespace {

void Str(ByteWriter& w, std::string_view s) {
    w.I32(static_cast<int32_t>(s.size()));
    w.Bytes(s);
}

// Encodes a double as the six-byte old real: byte 0 holds the binary exponent plus 129, bytes 1 to
// 5 hold 39 fraction bits below the implied leading 1, lowest byte first, and bit 7 of byte 5 is
// the sign. Zero stays six zero bytes. For 3.0, e is 1, m is 0.5, bits is 2^38, so b[0] is 0x82
// and b[5] is 0x40, as in the Real48 test.
void Real48(ByteWriter& w, double v) {
    unsigned char b[6] = {};
    if (v != 0) {
        int e = static_cast<int>(std::floor(std::log2(std::fabs(v))));
        double m = std::fabs(v) / std::ldexp(1.0, e) - 1.0;
        auto bits = static_cast<uint64_t>(std::llround(m * std::ldexp(1.0, 39)));
        b[0] = static_cast<unsigned char>(e + 129);
        for (int i = 1; i <= 5; ++i) b[i] = static_cast<unsigned char>((bits >> (8 * (i - 1))) & 0xFF);
        if (v < 0) b[5] |= 0x80;
    }
    w.Bytes(std::string_view(reinterpret_cast<char*>(b), 6));
}

// Holds only the values that differ per article; WriteOld writes every other field as a fixed
// value that the tests then look for.
struct OldArticle {
    int32_t kategorie;
    std::string firma, nummer, beschreibung;
    double preis;
};

// One old record of version `v` with recognisable values.
void WriteOld(ByteWriter& w, int v, const OldArticle& a) {
    w.I32(a.kategorie);
    // The maker code is two raw bytes with no length, so codes of two characters keep the record
    // layout.
    w.Bytes(a.firma.substr(0, 2));
    Str(w, a.nummer);
    // Prefix, suffix and an extra byte are present only from version 1.50 on.
    if (v >= 150) {
        Str(w, "H");
        Str(w, "A");
        w.U8(7);
    }
    w.U8(9);
    Str(w, "50 001");
    w.Bool(true);
    w.I32(2);
    Str(w, "DB");
    Str(w, a.beschreibung);
    Real48(w, a.preis);
    Real48(w, 99.5);
    // Up to 1.21 the purchase date is text that the importer parses with the short date format;
    // later versions store an encoded date.
    if (v <= 121)
        Str(w, "24.12.1998");
    else
        w.Double(EncodeDate(1999, 5, 1));
    Real48(w, 265);
    // Eight strings in fixed order; the test checks that "kohle", the seventh, lands in Kohle.
    for (const char* s : {"ib", "ibers", "sb", "sbers", "ms", "kupplung", "kohle", "haft"}) Str(w, s);
    // One stored string becomes the motor or the reed contact depending on the article's category.
    Str(w, "motor-or-reed");
    Str(w, "III");
    if (v >= 120) Str(w, "bild.bmp");
    if (v >= 121) {
        Str(w, "dec");
        Str(w, "3");
    }
    // Fields of version 1.50 only; the test expects "1995" as LieferbarBis, "extra 1" as the first
    // Zusatz and the last two strings as tender type and train number.
    if (v >= 150) {
        w.Bool(false);
        Str(w, "1990");
        Str(w, "1995");
        w.Double(EncodeDate(2001, 2, 3));
        Str(w, "ignored");
        Str(w, "extra 1");
        w.Double(410.0);
        Str(w, "BR 50");
        Str(w, "2'2'T26");
        Str(w, "Dg 1234");
    }
}

// Writes the signature, then, except for "FVPRO-V100", four bytes that the importer reads as the
// currency "DM", then the article count. A count of zero or more replaces the real number of
// articles, so a file can claim more records than it holds.
std::string DataFile(const char* sig, int v, const std::vector<OldArticle>& arts, int32_t count = -1) {
    ByteWriter w;
    w.Bytes(sig);
    if (std::string_view(sig) != "FVPRO-V100")
        w.Bytes(std::string("\x02"
                            "DM\0",
                            4));
    w.I32(count < 0 ? static_cast<int32_t>(arts.size()) : count);
    for (const OldArticle& a : arts) WriteOld(w, v, a);
    return w.Buffer();
}

// The companion file has its own signature and count, then one length-prefixed text per article in
// article order.
std::string TextFile(const std::vector<std::string>& texts, int32_t count = -1,
                     const char* sig = "FVWG-V1.50") {
    ByteWriter w;
    w.Bytes(sig);
    w.I32(count < 0 ? static_cast<int32_t>(texts.size()) : count);
    for (const std::string& t : texts) Str(w, t);
    return w.Buffer();
}

// Categories 1 and 8 exercise the category-dependent field, and the negative price sets the sign
// bit.
const std::vector<OldArticle> kTwo = {{1, "MA", "3029", "Dampflok", 149.9},
                                      {8, "FL", "5010", "Signal", -12.25}};

} // namespace

TEST(Real48, ConvertsTheOldRealNumbers) {
    struct Case {
        unsigned char b[6];
        double value;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0.0},       {{0, 1, 2, 3, 4, 5}, 0.0},         {{0x81, 0, 0, 0, 0, 0}, 1.0},
        {{0x82, 0, 0, 0, 0, 0}, 2.0},    {{0x80, 0, 0, 0, 0, 0}, 0.5},      {{0x81, 0, 0, 0, 0, 0x80}, -1.0},
        {{0x82, 0, 0, 0, 0, 0x40}, 3.0}, {{0x87, 0, 0, 0, 0, 0x48}, 100.0},
    };
    // Exact comparison holds since every value is a power-of-two sum; an exponent byte of 0 gives
    // zero whatever the other bytes hold.
    for (const Case& c : cases) EXPECT_EQ(Real48ToDouble(c.b), c.value) << c.value;
}

TEST(OldFormatImport, Version150ReadsEveryFieldAndAttachesTheTexts) {
    Collection c;
    c.categories.resize(8);
    OldImportResult r =
        ImportOldFormatFromBytes(DataFile("FVWG-V1.50", 150, kTwo), TextFile({"erster", "zweiter"}), c);
    EXPECT_EQ(r.version, 150);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(c.version, 150);
    EXPECT_EQ(c.currency, "DM");
    ASSERT_EQ(c.ArticleCount(), 2u);
    const TDaten& a = *c.articles.First();
    EXPECT_EQ(a.Firma, "MA");
    EXPECT_EQ(a.Nummer, "3029");
    EXPECT_EQ(a.NummerPraefix, "H");
    EXPECT_EQ(a.NummerSuffix, "A");
    EXPECT_EQ(a.Betriebsnr, "50 001");
    EXPECT_TRUE(a.Kinematik);
    EXPECT_EQ(a.Stueck, 2);
    // 149.9 is rounded to 39 fraction bits, so only near equality holds.
    EXPECT_NEAR(a.Preis, 149.9, 1e-9);
    EXPECT_EQ(a.Kaufpreis, 99.5);
    EXPECT_EQ(a.Kaufdatum, EncodeDate(1999, 5, 1));
    EXPECT_EQ(a.Laenge, 265);
    EXPECT_EQ(a.Kohle, "kohle");
    EXPECT_EQ(a.Motor, "motor-or-reed");
    EXPECT_EQ(a.Bild1, "bild.bmp");
    EXPECT_FALSE(a.Lieferbar);
    EXPECT_EQ(a.LieferbarBis, "1995");
    EXPECT_EQ(a.Wartung, EncodeDate(2001, 2, 3));
    EXPECT_EQ(a.Zusatz[0], "extra 1");
    EXPECT_EQ(a.Gewicht, 410.0);
    EXPECT_EQ(a.Tendertyp, "2'2'T26");
    EXPECT_EQ(a.Zugnummer, "Dg 1234");
    EXPECT_EQ(a.TextOrEmpty(), "erster");
    const TDaten& b = *a.Naechster;
    EXPECT_EQ(b.Reedkontakt, "motor-or-reed"); // category 8 keeps a reed contact there
    EXPECT_EQ(b.Motor, "");
    EXPECT_EQ(b.Preis, -12.25);
    EXPECT_EQ(b.TextOrEmpty(), "zweiter");
}

TEST(OldFormatImport, EarlyVersionsReadTheDateAsTextAndHaveNoMaintenance) {
    Collection c;
    LoadOptions o;
    o.shortDateFormat = "dd.mm.yyyy";
    ImportOldFormatFromBytes(DataFile("FV98-V1.21", 121, kTwo), TextFile({"x", "y"}, -1, "FV98-V1.21"), c, o);
    const TDaten& a = *c.articles.First();
    EXPECT_EQ(a.Kaufdatum, EncodeDate(1998, 12, 24));
    EXPECT_EQ(a.Wartung, kNoDate);
    EXPECT_EQ(a.Decoder, "dec");
    EXPECT_EQ(a.NummerPraefix, "");

    Collection d;
    // Version 110 still writes the date as text, and "24.12.1998" does not fit this format, so no
    // date results.
    o.shortDateFormat = "yyyy-mm-dd"; // the text does not convert
    o.systemCurrency = "\x80";
    // "FVPRO-V100" gets no currency bytes, so the system currency from the options is used.
    ImportOldFormatFromBytes(DataFile("FVPRO-V100", 110, kTwo), TextFile({"x", "y"}), d, o);
    EXPECT_EQ(d.articles.First()->Kaufdatum, kNoDate);
    EXPECT_EQ(d.articles.First()->Bild1, ""); // not stored before 1.20
    EXPECT_EQ(d.currency, "\x80");            // this variant stores none
}

TEST(OldFormatImport, TextFileMismatchesAndCutShortData) {
    Collection c;
    try {
        ImportOldFormatFromBytes(DataFile("FVWG-V1.50", 150, kTwo), TextFile({"only one"}), c);
        FAIL();
    } catch (const EFileFormatError& e) {
        EXPECT_STREQ(e.what(), "1-2 The text file is incompatible to the data file");
    }
    // The text mismatch is found after both articles were read, and they are not removed.
    EXPECT_EQ(c.ArticleCount(), 2u); // the articles read stay

    Collection d;
    try {
        ImportOldFormatFromBytes(DataFile("FVWG-V1.50", 150, kTwo), TextFile({"a", "b"}, -1, "SOMETHING!"),
                                 d);
        FAIL();
    } catch (const EFileFormatError& e) {
        EXPECT_STREQ(e.what(), kMsgUnknownSignature);
    }

    // A data file that claims more articles than it holds, or ends inside one.
    Collection e;
    OldImportResult r =
        ImportOldFormatFromBytes(DataFile("FVWG-V1.50", 150, kTwo, 1000), TextFile({"a", "b"}), e);
    EXPECT_EQ(r.articlesRead, 2u);
    std::string cut = DataFile("FVWG-V1.50", 150, kTwo);
    // The last 22 bytes are the two final strings of the second record, so cutting 20 ends inside
    // them, after its description.
    cut.resize(cut.size() - 20);
    Collection f;
    r = ImportOldFormatFromBytes(cut, TextFile({"a", "b"}), f);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(f.articles.First()->Naechster->Beschreibung, "Signal"); // kept as far as it was read

    Collection g;
    // A signature of another format is rejected before any article is read.
    EXPECT_THROW(ImportOldFormatFromBytes("KV-Zugo__300", "", g), EFileFormatError);
}

TEST(OldFormatImport, FindsTheCompanionFileOnDisk) {
    test::TempDir dir;
    auto data = dir.path() / "alt.fvd";
    // The companion name swaps the extension .fvd for .fvt in the same folder.
    EXPECT_EQ(CompanionTextFile(data), dir.path() / "alt.fvt");
    WriteFileAtomically(data, DataFile("FVWG-V1.50", 150, kTwo));
    Collection c;
    // The missing text file raises EReadError only after the data file's articles were added.
    EXPECT_THROW(ImportOldFormat(data, c), EReadError); // no text file yet
    EXPECT_EQ(c.ArticleCount(), 2u);
    WriteFileAtomically(dir.path() / "alt.fvt", TextFile({"t1", "t2"}));
    Collection d;
    ImportOldFormat(data, d);
    EXPECT_EQ(d.articles.First()->TextOrEmpty(), "t1");
    EXPECT_EQ(ReadFileSignature(data), FileSignature::OldFormat);
}
