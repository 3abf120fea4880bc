// The collection file: round trips of both versions, passwords, mappings of the older version,
// damaged and hostile files, atomic saving and the backup copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/Scrambler.h"
#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/records/FieldTable.h"
#include "core/support/TempDir.h"
#include "core/text/DateTime.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Gives every field of the record its own value, derived from `seed`.
void FillEveryField(TDaten& d, int seed) {
    // i numbers the fields from 1, so fields of the same type get different values.
    int i = 0;
    for (const ArticleField& f : ArticleFields()) {
        ++i;
        switch (f.type) {
        case FieldType::Text:
            // The text includes bytes above 127, so the string encoding, and scrambling under a
            // password, are exercised on them.
            f.Text(d) = std::string(f.name) + "-" + std::to_string(seed) + " \xE4\xF6\xFC\x80";
            break;
        case FieldType::Int:
            f.Int(d) = seed * 100 + i;
            break;
        case FieldType::Bool:
            f.Bool(d) = (seed + i) % 2 == 0;
            break;
        case FieldType::Real:
            f.Real(d) = seed * 1000.25 + i / 8.0;
            break;
        case FieldType::Date:
            // Month 1 + seed % 12 and day 1 + i % 28 always form a valid date; the time 13:45
            // checks that times survive.
            f.Real(d) = EncodeDateTime(2020, 1 + seed % 12, 1 + i % 28, 13, 45);
            break;
        }
    }
    // Kategorie is a valid 1 or 2, and Inventarnummer is seed + 1, so the highest equals the
    // article count set in highestItemNumber.
    d.Kategorie = 1 + seed % 2;
    d.Inventarnummer = std::to_string(seed + 1);
    d.EnsureText().Text = "Text " + std::to_string(seed) + "\r\nzweite Zeile";
}

// Settings differ from their defaults (flags set to the less usual value, a current category, sort
// keys with kNoSortKey), so a value lost in a round trip shows.
Collection MakeCollection(int articles) {
    Collection c;
    c.version = 250;
    c.currency = "EUR";
    c.gauge = "H0";
    c.MittelleiterAktiv = true;
    c.wishFilter = WishFilter::NoWishModels;
    c.allArticlesLayout = {{1, 30, 2}, {3, 63, 1}, {12, 272, 0}};
    TKategorie loks;
    loks.Name = "Lokomotiven";
    loks.Kurz = "Lok";
    loks.KatArt = kKatArtLok;
    loks.Zellen = {{1, 30, 2}, {5, 15, 0}, {77, 40, 0}, {101, 50, 1}, {12, 200, 0}};
    loks.Pantographentyp = true;
    loks.Reserve2 = false;
    loks.Vorsignalbegriffe = false;
    loks.Zusatz[10] = true;
    loks.ZusatzB[10] = "Decoder-Typ";
    TKategorie wagen;
    wagen.Name = "G\xFCterwagen";
    wagen.Kaufdatum = false;
    c.categories = {loks, wagen};
    c.currentCategory = 2;
    c.equalLayout = true;
    c.sortKeys = {12, -3, kNoSortKey};
    for (int i = 0; i < articles; ++i) FillEveryField(*c.AppendArticle(), i);
    c.highestItemNumber = articles;
    return c;
}

// Compares every field through the field table. With only170Fields, it skips what the older
// version does not store, and also Inventarnummer, which loading renumbers.
void ExpectSameArticles(const Collection& a, const Collection& b, bool only170Fields) {
    ASSERT_EQ(a.ArticleCount(), b.ArticleCount());
    ArticleHandle x = a.articles.First(), y = b.articles.First();
    const TKategorie& k = a.categories.front();
    for (; x && y; x = x->Naechster, y = y->Naechster) {
        for (const ArticleField& f : ArticleFields()) {
            if (only170Fields) {
                // For a field tied to a category flag, the lambda finds the flag's name by its
                // member pointer, and FindKategorieFlag then tells whether that flag exists only
                // since version 250.
                bool v250 = f.name == "Modellart" || f.name == "Angelegt" || f.name == "Geaendert" ||
                            (f.flag && FindKategorieFlag([&] {
                                           for (const KategorieFlag& kf : KategorieFlags())
                                               if (kf.member == f.flag) return kf.name;
                                           return std::string_view{};
                                       }())
                                           ->since250);
                if (v250 || f.name == "Inventarnummer") continue;
            }
            switch (f.type) {
            case FieldType::Text:
                EXPECT_EQ(f.Text(*x), f.Text(*y)) << f.name;
                break;
            case FieldType::Int:
                EXPECT_EQ(f.Int(*x), f.Int(*y)) << f.name;
                break;
            case FieldType::Bool:
                EXPECT_EQ(f.Bool(*x), f.Bool(*y)) << f.name;
                break;
            // Real and Date fields are both compared through Real.
            default:
                EXPECT_EQ(f.Real(*x), f.Real(*y)) << f.name;
                break;
            }
        }
        EXPECT_EQ(x->TextOrEmpty(), y->TextOrEmpty());
    }
    (void)k;
}

