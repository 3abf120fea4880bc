/*
 * Checks the import of an old INI-style file into the address lists and subsidiary lists made by
 * CreateDefaultLists. OldIniFile::Parse reads the text, and ImportOldSubsidiaryData maps each old
 * section to a list. Names already present in either case are skipped, so a second run changes
 * nothing. A target set with fewer lists than the defaults only receives the sections that fit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/OldIniFile.h"

using namespace kv;

namespace {

// Mixes CRLF and LF endings, a comment line, spaces around keys and values, a section name in
// lower case, a line without "=", repeated keys and a repeated section.
const char* const kOldFile = "; written by version 3.1\r\n"
                             "[Hersteller]\r\n"
                             "mar=M\xE4rklin\r\n"
                             "fle = Fleischmann \r\n"
                             "[haendler]\n"
                             "1=Spielwaren Meier\n"
                             "2=spielwaren meier\n"
                             "[Bahngesellschaften]\n"
                             "DB=Deutsche Bundesbahn\n"
                             "DR=Deutsche Reichsbahn\n"
                             "DB=Deutsche Bahn AG\n"
                             "[Epochen]\n"
                             "1=III\n"
                             "2=I\n"
                             "3=II\n"
                             "no value line\n"
                             "[Kupplungen H0]\n"
                             "1=Kurzkupplung\n"
                             "[Kupplungen 2m (LGB)]\n"
                             "1=Hakenkupplung\n"
                             "[Kupplungen 2m]\n"
                             "1=Klauenkupplung\n"
                             "2=hakenkupplung\n"
                             "[Birnen Sonstige]\n"
                             "1=Birne 16V\n"
                             "[Epochen]\n"
                             "9=ignored: a section named twice counts once\n";

// Collects the Name of each list entry in list order.
std::vector<std::string> Names(const THilfsDBList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Items(i).Name);
    return out;
}

} // namespace

TEST(ImportOldFile, FillsTheListsFromTheirOldSections) {
    OldIniFile ini = OldIniFile::Parse(kOldFile);
    TAddressLists a;
    THilfsDBLists l;
    CreateDefaultLists(a, l);
    // l.Items(0) receives the old epochs, and an entry differing only in case blocks the imported
    // one.
    l.Items(0).AddNew().Name = "ii"; // already there: "II" is dropped
    ImportOldSubsidiaryData(ini, a, l);

    const TAddressList& makers = a.Items(0);
    ASSERT_EQ(makers.Count(), 2);
    // Manufacturers are sorted by display name and take the key as their short code. Keys and
    // values are trimmed, so "fle = ..." gives "fle".
    EXPECT_EQ(makers.Items(0).Anzeigename, "Fleischmann");
    EXPECT_EQ(makers.Items(0).Kuerzel, "fle");
    EXPECT_EQ(makers.Items(1).Anzeigename, "M\xE4rklin");
    EXPECT_EQ(makers.Items(1).Kuerzel, "mar");
    // Dealers have no short codes; the same name in other case counts once (the last line wins
    // because the lines are walked from the last to the first).
    ASSERT_EQ(a.Items(1).Count(), 1);
    EXPECT_EQ(a.Items(1).Items(0).Anzeigename, "spielwaren meier");
    EXPECT_EQ(a.Items(1).Items(0).Kuerzel, "");

    // A repeated key gives the value of its first line every time.
    const THilfsDBList& railroads = l.Items(1);
    EXPECT_EQ(Names(railroads), (std::vector<std::string>{"Deutsche Bundesbahn", "Deutsche Reichsbahn"}));
    EXPECT_EQ(railroads.Items(0).Kuerzel, "DB");

    // The epochs keep the existing "ii" and sort the result. The line without a value and the
    // second epoch section add nothing.
    EXPECT_EQ(Names(l.Items(0)), (std::vector<std::string>{"I", "ii", "III"}));
    EXPECT_EQ(l.Items(GaugeListIndex(3, GaugeListKind::Couplings)).Count(),
              0); // H0 couplings: no old section
    // Both old coupling sections for this gauge feed gauge 0's coupling list, and the lower-case
    // "hakenkupplung" is dropped as a duplicate ignoring case.
    EXPECT_EQ(Names(l.Items(GaugeListIndex(0, GaugeListKind::Couplings))),
              (std::vector<std::string>{"Hakenkupplung", "Klauenkupplung"}));
    EXPECT_EQ(Names(l.Items(GaugeListIndex(8, GaugeListKind::SubstituteBulbs))),
              std::vector<std::string>{"Birne 16V"});
    EXPECT_EQ(l.Items(GaugeListIndex(7, GaugeListKind::SubstituteBulbs)).Count(), 0); // gauge S: none
}

TEST(ImportOldFile, TheSecondImportAddsNothing) {
    OldIniFile ini = OldIniFile::Parse(kOldFile);
    TAddressLists a;
    THilfsDBLists l;
    CreateDefaultLists(a, l);
    ImportOldSubsidiaryData(ini, a, l);
    TAddressLists a1;
    THilfsDBLists l1;
    // Copies taken before the second import serve as the expected result.
    a1.Assign(a);
    l1.Assign(l);
    ImportOldSubsidiaryData(ini, a, l);
    for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(Names(l.Items(i)), Names(l1.Items(i))) << i;
    for (int i = 0; i < a.Count(); ++i) EXPECT_EQ(a.Items(i).Count(), a1.Items(i).Count()) << i;

    // Sets with fewer lists than the defaults take what fits.
    TAddressLists oneList;
    oneList.AddList("Manufacturers");
    THilfsDBLists none;
    // A set with one address list and no subsidiary lists takes only the manufacturers, without
    // failing.
    ImportOldSubsidiaryData(ini, oneList, none);
    EXPECT_EQ(oneList.Items(0).Count(), 2);
}
