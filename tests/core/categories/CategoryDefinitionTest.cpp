// The category definition rules on copies: opening, moving and applying with renumbering,
// closing without OK, the editing rules, "Für Alle", new-category mode, the gauge, new and
// deleted categories.
#include <gtest/gtest.h>

#include "core/categories/CategoryDefinition.h"
#include "core/support/Fakes.h"

using namespace kv;

namespace {

// Five categories A..E; articles: two in A, one in C, and two with numbers a damaged file may
// carry (0 and 9).
Collection Five() {
    // Each category's KatNummer is its 1-based position, so A is 1 and E is 5 before any change.
    Collection c;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        TKategorie k;
        k.Name = name;
        k.KatNummer = static_cast<int32_t>(c.categories.size()) + 1;
        c.categories.push_back(k);
    }
    // The articles carry 1, 3, 1, 0 and 9: two in A, one in C, and two numbers that match none of
    // the five categories.
    for (int32_t cat : {1, 3, 1, 0, 9}) c.AppendArticle()->Kategorie = cat;
    c.gauge = "N";
    c.gaugeIndex = 5;
    return c;
}

// Walks the article chain from First through Naechster and returns the category numbers in storage
// order.
std::vector<int32_t> ArticleNumbers(const Collection& c) {
    std::vector<int32_t> v;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) v.push_back(a->Kategorie);
    return v;
}

// Joins each name with its number, as "C1", so one comparison checks both the order and the
// renumbering.
std::vector<std::string> Names(const Collection& c) {
    std::vector<std::string> v;
    for (const TKategorie& k : c.categories) v.push_back(k.Name + std::to_string(k.KatNummer));
    return v;
}

} // namespace

TEST(CategoryDefinition, OpeningMarksCategoriesWithArticlesAndIgnoresNumbersOutsideTheList) {
    Collection c = Five();
    CategoryDefinition d(c);
    ASSERT_EQ(d.Count(), 5u);
    std::vector<bool> marks;
    // Only A and C are marked; the numbers 0 and 9 mark no entry.
    for (const TKategorieCache& e : d.Entries()) marks.push_back(e.HatArtikel);
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false, false}));
    // AlteNummer keeps the number the category had when the definition opened, here 5 for E.
    EXPECT_EQ(d.Entries()[4].AlteNummer, 5);
    EXPECT_FALSE(d.NewCategoryMode());
    // The first entry is current on opening, so the caption names A, and A can move down but not
    // up.
    EXPECT_EQ(d.Caption(), "Define categories: A");
    EXPECT_FALSE(d.CanMoveUp());
    EXPECT_TRUE(d.CanMoveDown());
}

TEST(CategoryDefinition, MovingTheThirdToTheTopRenumbersCategoriesAndArticles) {
    Collection c = Five();
    CategoryDefinition d(c);
    // Two moves bring C from index 2 to index 0; the third MoveUp, at the top, leaves the order as
    // it is.
    d.Select(2);
    d.MoveUp();
    d.MoveUp();
    EXPECT_EQ(d.Current(), 0);
    EXPECT_FALSE(d.CanMoveUp());
    d.MoveUp(); // nothing above the first
    // Apply numbers the categories by their new positions, and the articles follow: A's two
    // articles go from 1 to 2, and C's article goes from 3 to 1.
    d.Apply(c);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"C1", "A2", "B3", "D4", "E5"}));
    // C's article now carries 1, A's articles 2; the damaged numbers stay as they were.
    EXPECT_EQ(ArticleNumbers(c), (std::vector<int32_t>{2, 1, 2, 0, 9}));
}

TEST(CategoryDefinition, ArticlesFollowTheirCategoryEvenWhenStoredNumbersAreStale) {
    Collection c = Five();
    // Even with every KatNummer zeroed, the articles follow the position their category had at
    // opening: A moves below B, so A's articles become 2, and C's article keeps 3.
    for (TKategorie& k : c.categories) k.KatNummer = 0; // as some imported files carry them
    CategoryDefinition d(c);
    d.Select(0);
    d.MoveDown();
    d.Apply(c);
    EXPECT_EQ(ArticleNumbers(c), (std::vector<int32_t>{2, 3, 2, 0, 9}));
}

