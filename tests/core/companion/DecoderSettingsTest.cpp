// Decoder settings: CV values read from JMRI rosters (hostile ones included), kept as dated
// snapshots by the roster import (one undo step with it), compared between locomotives and
// written back by the export.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "core/companion/DecoderSettings.h"
#include "core/document/Document.h"
#include "core/fileformat/CollectionFile.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RosterExport.h"
#include "core/roster/RosterImport.h"
#include "core/roster/RosterImportCommand.h"
#include "core/roster/RosterTestSupport.h"
#include "core/roster/XmlTree.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Plain leaves every field but name and value at its default, so whole lists compare with one
// EXPECT_EQ against what the reader or parser returns.
CvValue Plain(const char* name, int value) {
    return CvValue{name, value};
}

// Indexed fixes piCv 31, siCv 32 and siVal -1, and only piVal and iCv vary. For example,
// Indexed("257.2", 255, 2, 257) turns into the CvText line "257.2=255 piCv=31 piVal=2 siCv=32
// siVal=-1 iCv=257".
CvValue Indexed(const char* name, int value, int64_t piVal, int64_t iCv) {
    CvValue v{name, value, true};
    v.piCv = 31;
    v.piVal = piVal;
    v.siCv = 32;
    v.siVal = -1;
    v.iCv = iCv;
    return v;
}

// Gives the names in list order, so one vector comparison checks both which CVs were kept and
// their order.
std::vector<std::string> Names(const CvList& cvs) {
    std::vector<std::string> r;
    for (const CvValue& v : cvs) r.push_back(v.name);
    return r;
}

// The fragment is wrapped in a values element and parsed, then handed to ReadJmriCvs. Each refused
// value adds to notes, so callers pass a fresh vector for each read.
CvList ReadValues(const std::string& inner, std::vector<std::string>& notes) {
    return ReadJmriCvs(ParseXml("<values>" + inner + "</values>"), notes);
}

// A locomotive of a JMRI roster: its index entry and, in its own file, the values.
struct RosterLoco {
    // values is the inner XML of the locomotive's own file; the index entry of the same locomotive
    // gets none.
    std::string id, road, number, values;
};

// Writes roster.xml as the index and one roster/<id>.xml per locomotive. fileName is built from
// the id, so each index entry points at its own file.
void WriteRoster(const fs::path& dir, const std::vector<RosterLoco>& locos) {
    fs::create_directories(dir / "roster");
    // Both files share this element: inner is empty for the index and holds the values element for
    // the own file. Address 3 and dcc_short are the same for every locomotive.
    auto entry = [](const RosterLoco& l, const std::string& inner) {
        return "<locomotive id=\"" + l.id + "\" fileName=\"" + l.id + ".xml\" roadName=\"" + l.road +
               "\" roadNumber=\"" + l.number + "\" mfg=\"Maker of " + l.id +
               "\"><decoder family=\"\" model=\"\"/><locoaddress><number>3</number>"
               "<protocol>dcc_short</protocol></locoaddress>" +
               inner + "</locomotive>";
    };
    std::string index = "<roster-config><roster>";
    for (const RosterLoco& l : locos) {
        // The index entry carries no values, so any values read back must have come from the own
        // file.
        index += entry(l, "");
        // Truncating lets a later Import in the same fixture replace the earlier roster instead of
        // appending to it.
        std::ofstream(dir / "roster" / (l.id + ".xml"), std::ios::trunc)
            << "<locomotive-config>" << entry(l, "<values>" + l.values + "</values>")
            << "</locomotive-config>";
    }
    // The index is written only after every own file exists and all entries are gathered.
    std::ofstream(dir / "roster.xml", std::ios::trunc) << index << "</roster></roster-config>";
}

} // namespace

