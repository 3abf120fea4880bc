// Several articles pasted from the clipboard block into another collection, and taken out again.
#include <gtest/gtest.h>

#include <vector>

#include "core/articlecommands/ClipboardArticles.h"
#include "core/bulk/BulkArticles.h"
#include "core/support/SameRecord.h"

namespace kv {
namespace {

// With no paste rule, an article keeps its category only if the target collection lists it, and
// otherwise gets category 1: the target lists two categories, so the third article's category 9
// becomes 1 (checked further down), while 1 and 2 stay.
TEST(InsertArticles, PastesWithNewNumbersAndCategoriesAndRemovesThemExactly) {
    Collection from;
    std::vector<ArticleHandle> copied;
    for (int i = 0; i < 3; ++i) {
        ArticleHandle a = from.AppendArticle();
        a->Kategorie = i == 2 ? 9 : i + 1; // the last one is off the other collection's list
        a->Inventarnummer = "5";
        a->Nummer = std::to_string(4000 + i);
        a->EnsureText().Text = "text " + std::to_string(i);
        copied.push_back(a);
    }
    // The round trip through the clipboard block gives fresh, unlinked records that are not tied
    // to the source collection.
    auto decoded = DecodeClipboardArticles(EncodeClipboardArticles(copied, {}));
    ASSERT_TRUE(decoded);

    Collection to;
    to.categories.resize(2);
    ArticleHandle old = to.AppendArticle();
    old->Inventarnummer = "7";
    // The pasted articles are numbered from highestItemNumber upward, 8, 9 and 10, and their own
    // inventory number "5" is ignored.
    to.highestItemNumber = 7;
    TDaten oldBefore;
    oldBefore.Assign(*old);

    // InsertArticles takes the records out of the decoded vector, which is why the vector is empty
    // afterwards, and links them ahead of the existing articles.
    const InsertUndo u = InsertArticles(to, *decoded, {});
    EXPECT_TRUE(decoded->empty());
    ASSERT_EQ(u.inserted.size(), 3u);
    EXPECT_EQ(to.ArticleCount(), 4u);
    EXPECT_EQ(to.articles.First(), u.inserted[0]); // in the order given, ahead of the others
    EXPECT_EQ(u.inserted[0]->Naechster, u.inserted[1]);
    EXPECT_EQ(u.inserted[2]->Naechster, old);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(u.inserted[i]->Inventarnummer.view(), std::to_string(8 + i));
        EXPECT_EQ(u.inserted[i]->Nummer.view(), std::to_string(4000 + i));
        EXPECT_EQ(u.inserted[i]->TextOrEmpty(), "text " + std::to_string(i));
    }
    EXPECT_EQ(u.inserted[1]->Kategorie, 2);
    EXPECT_EQ(u.inserted[2]->Kategorie, 1);
    EXPECT_EQ(to.highestItemNumber, 10);
    EXPECT_TRUE(to.sortPending);

    // RemoveInserted unlinks exactly the inserted articles and puts highestItemNumber back to the
    // value before the paste, 7, so the old article's link and fields are as before.
    RemoveInserted(to, u);
    EXPECT_EQ(to.ArticleCount(), 1u);
    EXPECT_EQ(to.articles.First(), old);
    EXPECT_EQ(to.articles.DisplayFirst(), old);
    EXPECT_EQ(old->Naechster, nullptr);
    EXPECT_EQ(to.highestItemNumber, 7);
    EXPECT_TRUE(SameRecord(*old, oldBefore));

    // The paste rule decides the category.
    decoded = DecodeClipboardArticles(EncodeClipboardArticles(copied, {}));
    // The rule returns category 2 for every category it is given, and numbering starts again at 8
    // because the removal restored 7.
    const InsertUndo v = InsertArticles(to, *decoded, [](int32_t) { return 2; });
    for (ArticleHandle a : v.inserted) EXPECT_EQ(a->Kategorie, 2);
    EXPECT_EQ(v.inserted[0]->Inventarnummer.view(), "8"); // the same numbers again
}

} // namespace
} // namespace kv
