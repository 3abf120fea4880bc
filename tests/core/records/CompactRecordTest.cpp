// The compact text type of the article record, and that every way a record travels (copy,
// clipboard, sort, save) still carries every field whatever form its texts take.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/articlecommands/ClipboardArticle.h"
#include "core/fileformat/CollectionFile.h"
#include "core/records/ArticleChain.h"
#include "core/records/FieldTable.h"
#include "core/sort/ArticleSorter.h"
#include "core/text/CompactString.h"

using namespace kv;

namespace {

// Texts around the border between the inline and the heap form, with NULs and high bytes.
const std::vector<std::string> kSamples = {
    "",
    "a",
    "H0",
    "Ep.",
    "1994",
    "H0-DC",
    "123456",
    "1234567",
    std::string("a\0b", 3),
    std::string(6, '\xFF'),
    "\xE4\xF6\xFC\x80 long enough for the heap",
    std::string(70000, 'x'),
};

} // namespace

TEST(CompactString, EveryFormHoldsItsBytes) {
    for (const std::string& s : kSamples) {
        SCOPED_TRACE(s.size());
        CompactString c(s);
        EXPECT_EQ(c.size(), s.size());
        EXPECT_EQ(c.empty(), s.empty());
        EXPECT_EQ(c.view(), s);
        EXPECT_EQ(c.c_str()[s.size()], '\0');

        CompactString copy(c);
        CompactString moved(std::move(copy));
        EXPECT_EQ(moved, c);
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty

        for (const std::string& t : kSamples) {
            CompactString other(t);
            other = c;
            EXPECT_EQ(other.view(), s);
            EXPECT_EQ(c < CompactString(t), s < t);
            EXPECT_EQ(c == t, s == t);
            CompactString joined(s);
            joined += t;
            EXPECT_EQ(joined.view(), s + t);
            EXPECT_EQ(c + t, s + t);
        }
    }
}

TEST(CompactString, AssignsFromItselfAndItsOwnParts) {
    for (const std::string& s : kSamples) {
        CompactString c(s);
        const CompactString& same = c;
        c = same;
        EXPECT_EQ(c.view(), s);
        c.assign(c.view().substr(c.size() / 2)); // a part of its own bytes
        EXPECT_EQ(c.view(), s.substr(s.size() / 2));
        c += c.view();
        EXPECT_EQ(c.view(), s.substr(s.size() / 2) + s.substr(s.size() / 2));
        c.resize(3, '-');
        EXPECT_EQ(c.size(), 3u);
        c.clear();
        EXPECT_TRUE(c.empty());
        EXPECT_STREQ(c.c_str(), "");
    }
}

namespace {

// Every field gets its own value; the texts take lengths 0 to 11 in turn, so that both forms of
// the compact text and the empty text occur, and each article's values differ.
void FillEveryField(TDaten& d, int seed) {
    int i = 0;
    for (const ArticleField& f : ArticleFields()) {
        ++i;
        switch (f.type) {
        case FieldType::Text: {
            std::string v = std::to_string(seed) + "\xE4" + std::string(f.name);
            v.resize(static_cast<std::size_t>((i + seed) % 12), '#');
            f.Text(d) = v;
            break;
        }
        case FieldType::Int:
            f.Int(d) = seed * 100 + i;
            break;
        case FieldType::Bool:
            f.Bool(d) = (seed + i) % 2 == 0;
            break;
        case FieldType::Real:
        case FieldType::Date:
            f.Real(d) = seed * 1000.25 + i / 8.0;
            break;
        }
    }
    d.Kategorie = 1;
    d.EnsureText().Text = "Text " + std::to_string(seed) + "\r\nzweite Zeile";
}

void ExpectSameFields(const TDaten& x, const TDaten& y) {
    for (const ArticleField& f : ArticleFields()) {
        switch (f.type) {
        case FieldType::Text:
            EXPECT_EQ(f.Text(x), f.Text(y)) << f.name;
            break;
        case FieldType::Int:
            EXPECT_EQ(f.Int(x), f.Int(y)) << f.name;
            break;
        case FieldType::Bool:
            EXPECT_EQ(f.Bool(x), f.Bool(y)) << f.name;
            break;
        default:
            EXPECT_EQ(f.Real(x), f.Real(y)) << f.name;
            break;
        }
    }
    EXPECT_EQ(x.TextOrEmpty(), y.TextOrEmpty());
}

} // namespace

TEST(CompactRecord, CopyClipboardSortAndSaveCarryEveryField) {
    constexpr int kArticles = 12;
    std::vector<std::unique_ptr<TDaten>> expected;
    Collection c;
    c.version = 250;
    c.categories.emplace_back();
    for (int seed = 0; seed < kArticles; ++seed) {
        expected.push_back(std::make_unique<TDaten>());
        FillEveryField(*expected.back(), seed);
        ArticleHandle a = c.AppendArticle();
        a->EnsureText();
        a->Assign(*expected.back());
        SCOPED_TRACE("copy " + std::to_string(seed));
        ExpectSameFields(*a, *expected.back());
    }

    for (int seed = 0; seed < kArticles; ++seed) {
        SCOPED_TRACE("clipboard " + std::to_string(seed));
        TDaten pasted;
        ASSERT_TRUE(DecodeClipboardArticle(EncodeClipboardArticle(*expected[seed], {}), pasted));
        ExpectSameFields(pasted, *expected[seed]);
    }

    // Sorting by a text field reorders the articles; each one keeps all of its own values.
    std::vector<ArticleHandle> order = c.articles.InStoredOrder();
    ArticleSorter({SortKey(-12)}).Sort(order); // descending by the description
    c.articles.Reorder(order);
    ASSERT_NE(order.front()->Angelegt, expected.front()->Angelegt);
    for (ArticleHandle a : order) {
        int seed = 0;
        while (seed < kArticles && expected[seed]->Angelegt != a->Angelegt) ++seed;
        SCOPED_TRACE("sorted " + std::to_string(seed));
        ASSERT_LT(seed, kArticles);
        ExpectSameFields(*a, *expected[seed]);
    }

    Collection loaded;
    LoadCollectionFromBytes(SerializeCollection(c), loaded);
    ASSERT_EQ(loaded.ArticleCount(), order.size());
    std::size_t i = 0;
    for (ArticleHandle a = loaded.articles.First(); a; a = a->Naechster, ++i) {
        SCOPED_TRACE("saved " + std::to_string(i));
        ExpectSameFields(*a, *order[i]);
    }
}