// Natural order compares the numbers by value and the part after a dot as a number of its own.
// Equal names are not less, and "007" still sorts before "7".
TEST(DecoderSettingsText, SortsNaturallyAndReadsBackWhatItWrites) {
    const struct {
        const char* a;
        const char* b;
        bool less;
    } order[] = {{"2", "10", true},    {"10", "2", false},      {"17", "17.3", true},
                 {"17.3", "18", true}, {"17.3", "17.20", true}, {"257.16", "257.2", false},
                 {"29", "29", false},  {"007", "7", true}};
    for (const auto& o : order) EXPECT_EQ(CvNameLess(o.a, o.b), o.less) << o.a << " < " << o.b;

    // The input is out of order and holds two indexed forms of 257, so SortCvs must place 257.2
    // before 257.16, which plain text order would reverse.
    CvList cvs = {Plain("29", 6), Indexed("257.16", 12, 16, 257), Plain("1", 3),
                  Plain("10", 0), Indexed("257.2", 255, 2, 257),  Plain("17", 192)};
    SortCvs(cvs);
    EXPECT_EQ(Names(cvs), (std::vector<std::string>{"1", "10", "17", "29", "257.2", "257.16"}));
    // CvText writes one line per CV as name=value, each ending in a newline. Indexed CVs add their
    // five index fields.
    const std::string text = CvText(cvs);
    EXPECT_EQ(text, "1=3\n10=0\n17=192\n29=6\n"
                    "257.2=255 piCv=31 piVal=2 siCv=32 siVal=-1 iCv=257\n"
                    "257.16=12 piCv=31 piVal=16 siCv=32 siVal=-1 iCv=257\n");
    // The round trip restores the list, index fields included. In the damaged text below, only the
    // first 29=6 survives: 3=256 is no byte, 29=7 repeats a name, 257.2 lacks index fields and
    // 257.3 has a letter in piCv.
    EXPECT_EQ(ParseCvText(text), cvs);
    // A damaged companion: lines that are no CV are skipped, the rest kept.
    EXPECT_EQ(
        ParseCvText("29=6\nrubbish\n3=256\nx=1\n1.5=2\n4=\n29=7\n"
                    "257.2=1 piCv=31 piVal=2\n257.3=1 piCv=a piVal=2 siCv=32 siVal=0 iCv=257\n\n8=\r\n"),
        (CvList{Plain("29", 6)}));
    // Plain CVs with a standard title get it, and 257.2 gets an empty string. The comparison CSV
    // later fills its Name column this way.
    EXPECT_EQ(StandardCvName("1"), "Primary Address");
    EXPECT_EQ(StandardCvName("29"), "Configuration Data");
    EXPECT_EQ(StandardCvName("17"), "Extended Address (high byte)");
    EXPECT_EQ(StandardCvName("257.2"), "");
}

