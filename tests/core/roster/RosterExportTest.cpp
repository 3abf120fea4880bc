// Locomotives to JMRI and Rocrail: what each field becomes, schema validity, and the way back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "core/fileio/FileIo.h"
#include "core/roster/DigitalAddress.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/roster/RosterExport.h"
#include "core/roster/RosterImport.h"
#include "core/roster/RosterTestSupport.h"
#include "core/roster/XmlTree.h"
#include "core/support/TempDir.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Eight vehicles covering the address borders, the protocols, an analogue one, a coach, texts
// with line breaks and umlauts, both pictures.
struct Fleet {
    // The fleet owns its collection and a temporary folder, with a pictures subfolder, so each
    // export writes into a fresh place of its own.
    Collection c;
    test::TempDir dir;
    fs::path pictures = dir / "pics";

    Fleet() {
        test::AddRosterCategories(c);
        fs::create_directories(pictures);
        // The picture files are written only so the export has something to copy; their contents
        // are not real images, and the upper-case .JPG is expected back as a lower-case .jpg.
        std::ofstream(pictures / "br218.JPG") << "jpeg bytes";
        std::ofstream(pictures / "vorbild.png") << "png bytes";
        // The first locomotive fills every field the exporters map, and both picture fields, so
        // the checks below can follow each field into both formats.
        TDaten& a = test::AddLoco(c, {"1", "Roco", "43215", "DB", "218 123-4", "3", "ESU LokPilot 5", "IVb"});
        a.Baureihe = "BR 218";
        a.Beschreibung = "Diesellok mit Sound";
        a.Digitalschnittstelle = "PluX22";
        a.Kaufdatum = EncodeDate(2019, 5, 4);
        a.Kaufpreis = 149;
        a.Bild1 = "br218.JPG";
        a.Bild2 = "vorbild.png";
        a.NummerSuffix = "AC";
        // The text is converted to the code page the records hold and contains a CR LF break plus
        // <, >, & and a double quote, so both writers have to escape or replace them.
        a.EnsureText().Text = Utf8ToCp1252("Erste Zeile: Gehäuse\r\nzweite Zeile <ok> & \"gut\"");
        // Addresses 127 and 128 sit on either side of the short/long border: 127 is expected as
        // dcc_short and 128 as dcc_long, while "100 long" forces a long address below that border.
        test::AddLoco(c, {"2", "Piko", "1", "DB", "103 001", "127"});
        test::AddLoco(c, {"3", "Piko", "2", "DB", "103 002", "128"});
        test::AddLoco(c, {"4", "Brawa", "3", "DR", "118 001", "100 long"});
        test::AddLoco(c, {"5", "Märklin", "4", "DB", "44 001", "24 MM", "", "III"});
        test::AddLoco(c, {"6", "Märklin", "5", "SBB", "Re 460 001", "5", "mSD3 mfx", "", 2});
        // The empty address makes this vehicle analogue: the JMRI export leaves it out, while the
        // Rocrail export writes it with address 0 and protocol A.
        test::AddLoco(c, {"7", "Fleischmann", "6", "DB", "V 60 001", "", "", "3a"});
        // Row 8 is the only entry absent from both exports; it is the one counted as not a
        // locomotive.
        test::AddLoco(c, {"8", "Roco", "7", "DB", "Bm 234", "40", "", "", 3});
    }
    // All follows GetNaechster from First and so also yields the entry that is not a locomotive,
    // leaving it to the export to skip.
    std::vector<const TDaten*> All() const {
        std::vector<const TDaten*> r;
        for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster()) r.push_back(a);
        return r;
    }
};

// ById keys the children of one name by their id attribute; a repeated id would overwrite the
// earlier entry, so the size checks that follow also show the ids are unique.
std::map<std::string, const XmlElement*> ById(const XmlElement& list, const char* child) {
    std::map<std::string, const XmlElement*> r;
    for (const XmlElement& e : list.children)
        if (e.name == child) r[e.AttributeOr("id")] = &e;
    return r;
}

// PairOf returns the value of the keyvaluepair with the given key, or "(none)", which no expected
// value equals, so a missing pair fails the comparison.
std::string PairOf(const XmlElement& loco, const std::string& key) {
    for (const XmlElement* kv : loco.Child("attributepairs")->Children("keyvaluepair"))
        if (kv->Child("key")->text == key) return kv->Child("value")->text;
    return "(none)";
}

} // namespace

