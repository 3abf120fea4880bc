/*
 * Tests the subsidiary database file: a round trip of both sections, the exact byte layout, the
 * empty 22-byte file, errors that name their section, and prefixes or oversized counts that must
 * throw. Further tests cover the fixed order of the default lists, saving that replaces the file
 * whole and reports failures, resolving stored paths against the documents folder, and saving
 * beside a file that cannot be read. Byte strings with NUL bytes are built with an explicit
 * length.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/fileformat/CollectionFile.h"
#include "core/fileio/ByteReader.h"
#include "core/fileio/FileErrors.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Two address lists, the first with one filled manufacturer, and two lookup lists, the second with
// short forms and a short form containing a semicolon.
void Fill(TAddressLists& a, THilfsDBLists& l) {
    TAddress& m = a.AddList("Manufacturers").AddNew();
    m.Name = "Gebr. M\xE4rklin & Cie. GmbH";
    m.Anzeigename = "M\xE4rklin";
    m.Kuerzel = "mar";
    m.SetEmail(EmailField::Email, "info@example.de");
    m.SetWebseite("www.example.de");
    m.Reserve = "r";
    a.AddList("Dealers");
    l.AddList("Epochs", false).AddNew().Name = "III";
    l.AddList("European Railroads", true).AddNew() = THilfsDB("Deutsche Bundesbahn", "DB;2");
}

std::string WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
    return bytes;
}

} // namespace

TEST(SubsidiaryFile, RoundTripsBothSections) {
    TAddressLists a, a2;
    THilfsDBLists l, l2;
    Fill(a, l);
    // Serializing and parsing back must give the same fields, flags and short forms, and
    // serializing the result again must give the same bytes.
    ParseSubsidiaryDatabase(SerializeSubsidiaryDatabase(a, l), a2, l2);
    ASSERT_EQ(a2.Count(), 2);
    ASSERT_EQ(l2.Count(), 2);
    const TAddress& m = a2.Items(0).Items(0);
    // Every address field is compared by index, not just the ones set in Fill.
    for (int i = 0; i < TAddress::kFieldCount; ++i) EXPECT_EQ(m.Field(i), a.Items(0).Items(0).Field(i)) << i;
    EXPECT_EQ(a2.Items(1).Name, "Dealers");
    EXPECT_FALSE(l2.Items(0).HasKuerzel);
    EXPECT_TRUE(l2.Items(1).HasKuerzel);
    EXPECT_EQ(l2.Items(1).Items(0).Kuerzel, "DB;2");
    EXPECT_EQ(SerializeSubsidiaryDatabase(a2, l2), SerializeSubsidiaryDatabase(a, l));
}

TEST(SubsidiaryFile, LayoutOfTheSections) {
    TAddressLists a;
    THilfsDBLists l;
    l.AddList("E", true).AddNew() = THilfsDB("N", "K");
    std::string bytes = SerializeSubsidiaryDatabase(a, l);
    // Each section starts with an 11-byte header of "HDB", a 4-byte version and a 4-byte count;
    // strings are a 4-byte little-endian length and their bytes, and the flag is one byte. The
    // explicit length of 42 is needed because the constructor without it would stop at the first
    // NUL.
    std::string expected("HDB\x40\x01\x00\x00\x00\x00\x00\x00" // addresses: version 320, no lists
                         "HDB\x40\x01\x00\x00\x01\x00\x00\x00" // lookups: version 320, one list
                         "\x01\x00\x00\x00"
                         "E"
                         "\x01"
                         "\x01\x00\x00\x00" // name, HasKuerzel, one entry
                         "\x01\x00\x00\x00"
                         "N"
                         "\x01\x00\x00\x00"
                         "K",
                         11 + 11 + 9 + 1 + 10);
    EXPECT_EQ(bytes, expected);
}

TEST(SubsidiaryFile, EmptySetsGiveTheTwentyTwoByteFile) {
    test::TempDir dir;
    TAddressLists a;
    THilfsDBLists l;
    SaveSubsidiaryDatabase(dir / "s.rvh", a, l);
    // Empty sets give two 11-byte headers with a count of zero each, 22 bytes in all.
    EXPECT_EQ(fs::file_size(dir / "s.rvh"), 22u);
    TAddressLists a2;
    THilfsDBLists l2;
    a2.AddList("old");
    l2.AddList("old", false);
    // Loading the empty file removes the lists that were there before.
    LoadSubsidiaryDatabase(dir / "s.rvh", a2, l2);
    EXPECT_EQ(a2.Count(), 0);
    EXPECT_EQ(l2.Count(), 0);
}

TEST(SubsidiaryFile, SignatureErrorsNameTheirSection) {
    TAddressLists a;
    THilfsDBLists l;
    Fill(a, l);
    std::string good = SerializeSubsidiaryDatabase(a, l);
    // The address section is what the file holds before the 11 bytes of an empty lookup section.
    std::size_t lookupStart = SerializeSubsidiaryDatabase(a, THilfsDBLists{}).size() - 11;

    // The second section does not start with "HDB": the addresses are read, then the error.
    std::string bad = good;
    bad[lookupStart] = 'X';
    TAddressLists a2;
    THilfsDBLists l2;
    l2.AddList("kept", false);
    try {
        ParseSubsidiaryDatabase(bad, a2, l2);
        FAIL();
    } catch (const EHilfsDBListsError& e) {
        EXPECT_STREQ(e.what(), "Error while reading: No subsidiary database file");
    }
    // The address section was read in full before the error, while the lookup set kept its old
    // list.
    EXPECT_EQ(a2.Count(), 2);
    EXPECT_EQ(a2.Items(0).Items(0).Anzeigename, "M\xE4rklin");
    ASSERT_EQ(l2.Count(), 1); // left as it was
    EXPECT_EQ(l2.Items(0).Name, "kept");

    // Empty input, a short prefix of the signature and a foreign signature all fail in the address
    // section, so the address error type is thrown.
    for (std::string notOurs : {std::string(), std::string("HD"), std::string("KV-Zugo__300xxxxxxxx")}) {
        TAddressLists a3;
        THilfsDBLists l3;
        EXPECT_THROW(ParseSubsidiaryDatabase(notOurs, a3, l3), EAddressListsError) << notOurs;
    }
}

TEST(SubsidiaryFile, HostileBytesGiveErrorsNeverCrashes) {
    TAddressLists a;
    THilfsDBLists l;
    Fill(a, l);
    std::string good = SerializeSubsidiaryDatabase(a, l);
    // Every cut gives a clean error.
    for (std::size_t n = 0; n < good.size(); ++n) {
        TAddressLists a2;
        THilfsDBLists l2;
        // Every prefix shorter than the full file must throw, from the empty string up to the last
        // byte missing.
        EXPECT_ANY_THROW(ParseSubsidiaryDatabase(good.substr(0, n), a2, l2)) << n;
    }
    // Huge counts and lengths are checked against what remains.
    const std::string hugeCount("HDB\x40\x01\x00\x00\xff\xff\xff\x7f", 11);
    // All four count bytes set read as -1 when the count is taken as a signed 32-bit value.
    const std::string negativeCount("HDB\x40\x01\x00\x00\xff\xff\xff\xff", 11);
    // One list whose name length is 0x7FFFFFF0 with only three bytes left: 11 header bytes, 4
    // length bytes and "abc" make 18.
    const std::string hugeName("HDB\x40\x01\x00\x00\x01\x00\x00\x00\xf0\xff\xff\x7f"
                               "abc",
                               18);
    for (const std::string& hostile : {hugeCount, negativeCount, hugeName}) {
        TAddressLists a2;
        THilfsDBLists l2;
        EXPECT_THROW(ParseSubsidiaryDatabase(hostile, a2, l2), EReadError);
        // A failed parse leaves no lists behind.
        EXPECT_EQ(a2.Count(), 0);
    }
}

TEST(SubsidiaryFile, DefaultListsInTheirFixedOrder) {
    TAddressLists a;
    THilfsDBLists l;
    // An existing list with an entry is replaced, so the set starts over from the defaults.
    a.AddList("x").AddNew();
    CreateDefaultLists(a, l);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Items(0).Name, "Manufacturers");
    EXPECT_EQ(a.Items(1).Name, "Dealers");
    EXPECT_EQ(a.Items(0).Count(), 0);
    ASSERT_EQ(l.Count(), 74);
    EXPECT_EQ(l.Items(0).Name, "Epochs");
    EXPECT_EQ(l.Items(10).Name, "Kinds of overhead contact lines");
    EXPECT_EQ(l.Items(28).Name, "Light rotation");
    EXPECT_EQ(l.Items(29).Name, "Interiour lights 2m (LGB)");
    // Gauge-specific lists are looked up through GaugeListIndex rather than fixed numbers.
    EXPECT_EQ(l.Items(GaugeListIndex(3, GaugeListKind::TailLights)).Name, "Tail-lights H0");
    EXPECT_EQ(l.Items(GaugeListIndex(7, GaugeListKind::MiddleWipers)).Name, "Middle wipers S");
    EXPECT_EQ(l.Items(73).Name, "Couplings Other gauges");
    for (int i = 0; i < l.Count(); ++i) {
        // Of all 74 lists only indices 1 and 2 have short forms, and all start empty.
        EXPECT_EQ(l.Items(i).HasKuerzel, i == 1 || i == 2) << i;
        EXPECT_EQ(l.Items(i).Count(), 0);
    }
}

TEST(SubsidiaryFile, SavingReplacesTheFileWholeAndReportsFailures) {
    test::TempDir dir;
    TAddressLists a;
    THilfsDBLists l;
    Fill(a, l);
    fs::path file = dir / "sub" / "folder" / "subsidiarydata.rvh"; // missing folders are made
    SaveSubsidiaryDatabase(file, a, l);
    TAddressLists none;
    THilfsDBLists noLists;
    // Saving empty sets over the filled file leaves exactly the 22-byte empty file.
    SaveSubsidiaryDatabase(file, none, noLists);
    EXPECT_EQ(fs::file_size(file), 22u);
    int entries = 0;
    for (auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file();
    // Only one regular file remains in the folder, so the save leaves no other file behind.
    EXPECT_EQ(entries, 1); // no temporary file left behind

    // A plain file named "plain" means no folder can be created there, so the later save fails
    // with "Not a directory".
    WriteFile(dir / "plain", "x");
    test::RecordingPrompter prompter;
    // The failed save returns false and shows one information message with the path, the reason,
    // and the note that the file on disk is unchanged.
    EXPECT_FALSE(SaveSubsidiaryDatabaseTelling(dir / "plain" / "s.rvh", a, l, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Error while writing subsidiary database file. Please check your write "
              "permission and the free disk space.\nThe file \"" +
                  (dir / "plain" / "s.rvh").string() +
                  "\" could not be written: Not a directory. The file on disk is unchanged.");
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Information);
    // A failed save leaves the lists in memory as they were.
    EXPECT_EQ(a.Count(), 2);
    EXPECT_TRUE(SaveSubsidiaryDatabaseTelling(file, a, l, prompter));
}

TEST(SubsidiaryFile, StoredPathsResolveAgainstTheDocumentsFolder) {
    fs::path docs = "/home/u/Documents";
    struct Case {
        const char* stored;
        fs::path resolved;
    } cases[] = {
        {"", docs / "Kovantis/KV Rolvenda/subsidiarydata.rvh"},
        {kDefaultSubsidiaryPathSetting, docs / "Kovantis/KV Rolvenda/subsidiarydata.rvh"},
        {"mine.rvh", docs / "mine.rvh"},
        {"/data/mine.rvh", "/data/mine.rvh"},
        {"C:\\Daten\\mine.rvh", "C:\\Daten\\mine.rvh"},
        {"\\\\server\\share\\mine.rvh", "\\\\server\\share\\mine.rvh"},
        {"/data/M\xE4rklin.rvh", "/data/M\xC3\xA4rklin.rvh"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveSubsidiaryPath(c.stored, docs), c.resolved) << c.stored;
    EXPECT_EQ(DefaultSubsidiaryPath(docs), docs / "Kovantis" / "KV Rolvenda" / "subsidiarydata.rvh");
}

TEST(SubsidiaryFile, UnreadableFileIsNeverWrittenOverTheListsGoBesideIt) {
    test::TempDir dir;
    const fs::path file = dir.path() / "subsidiarydata.rvh";
    std::ofstream(file, std::ios::binary) << "not a lookup file";
    // "(new)" is already taken, so the next free name beside the file is "(new 2)".
    std::ofstream(dir.path() / "subsidiarydata (new).rvh", std::ios::binary) << "an earlier rescue";
    TAddressLists a;
    THilfsDBLists l;
    CreateDefaultLists(a, l);

    // No: nothing written; the question names both files, the next free name beside the first.
    test::ScriptedPrompter no;
    // Without a yes answer nothing is written and false is returned, but the one question shown
    // names both the unreadable file and the proposed new one.
    EXPECT_FALSE(SaveSubsidiaryBesideUnreadable(file, a, l, no));
    ASSERT_EQ(no.shown.size(), 1u);
    EXPECT_NE(no.shown[0].find(file.string()), std::string::npos);
    const fs::path beside = dir.path() / "subsidiarydata (new 2).rvh";
    EXPECT_NE(no.shown[0].find(beside.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(beside));

    test::ScriptedPrompter yes;
    yes.answers = {Answer::Yes};
    // With a yes answer the lists go to the new name, and both existing files keep their contents.
    EXPECT_EQ(SaveSubsidiaryBesideUnreadable(file, a, l, yes), beside);
    EXPECT_EQ(ReadWholeFile(file), "not a lookup file");
    EXPECT_EQ(ReadWholeFile(dir.path() / "subsidiarydata (new).rvh"), "an earlier rescue");
    EXPECT_EQ(ReadWholeFile(beside), SerializeSubsidiaryDatabase(a, l));
    // The unreadable file still does not read as a subsidiary database, while the new file does.
    EXPECT_FALSE(SubsidiaryFileReads(file));
    EXPECT_TRUE(SubsidiaryFileReads(beside));
}