// Notes shorten long names to 24 bytes plus "...". The umlaut row stops at 23 because the next
// two-byte character would be split. Line breaks are dropped from the name, so the note quotes
// "xy".
TEST(DecoderSettingsRead, RefusesHostileValuesOneByOneWithAMessage) {
    // Every hostile row expects exactly one note, and kept lists the names that must survive. A
    // refusal only drops that one value, so the duplicate row still keeps its first CV 3.
    const struct Row {
        const char* name;
        std::string inner;
        std::vector<std::string> kept;
        std::string note; // a part of the one note expected, empty for none
    } rows[] = {
        {"valid",
         "<CVvalue name=\"29\" value=\"6\"/><indexedCVvalue name=\"257.2\" piCv=\"31\" piVal=\"2\" "
         "siCv=\"32\" siVal=\"0\" iCv=\"257\" value=\"7\"/><decoderDef><varValue item=\"x\" "
         "value=\"1\"/></decoderDef>",
         {"29", "257.2"},
         ""},
        {"name no number", "<CVvalue name=\"abc\" value=\"1\"/>", {}, "The CV name \"abc\" is no CV number"},
        {"negative name", "<CVvalue name=\"-1\" value=\"1\"/>", {}, "is no CV number"},
        {"dotted plain name", "<CVvalue name=\"1.2\" value=\"1\"/>", {}, "is no CV number"},
        {"huge name",
         "<CVvalue name=\"" + std::string(5000, '9') + "\" value=\"1\"/>",
         {},
         "\"999999999999999999999999...\" is no CV number"},
        {"long name of umlauts",
         "<CVvalue name=\"" + std::string(23, 'x') + "\u00e4\u00e4\" value=\"1\"/>",
         {},
         "\"xxxxxxxxxxxxxxxxxxxxxxx...\" is no CV number"},
        {"line break inside", "<CVvalue name=\"x&#10;y\" value=\"1\"/>", {}, "\"xy\" is no CV number"},
        {"value too large", "<CVvalue name=\"3\" value=\"256\"/>", {}, "CV 3: the value \"256\" is no byte"},
        {"negative value", "<CVvalue name=\"3\" value=\"-1\"/>", {}, "is no byte"},
        {"missing value", "<CVvalue name=\"3\"/>", {}, "the value \"\" is no byte"},
        {"huge value", "<CVvalue name=\"3\" value=\"" + std::string(60000, '1') + "\"/>", {}, "is no byte"},
        {"indexed without its index",
         "<indexedCVvalue name=\"257.2\" value=\"7\" piCv=\"31\"/>",
         {},
         "CV 257.2: the index attribute piVal is missing"},
        {"indexed with two dots",
         "<indexedCVvalue name=\"1.2.3\" piCv=\"1\" piVal=\"1\" siCv=\"1\" siVal=\"1\" iCv=\"1\" "
         "value=\"7\"/>",
         {},
         "is no CV number"},
        {"given twice",
         "<CVvalue name=\"3\" value=\"1\"/><CVvalue name=\"3\" value=\"2\"/>",
         {"3"},
         "CV 3 is given twice"},
    };
    // Each row is read on its own, so its note cannot come from another row. SCOPED_TRACE names
    // the failing row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> notes;
        const CvList cvs = ReadValues(r.inner, notes);
        EXPECT_EQ(Names(cvs), r.kept);
        // The valid row also holds a decoderDef varValue, which must pass without any note.
        if (r.note.empty()) {
            EXPECT_TRUE(notes.empty());
        } else {
            // Asserting the count first keeps notes[0] from being read on an empty vector.
            ASSERT_EQ(notes.size(), 1u);
            // Only a part of each note is matched, because the full text also carries the range or
            // other wording.
            EXPECT_NE(notes[0].find(r.note), std::string::npos) << notes[0];
        }
    }
    // Many refusals are summed up; a locomotive keeps at most kMaxCvs values.
    std::string many;
    // These 20 entries named "x" are each refused, ahead of the numbered ones.
    for (int i = 0; i < 20; ++i) many += "<CVvalue name=\"x\" value=\"1\"/>";
    // These names, 1 to kMaxCvs + 7, are all valid and distinct. Only the first kMaxCvs are kept,
    // so the last one kept is named kMaxCvs and 7 are left out.
    for (std::size_t i = 1; i <= kMaxCvs + 7; ++i)
        many += "<CVvalue name=\"" + std::to_string(i) + "\" value=\"1\"/>";
    std::vector<std::string> notes;
    const CvList cvs = ReadValues(many, notes);
    EXPECT_EQ(cvs.size(), kMaxCvs);
    EXPECT_EQ(cvs.back().name, std::to_string(kMaxCvs));
    // There are seven notes: one each for the first five refusals, then the limit note, then a sum
    // for the other 15 refusals (20 minus 5).
    ASSERT_EQ(notes.size(), 7u);
    // The message names 10000, which is the limit kMaxCvs set for this build.
    EXPECT_EQ(notes[5], "Only the first 10000 decoder values are kept; 7 more left out.");
    EXPECT_EQ(notes[6], "... and 15 more decoder values left out.");
}