std::string Bytes(Collection& c) {
    return SerializeCollection(c);
}

// askPassword ignores its argument and returns the given password; std::nullopt stands for a
// question left without a password.
LoadResult Load(std::string_view bytes, Collection& out, std::optional<std::string> password = std::nullopt) {
    LoadOptions o;
    o.askPassword = [password](int16_t) { return password; };
    return LoadCollectionFromBytes(bytes, out, o);
}

} // namespace

TEST(CollectionFile, Version250RoundTripKeepsEverything) {
    Collection c = MakeCollection(3);
    std::string bytes = Bytes(c);
    // The first 12 bytes are the signature.
    EXPECT_EQ(bytes.substr(0, 12), "KV-Zugo__300");

    Collection r;
    LoadResult res = Load(bytes, r);
    EXPECT_FALSE(res.damaged);
    EXPECT_FALSE(res.isTemplate);
    EXPECT_EQ(res.categoriesRepaired, 0);
    EXPECT_EQ(r.version, 250);
    EXPECT_EQ(r.currency, "EUR");
    // The gauge text "H0" is read back as gauge index 3.
    EXPECT_EQ(r.gaugeIndex, 3);
    EXPECT_TRUE(r.MittelleiterAktiv);
    EXPECT_FALSE(r.SammlerkatalogAktiv);
    EXPECT_EQ(r.wishFilter, WishFilter::NoWishModels);
    EXPECT_EQ(r.allArticlesLayout, c.allArticlesLayout);
    ASSERT_EQ(r.categories.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const TKategorie &a = c.categories[i], &b = r.categories[i];
        EXPECT_EQ(a.Zellen, b.Zellen); // stored last first, read back first first
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Kurz, b.Kurz);
        EXPECT_EQ(a.KatArt, b.KatArt);
        for (const KategorieFlag& f : KategorieFlags()) EXPECT_EQ(a.*f.member, b.*f.member) << f.name;
        EXPECT_EQ(a.Zusatz, b.Zusatz);
        EXPECT_EQ(a.ZusatzB, b.ZusatzB);
        EXPECT_EQ(a.Reserve2, b.Reserve2);
    }
    EXPECT_TRUE(r.categories[0].Marke.Bahngesell == false && r.allArticlesMarke == c.allArticlesMarke);
    EXPECT_EQ(r.currentCategory, 2);
    EXPECT_TRUE(r.equalLayout);
    EXPECT_EQ(r.sortKeys, c.sortKeys);
    EXPECT_EQ(r.highestItemNumber, 3); // recomputed from the inventory numbers
    ExpectSameArticles(c, r, false);
    // After loading, the display order begins with the same article as the list.
    ASSERT_EQ(r.articles.DisplayFirst(), r.articles.First());
    EXPECT_EQ(SerializeCollection(r), bytes); // writing again gives the same bytes
}

