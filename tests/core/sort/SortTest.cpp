// Sorting the articles of a collection by up to three keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/records/Collection.h"
#include "core/sort/ArticleSorter.h"
#include "core/sort/CollectionSort.h"
#include "core/sort/SortKey.h"
#include "core/sort/SortRule.h"
#include "core/sort/SortSpinner.h"
#include "core/text/DateTime.h"

using namespace kv;

namespace {

using Fill = std::function<void(TDaten&)>;

// A collection whose stored chain holds one article per filler, in that order.
void AddArticles(Collection& c, const std::vector<Fill>& fills) {
    // Each filler fills one newly appended article, so the stored chain follows the list order.
    for (const Fill& f : fills) f(*c.AppendArticle());
}

// The display chain as the list walks it, each article shown through `show`.
std::vector<std::string> DisplayOrder(const Collection& c,
                                      const std::function<std::string(const TDaten&)>& show) {
    std::vector<std::string> out;
    for (ArticleHandle h = c.articles.DisplayFirst(); h; h = h->AnzeigeNaechster) out.push_back(show(*h));
    return out;
}

Fill Firma(std::string s) {
    return [s](TDaten& d) { d.Firma = s; };
}
Fill Nummer(std::string s) {
    return [s](TDaten& d) { d.Nummer = s; };
}
// Manufacturer, prefix, number, suffix and kinematics at once.
Fill Article(std::string firma, std::string praefix, std::string nummer, std::string suffix, bool k = false) {
    return [=](TDaten& d) {
        d.Firma = firma;
        d.NummerPraefix = praefix;
        d.Nummer = nummer;
        d.NummerSuffix = suffix;
        d.Kinematik = k;
    };
}
// "|K" is added only for kinematic articles, so ShowArticle strings differ by that flag.
std::string ShowArticle(const TDaten& d) {
    return d.Firma + "|" + d.NummerPraefix + "|" + d.Nummer + "|" + d.NummerSuffix +
           (d.Kinematik ? "|K" : "");
}

// The order the level-by-level neighbour-swapping sort gives, walked literally: for each key, passes
// over the sequence until nothing moves; a neighbouring pair is looked at only when it is equal on
// every key before, and swapped when it is out of order for the key's direction.
void BubbleSortByLevels(std::vector<ArticleHandle>& a, const std::vector<SortKey>& keys) {
    for (std::size_t h = 0; h < keys.size(); ++h) {
        // An empty key is skipped both as a level and as a predecessor in the check below.
        if (keys[h].IsNone()) continue;
        const SortRule rule(keys[h].FieldId());
        bool swapped = true;
        // Passes repeat until one makes no swap, so each level ends sorted within its groups.
        while (swapped) {
            swapped = false;
            for (std::size_t i = 0; i + 1 < a.size(); ++i) {
                bool sameBefore = true;
                // A pair is compared only when Equal holds for every earlier key. Equal can be
                // false where Compare gives 0, so later keys reorder only inside true groups.
                for (std::size_t j = 0; j < h && sameBefore; ++j)
                    if (!keys[j].IsNone()) sameBefore = SortRule(keys[j].FieldId()).Equal(*a[i], *a[i + 1]);
                if (!sameBefore) continue;
                int r = rule.Compare(*a[i], *a[i + 1]);
                // Ascending swaps when the left is greater, descending when it is smaller. Equal
                // pairs never swap, so this reference sort is stable.
                if (keys[h].Descending() ? r < 0 : r > 0) {
                    std::swap(a[i], a[i + 1]);
                    swapped = true;
                }
            }
        }
    }
}

} // namespace