TEST(DecoderSettingsRead, TakesTheValuesFromEachLocomotivesOwnFileInsideTheRoster) {
    test::TempDir dir;
    // A and B are normal entries; each of the extras added below triggers one refusal.
    WriteRoster(dir.path(), {{"A", "DB", "1", "<CVvalue name=\"1\" value=\"3\"/>"},
                             {"B", "DB", "2", "<CVvalue name=\"1\" value=\"4\"/>"}});
    // C.xml lies outside the roster folder. It is reached once by "../" in fileName and once
    // through the symlink link.xml.
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "elsewhere" / "C.xml")
        << "<locomotive-config><locomotive id=\"C\"><values>"
           "<CVvalue name=\"1\" value=\"5\"/></values></locomotive></locomotive-config>";
    fs::create_symlink(dir / "elsewhere" / "C.xml", dir / "roster" / "link.xml");
    // broken.xml stops inside its element, so it cannot be parsed.
    std::ofstream(dir / "roster" / "broken.xml") << "<locomotive-config><locomotive id=\"D\">";
    // other.xml parses, but the locomotive it holds has id B, not E.
    std::ofstream(dir / "roster" / "other.xml")
        << "<locomotive-config><locomotive id=\"B\"><values>"
           "<CVvalue name=\"1\" value=\"9\"/></values></locomotive></locomotive-config>";
    // The index is read back so the extra entries can be spliced in before </roster>.
    std::string index;
    {
        std::ifstream in(dir / "roster.xml");
        index.assign(std::istreambuf_iterator<char>(in), {});
    }
    // H points at A.xml, which entry A already uses. G names no file at all.
    const std::string extra = "<locomotive id=\"C\" fileName=\"../elsewhere/C.xml\"/>"
                              "<locomotive id=\"L\" fileName=\"link.xml\"/>"
                              "<locomotive id=\"D\" fileName=\"broken.xml\"/>"
                              "<locomotive id=\"E\" fileName=\"other.xml\"/>"
                              "<locomotive id=\"F\" fileName=\"gone.xml\"/>"
                              "<locomotive id=\"H\" fileName=\"A.xml\"/>"
                              "<locomotive id=\"G\"/>";
    index.insert(index.find("</roster>"), extra);
    std::ofstream(dir / "roster.xml", std::ios::trunc) << index;

    // Nine entries come back in index order: A, B, then the seven extras.
    const auto entries = ReadJmriRoster(dir / "roster.xml");
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0].cvs, (CvList{Plain("1", 3)}));
    EXPECT_EQ(entries[0].cvSource, "A.xml");
    EXPECT_EQ(entries[1].cvs, (CvList{Plain("1", 4)}));
    // The notes are in the order of the extras and are matched as prefixes with rfind at position
    // 0. The paths in them start at the roster folder.
    const char* notes[] = {"\"C\": the file name \"roster/../elsewhere/C.xml\" leaves the roster folder",
                           "\"L\": its file \"roster/link.xml\" leaves the roster folder",
                           "\"D\": its file \"roster/broken.xml\" cannot be read",
                           "\"E\": its file \"roster/other.xml\" holds no locomotive of that id",
                           "\"F\": its file \"roster/gone.xml\" is not there",
                           "\"H\": its file \"roster/A.xml\" belongs to another entry of the roster as well"};
    // Entries 2 to 7 each get no values and exactly one note.
    for (std::size_t i = 0; i < 6; ++i) {
        const RosterEntry& e = entries[i + 2];
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(e.cvs.empty());
        ASSERT_EQ(e.cvNotes.size(), 1u);
        EXPECT_EQ(e.cvNotes[0].rfind(notes[i], 0), 0u) << e.cvNotes[0];
    }
    // Entry G names no file, so it gets neither values nor a note.
    EXPECT_TRUE(entries[8].cvs.empty() && entries[8].cvNotes.empty()); // no file of its own named

    // JMRI's own sample: a locomotive file with its values inline.
    const auto acl = ReadJmriRoster(test::kFormats / "jmri" / "samples" / "ACL1012-Schema.xml");
    // In the sample, one file serves as both the entry and its values, so cvSource is that file's
    // own name.
    ASSERT_EQ(acl.size(), 1u);
    EXPECT_TRUE(acl[0].cvNotes.empty());
    EXPECT_EQ(acl[0].cvSource, "ACL1012-Schema.xml");
    ASSERT_FALSE(acl[0].cvs.empty());
    EXPECT_EQ(acl[0].cvs.size(), 66u);
    EXPECT_EQ(acl[0].cvs.front(), Plain("1", 3));
    EXPECT_NE(std::find(acl[0].cvs.begin(), acl[0].cvs.end(), Plain("29", 34)), acl[0].cvs.end());
}