TEST(CollectionFile, Version170MapsIdsSortKeysAndModelKinds) {
    Collection c = MakeCollection(4);
    c.version = 170;
    // Ids 77 and 100 are changed by the 170 mapping and come back as 1; 5, 101 and 0 are kept.
    c.categories[0].Zellen = {{5, 15, 0}, {77, 40, 0}, {100, 10, 0}, {101, 50, 1}, {0, 100, 0}};
    c.allArticlesLayout = {{5, 15, 0}, {12, 272, 0}};
    c.sortKeys = {12, kNoSortKey, kNoSortKey};
    const char* kinds[] = {"Katalogmodell", "KATALOGMODELL", "Museumswagen", "limited special model"};
    int i = 0;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) a->Modellart = kinds[i++];

    std::string bytes = Bytes(c);
    EXPECT_EQ(bytes.substr(0, 12), "KVZugo98D170");

    Collection r;
    Load(bytes, r);
    EXPECT_EQ(r.version, 170);
    EXPECT_EQ(r.categories[0].Zellen,
              (ColumnLayout{{5, 15, 0}, {1, 40, 0}, {1, 10, 0}, {101, 50, 1}, {0, 100, 0}}));
    EXPECT_EQ(r.allArticlesLayout, c.allArticlesLayout);
    EXPECT_EQ(r.sortKeys, c.sortKeys);
    // Flags the older version does not store keep their defaults.
    EXPECT_TRUE(r.categories[0].Vorsignalbegriffe);
    EXPECT_TRUE(r.categories[0].Reserve2);
    EXPECT_TRUE(r.categories[0].Zusatz[10]);
    EXPECT_TRUE(r.categories[0].Pantographentyp);

    std::vector<std::string> got, inv;
    for (ArticleHandle a = r.articles.First(); a; a = a->Naechster) {
        got.push_back(a->Modellart);
        inv.push_back(a->Inventarnummer);
        EXPECT_EQ(a->Auflage, 0); // not stored in this version
        EXPECT_EQ(a->Breite, 0.0);
    }
    // Both spellings of "Katalogmodell" become "", "Museumswagen" becomes "Special model", and the
    // lower-case name is capitalized.
    EXPECT_EQ(got, (std::vector<std::string>{"", "", "Special model", "Limited special model"}));
    EXPECT_EQ(inv, (std::vector<std::string>{"1", "2", "3", "4"})); // numbered while loading
    EXPECT_EQ(r.highestItemNumber, 4);
    ExpectSameArticles(c, r, true);
}

TEST(CollectionFile, PasswordScramblesStringsAndIsCaseSensitive) {
    Collection c = MakeCollection(2);
    // The description and text hold byte 255 and low control bytes, the edge values of the
    // scrambling.
    c.articles.First()->Beschreibung = "Stra\xDF"
                                       "e mit \xFF und \x01";
    c.articles.First()->Text->Text = "\xFF\xFE\x01 Ende";
    c.SetPassword("Geheim");
    std::string bytes = Bytes(c);
    // With a password, category names no longer appear as plain bytes.
    EXPECT_EQ(bytes.find("Lokomotiven"), std::string::npos);
    // Bytes 12 and 13, right after the signature, read as a little-endian 16-bit mode of -1.
    EXPECT_EQ(static_cast<int16_t>(static_cast<unsigned char>(bytes[12]) | bytes[13] << 8), -1);

    Collection wrongCase;
    // Only the exact password opens the file: other case, no password, an empty one and a longer
    // one are all rejected.
    EXPECT_THROW(Load(bytes, wrongCase, "geheim"), EWrongPassword);
    Collection none;
    EXPECT_THROW(Load(bytes, none, std::nullopt), EWrongPassword);
    Collection empty;
    EXPECT_THROW(Load(bytes, empty, ""), EWrongPassword);
    Collection longer;
    EXPECT_THROW(Load(bytes, longer, "GeheimX"), EWrongPassword);

    Collection r;
    Load(bytes, r, "Geheim");
    EXPECT_EQ(r.password, "Geheim");
    EXPECT_EQ(r.key, DeriveKey("Geheim"));
    EXPECT_EQ(r.protectionMode, kPasswordProtection);
    ExpectSameArticles(c, r, false); // ÿ survives the wrap at 255
}

TEST(CollectionFile, WriteProtectedFilesOfOlderVersionsNeedTheirPassword) {
    // Mode 255 stores length and key before the scrambled password.
    Collection c = MakeCollection(1);
    c.SetPassword("abc");
    std::string bytes = Bytes(c);
    int key = DeriveKey("abc");
    std::string header = bytes.substr(0, 12);
    ByteWriter w;
    w.I16(255);
    w.I32(3);
    w.I32(key);
    // The signature, then mode 255 with length 3 and the key, then everything after the original
    // 2-byte mode.
    std::string patched = header + w.Buffer() + bytes.substr(14);
    Collection r;
    Load(patched, r, "abc");
    EXPECT_EQ(r.ArticleCount(), 1u);
    Collection readOnly;
    // Even in this mode, the file is refused without the password.
    EXPECT_THROW(Load(patched, readOnly, std::nullopt), EWrongPassword);
}

