// Locomotives from JMRI and Rocrail: addresses and epochs, matching, real samples, hostile files,
// and address clashes.
#include <gtest/gtest.h>

#include <fstream>

#include "core/roster/AddressClashes.h"
#include "core/roster/DigitalAddress.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/roster/RosterImport.h"
#include "core/roster/RosterTestSupport.h"
#include "core/roster/XmlTree.h"
#include "core/search/FilterState.h"
#include "core/support/TempDir.h"
#include "core/text/Cp1252.h"

using namespace kv;
namespace fs = std::filesystem;

// Each row gives the address box text and the decoder text, the expected digital and numeric
// flags, and for numeric rows the number, protocol and long form. The expectations show 127 as
// short and 128 as long, 10239 as the largest number accepted, and 0, 10240, "3/4" and
// contradictory words ("long short") as digital but not numeric. Empty text and "analog" count as
// not digital, and the decoder text alone can choose the protocol. "kurz" does not make 1012
// short.
TEST(DigitalAddressText, ReadsNumbersProtocolsAndForms) {
    using P = AddressProtocol;
    struct Row {
        const char* box;
        const char* decoder;
        bool digital, numeric;
        int number;
        P protocol;
        bool longForm;
    } rows[] = {
        {"3", "", true, true, 3, P::Dcc, false},
        {"127", "", true, true, 127, P::Dcc, false},
        {"128", "", true, true, 128, P::Dcc, true},
        {"10239", "", true, true, 10239, P::Dcc, true},
        {"100 long", "", true, true, 100, P::Dcc, true},
        {"3L", "", true, true, 3, P::Dcc, true},
        {"Adr. 1012 kurz", "", true, true, 1012, P::Dcc, true},
        {"24 MM", "", true, true, 24, P::Motorola, false},
        {"MM2 24", "", true, true, 24, P::Motorola, false},
        {"5", "ESU mfx", true, true, 5, P::Mfx, false},
        {"SX 12", "", true, true, 12, P::Selectrix, false},
        {"12", "Selectrix", true, true, 12, P::Selectrix, false},
        {"", "", false, false, 0, P::Dcc, false},
        {"  analog ", "", false, false, 0, P::Dcc, false},
        {"siehe Handbuch", "", true, false, 0, P::Dcc, false},
        {"3/4", "", true, false, 0, P::Dcc, false},
        {"10240", "", true, false, 0, P::Dcc, false},
        {"0", "", true, false, 0, P::Dcc, false},
        {"100 long short", "", true, false, 0, P::Dcc, false},
    };
    for (const Row& r : rows) {
        // The box text is printed with any failure, so the failing row can be found in the table.
        SCOPED_TRACE(r.box);
        const DigitalAddress a = ParseDigitalAddress(r.box, r.decoder);
        EXPECT_EQ(a.digital, r.digital);
        EXPECT_EQ(a.numeric, r.numeric);
        // Rows that are not numeric carry no meaningful number, protocol or form, so only the two
        // flags are compared.
        if (!r.numeric) continue;
        EXPECT_EQ(a.number, r.number);
        EXPECT_EQ(a.protocol, r.protocol);
        EXPECT_EQ(a.longForm, r.longForm);
        // The box text written for an imported address reads back as the same address.
        EXPECT_EQ(ParseDigitalAddress(AddressBoxText(a)), a) << AddressBoxText(a);
    }
}