namespace {

// The fixture opens a document on a saved collection. Each Import writes a roster under jmri and
// runs one import command through the document, so it lands on the undo stack.
struct DecoderImport : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view, Options()};
    fs::path jmri = dir / "jmri";
    // Each import stamps snapshots with day, and Import moves it on by one after every run. The
    // third import in a test therefore dates its snapshot 2026-12-16.
    double day = EncodeDate(2026, 12, 14);

    DocumentOptions Options() {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = false;
        return o;
    }
    void SetUp() override {
        Collection c;
        c.version = 250;
        test::AddRosterCategories(c);
        // Article 1 carries running number 218 001. The two articles numbered 9 carry 211 001 and
        // Bm 1.
        test::AddLoco(c, {"1", "Roco", "43215", "DB", "218 001", "3"});
        // Two articles hold number 9: it is nobody's own.
        test::AddLoco(c, {"9", "Roco", "43216", "DB", "211 001", "4"});
        test::AddLoco(c, {"9", "Roco", "45000", "DB", "Bm 1", "", "", "", 3});
        // The CSV later shows new articles numbered 10 and 11, following the 9 already in use.
        c.highestItemNumber = 1;
        SaveCollection(dir / "c.fvd", c);
        ASSERT_TRUE(doc.OpenFile(dir / "c.fvd"));
    }
    RosterImportOutcome Import(const std::vector<RosterLoco>& locos) {
        WriteRoster(jmri, locos);
        // PlanRosterImport matches the roster entries against the collection. The outcome is read
        // only after doc.Run has executed the command.
        RosterImportCommand command(PlanRosterImport(doc.collection, ReadJmriRoster(jmri / "roster.xml")), 1,
                                    {}, day);
        doc.Run(command);
        day += 1;
        return command.Outcome();
    }
    // The locomotive of a running number (the import numbers new ones after the highest number).
    const TDaten* Article(std::string_view running) {
        for (const TDaten* a = doc.collection.articles.First(); a; a = a->GetNaechster())
            if (a->Betriebsnr.view() == running) return a;
        return nullptr;
    }
    // Returns "(none)" when no article has that running number.
    std::string Number(std::string_view running) {
        const TDaten* a = Article(running);
        return a ? std::string(a->Inventarnummer.view()) : "(none)";
    }
    // "date source: cvs" of each snapshot, newest first.
    std::vector<std::string> Snapshots(std::string_view number) {
        std::vector<std::string> r;
        for (const DecoderSnapshot& s : DecoderSnapshotsOf(doc.collection.companion, number))
            r.push_back(s.date + " " + s.source + ": " + s.cvs);
        return r;
    }
};

} // namespace