TEST(Scrambler, KeysAndReversibility) {
    // An empty password gives key 0, and under key 0 Encode changes nothing.
    EXPECT_EQ(DeriveKey(""), 0);
    // "\x01\x02": s = 0 + 2 - 2 = 0, then 0 + 1 - 1 = 0: a zero sum becomes 100.
    EXPECT_EQ(DeriveKey("\x01\x02"), 100);
    EXPECT_EQ(DeriveKey("a"), 'a' - 1);
    for (int key : {1, 37, 100, 255}) {
        std::string all;
        // Bytes 1 to 254; 0 and 255 are left out, 255 being the value the raw scrambling loses.
        for (int b = 1; b <= 254; ++b) all.push_back(static_cast<char>(b));
        std::string enc = Encode(all, key);
        if (key != 255) { // 255 wraps onto itself
            EXPECT_NE(enc, all);
        }
        EXPECT_EQ(Decode(enc, key), all) << key;
    }
    EXPECT_EQ(Encode("abc", 0), "abc");
    // The raw scrambling loses 255 (it comes back as 0), which the reader repairs.
    EXPECT_EQ(Decode(Encode("\xFF", 10), 10), std::string(1, '\0'));
}

TEST(CollectionFile, EmptyCollectionAndCollectionWithoutCategory) {
    Collection c;
    c.version = 250;
    std::string bytes = Bytes(c); // no category: the default one is written
    Collection r;
    Load(bytes, r);
    ASSERT_EQ(r.categories.size(), 1u);
    EXPECT_EQ(r.categories[0].Name, "Standard");
    EXPECT_EQ(r.ArticleCount(), 0u);
    // The first article marker -1 is the last item: no texts follow.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xFF", 2));
}

TEST(CollectionFile, SignaturesTemplatesAndEarlyVariant) {
    Collection c = MakeCollection(1);
    std::string bytes = Bytes(c);
    // Only the 12 signature bytes change: the V variant marks a template, and both load the same
    // body.
    for (auto [sig, isTemplate] : {std::pair{"KV-Zugo_300V", true}, std::pair{"KV-Zugo__300", false}}) {
        Collection r;
        LoadResult res = Load(std::string(sig) + bytes.substr(12), r);
        EXPECT_EQ(res.isTemplate, isTemplate) << sig;
    }
    Collection bad;
    try {
        Load("NOT A COLLECTION FILE", bad);
        FAIL();
    } catch (const EFileFormatError& e) {
        // An unknown signature gives exactly kMsgUnknownSignature.
        EXPECT_STREQ(e.what(), kMsgUnknownSignature);
    }
    EXPECT_THROW(Load("FVWG-V1.50....", bad), EFileFormatError); // old files go through the import
    EXPECT_THROW(Load("", bad), EFileFormatError);

    // The earliest 170 variant has a switch byte and renames "Häuser".
    Collection early;
    early.version = 170;
    early.categories.emplace_back();
    early.categories[0].Name = "H\xE4user";
    std::string e = Bytes(early);
    std::size_t sw = 12 + 2 + 4 + 4; // signature, mode, two empty strings
    // The earliest variant's signature, then the mode and the two empty strings, then the single
    // switch byte 1 in place of the 4 bytes that followed.
    std::string patched = "KVZugo98_170" + e.substr(12, sw - 12) + std::string(1, '\1') + e.substr(sw + 4);
    Collection r;
    Load(patched, r);
    // The category with that name is renamed on load with Kurz "Geb", and both switches come back
    // on.
    EXPECT_EQ(r.categories[0].Name, "Geb\xE4ude");
    EXPECT_EQ(r.categories[0].Kurz, "Geb");
    EXPECT_TRUE(r.MittelleiterAktiv);
    EXPECT_TRUE(r.SammlerkatalogAktiv);
}

