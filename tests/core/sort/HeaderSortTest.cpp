// Sorting by a click on a column header: which keys a click leaves and where the arrow goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/Collection.h"
#include "core/sort/CollectionSort.h"
#include "core/sort/HeaderSort.h"

using namespace kv;

namespace {

using Keys = std::array<int32_t, 3>;
constexpr int32_t kNo = 65535;

std::string Show(const Keys& k) {
    return std::to_string(k[0]) + "," + std::to_string(k[1]) + "," + std::to_string(k[2]);
}

} // namespace

TEST(HeaderSort, KeysAfterAClick) {
    struct Case {
        Keys before;
        int field;
        Keys after;
    };
    const Case cases[] = {
        // Standard order: manufacturer and article number follow the clicked field.
        {{kNo, kNo, kNo}, 8, {8, 1, 3}},
        {{kNo, 7, -9}, 8, {8, 1, 3}}, // an empty first key is the standard order
        {{kNo, kNo, kNo}, 3, {3, 1, kNo}},
        {{kNo, kNo, kNo}, 1, {1, 3, kNo}}, // no key chosen yet: the first click is ascending
        // The previous first key becomes the second, the second the third, the third drops out.
        {{7, kNo, kNo}, 8, {8, 7, kNo}},
        {{7, -9, kNo}, 8, {8, 7, -9}},
        {{7, -9, 12}, 8, {8, 7, -9}},
        // A second click reverses the first key, and a third turns it back.
        {{8, 7, -9}, 8, {-8, 7, -9}},
        {{-8, 7, -9}, 8, {8, 7, -9}},
        // The field already second or third moves to the front, ascending, without a duplicate.
        {{7, -8, 12}, 8, {8, 7, 12}},
        {{7, 12, 8}, 8, {8, 7, 12}},
        {{7, 12, -8}, 8, {8, 7, 12}},
        // Keys that order nothing are dropped: empty slots, old "no key" values, fields without a rule.
        {{7, kNo, 12}, 8, {8, 7, 12}},
        {{9999, 7, kNo}, 8, {8, 7, kNo}},
        {{26, 7, 12}, 7, {-7, 12, kNo}},
        // Computed columns with a rule sort like any other.
        {{7, kNo, kNo}, 74, {74, 7, kNo}},
    };
    for (const Case& c : cases) {
        const std::optional<Keys> got = KeysAfterHeaderClick(c.before, c.field);
        ASSERT_TRUE(got) << Show(c.before) << " click " << c.field;
        EXPECT_EQ(*got, c.after) << Show(c.before) << " click " << c.field << " gave " << Show(*got);
    }
}

TEST(HeaderSort, ColumnsWithoutARuleDoNotSort) {
    // Total length (93) and weight, the other fields without a rule, ids that name no field.
    for (int field : {93, 94, 26, 95, 100, 0, -7, 112, 65535})
        for (const Keys& before : {Keys{kNo, kNo, kNo}, Keys{7, -9, kNo}})
            EXPECT_FALSE(KeysAfterHeaderClick(before, field)) << field;
}

TEST(HeaderSort, ArrowFollowsTheFirstKeyThatOrders) {
    EXPECT_FALSE(HeaderArrowOf({kNo, kNo, kNo})); // the standard order shows none
    EXPECT_FALSE(HeaderArrowOf({kNo, 7, kNo}));
    EXPECT_EQ(HeaderArrowOf({-8, 7, kNo}), (HeaderArrow{8, true}));
    EXPECT_EQ(HeaderArrowOf({12, kNo, kNo}), (HeaderArrow{12, false}));
    EXPECT_EQ(HeaderArrowOf({26, -7, kNo}), (HeaderArrow{7, true}));
    EXPECT_FALSE(HeaderArrowOf({26, 9999, kNo}));
}

// The keys a click leaves sort the collection by the clicked field, ties by the key before.
TEST(HeaderSort, ClicksSortTheCollection) {
    Collection c;
    const std::vector<std::pair<std::string, std::string>> articles = {
        {"B", "Zeta"}, {"A", "Alpha"}, {"C", "Alpha"}, {"A", "Zeta"}};
    for (const auto& [dealer, railroad] : articles) {
        TDaten& d = *c.AppendArticle();
        d.Haendler = dealer;
        d.Bahngesell = railroad;
    }
    auto order = [&c] {
        std::string out;
        for (ArticleHandle h = c.articles.DisplayFirst(); h; h = h->AnzeigeNaechster)
            out += std::string(h->Haendler.view()) + h->Bahngesell.view().front() + " ";
        return out;
    };
    c.sortKeys = *KeysAfterHeaderClick(c.sortKeys, 8); // dealer
    SortCollection(c);
    EXPECT_EQ(order(), "AA AZ BZ CA ");
    c.sortKeys = *KeysAfterHeaderClick(c.sortKeys, 9); // railroad, then dealer
    SortCollection(c);
    EXPECT_EQ(order(), "AA CA AZ BZ ");
    c.sortKeys = *KeysAfterHeaderClick(c.sortKeys, 9); // railroad descending, then dealer
    SortCollection(c);
    EXPECT_EQ(order(), "AZ BZ AA CA ");
    EXPECT_EQ(c.sortKeys, (Keys{-9, 8, 1}));
}