TEST(DigitalAddressText, ReadsEpochsWithSubEpochs) {
    struct Row {
        const char* text;
        int main;
        char sub;
    } rows[] = {{"III", 3, 0}, {"IIIa", 3, 'a'}, {"Ep. IVb", 4, 'b'}, {"Epoche VI", 6, 0}, {"V", 5, 0},
                {"3", 3, 0},   {"II/III", 2, 0}, {"", 0, 0},          {"VII", 0, 0},       {"modern", 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto e = ParseEpoch(r.text);
        // A missing epoch is compared as main 0, so rows with main 0 expect no result; the
        // sub-epoch is checked only when one is returned.
        EXPECT_EQ(e ? e->main : 0, r.main);
        if (e) {
            EXPECT_EQ(e->sub, r.sub);
        }
    }
}

// Matching order is tested entry by entry. The article id wins even when the maker's case and the
// running number differ. An id whose maker does not fit falls back to railway and running number,
// compared here without regard to case ("dr" against "DR"). A bare address matches together with
// the maker, and a running number shared by two articles is refused.
TEST(RosterMatching, FindsArticlesByIdentityRunningNumberOrAddressAndManufacturer) {
    Collection c;
    test::AddRosterCategories(c);
    TDaten& byId = test::AddLoco(c, {"10", "Roco", "43215", "DB", "218 123-4", "3", "old decoder"});
    // Beschreibung is set so the test can show that an update leaves it alone.
    byId.Beschreibung = "kept";
    TDaten& byRunning = test::AddLoco(c, {"11", "Piko", "1", "DR", "118 001", "4"});
    TDaten& byAddress = test::AddLoco(c, {"12", "Brawa", "2", "", "", "7"});
    // Two articles with the same railway and running number, so the "twice" entry cannot choose
    // between them.
    test::AddLoco(c, {"13", "Liliput", "3", "ÖBB", "1044 01", "9"});
    test::AddLoco(c, {"14", "Liliput", "4", "ÖBB", "1044 01", "9"});
    test::AddLoco(c, {"15", "Roco", "5", "DB", "50 001", "20", "", "", 3}); // a coach: never matched

    // Maker and railway are converted to Windows-1252 like the collection's texts, so "ÖBB"
    // compares byte for byte with the articles made by AddLoco.
    auto entry = [](const char* id, const char* item, const char* maker, const char* number,
                    const char* railway, const char* running, const char* address) {
        RosterEntry e;
        e.id = id;
        e.articleId = item;
        e.manufacturer = Utf8ToCp1252(maker);
        e.catalogueNumber = number;
        e.roadName = Utf8ToCp1252(railway);
        e.roadNumber = running;
        e.address = ParseDigitalAddress(address);
        return e;
    };
    std::vector<RosterEntry> entries = {
        entry("renumbered", "10", "ROCO", "43215", "DB", "218 999-9", "5"), // identity wins
        entry("foreign id", "11", "Other", "9", "dr", "118 001", "4"), // id of another maker: running number
        entry("by address", "", "brawa", "", "", "", "7"),
        entry("twice", "", "", "", "ÖBB", "1044 01", "9"),
        entry("again", "", "Piko", "", "DR", "118 001", "4"),
        entry("coach", "", "Roco", "", "DB", "50 001", "20"),
    };
    // The new decoder shows up as a change in the reason text, while the new description is
    // neither applied nor listed.
    entries[0].decoder = "new decoder";
    entries[0].description = "ignored";
    // An entry flagged as a car decoder is expected to be skipped, even though its address 30 is
    // free.
    RosterEntry car = entry("car", "", "", "", "", "", "30");
    car.carDecoder = true;
    entries.push_back(car);

    const RosterImportPlan plan = PlanRosterImport(c, entries);
    // The plan has one line per entry, in entry order.
    ASSERT_EQ(plan.lines.size(), 7u);
    EXPECT_EQ(plan.lines[0].match, &byId);
    EXPECT_EQ(plan.lines[0].reason, "address 3 -> 5; decoder");
    EXPECT_EQ(plan.lines[1].match, &byRunning);
    EXPECT_EQ(plan.lines[1].reason, "unchanged");
    EXPECT_EQ(plan.lines[2].match, &byAddress);
    EXPECT_EQ(plan.lines[3].status, ImportStatus::Skipped);
    EXPECT_EQ(plan.lines[3].reason, "the railway company and running number fit 2 articles");
    EXPECT_EQ(plan.lines[4].status, ImportStatus::Skipped);
    EXPECT_EQ(plan.lines[4].reason, "the same article as \"foreign id\"");
    // The only article with railway DB and running number "50 001" is a coach in category 3, so
    // the entry becomes a new article.
    EXPECT_EQ(plan.lines[5].status, ImportStatus::New);
    EXPECT_EQ(plan.lines[6].status, ImportStatus::Skipped);

    const int32_t highest = c.highestItemNumber;
    // New articles go to category 2, as the check of addedArticles shows; an empty picture folder
    // is passed.
    const RosterImportOutcome o = ApplyRosterImport(c, plan, 2, {}, 46000);
    // The counts add up to the 7 lines: 1 new coach entry, 1 update (byId), 2 unchanged
    // (byRunning, byAddress) and 3 skipped ("twice", "again", "car").
    EXPECT_EQ(o.added, 1);
    EXPECT_EQ(o.updated, 1);
    EXPECT_EQ(o.unchanged, 2);
    EXPECT_EQ(o.skipped, 3);
    // Only the digital fields of an article already there change.
    EXPECT_EQ(byId.Digitaladresse, "5");
    EXPECT_EQ(byId.Decoder, "new decoder");
    EXPECT_EQ(byId.Betriebsnr, "218 123-4");
    EXPECT_EQ(byId.Beschreibung, "kept");
    ASSERT_EQ(o.addedArticles.size(), 1u);
    EXPECT_EQ(o.addedArticles[0]->Kategorie, 2);
    // The items run from 10 to 15, so highest is 15 and the new article is numbered "16"; the
    // counter moves on with it.
    EXPECT_EQ(std::string(o.addedArticles[0]->Inventarnummer), std::to_string(highest + 1));
    EXPECT_EQ(c.highestItemNumber, highest + 1);
}

TEST(RosterSamples, RealJmriAndRocrailFilesImportWithTheirFields) {
    const auto jmri = ReadJmriRoster(test::kFormats / "jmri" / "samples" / "ACL1012-Schema.xml");
    ASSERT_EQ(jmri.size(), 1u);
    const RosterEntry& acl = jmri[0];
    EXPECT_EQ(acl.id, "ACL1012");
    EXPECT_EQ(acl.roadName, "Atlantic Coast Line");
    EXPECT_EQ(acl.roadNumber, "1012");
    EXPECT_EQ(acl.manufacturer, "EMD SD35");
    EXPECT_EQ(acl.model, "Atlas");
    // Address 1012 is above 127, so it is written without a suffix but read as long form.
    EXPECT_EQ(AddressBoxText(acl.address), "1012");
    EXPECT_TRUE(acl.address.longForm);
    EXPECT_EQ(acl.decoder,
              "Brilliance Sound Decoders Synch Diesel Sound 1812 - N Scale Atlas Short Board Dropin");
    EXPECT_EQ(acl.comment, "model needs road number decals added");
    EXPECT_TRUE(acl.picture.empty()); // its picture is not part of the sample
    EXPECT_TRUE(acl.articleId.empty());

    const auto demo =
        ReadRocrailLocos(test::kFormats / "rocrail" / "samples" / "rocrail-doc-rocrail-demo.xml");
    ASSERT_EQ(demo.size(), 5u);
    EXPECT_EQ(demo[0].id, "BR211");
    EXPECT_EQ(demo[0].description, "Arnold BR 211");
    EXPECT_EQ(AddressBoxText(demo[0].address), "11");
    EXPECT_TRUE(demo[0].picture.empty()); // an absolute path on another machine
    const auto package =
        ReadRocrailLocos(test::kFormats / "rocrail" / "samples" / "rocrail-package-plan.xml");
    ASSERT_EQ(package.size(), 2u);
    EXPECT_EQ(package[0].id, "E03");
    EXPECT_EQ(AddressBoxText(package[0].address), "3");  // prot="P": the command station decides
    EXPECT_EQ(AddressBoxText(package[1].address), "22"); // prot="D" of older versions
    EXPECT_EQ(package[1].description, "Elektrolokomotive E 41 der DB");

    Collection c;
    test::AddRosterCategories(c);
    // In a collection with no articles, nothing can match, so all five demo locomotives plan as
    // new.
    const RosterImportPlan plan = PlanRosterImport(c, demo);
    EXPECT_EQ(plan.Count(ImportStatus::New), 5);
}

// Sets up a roster folder with a real picture and a link to outside.jpg, which lies outside that
// folder; the table then feeds one crafted file after another to the reader.
TEST(RosterHostileFiles, AreRefusedWithAMessageBeforeAnythingChanges) {
    test::TempDir dir;
    fs::create_directories(dir / "roster");
    std::ofstream(dir / "outside.jpg") << "secret";
    std::ofstream(dir / "roster" / "ok.jpg") << "fine";
    fs::create_symlink(dir / "outside.jpg", dir / "roster" / "link.jpg");
    // Wraps the given attributes and inner content in a minimal roster file with one locomotive
    // and an empty decoder element.
    auto roster = [](const std::string& attributes, const std::string& inner = "") {
        return "<roster-config><roster><locomotive id=\"x\" " + attributes +
               "><decoder family=\"\" model=\"\"/>" + inner + "</locomotive></roster></roster-config>";
    };
    // Two hundred unclosed elements; the expected "nested too deeply" shows the depth limit stops
    // the reader before it reaches the unclosed end.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<a>";
    struct Row {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"entity expansion",
         "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + roster("comment=\"&b;\""),
         "declares its own entities"},
        {"external entity",
         "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + roster("comment=\"&e;\""),
         "declares its own entities"},
        {"undeclared entity", roster("comment=\"&e;\""), "is not known"},
        {"deep nesting", "<roster-config>" + deep, "nested too deeply"},
        {"huge attribute", roster("comment=\"" + std::string(200'000, 'x') + "\""), "too long"},
        {"unclosed element", "<roster-config><roster>", "not closed"},
        {"picture climbing out", roster("imageFilePath=\"preference:roster/../outside.jpg\""),
         "leaves the roster folder"},
        {"absolute picture", roster("imageFilePath=\"/etc/passwd\""), "leaves the roster folder"},
        {"other prefix", roster("imageFilePath=\"home:outside.jpg\""), "leaves the roster folder"},
        {"drive letter", roster("iconFilePath=\"C:\\x.jpg\""), "leaves the roster folder"},
        {"link leading out", roster("imageFilePath=\"preference:roster/link.jpg\""),
         "leaves the roster folder"},
        {"no roster", "<html/>", "is no JMRI roster"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Truncating makes each row's bytes replace the previous file completely.
        std::ofstream(dir / "roster.xml", std::ios::trunc) << r.bytes;
        try {
            ReadJmriRoster(dir / "roster.xml");
            ADD_FAILURE() << "read";
        } catch (const RosterError& e) {
            // Only a part of the message is compared, so the wording around it can change.
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
    // JMRI's own DTD header is fine (the DTD is never loaded), and so is a picture in the folder.
    std::ofstream(dir / "roster.xml", std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE roster-config SYSTEM \"/xml/DTD/roster.dtd\">"
        << roster("imageFilePath=\"preference:roster/ok.jpg\" comment=\"a&lt;?p?&gt;b &#228;\"");
    // The picture resolves into the roster folder. In the comment, the escaped "<?p?>" marker
    // becomes a CRLF line break, and &#228; becomes byte E4 in Windows-1252.
    const auto entries = ReadJmriRoster(dir / "roster.xml");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].picture, dir / "roster" / "ok.jpg");
    EXPECT_EQ(entries[0].comment, "a\r\nb \xE4");
    // Rocrail: a picture is only ever a file name in the plan's folder.
    std::ofstream(dir / "plan.xml")
        << "<plan><lclist><lc id=\"a\" addr=\"3\" image=\"../../outside.jpg\"/>"
           "<lc id=\"b\" image=\"roster/ok.jpg\" prot=\"C\" addr=\"9\"/></lclist></plan>";
    const auto lcs = ReadRocrailLocos(dir / "plan.xml");
    ASSERT_EQ(lcs.size(), 2u);
    EXPECT_EQ(lcs[0].picture, dir / "outside.jpg"); // "outside.jpg" beside the plan itself
    EXPECT_TRUE(lcs[1].picture.empty());
    // prot="C" marks the entry as a car decoder.
    EXPECT_TRUE(lcs[1].carDecoder);
}

// Two DCC locomotives share address 3 and clash. The same number under another protocol, or with a
// registered mfx decoder, does not clash, a coach is not counted, and two empty addresses do not
// clash with each other.
TEST(AddressClashList, ListsLocomotivesSharingAnAddressAndWarnsWhileTyping) {
    Collection c;
    test::AddRosterCategories(c);
    TDaten& a = test::AddLoco(c, {"1", "Roco", "1", "DB", "218 001", "3"});
    TDaten& b =
        test::AddLoco(c, {"2", "Piko", "2", "DB", "103 001", "3 long", "", "", 2}); // DCC 3 either way
    test::AddLoco(c, {"3", "Märklin", "3", "DB", "44 001", "3 MM"});                // another protocol
    test::AddLoco(c, {"4", "Märklin", "4", "DB", "44 002", "3", "mfx"});            // registered, no clash
    test::AddLoco(c, {"5", "Roco", "5", "DB", "Bm 1", "3", "", "", 3});             // a coach
    test::AddLoco(c, {"6", "Roco", "6", "DB", "V 60", ""});
    test::AddLoco(c, {"7", "Roco", "7", "DB", "V 61", ""});
    // AddressClashes returns the set of articles taking part in a clash, so only a and b are
    // listed.
    const auto clashes = AddressClashes(c);
    EXPECT_EQ(clashes, (std::unordered_set<const TDaten*>{&a, &b}));

    // The article being edited (&a) is left out, and the warning names the other user by maker,
    // number, railway, running number and item.
    EXPECT_EQ(AddressClashWarning(c, 1, "3", "", &a),
              "Address 3 is already used by Piko 2 DB 103 001 (item 2).");
    EXPECT_EQ(AddressClashWarning(c, 1, " 44 ", "", &a), "");

    // The main window's clash view: a filter of its own, which the maintenance view replaces.
    FilterState view;
    view.SetAddressClashes();
    EXPECT_TRUE(view.Active() && view.ClashesOn() && !view.FilterOn() && !view.MaintenanceOn());
    EXPECT_EQ(view.Label(), "[address clashes]");
    // The clash view needs the collection to find clashes, so it is passed to MakeViewFilter.
    const auto filter = view.MakeViewFilter(kAllCategories, &c);
    const ViewPredicate rows(c, 0, filter.get());
    int listed = 0;
    // Walks the stored chain and counts the articles the predicate accepts as rows: exactly the
    // two clashing locomotives.
    for (const TDaten* x = c.articles.First(); x; x = x->GetNaechster()) listed += rows.IsRow(*x);
    EXPECT_EQ(listed, 2);
    // Turning the maintenance view on switches the clash view off.
    view.SetMaintenance(46000, 30, false);
    EXPECT_FALSE(view.ClashesOn());
    // A coach's category is not checked, so address 3 gives no warning there.
    EXPECT_EQ(AddressClashWarning(c, 3, "3", "", nullptr), ""); // a coach's address is not checked
    // "3 MM" clashes only with the Motorola locomotive, item 3; the maker's umlaut is the
    // Windows-1252 byte E4.
    EXPECT_EQ(AddressClashWarning(c, 2, "3 MM", "", nullptr),
              "Address 3 (Motorola) is already used by M\xE4rklin 3 DB 44 001 (item 3).");
}

// A picture the file names but that is not there is reported with its entry, the new article and
// the attribute that names it; the article is imported without it.
TEST(RosterImportPictures, AMissingPictureIsNamedWithItsArticle) {
    // Only roster/here.jpg and here.png (beside the plans) exist; every other picture the files
    // name is missing.
    test::TempDir dir;
    fs::create_directories(dir / "roster");
    std::ofstream(dir / "roster" / "here.jpg") << "jpeg";
    std::ofstream(dir / "here.png") << "png";
    // A has a missing image and a present icon, B a present image and a missing icon, and C names
    // the same missing file in both attributes.
    std::ofstream(dir / "roster.xml")
        << "<roster-config><roster>"
           "<locomotive id=\"A\" dccAddress=\"3\" imageFilePath=\"preference:roster/gone.jpg\""
           " iconFilePath=\"preference:roster/here.jpg\"/>"
           "<locomotive id=\"B\" dccAddress=\"4\" imageFilePath=\"preference:roster/here.jpg\""
           " iconFilePath=\"lost.gif\"/>"
           "<locomotive id=\"C\" dccAddress=\"5\" imageFilePath=\"gone.jpg\" iconFilePath=\"gone.jpg\"/>"
           "</roster></roster-config>";
    std::ofstream(dir / "plan.xml") << "<plan><lclist><lc id=\"D\" addr=\"6\" image=\"gone.png\"/>"
                                       "<lc id=\"E\" addr=\"7\" image=\"here.png\"/></lclist></plan>";
    const struct Row {
        fs::path source;
        RosterFormat format;
        std::vector<std::string> notes;
        const char* pictures; // which of picture 1 and 2 each new article has
    } rows[] = {
        {dir / "roster.xml",
         RosterFormat::Jmri,
         {"\"A\" (new inventory number 1): picture not found (imageFilePath \"preference:roster/gone.jpg\"); "
          "imported without it.",
          "\"B\" (new inventory number 2): picture not found (iconFilePath \"lost.gif\"); imported without "
          "it.",
          "\"C\" (new inventory number 3): picture not found (imageFilePath \"gone.jpg\"); imported without "
          "it."},
         "-2 1- --"},
        {dir / "plan.xml",
         RosterFormat::Rocrail,
         {"\"D\" (new inventory number 1): picture not found (image \"gone.png\"); imported without it."},
         "-- 1-"},
    };
    // The expected strings map imageFilePath (and Rocrail's image) to picture 1 and iconFilePath
    // to picture 2: "-2 1- --" means A kept only its icon, B only its image, and C neither. C
    // still gets a single note.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source.string());
        Collection c;
        test::AddRosterCategories(c);
        // Each file is imported into a fresh collection, category 1, with pictures copied into
        // dir/pictures, so inventory numbers start at 1.
        const RosterImportOutcome o = ApplyRosterImport(
            c, PlanRosterImport(c, ReadRoster(r.source, r.format)), 1, dir / "pictures", 46000);
        EXPECT_EQ(o.notes, r.notes);
        std::string pictures;
        for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster())
            pictures += std::string(pictures.empty() ? "" : " ") + (a->Bild1.empty() ? "-" : "1") +
                        (a->Bild2.empty() ? "-" : "2");
        EXPECT_EQ(pictures, r.pictures);
        // Every note must also appear in the combined message built by ImportMessage.
        for (const std::string& n : r.notes) EXPECT_NE(ImportMessage(o).find(n), std::string::npos);
    }
}