TEST(CollectionFile, ArticlesWithoutValidCategoryAreRepairedOrCountAsTheFirst) {
    Collection c = MakeCollection(3);
    ArticleHandle a = c.articles.First();
    a->Kategorie = 0;
    a->Naechster->Kategorie = -5;
    a->Naechster->Naechster->Kategorie = 99; // more than there are categories
    Collection r;
    LoadResult res = Load(Bytes(c), r);
    // 0 and -5 are repaired to 1 and counted; 99 is kept but counts as the first category.
    EXPECT_EQ(res.categoriesRepaired, 2);
    EXPECT_EQ(r.articles.First()->Kategorie, 1);
    const TDaten& far = *r.articles.First()->Naechster->Naechster;
    EXPECT_EQ(far.Kategorie, 99);
    EXPECT_EQ(&r.CategoryOf(far), &r.categories[0]);
    EXPECT_NE(CategoriesRepairedMessage(2).find("2 items without category found."), std::string::npos);
}

TEST(CollectionFile, CutShortFilesLoadWhatTheyCanAndSayTheyAreDamaged) {
    Collection c = MakeCollection(5);
    std::string bytes = Bytes(c);
    // Where the articles start: after the header and categories of an empty copy.
    Collection header = MakeCollection(0);
    std::size_t articlesStart = Bytes(header).size(); // its end marker is where the first marker is

    struct Case {
        std::size_t cut;
        bool throws;
    };
    for (Case k :
         {Case{13, true}, Case{60, true}, Case{articlesStart - 3, true}, Case{articlesStart + 40, false},
          Case{bytes.size() - 10, false}, Case{bytes.size() - 1, false}}) {
        std::string cut = bytes.substr(0, k.cut);
        Collection r;
        if (k.throws) {
            EXPECT_THROW(Load(cut, r), EReadError) << k.cut;
            continue;
        }
        LoadResult res = Load(cut, r);
        EXPECT_TRUE(res.damaged) << k.cut;
        EXPECT_FALSE(res.damageMessage.empty());
        // declaredArticles is the count stated in the file, not the number read.
        EXPECT_EQ(res.declaredArticles, 5);
        EXPECT_GE(r.ArticleCount(), 1u);
        // Only an article with a text has a text block; the others read as empty.
        for (ArticleHandle a = r.articles.First(); a; a = a->Naechster)
            EXPECT_TRUE(a->Text == nullptr || !a->Text->Text.empty());
    }
    Collection whole;
    LoadResult ok = Load(bytes, whole);
    EXPECT_FALSE(ok.damaged);
    // All five articles have a text, so a whole file reads five text blocks.
    EXPECT_EQ(ok.textsRead, 5u);
}

TEST(CollectionFile, HostileLengthsAndCountsNeverAllocate) {
    Collection c = MakeCollection(1);
    std::string bytes = Bytes(c);
    // A string length far beyond the data, a negative one, a huge cell count.
    for (int32_t bad : {0x7FFFFFFF, -2, 0x10000000}) {
        std::string b = bytes;
        // Offset 14 follows the 12-byte signature and the 2-byte mode: it holds the currency's
        // length.
        std::memcpy(&b[14], &bad, 4); // currency length
        Collection r;
        EXPECT_THROW(Load(b, r), EReadError) << bad;
    }
    Collection r;
    std::string b = bytes;
    int32_t hugeLayout = 0x7FFFFFF0;
    // 14 + 4 + 3 + 4 + 2 + 4 + 4 + 4 = 39, the position reached after the items listed in the
    // inline comment.
    std::size_t layoutPos =
        14 + 4 + 3 + 4 + 2 + 4 + 4 + 4; // mode, currency "EUR", gauge "H0", switches, count, highest
    std::memcpy(&b[layoutPos], &hugeLayout, 4);
    EXPECT_THROW(Load(b, r), EReadError);
}

TEST(CollectionFile, ProgressShowsEveryFivePointsAndTheCaptions) {
    struct View : ProgressView {
        std::vector<std::string> shown;
        void ShowProgressText(const std::string& t) override { shown.push_back(t); }
    } view;
    ProgressDisplay progress(view);
    Collection c = MakeCollection(200);
    std::string bytes = SerializeCollection(c, &progress);
    // At least the caption, one step and the final 100%.
    ASSERT_GE(view.shown.size(), 3u);
    EXPECT_EQ(view.shown.front(), "Save data. Done:");
    EXPECT_EQ(view.shown.back(), "Save data. Done: 100%");
    EXPECT_LE(view.shown.size(), 23u); // 20 steps of five points and the captions, not 401 redraws

    view.shown.clear();
    Collection r;
    LoadOptions o;
    o.progress = &progress;
    LoadCollectionFromBytes(bytes, r, o);
    EXPECT_EQ(view.shown.front(), "Load data. Done:");
    // Loading ends with "" so the status bar shows its panels again.
    EXPECT_EQ(view.shown.back(), ""); // the status bar gets its panels back
    EXPECT_LE(view.shown.size(), 24u);
}

