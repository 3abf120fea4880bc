// The search texts of an article, finding it again when the search ends, and entering the
// found picture.
#include <gtest/gtest.h>

#include "core/online/PictureSearchTarget.h"

using namespace kv;

TEST(PictureSearchTarget, TextsFromTheManufacturersListAndTheNumber) {
    TAddressLists lists;
    TAddressList& makers = lists.AddList("Manufacturers");
    auto m = std::make_unique<TAddress>();
    m->Kuerzel = "M";
    m->Anzeigename = "M\xE4rklin";
    makers.Add(std::move(m));

    TDaten a;
    a.Firma = "M";
    a.NummerPraefix = " BR ";
    a.Nummer = "123";
    PictureSearchTexts t = SearchTextsFor(a, lists);
    EXPECT_EQ(t.id, "M\xE4rklin");
    EXPECT_EQ(t.item, "BR 123");

    a.Firma = "XY"; // a short code without address
    a.NummerSuffix = "A ";
    t = SearchTextsFor(a, lists);
    EXPECT_EQ(t.id, "XY");
    EXPECT_EQ(t.item, "BR 123A");
}

TEST(PictureSearchTarget, TheArticleMustStillBeInTheCollection) {
    Collection c;
    ArticleHandle a = c.AppendArticle();
    a->Firma = "M";
    a->Nummer = "1";
    ArticleHandle b = c.AppendArticle();
    const SearchedArticle searched = RememberArticle(a);
    EXPECT_EQ(FindSearchedArticle(c, searched), a);

    a->Nummer = "2"; // another article now, as far as the search knows
    EXPECT_EQ(FindSearchedArticle(c, searched), nullptr);
    a->Nummer = "1";

    c.articles.Destroy(a);
    EXPECT_EQ(FindSearchedArticle(c, searched), nullptr);
    // Another article made in the same memory, with the same creation time and number.
    ArticleHandle twin = c.AppendArticle();
    ASSERT_EQ(twin, a);
    twin->Firma = "M";
    twin->Nummer = "1";
    twin->Angelegt = searched.created;
    EXPECT_EQ(FindSearchedArticle(c, searched), nullptr);
    EXPECT_EQ(FindSearchedArticle(c, RememberArticle(b)), b);
    EXPECT_EQ(FindSearchedArticle(c, RememberArticle(nullptr)), nullptr);
}

TEST(PictureSearchTarget, FoundPictureGoesIntoTheFirstEmptyField) {
    TDaten a;
    EXPECT_TRUE(EnterFoundPicture(a, "inet_M_1.jpg"));
    EXPECT_EQ(a.Bild1, "inet_M_1.jpg");
    EXPECT_TRUE(EnterFoundPicture(a, "inet_M_2.jpg"));
    EXPECT_EQ(a.Bild2, "inet_M_2.jpg");
    EXPECT_FALSE(EnterFoundPicture(a, "inet_M_3.jpg"));
    EXPECT_EQ(a.Bild1, "inet_M_1.jpg");
    EXPECT_EQ(a.Bild2, "inet_M_2.jpg");
    TDaten empty;
    EXPECT_FALSE(EnterFoundPicture(empty, ""));
}