TEST(CategoryDefinition, NothingChangesWithoutApply) {
    Collection c = Five();
    {
        // The definition edits copies. The scope ends without Apply, so none of the move, the
        // flag, the collector catalogue switch, the gauge or the added entry reaches the
        // collection.
        CategoryDefinition d(c);
        d.Select(4);
        d.MoveUp();
        d.SetFlag(&TKategorie::Firma, false);
        d.sammlerkatalog = !c.SammlerkatalogAktiv;
        d.gaugeSelection = 0;
        d.AddEntry();
    }
    EXPECT_EQ(Names(c), (std::vector<std::string>{"A1", "B2", "C3", "D4", "E5"}));
    EXPECT_TRUE(c.categories[4].Firma);
    EXPECT_FALSE(c.SammlerkatalogAktiv);
    EXPECT_EQ(c.gauge, "N");
    EXPECT_EQ(ArticleNumbers(c), (std::vector<int32_t>{1, 3, 1, 0, 9}));
}

TEST(CategoryDefinition, TenderAndPantographExcludeEachOther) {
    Collection c = Five();
    CategoryDefinition d(c);
    // A starts with Tendertyp set. Setting Pantographentyp clears Tendertyp, and setting Tendertyp
    // clears Pantographentyp again.
    ASSERT_TRUE(d.CurrentCategory().Tendertyp);
    d.SetFlag(&TKategorie::Pantographentyp, true);
    EXPECT_TRUE(d.CurrentCategory().Pantographentyp);
    EXPECT_FALSE(d.CurrentCategory().Tendertyp);
    d.SetFlag(&TKategorie::Tendertyp, true);
    EXPECT_FALSE(d.CurrentCategory().Pantographentyp);
    d.SetFlag(&TKategorie::Tendertyp, false); // unticking clears only itself
    EXPECT_FALSE(d.CurrentCategory().Tendertyp);
    EXPECT_FALSE(d.CurrentCategory().Pantographentyp);
}

TEST(CategoryDefinition, DependentCheckboxesFollowTheirMasters) {
    Collection c = Five();
    CategoryDefinition d(c);
    // Clearing Nummer and Lieferbarkeit disables their prefix and suffix and their from and until
    // boxes; mittelleiter false disables Mittelschleifer, and sammlerkatalog true enables
    // Sammlernummer.
    d.SetFlag(&TKategorie::Nummer, false);
    d.SetFlag(&TKategorie::Lieferbarkeit, false);
    d.mittelleiter = false;
    d.sammlerkatalog = true;
    EXPECT_FALSE(d.FlagEnabled(&TKategorie::NummerPraefix));
    EXPECT_FALSE(d.FlagEnabled(&TKategorie::NummerSuffix));
    EXPECT_FALSE(d.FlagEnabled(&TKategorie::LieferbarAb));
    EXPECT_FALSE(d.FlagEnabled(&TKategorie::LieferbarBis));
    EXPECT_FALSE(d.FlagEnabled(&TKategorie::Mittelschleifer));
    EXPECT_TRUE(d.FlagEnabled(&TKategorie::Sammlernummer));
    EXPECT_TRUE(d.FlagEnabled(&TKategorie::Firma));
    // A disabled checkbox keeps its flag.
    EXPECT_TRUE(d.CurrentCategory().NummerPraefix);
}

TEST(CategoryDefinition, ButtonNeedsAPictureOrAShortName) {
    Collection c = Five();
    CategoryDefinition d(c);
    ASSERT_TRUE(d.CurrentCategory().Buttonerz);
    // SetShortName keeps three letters of "Lokomotive" and returns true while the button can stay.
    // With an empty short name, the second argument, a picture, decides; without one it returns
    // false and clears Buttonerz.
    EXPECT_TRUE(d.SetShortName("Lokomotive", false));
    EXPECT_EQ(d.CurrentCategory().Kurz, "Lok");
    EXPECT_TRUE(d.CurrentCategory().Buttonerz);
    EXPECT_TRUE(d.SetShortName("", true)); // a picture is enough
    EXPECT_TRUE(d.CurrentCategory().Buttonerz);
    EXPECT_FALSE(d.SetShortName("", false));
    EXPECT_FALSE(d.CurrentCategory().Buttonerz);
}

TEST(CategoryDefinition, ExtraCaptionRules) {
    Collection c = Five();
    CategoryDefinition d(c);
    // The field number is 1-based: field 2 is stored in ZusatzB[1], and the returned text is what
    // the edit box shows.
    EXPECT_EQ(d.SetExtraCaption(2, "Bauart"), "Bauart");
    EXPECT_EQ(d.CurrentCategory().ZusatzB[1], "Bauart");
    EXPECT_EQ(d.SetExtraCaption(2, " "), " "); // one blank is not written
    EXPECT_EQ(d.CurrentCategory().ZusatzB[1], "Bauart");
    EXPECT_EQ(d.SetExtraCaption(2, ""), " "); // emptied: stored empty, shown as a blank
    EXPECT_EQ(d.CurrentCategory().ZusatzB[1], "");
    // SetExtraUsed is 1-based as well, so field 11 is Zusatz[10]. The numbers 12 and 0 lie outside
    // the fields; the test only checks that they are accepted and that 0 still returns its text.
    d.SetExtraUsed(11, true);
    EXPECT_TRUE(d.CurrentCategory().Zusatz[10]);
    d.SetExtraUsed(12, true); // no such field
    EXPECT_EQ(d.SetExtraCaption(0, "x"), "x");
}