// A file cut short anywhere: whether it is refused or opened with what was left, the status bar
// never stays on the progress text (the window counts as busy while it shows).
TEST(CollectionFile, ProgressEndsWhereverAFileIsCutShort) {
    struct View : ProgressView {
        std::vector<std::string> shown;
        void ShowProgressText(const std::string& t) override { shown.push_back(t); }
    } view;
    ProgressDisplay progress(view);
    Collection c = MakeCollection(3);
    const std::string bytes = Bytes(c);
    int refused = 0;
    // Every length from the signature up to one byte short of the whole file.
    for (std::size_t length = 12; length < bytes.size(); ++length) {
        view.shown.clear();
        Collection r;
        LoadOptions o;
        o.progress = &progress;
        try {
            LoadCollectionFromBytes(std::string_view(bytes).substr(0, length), r, o);
        } catch (const EReadError&) {
            ++refused;
        }
        // A cut that ends before the display starts shows nothing; every other cut must end with
        // "".
        if (!view.shown.empty()) {
            EXPECT_EQ(view.shown.back(), "") << "cut at " << length;
        }
    }
    EXPECT_GT(refused, 10); // the cuts before the articles are refused after the display started
}

TEST(CollectionFile, SavingIsAtomicAndKeepsTheBackup) {
    test::TempDir dir;
    fs::path file = dir.path() / "Loks.fvd";
    Collection first = MakeCollection(1);
    SaveOptions o;
    o.backup = true;
    // The first save has nothing to back up yet.
    SaveCollection(file, first, o); // nothing to back up yet
    EXPECT_FALSE(fs::exists(dir.path() / "Loks.sicherungskopie.fvd"));
    std::string firstBytes = ReadWholeFile(file);

    Collection second = MakeCollection(2);
    SaveCollection(file, second, o);
    // The second save puts the first file's bytes into the backup next to it.
    EXPECT_EQ(ReadWholeFile(dir.path() / "Loks.sicherungskopie.fvd"), firstBytes);
    EXPECT_EQ(ReadWholeFile(file), SerializeCollection(second));

    // A save that cannot write leaves the file as it was and leaves no stray temporary file.
    fs::path missingFolder = dir.path() / "no-such-folder" / "Loks.fvd";
    EXPECT_THROW(SaveCollection(missingFolder, second), EWriteError);
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
    // Two regular files remain, the collection and its backup: the failed save left no temporary
    // file.
    EXPECT_EQ(entries, 2);

    Collection r;
    LoadResult res = LoadCollection(file, r);
    EXPECT_EQ(r.ArticleCount(), 2u);
    // LoadCollection reports the signature it found, Current250 for a version 250 collection.
    EXPECT_EQ(res.signature, FileSignature::Current250);
    EXPECT_EQ(ReadFileSignature(file), FileSignature::Current250);
    EXPECT_THROW(LoadCollection(dir.path() / "missing.fvd", r), EReadError);
}

TEST(CollectionFile, OldVersionsAreOfferedTheUpgradeWhenSaved) {
    test::TempDir dir;
    fs::path file = dir.path() / "a.fvd";
    for (bool yes : {false, true}) {
        Collection c = MakeCollection(1);
        c.version = 170;
        int asked = 0;
        SaveOptions o;
        // askUpgrade is called once per save of a 170 collection; Yes writes a 250 file and
        // updates c.version, while No keeps 170.
        o.askUpgrade = [&] {
            ++asked;
            return yes;
        };
        SaveCollection(file, c, o);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadFileSignature(file), yes ? FileSignature::Current250 : FileSignature::Data170);
        EXPECT_EQ(c.version, yes ? 250 : 170);
    }
}