// Worked example: {1,3,3} gives 1, then 3 expanded to 3,2,4,5, then 3 expanded again. That makes
// nine keys. Only an ascending key 3 is expanded; -3 stays alone. An empty first key gives the
// standard keys 1,3,2,4 whatever follows it.
TEST(SortKeys, EffectiveKeyList) {
    struct Case {
        std::array<int32_t, 3> stored;
        std::vector<int32_t> effective;
    };
    const Case cases[] = {
        {{65535, 65535, 65535}, {1, 3, 2, 4}},
        {{65535, 7, -9}, {1, 3, 2, 4}}, // an empty first key means the standard keys
        {{3, 65535, 65535}, {3, 2, 4, 5, 65535, 65535}},
        {{-3, 65535, 65535}, {-3, 65535, 65535}},
        {{1, 3, 3}, {1, 3, 2, 4, 5, 3, 2, 4, 5}},
        {{12, -20, 80}, {12, -20, 80}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> got;
        for (SortKey k : EffectiveSortKeys(c.stored)) got.push_back(k.Stored());
        EXPECT_EQ(got, c.effective) << c.stored[0] << "," << c.stored[1] << "," << c.stored[2];
    }
    // The sign gives the direction and the magnitude the field.
    EXPECT_EQ(SortKey(-80).FieldId(), 80);
    EXPECT_TRUE(SortKey(-80).Descending());
    // INT32_MIN and 0x7FFFFFFF both map to field 0.
    EXPECT_EQ(SortKey(INT32_MIN).FieldId(), 0);
    EXPECT_EQ(SortKey(0x7FFFFFFF).FieldId(), 0);
}

// Every field id against its rule, written down independently of the field table.
TEST(SortRules, KindOfEveryFieldId) {
    auto in = [](int id, std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [lo, hi] : ranges)
            if (id >= lo && id <= hi) return true;
        return false;
    };
    // The range runs from -1 to 120 so ids around every listed range are checked as well; an id
    // not listed must be None.
    for (int id = -1; id <= 120; ++id) {
        SortKind want = SortKind::None;
        if (in(id, {{1, 1},
                    {6, 6},
                    {8, 16},
                    {23, 25},
                    {27, 27},
                    {30, 37},
                    {43, 43},
                    {46, 73},
                    {77, 77},
                    {83, 83},
                    {85, 85},
                    {87, 90},
                    {92, 92},
                    {101, 111}}))
            want = SortKind::Text;
        else if (in(id, {{2, 4}, {84, 84}, {86, 86}}))
            want = SortKind::NumberText;
        else if (in(id, {{7, 7}, {44, 44}, {78, 78}, {91, 91}}))
            want = SortKind::Whole;
        else if (in(id, {{17, 19}, {28, 29}, {45, 45}, {75, 76}, {79, 80}}))
            want = SortKind::Decimal;
        else if (id == 74)
            want = SortKind::IncreaseInValue;
        else if (in(id, {{20, 21}, {81, 82}}))
            want = SortKind::Date;
        else if (in(id, {{5, 5}, {22, 22}, {38, 42}}))
            want = SortKind::YesNo;
        EXPECT_EQ(SortRule::KindOf(id), want) << "field id " << id;
    }
}

// Each case holds the stored keys, the articles in stored order, the expected display order and
// how each article is shown.
struct OrderCase {
    const char* name;
    std::array<int32_t, 3> keys;
    std::vector<Fill> articles;
    std::vector<std::string> expected;
    std::function<std::string(const TDaten&)> show;
};

