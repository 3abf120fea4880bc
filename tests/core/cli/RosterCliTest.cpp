// kvrolvenda-cli roster export and import: valid JMRI files, the preview, the round trip into an
// empty copy, and a hostile file that changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/wait.h>

#include "core/fileformat/CollectionFile.h"
#include "core/roster/AddressClashes.h"
#include "core/roster/RosterExport.h"
#include "core/roster/RosterTestSupport.h"
#include "core/support/CliRun.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;

namespace {

// Counts the lines of text that begin with start. p always sits at the start of a line; compare is
// false when fewer characters than start remain. A last line without a newline ends the loop by
// setting p to the text size. For example, "new\ta\nold\tb\nnew\tc" with start "new\t" gives 2.
int Lines(const std::string& text, const std::string& start) {
    int n = 0;
    for (std::size_t p = 0; p < text.size();) {
        if (text.compare(p, start.size(), start) == 0) ++n;
        const std::size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    return n;
}

} // namespace

TEST(RosterCli, ExportsValidJmriFilesAndImportsThemIntoAnEmptyCopy) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 120 --seed 5", dir.path()).code, 0);
    Collection c;
    LoadCollection(file, c);
    // The export count must match LocomotiveArticles. More than five is required so the file count
    // and the round trip compare more than a handful.
    const int locos = static_cast<int>(LocomotiveArticles(c).size());
    ASSERT_GT(locos, 5);

    const CliRun e =
        RunCli("roster export " + file + " " + (dir / "jmri").string() + " --format jmri", dir.path());
    ASSERT_EQ(e.code, 0) << e.err;
    // rfind with position 0 only matches at the start, so this checks that stdout begins with "<n>
    // locomotives written to ".
    EXPECT_EQ(e.out.rfind(std::to_string(locos) + " locomotives written to ", 0), 0u) << e.out;
    int files = 0;
    // Each file in jmri/roster must validate against locomotive-config.xsd, where an empty result
    // means valid. Counting the files shows that exactly one is written per locomotive.
    for (const auto& f : fs::directory_iterator(dir / "jmri" / "roster")) {
        EXPECT_EQ(test::ValidateJmri(f.path(), "locomotive-config.xsd", dir.path()), "");
        ++files;
    }
    EXPECT_EQ(files, locos);
    EXPECT_EQ(test::ValidateJmri(dir / "jmri" / "roster.xml", "roster.xsd", dir.path()), "");

    // Into the collection it came from: every entry is already there.
    const std::string source = (dir / "jmri" / "roster.xml").string();
    const CliRun p =
        RunCli("roster import " + file + " " + source + " --format jmri --category 1 --preview", dir.path());
    ASSERT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(Lines(p.out, "already in the collection\t"), locos) << p.out;

    // Into an empty copy: all new, with the digital fields of the originals.
    Collection empty;
    // The copy is loaded from the same file and then emptied of articles, so it keeps everything
    // but the articles, and every roster entry counts as new.
    LoadCollection(file, empty);
    empty.articles.Clear();
    const std::string copy = (dir / "copy.fvd").string();
    SaveCollection(copy, empty);
    const std::string out = (dir / "out.fvd").string();
    const CliRun i = RunCli(
        "roster import " + copy + " " + source + " --format jmri --category 2 --out " + out, dir.path());
    ASSERT_EQ(i.code, 0) << i.err;
    EXPECT_EQ(Lines(i.out, "new\t"), locos);
    Collection r;
    LoadCollection(out, r);
    ASSERT_EQ(static_cast<int>(r.ArticleCount()), locos);
    // Multisets, because two locomotives may share all six fields. Equal multisets show that every
    // locomotive came back with its railway, running number, maker, item number, digital address
    // and interface.
    std::multiset<std::string> before, after;
    for (const TDaten* a : LocomotiveArticles(c))
        before.insert(std::string(a->Bahngesell) + "|" + std::string(a->Betriebsnr) + "|" +
                      std::string(a->Firma) + "|" + std::string(a->Nummer) + "|" +
                      std::string(a->Digitaladresse) + "|" + std::string(a->Digitalschnittstelle));
    for (const TDaten* a = r.articles.First(); a; a = a->GetNaechster()) {
        EXPECT_EQ(a->Kategorie, 2);
        after.insert(std::string(a->Bahngesell) + "|" + std::string(a->Betriebsnr) + "|" +
                     std::string(a->Firma) + "|" + std::string(a->Nummer) + "|" +
                     std::string(a->Digitaladresse) + "|" + std::string(a->Digitalschnittstelle));
    }
    EXPECT_EQ(before, after);
}

TEST(RosterCli, AHostileFileIsRefusedAndTheCollectionStaysAsItWas) {
    test::TempDir dir;
    const std::string file = (dir / "g.fvd").string();
    ASSERT_EQ(RunCli("generate " + file + " --articles 20 --seed 2", dir.path()).code, 0);
    const std::string before = ReadWholeFile(file);
    // A Rocrail plan whose DOCTYPE declares an external entity must be refused with status 1 and
    // the words "declares its own entities". The collection must stay byte for byte as before.
    std::ofstream(dir / "plan.xml")
        << "<!DOCTYPE plan [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><plan>&x;</plan>";
    const CliRun r =
        RunCli("roster import " + file + " " + (dir / "plan.xml").string() + " --format rocrail --category 1",
               dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("declares its own entities"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(file), before);
    // An unknown format gives status 2. The source "x" need not exist, since the format is
    // rejected first.
    EXPECT_EQ(RunCli("roster import " + file + " x --format other --category 1", dir.path()).code, 2);
}