TEST(CategoryDefinition, ForAllCopiesTheCaptionAndAsksAsNeeded) {
    // Each case sets D's caption of field 3 beforehand, scripts the prompter's answers, and lists
    // the texts that must be shown, in order.
    struct Case {
        const char* what;
        const char* otherCaption; // caption of field 3 in category D before
        std::deque<Answer> answers;
        const char* expectedD;
        bool expectedActive;
        std::vector<std::string> expectedTexts;
    };
    const Case cases[] = {
        {"unused elsewhere, not activated",
         "  ",
         {Answer::No},
         "Spur",
         false,
         {kForAllActivateQuestion, kForAllDefined}},
        {"unused elsewhere, activated",
         "",
         {Answer::Yes},
         "Spur",
         true,
         {kForAllActivateQuestion, kForAllActivated}},
        {"used elsewhere, overwrite refused", "Alt", {Answer::No}, "Alt", false, {kForAllOverwriteQuestion}},
        {"used elsewhere, overwritten",
         "Alt",
         {Answer::Yes, Answer::Yes},
         "Spur",
         true,
         {kForAllOverwriteQuestion, kForAllActivateQuestion, kForAllActivated}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Collection c = Five();
        // Field 3 lives at index 2 of both ZusatzB and Zusatz.
        c.categories[3].ZusatzB[2] = k.otherCaption;
        CategoryDefinition d(c);
        // B is the entry that ForAll copies from; A and D are checked for the caption and the
        // activation, while B's own Zusatz[2] stays unset.
        d.Select(1);
        d.SetExtraCaption(3, "Spur");
        test::ScriptedPrompter p;
        p.answers = k.answers;
        d.ForAll(3, "Spur", p);
        EXPECT_EQ(p.shown, k.expectedTexts);
        EXPECT_EQ(d.Entries()[3].Kategorie->ZusatzB[2], k.expectedD);
        EXPECT_EQ(d.Entries()[3].Kategorie->Zusatz[2], k.expectedActive);
        EXPECT_EQ(d.Entries()[0].Kategorie->Zusatz[2], k.expectedActive);
        EXPECT_FALSE(d.Entries()[1].Kategorie->Zusatz[2]); // the entry itself keeps its flag
    }
}

TEST(CategoryDefinition, ACollectionWithoutCategoriesStartsWithStandardInNewCategoryMode) {
    Collection c;
    c.AppendArticle()->Kategorie = 1;
    // A collection without categories opens with a single "Standard" entry in new-category mode.
    // The entry cannot be deleted because it is the only one, and it is not marked, even though an
    // article carries 1.
    CategoryDefinition d(c);
    ASSERT_EQ(d.Count(), 1u);
    EXPECT_TRUE(d.NewCategoryMode());
    EXPECT_EQ(d.CurrentCategory().Name, "Standard");
    EXPECT_FALSE(d.Entries()[0].HatArtikel);
    EXPECT_FALSE(d.CanDeleteCurrent()); // the only entry
    d.SetShortName("", false);
    ASSERT_FALSE(d.CurrentCategory().Buttonerz);
    // Apply derives the short name "Sta" from the name and sets the button again, although
    // SetShortName had cleared it; the article keeps number 1.
    d.Apply(c);
    ASSERT_EQ(c.categories.size(), 1u);
    EXPECT_EQ(c.categories[0].Kurz, "Sta");
    EXPECT_TRUE(c.categories[0].Buttonerz);
    EXPECT_EQ(c.categories[0].KatNummer, 1);
    EXPECT_EQ(ArticleNumbers(c), (std::vector<int32_t>{1}));
}

TEST(CategoryDefinition, NameExitInNewCategoryModeKeepsATypedShortName) {
    Collection c;
    CategoryDefinition d(c);
    d.SetShortName("Dm", false);
    // NameExit leaves new-category mode and takes the name, but keeps a short name typed earlier
    // instead of deriving one; a name of blanks leaves the name unchanged.
    d.NameExit("Dampfloks");
    EXPECT_FALSE(d.NewCategoryMode());
    EXPECT_EQ(d.CurrentCategory().Name, "Dampfloks");
    EXPECT_EQ(d.CurrentCategory().Kurz, "Dm");
    d.NameExit("   "); // an empty name keeps the old one
    EXPECT_EQ(d.CurrentCategory().Name, "Dampfloks");
}

TEST(CategoryDefinition, GaugeIsSelectedByTextOrIndexAndKeptWhenUnchanged) {
    struct Case {
        const char* gauge;
        int index;
        int shown;
    };
    // Each case gives the gauge text, the stored index and the list index shown. With the index 77
    // outside the list, the text "H0" picks 3, and empty text with -1 shows nothing. Apply without
    // a change keeps both stored values exactly, even 77.
    for (const Case& k : {Case{"H0", 3, 3}, Case{"H0/00", 3, 3}, Case{"TT", 4, 4}, Case{"H0m", 8, 8},
                          Case{"", -1, -1}, Case{"H0", 77, 3}}) {
        SCOPED_TRACE(k.gauge);
        Collection c;
        c.gauge = k.gauge;
        c.gaugeIndex = k.index;
        CategoryDefinition d(c);
        EXPECT_EQ(d.gaugeSelection, k.shown);
        d.Apply(c);
        EXPECT_EQ(c.gauge, k.gauge);
        EXPECT_EQ(c.gaugeIndex, k.index);
    }
    Collection c;
    c.gauge = "H0";
    c.gaugeIndex = 3;
    CategoryDefinition d(c);
    // Choosing list index 5 stores its text "N" together with index 5, and the two switches become
    // MittelleiterAktiv and SammlerkatalogAktiv.
    d.gaugeSelection = 5;
    d.mittelleiter = true;
    d.sammlerkatalog = true;
    d.Apply(c);
    EXPECT_EQ(c.gauge, "N");
    EXPECT_EQ(c.gaugeIndex, 5);
    EXPECT_TRUE(c.MittelleiterAktiv);
    EXPECT_TRUE(c.SammlerkatalogAktiv);
}

TEST(CategoryDefinition, NewAndDeletedCategories) {
    Collection c = Five();
    CategoryDefinition d(c);
    d.Select(0);
    // DeleteCurrent refuses an entry that holds articles and returns false; after B is deleted,
    // the next entry, C, is current.
    EXPECT_FALSE(d.DeleteCurrent()); // A holds articles
    d.Select(1);
    EXPECT_TRUE(d.DeleteCurrent()); // B holds none
    EXPECT_EQ(d.CurrentCategory().Name, "C");
    // AddEntry appends an entry named kNewCategoryName with AlteNummer 0 and makes it current.
    d.AddEntry();
    EXPECT_EQ(d.CurrentCategory().Name, kNewCategoryName);
    EXPECT_EQ(d.Entries().back().AlteNummer, 0);
    d.NameExit("Figuren");
    d.Apply(c);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"A1", "C2", "D3", "E4", "Figuren5"}));
    // C's article moves to 2; 0 matches the new entry's old number 0 but stays where it was.
    EXPECT_EQ(ArticleNumbers(c), (std::vector<int32_t>{1, 2, 1, 0, 9}));
}

