/*
 * Tests LookupMaintenance, which edits copies of the address and lookup sets and only writes them
 * back through HandBack. Chooser indices put all address lists first and the lookup lists after
 * them, so lookup list i sits at the address count plus i. The tests cover deleting and what gets
 * selected next, backup save and load (including older backups with fewer lists and damaged files
 * that must leave everything unchanged), and importing an old text file without adding duplicates.
 * Each file test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/article/EditLookups.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/LookupMaintenance.h"
#include "core/subsidiary/SubsidiaryDatabase.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// The folder name joins the run's random seed with the current test's name, so each test gets its
// own folder; it is created on construction and removed with everything in it on destruction.
struct Folder {
    fs::path dir = fs::temp_directory_path() /
                   ("kv_maint_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::create_directories(dir); }
    ~Folder() { fs::remove_all(dir); }
};

// Default lists with one manufacturer and two entries, "rot" then "blau", in lookup list 22.
LookupMaintenance Filled() {
    TAddressLists a;
    THilfsDBLists l;
    CreateDefaultLists(a, l);
    a.Items(0).AddNew().Anzeigename = "Maerkel";
    l.Items(22).AddNew().Name = "rot";
    l.Items(22).AddNew().Name = "blau";
    return LookupMaintenance(a, l);
}

} // namespace

TEST(LookupMaintenance, WorksOnCopiesWithDefaultsForEmptySetsAndHandsBack) {
    TAddressLists a;
    THilfsDBLists l;
    // Empty sets are given the defaults: two address lists and kDefaultLookupLists lookup lists.
    LookupMaintenance m(a, l);
    EXPECT_EQ(m.addresses.Count(), 2);
    EXPECT_EQ(m.lookups.Count(), kDefaultLookupLists);
    std::vector<std::string> names = m.ChooserNames();
    ASSERT_EQ(names.size(), 2u + kDefaultLookupLists);
    EXPECT_EQ(names[0], "Manufacturers");
    EXPECT_EQ(names[2], m.lookups.Items(0).Name); // lookup lists after the address lists
    EXPECT_TRUE(m.IsAddressList(1));
    EXPECT_FALSE(m.IsAddressList(2));
    // Chooser index 24 is lookup list 22 because two address lists come first.
    EXPECT_EQ(m.LookupListAt(2 + 22), &m.lookups.Items(22));
    // Index 2 is a lookup list, so no address list is returned, and an index past the last lookup
    // list gives nullptr as well.
    EXPECT_EQ(m.AddressListAt(2), nullptr);
    EXPECT_EQ(m.LookupListAt(2 + kDefaultLookupLists), nullptr);

    m.LookupListAt(24)->AddNew().Name = "gelb";
    // The caller's set stays empty until HandBack copies the edited lists over it.
    EXPECT_EQ(l.Count(), 0); // nothing reaches the program before handing back
    m.HandBack(a, l);
    EXPECT_EQ(l.Items(22).Items(0).Name, "gelb");
}

TEST(LookupMaintenance, DeletingSelectsTheEntryBefore) {
    LookupMaintenance m = Filled();
    // Chooser index of lookup list 22.
    const int farben = m.addresses.Count() + 22;
    EXPECT_EQ(m.EntryNames(farben), (std::vector<std::string>{"rot", "blau"}));
    // Deleting "blau" at index 1 returns 0, the index of the entry before it.
    EXPECT_EQ(m.DeleteEntry(farben, 1), 0);
    EXPECT_EQ(m.DeleteEntry(farben, 5), 0); // out of range: nothing deleted
    EXPECT_EQ(m.EntryNames(farben), std::vector<std::string>{"rot"});
    // With the last entry gone there is nothing left to select, so -1 is returned.
    EXPECT_EQ(m.DeleteEntry(farben, 0), -1); // the list is empty now
    // Chooser index 0 is the manufacturers list, whose only entry is deleted.
    EXPECT_EQ(m.DeleteEntry(0, 0), -1);      // the manufacturer
    EXPECT_EQ(m.addresses.Items(0).Count(), 0);
}

TEST(LookupMaintenance, BackupRoundTripAndARestoredBackupWithFewerLists) {
    Folder f;
    LookupMaintenance m = Filled();
    const fs::path backup = f.dir / kBackupFileName;
    m.SaveBackup(backup);
    // The backup file name ends in ".rvh".
    EXPECT_EQ(fs::path(kBackupFileName).extension(), ".rvh");

    // An older backup with only 23 lookup lists.
    TAddressLists a;
    THilfsDBLists few;
    CreateDefaultLists(a, few);
    THilfsDBLists cut;
    // Copies the first 23 default lists, name, flag and entries, into a smaller set.
    for (int i = 0; i < 23; ++i) cut.AddList(few.Items(i).Name, few.Items(i).HasKuerzel).Assign(few.Items(i));
    SaveSubsidiaryDatabase(f.dir / "old.rvh", a, cut);

    std::string error;
    ASSERT_TRUE(m.LoadBackup(f.dir / "old.rvh", error)) << error;
    // Loading replaces the lists with the backup's 23 and the manufacturers with its empty list.
    EXPECT_EQ(m.lookups.Count(), 23);
    EXPECT_EQ(m.addresses.Items(0).Count(), 0);
    // The edit window then offers and learns nothing for the lists that are missing.
    LookupContext c;
    // The couplings field finds no list among the 23 and learns nothing; the colour field's list,
    // index 22, is present.
    EXPECT_FALSE(LearnLookupValue(m.lookups, "EingabeKupplung", c, "NEM"));
    EXPECT_TRUE(LearnLookupValue(m.lookups, "EingabeFarbe", c, "rot"));

    // Loading the full backup restores all lists and the two entries saved earlier.
    ASSERT_TRUE(m.LoadBackup(backup, error)) << error;
    EXPECT_EQ(m.lookups.Count(), kDefaultLookupLists);
    EXPECT_EQ(m.EntryNames(m.addresses.Count() + 22), (std::vector<std::string>{"rot", "blau"}));
}

TEST(LookupMaintenance, ADamagedBackupLeavesTheListsIntact) {
    Folder f;
    LookupMaintenance m = Filled();
    const fs::path good = f.dir / "good.rvh";
    m.SaveBackup(good);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        // The whole good backup is read as bytes so that damaged versions can be cut from it.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* what;
        std::string content;
    } damaged[] = {{"empty", ""},
                   {"cut in the lookup section", bytes.substr(0, bytes.size() - 40)},
                   {"cut in the address section", bytes.substr(0, 20)},
                   {"not a backup", "hello world, this is text"}};
    for (const auto& d : damaged) {
        // Each case starts from fresh lists with an extra "mine" entry, which must still be there
        // after the failed load.
        LookupMaintenance target = Filled();
        target.lookups.Items(22).AddNew().Name = "mine";
        const fs::path file = f.dir / "bad.rvh";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.content;
        std::string error;
        EXPECT_FALSE(target.LoadBackup(file, error)) << d.what;
        // The error text says the lists were left unchanged.
        EXPECT_NE(error.find("left as they were"), std::string::npos) << d.what;
        EXPECT_EQ(target.lookups.Count(), kDefaultLookupLists) << d.what;
        EXPECT_EQ(target.EntryNames(target.addresses.Count() + 22),
                  (std::vector<std::string>{"rot", "blau", "mine"}))
            << d.what;
        // The manufacturer from Filled() survives as well, even when the cut falls in the lookup
        // section after the addresses.
        EXPECT_EQ(target.addresses.Items(0).Count(), 1) << d.what;
    }
    std::string error;
    // A missing file also makes LoadBackup fail.
    EXPECT_FALSE(m.LoadBackup(f.dir / "missing.rvh", error));
}

TEST(LookupMaintenance, ImportingTheSameOldFileTwiceAddsNothing) {
    Folder f;
    const fs::path old = f.dir / kOldLookupFileName;
    // An old-style text file with CRLF line ends: a [Hersteller] section of key=value pairs for
    // manufacturers and an [Epochen] section for the epochs list.
    std::ofstream(old, std::ios::binary)
        << "[Hersteller]\r\nmar=Maerkel\r\nfle=Fleischmann\r\n[Epochen]\r\n1=III\r\n";
    LookupMaintenance m = Filled();
    std::string error;
    ASSERT_TRUE(m.ImportOldFile(old, error)) << error;
    // "Maerkel" already existed, so only "Fleischmann" is added, and the names come out sorted.
    EXPECT_EQ(m.EntryNames(0), (std::vector<std::string>{"Fleischmann", "Maerkel"})); // Maerkel was there
    EXPECT_EQ(m.EntryNames(m.addresses.Count() + 0), std::vector<std::string>{"III"});
    // A second import of the same file finds every value present and adds nothing.
    ASSERT_TRUE(m.ImportOldFile(old, error));
    EXPECT_EQ(m.EntryNames(0).size(), 2u);
    EXPECT_EQ(m.EntryNames(m.addresses.Count() + 0).size(), 1u);
    // A missing file fails and fills the error text.
    EXPECT_FALSE(m.ImportOldFile(f.dir / "none.fvb", error));
    EXPECT_FALSE(error.empty());
}