TEST(SortCollection, OrdersByTheRuleOfEachKind) {
    const double d1 = EncodeDate(2001, 5, 1), d2 = EncodeDate(2010, 1, 2);
    auto kaufdatum = [](double v, std::string tag) {
        return Fill([=](TDaten& d) {
            d.Kaufdatum = v;
            d.Name = tag;
        });
    };
    auto byName = [](const TDaten& d) { return d.Name; };
    auto byFirma = [](const TDaten& d) { return d.Firma; };
    auto byNummer = [](const TDaten& d) { return d.Nummer; };
    auto priced = [](double preis, double kauf, std::string tag) {
        return Fill([=](TDaten& d) {
            d.Preis = preis;
            d.Kaufpreis = kauf;
            d.Name = tag;
        });
    };
    auto height = [](double h, std::string tag) {
        return Fill([=](TDaten& d) {
            d.Hoehe = h;
            d.Name = tag;
        });
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Worked example for the first case: number-like text orders shorter before longer, then by
    // text. So "9" (length 1) comes first, then "10", "A2" and "B1" (length 2, compared bytewise),
    // then "100".
    const OrderCase cases[] = {
        {"number-like text: shorter first",
         {3, 65535, 65535},
         {Nummer("100"), Nummer("9"), Nummer("B1"), Nummer("10"), Nummer("A2")},
         {"9", "10", "A2", "B1", "100"},
         byNummer},
        {"number-like text: letter case ignored, umlauts keep their byte",
         {3, 65535, 65535},
         {Nummer("b1"),
          Nummer("\xC4"
                 "1"),
          Nummer("A1"), Nummer("a2")},
         {"A1", "a2", "b1",
          "\xC4"
          "1"},
         byNummer},
        {"text: Ä counts as A, ä keeps its byte",
         {1, 65535, 65535},
         {Firma("Zeta"), Firma("\xE4rger"), Firma("\xC4rger"), Firma("Anker")},
         {"Anker", "\xC4rger", "Zeta", "\xE4rger"},
         byFirma},
        {"text descending, Ö and Ü as O and U",
         {-1, 65535, 65535},
         {Firma("Opel"),
          Firma("\xDC"
                "ber"),
          Firma("\xD6l"), Firma("ubahn")},
         {"\xDC"
          "ber",
          "ubahn", "Opel", "\xD6l"},
         byFirma},
        {"+3: article number, then prefix, suffix and K",
         {3, 65535, 65535},
         {Article("A", "2", "10", "", false), Article("B", "1", "10", "b", true),
          Article("C", "1", "10", "b", false), Article("D", "1", "10", "a", false),
          Article("E", "", "9", "z", true)},
         {"E||9|z|K", "D|1|10|a", "C|1|10|b", "B|1|10|b|K", "A|2|10|"},
         ShowArticle},
        {"-3: article number only",
         {-3, 65535, 65535},
         {Article("A", "2", "10", ""), Article("B", "1", "10", "b"), Article("C", "", "9", "")},
         {"A|2|10|", "B|1|10|b", "C||9|"},
         ShowArticle},
        {"descending first key still groups the second",
         {-1, 3, 65535},
         {Article("M", "", "20", ""), Article("R", "", "5", ""), Article("M", "", "3", ""),
          Article("R", "", "1", ""), Article("m", "", "7", "")},
         {"R||1|", "R||5|", "M||3|", "m||7|", "M||20|"},
         ShowArticle},
        {"equal order but unequal group: Ärger and Arger are not reordered by the next key",
         {1, 3, 65535},
         {Article("\xC4rger", "", "2", ""), Article("Arger", "", "1", ""), Article("ARGER", "", "0", "")},
         {"\xC4rger||2|", "ARGER||0|", "Arger||1|"},
         ShowArticle},
        {"standard keys when the first key is empty",
         {65535, 7, 7},
         {Article("B", "", "1", ""), Article("A", "2", "1", ""), Article("A", "1", "1", "b"),
          Article("A", "1", "1", "a"), Article("A", "", "02", "")},
         {"A|1|1|a", "A|1|1|b", "A|2|1|", "A||02|", "B||1|"},
         ShowArticle},
        {"a key without a rule orders and separates nothing",
         {26, 1, 65535},
         {Firma("C"), Firma("A"), Firma("B")},
         {"A", "B", "C"},
         byFirma},
        {"height",
         {80, 65535, 65535},
         {height(30.5, "a"), height(-1, "b"), height(nan, "c"), height(12, "d")},
         {"b", "d", "a", "c"},
         byName},
        {"purchase date ascending: no date last",
         {20, 65535, 65535},
         {kaufdatum(kNoDate, "none1"), kaufdatum(d2, "late"), kaufdatum(kNoDate, "none2"),
          kaufdatum(d1, "early")},
         {"early", "late", "none1", "none2"},
         byName},
        {"purchase date descending: no date first",
         {-20, 65535, 65535},
         {kaufdatum(d1, "early"), kaufdatum(kNoDate, "none1"), kaufdatum(d2, "late"),
          kaufdatum(kNoDate, "none2")},
         {"none1", "none2", "late", "early"},
         byName},
        {"increase in value: no purchase price counts as 0",
         {74, 65535, 65535},
         {priced(150, 100, "+50"), priced(99, 0, "none"), priced(50, 100, "-50"), priced(10, -5, "neg"),
          priced(100, 100, "0")},
         {"-50", "none", "neg", "0", "+50"},
         byName},
        {"increase in value: equal quotients of money amounts are equal and keep their order",
         {74, 65535, 65535},
         {priced(22.42, 19.47, "5/33 first"), priced(19.76, 17.16, "5/33 second"),
          priced(19.77, 17.16, "more")},
         {"5/33 first", "5/33 second", "more"},
         byName},
        {"total price by value",
         {-18, 65535, 65535},
         {[](TDaten& d) {
              // The total is price times quantity: 10·3 = 30, 40·0 = 0 and 25·2 = 50. Key -18
              // sorts these descending, giving 50, 30, 0.
              d.Preis = 10;
              d.Stueck = 3;
              d.Name = "30";
          },
          [](TDaten& d) {
              d.Preis = 40;
              d.Stueck = 0;
              d.Name = "0";
          },
          [](TDaten& d) {
              d.Preis = 25;
              d.Stueck = 2;
              d.Name = "50";
          }},
         {"50", "30", "0"},
         byName},
        {"yes/no: no before yes, and grouping on it",
         {5, -3, 65535},
         {Article("a", "", "1", "", true), Article("b", "", "1", "", false), Article("c", "", "2", "", true),
          Article("d", "", "3", "", false)},
         {"d||3|", "b||1|", "c||2||K", "a||1||K"},
         ShowArticle},
    };
    for (const OrderCase& tc : cases) {
        Collection c;
        AddArticles(c, tc.articles);
        c.sortKeys = tc.keys;
        SortCollection(c);
        EXPECT_EQ(DisplayOrder(c, tc.show), tc.expected) << tc.name;
        // The stored chain holds the same order, and both chains link back correctly.
        std::vector<ArticleHandle> stored = c.articles.InStoredOrder();
        ASSERT_EQ(stored.size(), tc.articles.size()) << tc.name;
        ArticleHandle prev = nullptr;
        for (ArticleHandle h = c.articles.DisplayFirst(); h; prev = h, h = h->AnzeigeNaechster) {
            EXPECT_EQ(h->AnzeigeVorheriger, prev) << tc.name;
            // Checking both previous links against the display walk proves both chains run in the
            // same order.
            EXPECT_EQ(h->Vorheriger, prev) << tc.name;
        }
    }
}

// An empty collection must sort without touching the null chain heads.
TEST(SortCollection, EmptyAndSingleArticleCollections) {
    Collection empty;
    empty.sortKeys = {1, 3, 4};
    SortCollection(empty);
    EXPECT_EQ(empty.articles.First(), nullptr);
    EXPECT_EQ(empty.articles.DisplayFirst(), nullptr);

    Collection one;
    AddArticles(one, {Firma("X")});
    ArticleHandle only = one.articles.First();
    SortCollection(one);
    // A single article stays the same handle and gets no successor in either chain.
    EXPECT_EQ(one.articles.First(), only);
    EXPECT_EQ(one.articles.DisplayFirst(), only);
    EXPECT_EQ(only->Naechster, nullptr);
    EXPECT_EQ(only->AnzeigeNaechster, nullptr);
}

TEST(SortCollection, PendingFlagSortsOnceAtTheNextRebuild) {
    Collection c;
    AddArticles(c, {Firma("B"), Firma("A")});
    c.sortKeys = {1, 65535, 65535};
    // With the flag clear, SortIfPending neither sorts nor reports a sort.
    EXPECT_FALSE(SortIfPending(c));
    EXPECT_EQ(c.articles.First()->Firma, "B");
    c.sortPending = true;
    // With the flag set, one call sorts both chains, clears the flag and returns true, so the next
    // rebuild does not sort again.
    EXPECT_TRUE(SortIfPending(c));
    EXPECT_FALSE(c.sortPending);
    EXPECT_EQ(c.articles.First()->Firma, "A");
    EXPECT_EQ(c.articles.DisplayFirst()->Firma, "A");
}

TEST(SortCollection, SpinnerAdvancesOncePerKeyThatOrders) {
    Collection c;
    AddArticles(c, {Article("A", "", "1", ""), Article("A", "", "1", "")});
    c.sortKeys = {1, 26, 3}; // 26 orders nothing; 3 brings 2, 4 and 5
    std::string status = "Ready";
    std::vector<std::string> shown;
    // The callback runs once for each effective key with a rule. {1,26,3} expands to 1,26,3,2,4,5,
    // and field 26 has none, which leaves five calls. The spinner steps through --, \, | and / and
    // wraps back to --.
    SortCollection(c, [&] { shown.push_back(status = SortSpinner::Next(status)); });
    const std::string base = "Sortiere Daten. Bitte warten.   ";
    EXPECT_EQ(shown,
              (std::vector<std::string>{base + "--", base + "\\", base + "|", base + "/", base + "--"}));
}

// The fast sort gives exactly the order of the level-by-level neighbour-swapping sort, on random
// collections with repeated values, umlauts in both cases, missing dates, empty purchase prices and
// every direction.
TEST(SortCollection, SameOrderAsTheLevelBubbleSort) {
    // The fixed seed makes every failing round reproducible from the round number in the message.
    std::mt19937 rng(20261213);
    auto pick = [&](std::initializer_list<const char*> list) {
        std::uniform_int_distribution<std::size_t> d(0, list.size() - 1);
        return std::string(*(list.begin() + static_cast<std::ptrdiff_t>(d(rng))));
    };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // The pool includes keys that order nothing (26, 93, 9999), and 65535 twice so empty slots
    // come up more often.
    const std::vector<int32_t> keyPool = {1,   -1,  2,  3,   -3,  4,   5,   -5,   7,     -7,   9,   12,
                                          -12, 17,  18, -19, 20,  -20, 22,  26,   44,    74,   -74, 75,
                                          80,  -80, 81, 84,  -86, 93,  101, 9999, 65535, 65535};
    const double d0 = EncodeDate(1999, 1, 1);

    for (int round = 0; round < 400; ++round) {
        Collection c;
        // Some rounds are large enough for the radix sort of long stretches.
        const int n = round < 20        ? round
                      : round % 50 == 0 ? 600 + below(200)
                                        : 1 + below(round % 10 == 0 ? 250 : 60);
        // Rounds 0 to 19 use exactly `round` articles, so 0 and 1 are covered. Every 50th round
        // uses 600 to 799 articles, every other 10th round up to 250, and the rest 1 to 60.
        for (int i = 0; i < n; ++i) {
            TDaten& d = *c.AppendArticle();
            d.Firma = pick({"Anker", "anker", "ANKER", "\xC4rger", "Arger", "arger", "\xE4rger", "Zeta",
                            "\xD6l", "Ol", "",
                            "\xDC"
                            "ber",
                            "Uber", "Internationale Bahn", "INTERNATIONALE B\xC4HN", "Internationale Bahnen",
                            "Internationale Ba", "Internationale B"});
            // The explicit length 3 keeps the embedded zero byte in the string.
            if (below(20) == 0) d.Firma = std::string("A\0B", 3); // a zero byte from a damaged file
            d.NummerPraefix = pick({"", "1", "2", "a", "A"});
            d.Nummer = pick({"9", "10", "100", "A2", "a2", "B1", "", "0009",
                             "\xC4"
                             "1",
                             "123456789", "123456780", "12345678a", "12345678A"});
            d.NummerSuffix = pick({"", "a", "A", "b"});
            d.Kinematik = below(2) == 1;
            d.Stueck = below(4);
            d.Haendler = pick({"x", "X", "y"});
            d.Beschreibung = pick({"Lok", "lok", "L\xF6k", "L\xD6K", "Wagen"});
            d.Preis = below(5) * 10.0;
            // The purchase price is either a multiple of 10 including 0, or 0 or -5, so empty and
            // negative prices both occur.
            d.Kaufpreis = pick({"0", "n", "p"}) == "p" ? below(4) * 10.0 : (below(2) ? 0.0 : -5.0);
            d.Kaufdatum = below(3) == 0 ? kNoDate : d0 + below(4);
            d.Lieferbar = below(2) == 1;
            d.Zustand = below(3);
            d.Hoehe = below(10) == 0 ? std::numeric_limits<double>::quiet_NaN() : below(3) * 1.5;
            d.Inventarnummer = std::to_string(below(12));
            d.Katalogseite = pick({"1", "01", "12", "x"});
            d.Zusatz[0] = pick({"", "a", "A", "\xC4"});
            d.Angelegt = d0 + below(3) * 0.25;
        }
        std::array<int32_t, 3> keys{};
        for (int32_t& k : keys)
            k = keyPool[static_cast<std::size_t>(below(static_cast<int>(keyPool.size())))];
        // Every 7th round empties the first key, forcing the standard keys whatever the other two
        // hold.
        if (round % 7 == 0) keys[0] = 65535;
        c.sortKeys = keys;

        // The reference order starts from the same stored order, so the exact comparison also
        // requires the fast sort to keep equal articles in their stored order.
        std::vector<ArticleHandle> expected = c.articles.InStoredOrder();
        BubbleSortByLevels(expected, EffectiveSortKeys(keys));
        SortCollection(c);
        ASSERT_EQ(c.articles.InStoredOrder(), expected)
            << "round " << round << ", keys " << keys[0] << "," << keys[1] << "," << keys[2];
    }
}
