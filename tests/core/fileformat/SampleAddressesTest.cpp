// The demo's articles find their manufacturers and dealers in the address book of a first start.
#include <gtest/gtest.h>

#include <set>

#include "core/article/DetailTexts.h"
#include "core/fileformat/SampleCollection.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/text/Ascii.h"

using namespace kv;

TEST(SampleAddresses, EveryManufacturerAndDealerOfTheSamplesIsFoundOnce) {
    TAddressLists addresses;
    THilfsDBLists lookups;
    CreateDefaultLists(addresses, lookups);
    AddSampleAddresses(addresses);
    AddSampleAddresses(addresses); // a second time adds nothing
    Collection c;
    AddSampleArticles(c, 300, 1);
    std::set<std::string> makers, dealers;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        if (!a->Firma.empty()) makers.insert(a->Firma);
        if (!a->Haendler.empty()) dealers.insert(a->Haendler);
    }
    EXPECT_EQ(addresses.Items(0).Count(), 10);
    EXPECT_EQ(addresses.Items(1).Count(), 10);
    for (const std::string& m : makers) {
        const std::string shown = ManufacturerDisplayName(m, addresses);
        EXPECT_NE(shown, m) << m;
        EXPECT_NO_THROW(addresses.Items(0).FindByAnzeigename(shown)) << m;
    }
    for (const std::string& d : dealers) EXPECT_NO_THROW(addresses.Items(1).FindByAnzeigename(d)) << d;
}

TEST(SampleAddresses, ManufacturerCodesAreStoredAsTheEditWindowStoresThem) {
    // The edit window lower-cases the code when the box is left: a generated "GR" would become
    // "gr" on confirming an untouched article and then count apart from the others.
    TAddressLists addresses;
    THilfsDBLists lookups;
    CreateDefaultLists(addresses, lookups);
    AddSampleAddresses(addresses);
    Collection c;
    AddSampleArticles(c, 200, 7);
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        EXPECT_EQ(a->Firma, AsciiLowerCase(a->Firma));
    for (int i = 0; i < addresses.Items(0).Count(); ++i) {
        const std::string& code = addresses.Items(0).Items(i).Kuerzel;
        EXPECT_EQ(code, AsciiLowerCase(code));
    }
}

TEST(SampleAddresses, ACollectionIsMadeFromTheDemoWhenItUsesEnoughOfItsFirms) {
    Collection demo;
    AddSampleArticles(demo, 100, 1);
    EXPECT_TRUE(MadeFromSampleCollection(demo));
    EXPECT_FALSE(MadeFromSampleCollection(Collection()));

    // One's own collection that happens to share a code or two with the demo is not.
    Collection own;
    own.categories.emplace_back();
    const struct {
        const char* maker;
        const char* dealer;
    } ownArticles[] = {
        {"bw", "Eisenbahn-Eck"}, {"KR", "Geschenk"}, {"ts", "Modellbau Maier"}, {"xy", "Online-Auktion"}};
    for (const auto& a : ownArticles) {
        ArticleHandle h = own.AppendArticle();
        h->Firma = a.maker;
        h->Haendler = a.dealer;
    }
    EXPECT_TRUE(MadeFromSampleCollection(own)); // three makers (any case) and three dealers
    own.articles.First()->Haendler = "Modellbahn Maier";
    EXPECT_FALSE(MadeFromSampleCollection(own)); // two demo dealers are not enough
}
