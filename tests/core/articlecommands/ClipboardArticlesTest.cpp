// The clipboard block of several articles: the round trip with texts and picture folders, and
// damaged blocks that are refused without reading past the bytes or believing their counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/articlecommands/ClipboardArticles.h"
#include "core/records/Collection.h"
#include "core/support/SameRecord.h"

namespace kv {
namespace {

struct Three {
    Collection c;
    std::vector<ArticleHandle> a;
    Three() {
        for (int i = 0; i < 3; ++i) {
            ArticleHandle h = c.AppendArticle();
            h->Kategorie = i + 1;
            h->Inventarnummer = std::to_string(10 + i);
            h->Beschreibung = "Schnellzugwagen " + std::to_string(i) + " \xE4\xF6\xFC";
            h->Preis = 12.5 * i;
            h->Kaufdatum = -999999999.0;
            h->Kinematik = i == 2;
            a.push_back(h);
        }
        a[0]->EnsureText().Text = "Bought at the fair\r\nBox slightly damaged";
        a[1]->EnsureText().Text = std::string(70000, 'x'); // longer than any short length field
        a[2]->Bild1 = "lok.jpg";                           // no folder: gets the picture folder
    }
};

TEST(ClipboardArticles, RoundTripKeepsEveryArticleItsTextAndTheOrder) {
    Three f;
    const std::vector<ArticleHandle> order{f.a[2], f.a[0], f.a[1]};
    const std::string block = EncodeClipboardArticles(order, "/home/u/Samml/LOKS");
    auto back = DecodeClipboardArticles(block);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const TDaten& got = *(*back)[i];
        TDaten expected;
        expected.Assign(*order[i]);
        if (i == 0) expected.Bild1 = (std::filesystem::path("/home/u/Samml/LOKS") / "lok.jpg").string();
        EXPECT_TRUE(SameRecord(got, expected)) << i;
        EXPECT_EQ(got.TextOrEmpty(), order[i]->TextOrEmpty()) << i;
        EXPECT_EQ(got.Naechster, nullptr);
    }
    // Zero bytes after the block are the padding of the system's memory block.
    EXPECT_TRUE(DecodeClipboardArticles(block + std::string(16, '\0')));
    // The two formats are not taken for each other.
    TDaten one;
    EXPECT_FALSE(DecodeClipboardArticle(block, one));
    EXPECT_FALSE(DecodeClipboardArticles(EncodeClipboardArticle(*f.a[0], {})));
    EXPECT_TRUE(EncodeClipboardArticles({}, {}).empty());
}

TEST(ClipboardArticles, RefusesDamagedBlocks) {
    Three f;
    const std::string block = EncodeClipboardArticles(f.a, {});
    // Every block cut short is refused (the last article's text is cut or missing).
    for (std::size_t n = 0; n < block.size(); n += (n < 64 ? 1 : 997))
        EXPECT_FALSE(DecodeClipboardArticles(block.substr(0, n))) << n;

    auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = block;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    EXPECT_FALSE(DecodeClipboardArticles(patched(0, "X")));                        // another signature
    EXPECT_FALSE(DecodeClipboardArticles(patched(8, std::string("\0\0\0\0", 4)))); // no articles
    EXPECT_FALSE(DecodeClipboardArticles(patched(8, "\xFF\xFF\xFF\x7F")));         // a count beyond the cap
    EXPECT_FALSE(DecodeClipboardArticles(patched(8, "\x40\x42\x0F\x00"))); // a million: more than the bytes
    EXPECT_FALSE(DecodeClipboardArticles(patched(8, std::string("\x02\0\0\0", 4)))); // fewer than there are
    EXPECT_FALSE(DecodeClipboardArticles(patched(12, "\xFF\xFF\xFF\x7F"))); // a block longer than the rest
    EXPECT_FALSE(DecodeClipboardArticles(patched(12, "\xFF\xFF\xFF\xFF"))); // a negative length
    EXPECT_FALSE(DecodeClipboardArticles(block + "z"));                     // something after the end
}

} // namespace
} // namespace kv
