// Removing the pictures an edit downloaded and did not keep: only the edit's own downloads, never
// one a field or another article names, only plain files inside the real picture folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/fileformat/SampleCollection.h"
#include "core/online/DownloadedPictures.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {
void Touch(const fs::path& p) {
    std::ofstream(p) << "picture";
}
} // namespace

TEST(DownloadedPictures, RemovesWhatTheEditDidNotKeep) {
    test::TempDir dir;
    const fs::path pics = dir / "Loks";
    fs::create_directories(pics);
    Collection other;
    AddSampleArticles(other, 1, 1);
    other.articles.First()->Bild1 = "inet_x_claimed.jpg"; // another article names it
    struct Case {
        const char* what;
        std::vector<std::string> fields; // the picture fields when the edit ends; none: cancelled
        std::vector<std::string> left;   // downloads still there afterwards
    };
    const std::string a = "inet_x_a.jpg", b = "inet_x_b.png", claimed = "inet_x_claimed.jpg";
    const Case cases[] = {
        {"cancelled", {}, {claimed}},
        {"stored, picture 1 kept", {a, ""}, {a, claimed}},
        {"stored, the user chose other pictures", {"mine.jpg", "/elsewhere/inet_x_b.png"}, {claimed}},
        {"stored, kept under its full path", {"", (pics / b).string()}, {b, claimed}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DownloadedPictures downloads;
        for (const std::string& n : {a, b, claimed}) {
            Touch(pics / n);
            downloads.Add(n);
        }
        Touch(pics / "inet_x_older.jpg"); // not downloaded by this edit
        downloads.RemoveUnused(pics, k.fields,
                               [&](const std::string& n) { return CollectionNamesPicture(other, pics, n); });
        for (const std::string& n : {a, b, claimed}) {
            const bool expected = std::find(k.left.begin(), k.left.end(), n) != k.left.end();
            EXPECT_EQ(fs::exists(pics / n), expected) << n;
        }
        EXPECT_TRUE(fs::exists(pics / "inet_x_older.jpg"));
        EXPECT_TRUE(downloads.Names().empty()); // dealt with once
    }
}

TEST(DownloadedPictures, NeverLeavesThePictureFolder) {
    test::TempDir dir;
    const fs::path pics = dir / "Loks";
    const fs::path outside = dir / "outside";
    fs::create_directories(pics);
    fs::create_directories(outside);
    Touch(outside / "inet_x_a.jpg");
    Touch(dir / "inet_x_up.jpg");
    // A link in the picture folder to a file outside: neither the link nor its target goes.
    fs::create_symlink(outside / "inet_x_a.jpg", pics / "inet_x_a.jpg");
    EXPECT_FALSE(RemoveDownloadedPicture(pics, "inet_x_a.jpg"));
    EXPECT_TRUE(fs::exists(outside / "inet_x_a.jpg"));
    EXPECT_TRUE(fs::is_symlink(pics / "inet_x_a.jpg"));
    // Names with a folder part, and names that are no download.
    EXPECT_FALSE(RemoveDownloadedPicture(pics, "../inet_x_up.jpg"));
    EXPECT_FALSE(RemoveDownloadedPicture(pics, "inet_../../inet_x_up.jpg"));
    EXPECT_TRUE(fs::exists(dir / "inet_x_up.jpg"));
    Touch(pics / "lok.jpg");
    EXPECT_FALSE(RemoveDownloadedPicture(pics, "lok.jpg"));
    EXPECT_TRUE(fs::exists(pics / "lok.jpg"));

    // The picture folder reached through a link is the same folder: its download goes.
    fs::create_directory_symlink(pics, dir / "linked");
    Touch(pics / "inet_x_b.jpg");
    EXPECT_TRUE(RemoveDownloadedPicture(dir / "linked", "inet_x_b.jpg"));
    EXPECT_FALSE(fs::exists(pics / "inet_x_b.jpg"));
}