TEST(CategoryDefinition, PictogramNamesRelativeToTheProgramFolder) {
    const std::filesystem::path program = "/opt/kv/bin";
    // A path under the program folder is stored relative, with backslashes. "bin2" only shares a
    // prefix of the folder's text, so it stays absolute, and off Windows a path that differs in
    // case is not under the folder.
    EXPECT_EQ(StoredPictogramName("/opt/kv/bin/ICO/lok.bmp", program), "ICO\\lok.bmp");
    EXPECT_EQ(StoredPictogramName("/opt/kv/bin2/lok.bmp", program), "/opt/kv/bin2/lok.bmp");
#ifndef _WIN32
    EXPECT_EQ(StoredPictogramName("/OPT/kv/bin/ICO/lok.bmp", program), "/OPT/kv/bin/ICO/lok.bmp");
#endif
    // PictogramPath joins a relative stored name to the program folder, with the backslash taken
    // as a separator, and returns an absolute name unchanged.
    EXPECT_EQ(PictogramPath("ICO\\lok.bmp", program), std::filesystem::path("/opt/kv/bin/ICO/lok.bmp"));
    EXPECT_EQ(PictogramPath("/home/u/x.bmp", program), std::filesystem::path("/home/u/x.bmp"));
    Collection c = Five();
    CategoryDefinition d(c);
    // ChooseIcon stores the name in the same relative form, and RemoveIcon empties it.
    d.ChooseIcon("/opt/kv/bin/ICO/gleis.bmp", program);
    EXPECT_EQ(d.CurrentCategory().Piktogramm, "ICO\\gleis.bmp");
    d.RemoveIcon();
    EXPECT_EQ(d.CurrentCategory().Piktogramm, "");
}
