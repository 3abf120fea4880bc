// Links around a roster never lead the import out of the folder of the file chosen, neither when
// it is read nor when its pictures are copied later, and never out of the picture folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/roster/JmriRoster.h"
#include "core/roster/RosterImport.h"
#include "core/roster/RosterTestSupport.h"
#include "core/support/FileTree.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using test::Get;
using test::Put;
using test::Snapshot;

namespace {

RosterImportOutcome Import(const std::vector<RosterEntry>& entries, const fs::path& pictures) {
    Collection c;
    test::AddRosterCategories(c);
    return ApplyRosterImport(c, PlanRosterImport(c, entries), 1, pictures, 0);
}

} // namespace

TEST(RosterLinks, NeverLeadTheImportOutOfItsFolders) {
    test::TempDir tmp;
    const fs::path dir = fs::canonical(tmp.path());
    const fs::path jmri = dir / "jmri", elsewhere = dir / "elsewhere", pictures = dir / "pictures";
    Put(elsewhere / "passwd", "root:x:0:0");
    fs::create_directories(pictures);
    fs::create_directories(jmri);
    fs::create_directory_symlink(elsewhere, jmri / "roster");
    Put(jmri / "roster.xml", "<roster-config><roster><locomotive id=\"x\" "
                             "imageFilePath=\"preference:roster/passwd\"><decoder family=\"\" model=\"\"/>"
                             "</locomotive></roster></roster-config>");
    Put(jmri / "one.xml", "<locomotive-config><locomotive id=\"x\" imageFilePath=\"roster/passwd\">"
                          "<decoder family=\"\" model=\"\"/></locomotive></locomotive-config>");
    const auto before = Snapshot(elsewhere);
    for (const char* file : {"roster.xml", "one.xml"}) {
        SCOPED_TRACE(file);
        try {
            ReadJmriRoster(jmri / file);
            ADD_FAILURE() << "read";
        } catch (const RosterError& e) {
            EXPECT_NE(std::string(e.what()).find("leaves the roster folder"), std::string::npos) << e.what();
        }
    }

    // Read while roster/ was a real folder, swapped for the link before the pictures are copied.
    fs::remove(jmri / "roster");
    Put(jmri / "roster" / "passwd", "a picture");
    const std::vector<RosterEntry> entries = ReadJmriRoster(jmri / "roster.xml");
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_FALSE(entries[0].picture.empty());
    fs::rename(jmri / "roster", jmri / "real");
    fs::create_directory_symlink(elsewhere, jmri / "roster");
    RosterImportOutcome o = Import(entries, pictures);
    EXPECT_EQ(o.picturesCopied, 0);
    ASSERT_EQ(o.notes.size(), 1u);
    EXPECT_NE(o.notes[0].find("not copied"), std::string::npos) << o.notes[0];
    EXPECT_TRUE(fs::is_empty(pictures));

    // Back as it was read; the picture folder has a link with the picture's name that leads out.
    fs::remove(jmri / "roster");
    fs::rename(jmri / "real", jmri / "roster");
    fs::create_symlink(elsewhere / "planted", pictures / "passwd");
    o = Import(entries, pictures);
    EXPECT_EQ(o.picturesCopied, 1);
    EXPECT_EQ(Get(pictures / "passwd_2"), "a picture");
    EXPECT_EQ(Snapshot(elsewhere), before);
}