TEST_F(DecoderImport, KeepsASnapshotOnlyWhenTheValuesChangedAndUndoTakesItBack) {
    const std::string v1 = "<CVvalue name=\"29\" value=\"6\"/><CVvalue name=\"3\" value=\"10\"/>";
    const std::string v2 = "<CVvalue name=\"3\" value=\"12\"/><CVvalue name=\"29\" value=\"6\"/>"
                           "<CVvalue name=\"17\" value=\"192\"/>";
    // The existing article (railway and running number) and a new one.
    RosterImportOutcome o = Import({{"V200", "DB", "218 001", v1}, {"E10", "DB", "110 001", v1}});
    EXPECT_EQ(o.added, 1);
    const std::string e10 = Number("110 001");
    EXPECT_EQ(o.settingsKept, 2);
    EXPECT_NE(ImportMessage(o).find("New decoder settings kept for 2 locomotives."), std::string::npos);
    EXPECT_EQ(Snapshots("1"), (std::vector<std::string>{"2026-12-14 V200.xml: 3=10\n29=6\n"}));
    EXPECT_EQ(Snapshots(e10), (std::vector<std::string>{"2026-12-14 E10.xml: 3=10\n29=6\n"}));
    // A single undo step covers both the added article and both snapshots.
    EXPECT_EQ(doc.UndoText(), "Undo import of locomotives (2 articles)");

    // The same values again (in another order): nothing new, nothing to undo.
    const std::string before = doc.UndoText();
    // The roster on disk still holds v1 for both locomotives, so the plan sees no new settings for
    // V200.
    const auto plan = PlanRosterImport(doc.collection, ReadJmriRoster(jmri / "roster.xml"));
    EXPECT_FALSE(plan.lines[0].newSettings);
    // The CVs come in another order but, once sorted, match the snapshot, so nothing is kept and
    // no undo step is pushed. The day still moves on to the 15th.
    o = Import(
        {{"V200", "DB", "218 001", "<CVvalue name=\"3\" value=\"10\"/><CVvalue name=\"29\" value=\"6\"/>"},
         {"E10", "DB", "110 001", v1}});
    EXPECT_EQ(o.settingsKept, 0);
    EXPECT_EQ(Snapshots("1").size(), 1u);
    EXPECT_EQ(doc.UndoText(), before);

    // Changed values of an article whose record stays as it is: one more snapshot, one step.
    o = Import({{"V200", "DB", "218 001", v2}, {"E10", "DB", "110 001", v1}});
    EXPECT_EQ(o.settingsKept, 1);
    EXPECT_EQ(o.settingsOnly, 1);
    // The newest snapshot comes first, and each text is in natural order: 3, 17, 29.
    EXPECT_EQ(Snapshots("1"), (std::vector<std::string>{"2026-12-16 V200.xml: 3=12\n17=192\n29=6\n",
                                                        "2026-12-14 V200.xml: 3=10\n29=6\n"}));
    const auto snapshots = DecoderSnapshotsOf(doc.collection, *Article("218 001"));
    // The differences run from the older snapshot to the newer one. CV 3 went from 10 to 12, CV 17
    // is new and has no before value, and the unchanged CV 29 is not listed.
    const auto changes = CvDifferences(ParseCvText(snapshots[1].cvs), ParseCvText(snapshots[0].cvs));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].cv, "3");
    EXPECT_EQ(changes[0].before, 10);
    EXPECT_EQ(changes[0].after, 12);
    EXPECT_EQ(changes[1].cv, "17");
    EXPECT_EQ(changes[1].before, std::nullopt);
    EXPECT_EQ(changes[1].after, 192);
    EXPECT_EQ(doc.UndoText(), "Undo import of locomotives (1 article)");

    // The second import pushed no step, so the first Undo takes back the third import and the
    // second Undo takes back the first.
    doc.Undo();
    EXPECT_EQ(Snapshots("1").size(), 1u);
    doc.Undo();
    EXPECT_TRUE(Snapshots("1").empty());
    EXPECT_TRUE(Snapshots(e10).empty());
    EXPECT_EQ(Article("110 001"), nullptr);
    // Redo repeats the first import, which brings back E10 and its snapshot.
    doc.Redo();
    EXPECT_EQ(Snapshots(e10).size(), 1u);
}

TEST_F(DecoderImport, ValuesLeftOutAndArticlesWithoutANumberOfTheirOwnAreNamed) {
    // For V200, CV 3 is refused but CV 4 is kept. V160 matches 211 001, whose number 9 is shared,
    // so no snapshot is kept for it.
    const RosterImportOutcome o = Import(
        {{"V200", "DB", "218 001", "<CVvalue name=\"3\" value=\"300\"/><CVvalue name=\"4\" value=\"1\"/>"},
         {"V160", "DB", "211 001", "<CVvalue name=\"3\" value=\"5\"/>"}});
    // Only V200 counts as kept. Each note carries the roster id in front.
    EXPECT_EQ(o.settingsKept, 1);
    EXPECT_EQ(o.notes,
              (std::vector<std::string>{
                  "\"V200\": CV 3: the value \"300\" is no byte (0 to 255); left out.",
                  "\"V160\": the article has no inventory number of its own; its decoder settings are "
                  "not kept."}));
    EXPECT_EQ(Snapshots("1"), (std::vector<std::string>{"2026-12-14 V200.xml: 4=1\n"}));
    EXPECT_TRUE(Snapshots("9").empty());
}