TEST(RosterExport, JmriMapsEveryFieldAndValidatesAgainstTheSchemas) {
    Fleet f;
    const fs::path out = f.dir / "jmri";
    const ExportSummary s =
        ExportRoster(f.c, f.All(), f.pictures, out, RosterFormat::Jmri, EncodeDate(2026, 1, 2));
    // Of the eight vehicles, 6 are written, 1 is left out as analogue and 1 as not a locomotive;
    // only the first locomotive's Bild1 is copied, hence 1 picture.
    EXPECT_EQ(s.written, 6);
    EXPECT_EQ(s.analogueLeftOut, 1);
    EXPECT_EQ(s.notLocomotives, 1);
    EXPECT_EQ(s.picturesCopied, 1);
    EXPECT_NE(ExportMessage(s).find("1 analogue"), std::string::npos);

    // roster.xml is the index; each locomotive also gets its own file in the roster folder, named
    // by its fileName attribute.
    const XmlElement root = ParseXml(ReadXmlFile((out / "roster.xml").string()));
    auto locos = ById(*root.Child("roster"), "locomotive");
    ASSERT_EQ(locos.size(), 6u);
    struct Row {
        const char* id;
        const char* number;
        const char* protocol;
        const char* longAddress;
    } rows[] = {{"DB 218 123-4", "3", "dcc_short", "no"}, {"DB 103 001", "127", "dcc_short", "no"},
                {"DB 103 002", "128", "dcc_long", "yes"}, {"DR 118 001", "100", "dcc_long", "yes"},
                {"DB 44 001", "24", "motorola", "no"},    {"SBB Re 460 001", "5", "mfx", "no"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(locos.count(r.id));
        const XmlElement& l = *locos[r.id];
        const XmlElement& addr = *l.Child("locoaddress");
        EXPECT_EQ(addr.Child("number")->text, r.number);
        EXPECT_EQ(addr.Child("protocol")->text, r.protocol);
        EXPECT_EQ(addr.Child("dcclocoaddress")->AttributeOr("longaddress"), r.longAddress);
        // The entry's dccAddress attribute repeats the address number of its locoaddress.
        EXPECT_EQ(l.AttributeOr("dccAddress"), r.number);
        EXPECT_TRUE(fs::exists(out / "roster" / l.AttributeOr("fileName")));
    }
    const XmlElement& first = *locos["DB 218 123-4"];
    // The file name comes from the id "DB 218 123-4" with the space and the hyphen each turned
    // into an underscore.
    EXPECT_EQ(first.AttributeOr("fileName"), "DB_218_123_4.xml");
    EXPECT_EQ(first.AttributeOr("mfg"), "Roco");
    EXPECT_EQ(first.AttributeOr("model"), "BR 218");
    EXPECT_EQ(first.AttributeOr("roadName"), "DB");
    EXPECT_EQ(first.AttributeOr("roadNumber"), "218 123-4");
    // The CR LF of the record's text becomes the marker <?p?>, and the code-page umlaut comes back
    // as UTF-8 after parsing.
    EXPECT_EQ(first.AttributeOr("comment"), "Erste Zeile: Gehäuse<?p?>zweite Zeile <ok> & \"gut\"");
    // The decoder is written as the generic family, and the decoder text goes only into its
    // comment.
    EXPECT_EQ(first.Child("decoder")->AttributeOr("family"), kJmriGenericDecoder);
    EXPECT_EQ(first.Child("decoder")->AttributeOr("comment"), "ESU LokPilot 5");
    // Only the first picture goes along, copied beside the locomotive's file.
    EXPECT_EQ(first.AttributeOr("imageFilePath"), "preference:roster/DB_218_123_4.jpg");
    EXPECT_TRUE(fs::exists(out / "roster" / "DB_218_123_4.jpg"));
    // Bild2 sets no icon path.
    EXPECT_EQ(first.Attribute("iconFilePath"), nullptr);
    EXPECT_EQ(PairOf(first, "Catalogue.ArticleId"), "1");
    EXPECT_EQ(PairOf(first, "Catalogue.CatalogueNumber"), "43215");
    EXPECT_EQ(PairOf(first, "Catalogue.NumberSuffix"), "AC");
    EXPECT_EQ(PairOf(first, "Catalogue.Epoch"), "IVb");
    // Kaufdatum is written as year-month-day and Kaufpreis with two decimals and the currency, the
    // same texts the Rocrail export uses.
    EXPECT_EQ(PairOf(first, "Catalogue.PurchaseDate"), "2019-05-04");
    EXPECT_EQ(PairOf(first, "Catalogue.PurchasePrice"), "149.00 EUR");
    EXPECT_EQ(PairOf(first, "Catalogue.Description"), "Diesellok mit Sound");
    EXPECT_EQ(PairOf(first, "Catalogue.Interface"), "PluX22");
    // The literal line-break marker is escaped in the file, as JMRI writes it.
    const std::string bytes = ReadXmlFile((out / "roster.xml").string());
    EXPECT_NE(bytes.find("&lt;?p?&gt;"), std::string::npos);

    // ValidateJmri returns an empty string when the file passes and error text otherwise.
    EXPECT_EQ(test::ValidateJmri(out / "roster.xml", "roster.xsd", f.dir.path()), "");
    std::ofstream(f.dir / "broken.xml") << "<roster-config><roster/></roster-config>"; // the check does check
    EXPECT_NE(test::ValidateJmri(f.dir / "broken.xml", "roster.xsd", f.dir.path()), "");
    // Only the .xml files are checked against the locomotive schema, since the copied picture lies
    // in the same folder.
    for (const auto& entry : fs::directory_iterator(out / "roster")) {
        if (entry.path().extension() == ".xml") {
            EXPECT_EQ(test::ValidateJmri(entry.path(), "locomotive-config.xsd", f.dir.path()), "");
        }
    }
}

TEST(RosterExport, JmriIdsAndFileNamesStayUniqueAndAForeignRosterIsNotReplaced) {
    Collection c;
    test::AddRosterCategories(c);
    test::AddLoco(c, {"1", "A", "1", "DB", "1/", "3"});
    test::AddLoco(c, {"2", "B", "2", "db", "1/", "4"}); // the same id up to letter case
    test::AddLoco(c, {"3", "C", "3", "DB", "1?", "5"}); // another id, the same file name
    test::TempDir dir;
    const std::vector<const TDaten*> all = {c.articles.First(), c.articles.First()->GetNaechster(),
                                            c.articles.Last()};
    ExportRoster(c, all, {}, dir / "j", RosterFormat::Jmri, 46000);
    const XmlElement root = ParseXml(ReadXmlFile((dir / "j" / "roster.xml").string()));
    std::vector<std::string> ids, files;
    for (const XmlElement& l : root.Child("roster")->children) {
        ids.push_back(l.AttributeOr("id"));
        files.push_back(l.AttributeOr("fileName"));
    }
    // Ids match without regard to letter case, so the second one becomes "db 1/ (2)" and its file
    // name is built from that id; the third keeps its id, but its file name "DB_1_" is already
    // taken, so a counter 1 is appended.
    EXPECT_EQ(ids, (std::vector<std::string>{"DB 1/", "db 1/ (2)", "DB 1?"}));
    EXPECT_EQ(files, (std::vector<std::string>{"DB_1_.xml", "db_1___2_.xml", "DB_1_1.xml"}));
    // Our own export may be replaced; another program's roster is refused.
    EXPECT_NO_THROW(ExportRoster(c, all, {}, dir / "j", RosterFormat::Jmri, 46000));
    fs::create_directories(dir / "foreign");
    std::ofstream(dir / "foreign" / "roster.xml") << "<roster-config/>";
    EXPECT_THROW(ExportRoster(c, all, {}, dir / "foreign", RosterFormat::Jmri, 46000), RosterError);
    // The refused export leaves the foreign file exactly as it was.
    EXPECT_EQ(ReadXmlFile((dir / "foreign" / "roster.xml").string()), "<roster-config/>");
    // Nothing digital: nothing to write (an empty roster is not valid for JMRI).
    Collection analogue;
    test::AddRosterCategories(analogue);
    test::AddLoco(analogue, {"1", "A", "1", "DB", "1", ""});
    EXPECT_THROW(
        ExportRoster(analogue, LocomotiveArticles(analogue), {}, dir / "e", RosterFormat::Jmri, 46000),
        RosterError);
}

TEST(RosterExport, RocrailMapsEveryFieldAndMarksAnalogueVehicles) {
    Fleet f;
    const fs::path out = f.dir / "rocrail";
    // Rocrail writes 7, the analogue one included; only the entry that is not a locomotive is
    // skipped.
    const ExportSummary s = ExportRoster(f.c, f.All(), f.pictures, out, RosterFormat::Rocrail, 46000);
    EXPECT_EQ(s.written, 7);
    const XmlElement root = ParseXml(ReadXmlFile((out / kRocrailLocoFile).string()));
    EXPECT_EQ(root.name, "plan");
    auto lcs = ById(*root.Child("lclist"), "lc");
    struct Row {
        const char* id;
        const char* addr;
        const char* prot;
        const char* era;
    } rows[] = {{"DB 218 123-4", "3", "N", "3"}, {"DB 103 001", "127", "N", ""},
                {"DB 103 002", "128", "L", ""},  {"DR 118 001", "100", "L", ""},
                {"DB 44 001", "24", "M", "2"},   {"SBB Re 460 001", "5", "F", ""},
                {"DB V 60 001", "0", "A", "2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(lcs.count(r.id));
        EXPECT_EQ(lcs[r.id]->AttributeOr("addr"), r.addr);
        EXPECT_EQ(lcs[r.id]->AttributeOr("prot"), r.prot);
        EXPECT_EQ(lcs[r.id]->AttributeOr("era"), r.era);
    }
    const XmlElement& first = *lcs["DB 218 123-4"];
    EXPECT_EQ(first.AttributeOr("roadname"), "DB");
    EXPECT_EQ(first.AttributeOr("number"), "218 123-4");
    EXPECT_EQ(first.AttributeOr("catnr"), "43215");
    EXPECT_EQ(first.AttributeOr("manuid"), "Roco");
    EXPECT_EQ(first.AttributeOr("desc"), "Diesellok mit Sound");
    EXPECT_EQ(first.AttributeOr("purchased"), "2019-05-04");
    EXPECT_EQ(first.AttributeOr("value"), "149.00 EUR");
    EXPECT_EQ(first.AttributeOr("dectype"), "ESU LokPilot 5");
    // In the Rocrail file the line break becomes " / ", since values there may not hold one.
    EXPECT_EQ(first.AttributeOr("remark"), "Erste Zeile: Gehäuse / zweite Zeile <ok> & \"gut\"");
    EXPECT_EQ(first.AttributeOr("catalogueepoch"), "IVb");
    EXPECT_EQ(first.AttributeOr("catalogueid"), "1");
    // The picture is copied into images, renamed after the id with a lower-case extension.
    EXPECT_EQ(first.AttributeOr("image"), "DB_218_123_4.jpg");
    EXPECT_TRUE(fs::exists(out / "images" / "DB_218_123_4.jpg"));
    // Rocrail's own reader knows only the five named entities and no line breaks in values.
    const std::string bytes = ReadXmlFile((out / kRocrailLocoFile).string());
    EXPECT_EQ(bytes.find("&#"), std::string::npos);
    EXPECT_EQ(bytes.find("<![CDATA["), std::string::npos);
}

TEST(RosterExport, ARoundTripThroughEitherFormatKeepsDigitalFieldsAndIdentities) {
    // Each format is exported, then read into an empty collection with the same categories, where
    // every entry must be planned as New.
    for (RosterFormat format : {RosterFormat::Jmri, RosterFormat::Rocrail}) {
        SCOPED_TRACE(format == RosterFormat::Jmri ? "JMRI" : "Rocrail");
        Fleet f;
        const fs::path out = f.dir / "out";
        ExportRoster(f.c, LocomotiveArticles(f.c), f.pictures, out, format, 46000);
        const fs::path source = format == RosterFormat::Jmri ? out / "roster.xml" : out / kRocrailLocoFile;

        Collection copy; // an empty copy of the collection
        test::AddRosterCategories(copy);
        const RosterImportPlan plan = PlanRosterImport(copy, ReadRoster(source, format));
        EXPECT_EQ(plan.Count(ImportStatus::New), static_cast<int>(plan.lines.size()));
        const RosterImportOutcome o = ApplyRosterImport(copy, plan, 1, f.dir / "copy-pictures", 46001);
        EXPECT_EQ(o.picturesCopied, 1);
        std::map<std::string, const TDaten*> imported;
        // Imported articles are keyed by Bahngesell and Betriebsnr, the two fields that together
        // form the exported id.
        for (const TDaten* a = copy.articles.First(); a; a = a->GetNaechster())
            imported[std::string(a->Bahngesell) + " " + std::string(a->Betriebsnr)] = a;
        int compared = 0;
        for (const TDaten* a : LocomotiveArticles(f.c)) {
            // JMRI never received the analogue vehicle, so there is nothing to compare for it.
            if (format == RosterFormat::Jmri && Trim(a->Digitaladresse).empty()) continue;
            const std::string key = std::string(a->Bahngesell) + " " + std::string(a->Betriebsnr);
            SCOPED_TRACE(key);
            ASSERT_TRUE(imported.count(key));
            const TDaten& b = *imported[key];
            // Addresses are compared as parsed values, each together with its decoder text, not as
            // the raw text typed in.
            EXPECT_EQ(ParseDigitalAddress(b.Digitaladresse, b.Decoder),
                      ParseDigitalAddress(a->Digitaladresse, a->Decoder));
            for (auto field : {&TDatenFelder::Decoder, &TDatenFelder::Digitalschnittstelle,
                               &TDatenFelder::Firma, &TDatenFelder::Nummer, &TDatenFelder::NummerSuffix,
                               &TDatenFelder::Baureihe, &TDatenFelder::Epoche, &TDatenFelder::Beschreibung})
                EXPECT_EQ(std::string(b.*field), std::string(a->*field));
            EXPECT_EQ(b.Kaufdatum, a->Kaufdatum);
            EXPECT_EQ(b.Kaufpreis, a->Kaufpreis);
            EXPECT_EQ(b.Kategorie, 1);
            ++compared;
        }
        // The coach is not among LocomotiveArticles, so JMRI compares 6 (without the analogue one)
        // and Rocrail 7.
        EXPECT_EQ(compared, format == RosterFormat::Jmri ? 6 : 7);
        const TDaten& first = *imported["DB 218 123-4"];
        // The imported picture is the renamed copy from the export, copied again into the folder
        // given to ApplyRosterImport.
        EXPECT_EQ(first.Bild1, "DB_218_123_4.jpg");
        EXPECT_TRUE(fs::exists(f.dir / "copy-pictures" / "DB_218_123_4.jpg"));
        // The text is compared only for JMRI, whose marker stands for the original line break.
        if (format == RosterFormat::Jmri) {
            EXPECT_EQ(first.TextOrEmpty(), f.c.articles.First()->TextOrEmpty());
        }

        // Imported into the collection it came from, every entry is recognised and nothing changes.
        const RosterImportPlan again = PlanRosterImport(f.c, ReadRoster(source, format));
        for (const RosterImportLine& l : again.lines) {
            SCOPED_TRACE(l.entry.id);
            EXPECT_EQ(l.status, ImportStatus::Existing);
            EXPECT_EQ(l.reason, "unchanged");
            // The match is found through the inventory number that was exported as articleId.
            EXPECT_EQ(std::string(l.match->Inventarnummer), l.entry.articleId);
        }
    }
}

// An export of ours is replaced however large it grew; what is in the way otherwise is refused with
// what is wrong with it, and left as it was.
TEST(RosterExport, ARepeatedExportReplacesOurOwnFileHoweverLargeAndNamesWhatIsInTheWay) {
    test::TempDir dir;
    Collection c;
    test::AddRosterCategories(c);
    // Four hundred locomotives push each index file beyond 64 KiB, which the repeated export must
    // still recognise as its own and replace.
    for (int i = 1; i <= 400; ++i) {
        const std::string n = std::to_string(i);
        test::AddLoco(c, {n.c_str(), "Roco", n.c_str(), "DB", ("218 " + n).c_str(), n.c_str()});
    }
    const auto all = LocomotiveArticles(c);
    // JMRI's index takes far more bytes per locomotive (and each has a file of its own).
    const std::vector<const TDaten*> some(all.begin(), all.begin() + 120);
    for (const RosterFormat format : {RosterFormat::Jmri, RosterFormat::Rocrail}) {
        const auto& articles = format == RosterFormat::Jmri ? some : all;
        const fs::path out = dir / (format == RosterFormat::Jmri ? "jmri" : "rocrail");
        const ExportSummary first = ExportRoster(c, articles, {}, out, format, 46000);
        // 64u << 10 is 64 KiB.
        ASSERT_GT(fs::file_size(first.file), 64u << 10);
        // The second export, given a different stamp, must succeed and write every article again.
        const ExportSummary again = ExportRoster(c, articles, {}, out, format, 46001);
        EXPECT_EQ(again.written, static_cast<int>(articles.size()));
    }

    auto indexFile = [](const fs::path& folder, RosterFormat f) {
        return folder / (f == RosterFormat::Jmri ? "roster.xml" : kRocrailLocoFile);
    };
    // Another program's roster that only mentions us further down is still another program's.
    const std::string foreign = "<roster-config><!--JMRI--><roster><locomotive id=\"a\" comment=\"" +
                                std::string(100'000, 'x') +
                                "\"/><!--Written by KV Rolvenda on 2020-01-01--></roster></roster-config>";
    // Each row puts one obstacle where the index file belongs and names the text the error has to
    // contain.
    const struct Row {
        const char* name;
        RosterFormat format;
        std::function<void(const fs::path&)> make;
        const char* message;
    } rows[] = {
        {"foreign roster", RosterFormat::Jmri, [&](const fs::path& p) { std::ofstream(p) << foreign; },
         "already holds a roster of another program"},
        {"roster.xml is a folder", RosterFormat::Jmri, [](const fs::path& p) { fs::create_directories(p); },
         "cannot be read: it is a folder, not a file."},
        {"locos.xml is a folder", RosterFormat::Rocrail, [](const fs::path& p) { fs::create_directories(p); },
         "cannot be read: it is a folder, not a file."},
        {"roster.xml beyond the bound", RosterFormat::Jmri,
         [](const fs::path& p) {
             std::ofstream(p).close();
             // resize_file makes the file one byte larger than 64 MiB (64u << 20) without writing
             // any data.
             fs::resize_file(p, (64u << 20) + 1);
         },
         "cannot be read: the file is larger than 64 MiB."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path folder = dir / r.name;
        fs::create_directories(folder);
        r.make(indexFile(folder, r.format));
        // When the obstacle is a folder there is nothing to read, so before stays empty and the
        // comparison afterwards is skipped.
        const auto before = fs::is_regular_file(indexFile(folder, r.format))
                                ? ReadWholeFile(indexFile(folder, r.format))
                                : "";
        try {
            // ExportRoster must throw RosterError; reaching ADD_FAILURE means it wrote instead.
            ExportRoster(c, all, {}, folder, r.format, 46000);
            ADD_FAILURE() << "written";
        } catch (const RosterError& e) {
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
        if (fs::is_regular_file(indexFile(folder, r.format))) {
            EXPECT_EQ(ReadWholeFile(indexFile(folder, r.format)), before);
        }
        // No roster folder may appear either, so the refusal comes before any locomotive file is
        // written.
        EXPECT_FALSE(fs::exists(folder / "roster"));
    }
}

// A digital address box that holds no usable number is named with its article: JMRI leaves the
// vehicle out, Rocrail writes it as analogue.
TEST(RosterExport, AnAddressThatIsNoNumberIsNamedWithItsArticle) {
    test::TempDir dir;
    Collection c;
    test::AddRosterCategories(c);
    // "abc" yields no address number, while the second locomotive's 3 is a normal short address.
    test::AddLoco(c, {"7", "Roco", "1", "DB", "218 001", "abc"});
    test::AddLoco(c, {"8", "Piko", "2", "DB", "103 001", "3"});
    const struct Row {
        RosterFormat format;
        int written;
        const char* note;
        const char* summary;
    } rows[] = {
        {RosterFormat::Jmri, 1,
         "\"DB 218 001\" (inventory number 7): the digital address \"abc\" is no address number (1 to "
         "10239); "
         "left out.",
         "1 left out because their address is no number."},
        {RosterFormat::Rocrail, 2,
         "\"DB 218 001\" (inventory number 7): the digital address \"abc\" is no address number (1 to "
         "10239); "
         "written as analogue.",
         "1 written as analogue because their address is no number."},
    };
    for (const Row& r : rows) {
        // Each format writes into a folder named after its expected count, which is how the
        // Rocrail file is found under "2".
        const ExportSummary s =
            ExportRoster(c, LocomotiveArticles(c), {}, dir / std::to_string(r.written), r.format, 46000);
        EXPECT_EQ(s.written, r.written);
        // notes holds exactly one line, naming the article by id and inventory number along with
        // the rejected address.
        EXPECT_EQ(s.notes, std::vector<std::string>{r.note});
        EXPECT_NE(ExportMessage(s).find(r.summary), std::string::npos) << ExportMessage(s);
    }
    const XmlElement plan = ParseXml(ReadXmlFile((dir / "2" / kRocrailLocoFile).string()));
    // In the Rocrail file the vehicle whose address is no number carries the analogue protocol A.
    EXPECT_EQ(ById(*plan.Child("lclist"), "lc")["DB 218 001"]->AttributeOr("prot"), "A");
}
