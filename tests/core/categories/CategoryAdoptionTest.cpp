// Standard categories a collection lacks, and adopting them.
#include <gtest/gtest.h>

#include "core/categories/CategoryAdoption.h"

using namespace kv;

namespace {

// Builds categories that carry only a name; every other field keeps its default, so the tests
// below compare categories by name alone.
std::vector<TKategorie> Categories(std::initializer_list<const char*> names) {
    std::vector<TKategorie> v;
    for (const char* n : names) {
        TKategorie k;
        k.Name = n;
        v.push_back(k);
    }
    return v;
}

// Reduces a category list to its names in list order, so one EXPECT_EQ checks both the contents
// and their order.
std::vector<std::string> Names(const std::vector<TKategorie>& v) {
    std::vector<std::string> n;
    for (const TKategorie& k : v) n.push_back(k.Name);
    return n;
}

} // namespace

// A candidate is a template entry whose name has no match in the collection; the first call
// matches all four names despite their case, and the collection's extra "Eigene" never becomes a
// candidate.
TEST(CategoryAdoption, CandidatesIgnoreAsciiCaseAndKeepTemplateOrder) {
    const auto standard = Categories({"Loks", "Wagen", "Gleise", "Signale"});
    EXPECT_TRUE(
        AdoptionCandidates(standard, Categories({"loks", "WAGEN", "Gleise", "signale", "Eigene"})).empty());
    EXPECT_EQ(Names(AdoptionCandidates(standard, Categories({"Wagen"}))),
              (std::vector<std::string>{"Loks", "Gleise", "Signale"}));
    // Only ASCII letters fold: "\xc4" (A umlaut) and "\xe4" differ.
    EXPECT_EQ(Names(AdoptionCandidates(Categories({"\xc4hre"}), Categories({"\xe4hre"}))),
              (std::vector<std::string>{"\xc4hre"}));
}

TEST(CategoryAdoption, AdoptingTwoAppendsThemAndKeepsArticlesAndOwnLayouts) {
    Collection c;
    c.categories = Categories({"Loks", "Eigene"});
    c.categories[1].Zellen = {TZelle{3, 50, 1}, TZelle{12, 200, 0}};
    for (int32_t cat : {1, 2, 2}) c.AppendArticle()->Kategorie = cat;
    auto candidates = AdoptionCandidates(Categories({"Loks", "Wagen", "Gleise", "Signale"}), c.categories);
    ASSERT_EQ(candidates.size(), 3u);
    // The ticks go by position over the three candidates Wagen, Gleise and Signale, so Wagen and
    // Signale are appended after the existing two, and Gleise stays a candidate, as the last check
    // shows.
    EXPECT_TRUE(AdoptCategories(c, candidates, {true, false, true}, false));
    EXPECT_EQ(Names(c.categories), (std::vector<std::string>{"Loks", "Eigene", "Wagen", "Signale"}));
    // After the append, every KatNummer equals the category's 1-based position, 1 to 4.
    for (std::size_t i = 0; i < c.categories.size(); ++i)
        EXPECT_EQ(c.categories[i].KatNummer, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(c.categories[1].Zellen.size(), 2u); // the user's own layout stays
    // With the last argument false, only a newly adopted category gets the all-articles layout.
    EXPECT_EQ(c.categories[2].Zellen.size(), c.allArticlesLayout.size());
    std::vector<int32_t> numbers;
    // The new categories go after the existing ones, so the article numbers 1 and 2 still point at
    // Loks and Eigene and need no change.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) numbers.push_back(a->Kategorie);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(Names(AdoptionCandidates(Categories({"Loks", "Wagen", "Gleise", "Signale"}), c.categories)),
              (std::vector<std::string>{"Gleise"}));
}

TEST(CategoryAdoption, AllAlikeGivesEveryCategoryTheAllArticlesLayout) {
    Collection c;
    c.categories = Categories({"Eigene"});
    c.categories[0].Zellen = {TZelle{3, 50, 1}};
    auto candidates = AdoptionCandidates(Categories({"Wagen"}), c.categories);
    // With the last argument true, the category that was already there also loses its own layout,
    // and equalLayout is set.
    EXPECT_TRUE(AdoptCategories(c, candidates, {true}, true));
    EXPECT_EQ(c.categories[0].Zellen.size(), c.allArticlesLayout.size());
    EXPECT_TRUE(c.equalLayout);
}

TEST(CategoryAdoption, NothingTickedChangesNothing) {
    Collection c;
    c.categories = Categories({"Eigene"});
    c.categories[0].Zellen = {TZelle{3, 50, 1}};
    c.categories[0].KatNummer = 7;
    auto candidates = AdoptionCandidates(Categories({"Wagen", "Gleise"}), c.categories);
    // AdoptCategories returns false when nothing is ticked, and also when the tick list is empty;
    // the layout, KatNummer 7 and equalLayout all stay, so not even a renumbering happens.
    EXPECT_FALSE(AdoptCategories(c, candidates, {false, false}, true));
    EXPECT_FALSE(AdoptCategories(c, candidates, {}, true));
    ASSERT_EQ(c.categories.size(), 1u);
    EXPECT_EQ(c.categories[0].Zellen.size(), 1u);
    EXPECT_EQ(c.categories[0].KatNummer, 7);
    EXPECT_FALSE(c.equalLayout);
}