TEST(BackupNames, RecognisedAndTracedBackToTheirSource) {
    // The backup name inserts ".sicherungskopie" before the extension; ".backup" is recognised
    // too, and both lead back to the source.
    EXPECT_EQ(BackupNameFor("/data/Loks.fvd"), fs::path("/data/Loks.sicherungskopie.fvd"));
    EXPECT_TRUE(IsBackupName("/data/Loks.sicherungskopie.fvd"));
    EXPECT_TRUE(IsBackupName("/data/Loks.backup.fvd"));
    EXPECT_FALSE(IsBackupName("/data/Loks.fvd"));
    EXPECT_EQ(BackupSourceName("/data/Loks.sicherungskopie.fvd"), fs::path("/data/Loks.fvd"));
    EXPECT_EQ(BackupSourceName("/data/Loks.backup.fvd"), fs::path("/data/Loks.fvd"));
    std::string q = BackupRecoveryQuestion("/data/Loks.fvd");
    EXPECT_EQ(q.rfind("You try to open a backup of your database.", 0), 0u);
    EXPECT_NE(q.find("WARNING: The original database will be overwritten within your next saving!\n"
                     "Following file will be recovered: /data/Loks.fvd"),
              std::string::npos);
}

TEST(CollectionFile, ExtremeIdsAndSortKeysOfTheOlderVersionWrapWithoutOverflow) {
    // Ids and keys shift by one between the versions; at the ends of the range they wrap, so a
    // file read and written again keeps its bytes.
    Collection c;
    c.version = 170;
    c.categories.emplace_back();
    // INT32_MIN and INT32_MAX sit at both ends of the one-step shift; Feld INT32_MAX must read
    // back unchanged.
    c.categories[0].Zellen = {{INT32_MIN, 10, 0}, {INT32_MAX, 10, 0}};
    c.allArticlesLayout = {{INT32_MIN, 1, 0}};
    c.sortKeys = {INT32_MIN, INT32_MAX, 0};
    std::string first = SerializeCollection(c);
    Collection r;
    LoadCollectionFromBytes(first, r);
    EXPECT_EQ(SerializeCollection(r), first);
    EXPECT_EQ(r.sortKeys, c.sortKeys);
    EXPECT_EQ(r.categories[0].Zellen[1].Feld, INT32_MAX);
}

// Files larger than the reading and writing windows: values and texts cross the windows' edges,
// saving gives the same bytes as serializing, and a streamed file cut short loads what it can,
// exactly as the same bytes in memory.
TEST(CollectionFile, LargeFilesStreamThroughTheWindows) {
    test::TempDir dir;
    for (const bool protect : {false, true}) { // texts as they are and scrambled take other ways
        SCOPED_TRACE(protect ? "password" : "no password");
        // 2500 articles with texts of up to 1399 bytes give a file of more than 3 MiB.
        Collection c = MakeCollection(2500);
        int i = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster, ++i)
            a->EnsureText().Text =
                std::string(static_cast<std::size_t>(i % 1400), static_cast<char>('a' + i % 26));
        if (protect) {
            c.password = "Geheim";
            c.protectionMode = kPasswordProtection;
        }
        const std::string bytes = Bytes(c);
        ASSERT_GT(bytes.size(), 3u << 20);

        const auto file = dir / "large.fvd";
        SaveCollection(file, c);
        std::ifstream in(file, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // SaveCollection writes exactly the serialized bytes.
        ASSERT_EQ(saved, bytes);

        LoadOptions o;
        o.askPassword = [](int16_t) { return std::optional<std::string>("Geheim"); };
        Collection streamed;
        LoadResult r = LoadCollection(file, streamed, o);
        EXPECT_FALSE(r.damaged);
        ExpectSameArticles(c, streamed, false);
        EXPECT_EQ(SerializeCollection(streamed), bytes);

        // Cuts at a third, 7 bytes past 1 MiB, and 5 bytes before the end; each must load as
        // damaged, with the same message and articles as the same bytes in memory.
        for (std::size_t cut : {bytes.size() / 3, (std::size_t(1) << 20) + 7, bytes.size() - 5}) {
            SCOPED_TRACE(cut);
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(cut));
            }
            Collection fromFile, fromBytes;
            LoadResult a = LoadCollection(file, fromFile, o);
            LoadResult b = LoadCollectionFromBytes(std::string_view(bytes).substr(0, cut), fromBytes, o);
            EXPECT_TRUE(a.damaged);
            EXPECT_EQ(a.damageMessage, b.damageMessage);
            ExpectSameArticles(fromBytes, fromFile, false);
        }
    }
}