TEST_F(DecoderImport, ComparesTheNewestSnapshotsAndWritesThemBackOnExport) {
    // Köf has an empty values element, so it imports without any decoder settings.
    Import({{"V200", "DB", "218 001",
             "<CVvalue name=\"1\" value=\"3\"/><CVvalue name=\"29\" value=\"6\"/><CVvalue name=\"3\" "
             "value=\"10\"/>"
             "<indexedCVvalue name=\"257.2\" piCv=\"31\" piVal=\"2\" siCv=\"32\" siVal=\"0\" iCv=\"257\" "
             "value=\"7\"/>"},
            {"E10", "DB", "110 001", "<CVvalue name=\"1\" value=\"3\"/><CVvalue name=\"29\" value=\"38\"/>"},
            {"Köf", "DB", "323 001", ""}});
    const std::vector<const TDaten*> articles = {Article("218 001"), Article("110 001"), Article("323 001")};
    // There is one column per article, in the given order, each holding the date of that article's
    // newest snapshot.
    const DecoderComparison t = CompareDecoderSettings(doc.collection, articles);
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].label, "DB 218 001 (item 1)");
    EXPECT_EQ(t.columns[0].date, "2026-12-14");
    EXPECT_EQ(t.columns[2].date, ""); // no values: not part of the differences
    // The rows are the union of all CVs, in natural order, with an empty cell where a column lacks
    // a CV. Columns without a date are ignored for Differs: CV 1 (3, 3, empty) is not flagged, but
    // CV 3 is flagged because E10 lacks it.
    const std::string csv = ComparisonCsv(t);
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "CV,Name,DB 218 001 (item 1),DB 110 001 (item 10),DB 323 001 (item 11),Differs\r\n"
                   "1,Primary Address,3,3,,\r\n"
                   "3,Acceleration Rate,10,,,yes\r\n"
                   "29,Configuration Data,6,38,,yes\r\n"
                   "257.2,,7,,,yes\r\n");

    // The export writes them into each locomotive's own file; they validate and read back.
    const fs::path out = dir / "export";
    fs::create_directories(out);
    // All three articles are written, including Köf without values.
    const ExportSummary s =
        ExportRoster(doc.collection, articles, doc.PictureFolder(), out, RosterFormat::Jmri, day);
    EXPECT_EQ(s.written, 3);
    // Each own file is checked against its schema; an empty string means it passed.
    for (const fs::path& f : fs::directory_iterator(out / "roster"))
        EXPECT_EQ(test::ValidateJmri(f, "locomotive-config.xsd", dir.path()), "");
    EXPECT_EQ(test::ValidateJmri(out / "roster.xml", "roster.xsd", dir.path()), "");
    const auto back = ReadJmriRoster(out / "roster.xml");
    ASSERT_EQ(back.size(), 3u);
    // After export, each id is the railway plus the running number, and the map is keyed by it.
    std::map<std::string, CvList> byId;
    for (const RosterEntry& e : back) byId[e.id] = e.cvs;
    // The indexed CV keeps all its index fields through export and reading back, siVal 0 included.
    EXPECT_EQ(CvText(byId["DB 218 001"]),
              "1=3\n3=10\n29=6\n257.2=7 piCv=31 piVal=2 siCv=32 siVal=0 iCv=257\n");
    EXPECT_EQ(CvText(byId["DB 110 001"]), "1=3\n29=38\n");
    // Köf's own file holds no values, so its entry reads back with an empty list.
    EXPECT_TRUE(byId["DB 323 001"].empty());
}
