/*
 * Checks that removing and opening below a folder never goes through a symbolic link. RemoveBelow
 * and RemoveTreeAt work relative to an open folder descriptor. The first test builds a tree whose
 * links lead to a folder beside it, asks for one name after another through the tree's descriptor,
 * and then removes the whole tree, checking each time that the outside folder keeps its files.
 * OpenWithoutLinks is expected to open a plain path and to refuse, with ELOOP, a path whose folder
 * or last name is a link.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fileio/FolderTree.h"
#include "core/support/FileTree.h"
#include "core/support/TempDir.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::Get;
using test::Put;

// A tree whose links lead to a folder outside it; what may be removed below it and what not.
TEST(FolderTree, RemovesBelowAFolderOnlyThroughRealFolders) {
    test::TempDir dir;
    // "outside" sits beside "tree", so anything reached only through a link is outside the tree.
    const fs::path tree = dir / "tree", outside = dir / "outside";
    Put(outside / "thesis.odt", "chapter 1");
    Put(outside / "sub" / "x.txt", "x");
    Put(tree / "file.txt", "ours");
    Put(tree / "deep" / "a" / "b.txt", "ours");
    Put(tree / "full" / "kept.txt", "kept");
    fs::create_directories(tree / "empty");
    // Three links: one to the outside folder, one to a single outside file, and one nested two
    // levels down, so a link is met both as the last name and in the middle of a path.
    fs::create_directory_symlink(outside, tree / "linked");
    fs::create_symlink(outside / "thesis.odt", tree / "to-thesis");
    fs::create_directory_symlink(outside / "sub", tree / "deep" / "sub");
    // A named pipe is neither a file nor a folder, and its row expects it to be refused and left
    // in place.
    ASSERT_EQ(::mkfifo((tree / "fifo").c_str(), 0600), 0);
    // Every row's name is resolved relative to this descriptor of the tree; UniqueFd closes it
    // when the test ends.
    const UniqueFd fd(::open(tree.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fd.Valid());

    const struct {
        const char* name;
        // RemoveBelow's answer: true for removed, and also for a name that was never there
        // ("missing.txt").
        bool gone;  // what RemoveBelow answers
        // Checked with symlink_status, so a link counts as present by itself, whatever it leads
        // to.
        bool stays; // the name still leads somewhere afterwards
    } rows[] = {
        {"file.txt", true, false},
        {"deep/a/b.txt", true, false},
        {"linked/thesis.odt", false, true}, // through a link: refused
        {"deep/sub/x.txt", false, true},
        {"to-thesis", true, false}, // a link goes as a link
        {"empty", true, false},
        {"full", false, true},
        {"fifo", false, true},
        {"missing.txt", true, false},
        {"../outside/thesis.odt", false, true},
        {"", false, true},
    };
    // Rows run in order against the same tree: "empty" goes as an empty folder, while "full", the
    // pipe, "..", the empty name and paths through a link all answer false and stay.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RemoveBelow(fd.Get(), r.name), r.gone);
        // For "to-thesis" the link itself must be gone while its target survives, as the checks
        // after the loop confirm.
        EXPECT_EQ(fs::exists(fs::symlink_status(tree / r.name)), r.stays);
    }
    EXPECT_EQ(Get(outside / "thesis.odt"), "chapter 1");
    EXPECT_EQ(Get(outside / "sub" / "x.txt"), "x");
    // The folder link survives because only a path through it was asked for, and that was refused.
    EXPECT_TRUE(fs::is_symlink(tree / "linked"));
    EXPECT_EQ(Get(tree / "full" / "kept.txt"), "kept");

    // A whole tree goes with its links, never what they lead to.
    EXPECT_TRUE(RemoveTreeAt(UniqueFd(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY)).Get(), "tree"));
    // The tree goes with everything still in it: "full", the pipe and the remaining links.
    EXPECT_FALSE(fs::exists(tree));
    // Removing the tree never followed "linked" or "deep/sub" into the outside folder.
    EXPECT_EQ(Get(outside / "thesis.odt"), "chapter 1");
    EXPECT_EQ(Get(outside / "sub" / "x.txt"), "x");
}

TEST(FolderTree, OpensOnlyWhereNoLinkLeads) {
    test::TempDir tmp;
    // The temporary folder is made canonical because OpenWithoutLinks refuses any link on the
    // path, so a link in the temporary folder's own path would make even the plain open fail.
    const fs::path dir = fs::canonical(tmp.path());
    Put(dir / "real" / "a.txt", "a");
    fs::create_directory_symlink(dir / "real", dir / "linked");
    fs::create_symlink(dir / "real" / "a.txt", dir / "real" / "b.txt");
    // A path that holds no link anywhere opens.
    EXPECT_TRUE(OpenWithoutLinks(dir / "real" / "a.txt", O_RDONLY).Valid());
    // The first path has a link in the middle (the folder "linked"), the second has one as its
    // last name (b.txt).
    for (const fs::path& p : {dir / "linked" / "a.txt", dir / "real" / "b.txt"}) {
        SCOPED_TRACE(p.string());
        EXPECT_FALSE(OpenWithoutLinks(p, O_RDONLY).Valid());
        // Both refusals report ELOOP, whether the link is a folder on the way or the name itself.
        EXPECT_EQ(errno, ELOOP);
    }
}

} // namespace
} // namespace kv
