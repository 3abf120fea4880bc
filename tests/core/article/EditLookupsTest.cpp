/*
 * Tests the helpers behind the edit window's lookup boxes. They decide which numbered THilfsDBList
 * feeds each edit for a LookupContext, which items a box offers and how typed values are learned
 * into a list. They also pair short and long texts for manufacturers, dealers and railways and
 * handle picture paths and online picture searches. Lists supplies the default address and lookup
 * lists; tests add entries by list number and read them back through Names. Several tests pin that
 * list numbers missing from the loaded lists, or gauges out of range, give empty results rather
 * than throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/article/EditLookups.h"
#include "core/records/TKategorie.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"

using namespace kv;

namespace {

// Each test that builds Lists starts from the default lists, so the list numbers used below index
// into those.
struct Lists {
    TAddressLists addresses;
    THilfsDBLists lookups;
    Lists() { CreateDefaultLists(addresses, lookups); }
};

// Names come back in list order, so comparisons also check the sort order.
std::vector<std::string> Names(const THilfsDBList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Items(i).Name);
    return out;
}

} // namespace

// Gauge lists come in blocks of five per gauge starting at 29, so gauge 2 gives EingabeIB 39 and
// EingabeKupplung 43. EingabeIBErs and EingabeSBErs share the third list of each block.
TEST(EditLookups, ListNumberOfEveryLookupEditForEachGauge) {
    LookupContext c;
    for (int g = 0; g < kGauges; ++g) {
        c.gauge = g;
        EXPECT_EQ(LookupListNumber("EingabeIB", c), 29 + 5 * g);
        EXPECT_EQ(LookupListNumber("EingabeSB", c), 30 + 5 * g);
        EXPECT_EQ(LookupListNumber("EingabeIBErs", c), 31 + 5 * g);
        EXPECT_EQ(LookupListNumber("EingabeSBErs", c), 31 + 5 * g);
        EXPECT_EQ(LookupListNumber("EingabeMittelschleifer", c), 32 + 5 * g);
        EXPECT_EQ(LookupListNumber("EingabeKupplung", c), 33 + 5 * g);
    }
    // Gauge 8 gives 33 + 5 * 8 = 73; 9 and -1 lie outside the gauge range and give no list.
    c.gauge = 8;
    EXPECT_EQ(LookupListNumber("EingabeKupplung", c), 73); // the last default list
    c.gauge = 9;                                           // a gauge out of range has no list
    EXPECT_EQ(LookupListNumber("EingabeKupplung", c), std::nullopt);
    c.gauge = -1;
    EXPECT_EQ(LookupListNumber("EingabeIB", c), std::nullopt);

    // These edits map to one list whatever the gauge; c still holds gauge -1 here, so the fixed
    // lists need no valid gauge.
    const std::pair<const char*, int> fixed[] = {{"EingabeEpoche", 0},
                                                 {"EingabeModellart", 3},
                                                 {"EingabeSignalbegriffe", 16},
                                                 {"EingabeVorsignalbegriffe", 17},
                                                 {"EingabeAchsfolge", 18},
                                                 {"EingabeAchsfolgeTender", 19},
                                                 {"EingabeFarbe", 22},
                                                 {"EingabeAufbewahrungsort", 23},
                                                 {"EingabeKupplungsart", 24},
                                                 {"EingabeVerbesserung", 25},
                                                 {"EingabeDigitalschnittstelle", 26},
                                                 {"EingabeDecoder", 27},
                                                 {"EingabeLichtwechsel", 28}};
    for (auto [edit, list] : fixed) EXPECT_EQ(LookupListNumber(edit, c), list) << edit;

    // The tender edit uses list 20, or 21 when the context marks a pantograph. The railway edit
    // uses whatever number railwayList holds, 2 for Bahnen::Amerika and 1 for Bahnen::Europa.
    EXPECT_EQ(LookupListNumber("EingabeTendertyp", c), 20);
    c.pantograph = true;
    EXPECT_EQ(LookupListNumber("EingabeTendertyp", c), 21);
    c.railwayList = RailwayListNumber(Bahnen::Amerika);
    EXPECT_EQ(LookupListNumber("EingabeBahngesellschaft_Ur", c), 2);
    EXPECT_EQ(RailwayListNumber(Bahnen::Europa), 1);
    // EingabeNummer maps to no list, and every name returned by LookupEdits passes IsLookupEdit.
    EXPECT_EQ(LookupListNumber("EingabeNummer", c), std::nullopt);
    EXPECT_FALSE(IsLookupEdit("EingabeFirma")); // fed by the address book, not a lookup list
    for (std::string_view e : LookupEdits()) EXPECT_TRUE(IsLookupEdit(e));
}

// Kind bits are tested in a fixed order and the list of the first set bit wins, with 11 when no
// tested bit has a list of its own. For example kKatLaternen | kKatSignale gives 13 while
// kKatSignale alone gives 14, so kKatLaternen is tested first.
TEST(EditLookups, KindListFollowsTheFirstSetBitInItsOrder) {
    const std::pair<int32_t, int> cases[] = {
        {kKatArtLok | kKatArtGleis, 4}, // locomotives are tested before track
        {kKatArtSchmalspur, 11},        // narrow gauge alone has no kind list
        {0, 11},
        {kKatArtZubehoer, 11},
        {kKatArtTriebwagen, 5},
        {kKatArtPersonenwagen, 6},
        {kKatArtGueterwagen, 7},
        {kKatArtGleis | kKatArtSonderfzg, 9}, // track before special vehicles
        {kKatArtOberleitung, 10},
        {kKatArtElektronik | kKatArtSonderfzg, 12},
        {kKatArtSonderfzg | kKatArtAutos, 8},
        {kKatArtAutos | kKatLaternen, 15},
        {kKatLaternen | kKatSignale, 13},
        {kKatSignale, 14}};
    for (auto [bits, list] : cases) EXPECT_EQ(KindListNumber(bits), list) << bits;

    // The gauge, the railway list for the region and the category's kind bits and pantograph flag
    // all end up in one context.
    TKategorie k;
    k.KatArt = kKatArtLok | kKatArtGleis;
    k.Pantographentyp = true;
    LookupContext c = LookupContextFor(EditMode::Change, 3, Bahnen::Amerika, &k);
    EXPECT_EQ(LookupListNumber("EingabeType", c), 4);
    EXPECT_EQ(LookupListNumber("EingabeTendertyp", c), 21);
    EXPECT_EQ(c.railwayList, 2);
    EXPECT_EQ(c.gauge, 3);
}

// In Search mode the kind edit offers the names from all kind lists merged and sorted, while list
// 16, not a kind list, is left out. In New mode it offers only the list chosen by katArt.
TEST(EditLookups, TemplatesOfferTheMergedKindsSorted) {
    Lists l;
    l.lookups.Items(9).AddNew().Name = "weiche";
    l.lookups.Items(4).AddNew().Name = "Dampflok";
    l.lookups.Items(15).AddNew().Name = "Bus";
    l.lookups.Items(16).AddNew().Name = "Hp0"; // not a kind list
    LookupContext c;
    c.mode = EditMode::Search;
    EXPECT_EQ(LookupItems(l.lookups, "EingabeType", c),
              (std::vector<std::string>{"Bus", "Dampflok", "weiche"}));
    c.mode = EditMode::New;
    c.katArt = kKatArtGleis;
    EXPECT_EQ(LookupItems(l.lookups, "EingabeType", c), std::vector<std::string>{"weiche"});
}

// Learning compares ASCII case-insensitively and ignores empty text. A new name is added with an
// empty Kuerzel, the list is left sorted, and the result tells whether the list changed.
TEST(EditLookups, LearningAddsOnlyNewValuesSortedAndNeverInTemplates) {
    Lists l;
    THilfsDBList& farben = l.lookups.Items(22);
    farben.AddNew().Name = "rot";
    farben.AddNew().Name = "gelb";
    LookupContext c;
    EXPECT_FALSE(LearnLookupValue(l.lookups, "EingabeFarbe", c, "Rot")); // ASCII case is ignored
    EXPECT_FALSE(LearnLookupValue(l.lookups, "EingabeFarbe", c, ""));
    EXPECT_TRUE(LearnLookupValue(l.lookups, "EingabeFarbe", c, "Blau"));
    EXPECT_EQ(Names(farben), (std::vector<std::string>{"Blau", "gelb", "rot"}));
    EXPECT_EQ(farben.Items(0).Kuerzel, "");

    // Search, filter and confirm never learn, for the kind edit as well, so the colour list stays
    // at three items.
    for (EditMode m : {EditMode::Search, EditMode::Filter, EditMode::Confirm}) {
        c.mode = m;
        EXPECT_FALSE(LearnLookupValue(l.lookups, "EingabeFarbe", c, "gr")) << static_cast<int>(m);
        EXPECT_FALSE(LearnLookupValue(l.lookups, "EingabeType", c, "Dampf"));
    }
    EXPECT_EQ(farben.Count(), 3);

    // In Change mode the kind edit learns into the list chosen by katArt, 7 for
    // kKatArtGueterwagen.
    c.mode = EditMode::Change;
    c.katArt = kKatArtGueterwagen;
    EXPECT_TRUE(LearnLookupValue(l.lookups, "EingabeType", c, "Kesselwagen"));
    EXPECT_EQ(Names(l.lookups.Items(7)), std::vector<std::string>{"Kesselwagen"});
    EXPECT_FALSE(LearnLookupValue(l.lookups, "EingabeNummer", c, "123")); // no lookup edit
}

TEST(EditLookups, AListNumberTheLoadedListsLackGivesNothingAndNeverThrows) {
    // An older or restored file with fewer lists: only the first 23 are there.
    THilfsDBLists few;
    // Only lists 0 to 22 exist, so the gauge lists from 29 up and list 28 are missing while colour
    // list 22 is present.
    for (int i = 0; i < 23; ++i) few.AddList("L" + std::to_string(i), false);
    LookupContext c;
    c.gauge = 2;
    // Missing lists, gauge 42 and empty list sets must give empty results or false without
    // throwing; learning into the present list 22 still succeeds.
    EXPECT_NO_THROW({
        EXPECT_TRUE(LookupItems(few, "EingabeIB", c).empty());
        EXPECT_FALSE(LearnLookupValue(few, "EingabeIB", c, "Birne"));
        EXPECT_FALSE(LearnLookupValue(few, "EingabeLichtwechsel", c, "rot/weiss"));
        EXPECT_TRUE(LearnLookupValue(few, "EingabeFarbe", c, "rot"));
        c.gauge = 42;
        EXPECT_FALSE(LearnLookupValue(few, "EingabeKupplung", c, "NEM"));
        c.mode = EditMode::Filter;
        EXPECT_TRUE(LookupItems(few, "EingabeType", c).empty());
        THilfsDBLists none;
        EXPECT_TRUE(RailwayItems(none, 1).longTexts.empty());
        EXPECT_EQ(RailwayLongName(none, 2, "DB", "III"), "");
        TAddressLists noAddresses;
        EXPECT_TRUE(ManufacturerItems(noAddresses).shortTexts.empty());
        EXPECT_TRUE(DealerItems(noAddresses).empty());
        EXPECT_EQ(ManufacturerLongName(noAddresses, "mae"), "");
    });
}

// Manufacturers come from address list 0 and dealers from list 1. Short and long texts are
// returned as two parallel vectors, and an empty short text keeps its slot so indexes stay
// aligned.
TEST(EditLookups, ManufacturersDealersAndRailwaysComeAsParallelItems) {
    Lists l;
    TAddress& m1 = l.addresses.Items(0).AddNew();
    m1.Kuerzel = "mae";
    m1.Anzeigename = "Maerkel";
    TAddress& m2 = l.addresses.Items(0).AddNew();
    m2.Anzeigename = "Nur Langname";
    l.addresses.Items(1).AddNew().Anzeigename = "Spielwaren Kurz";
    THilfsDBList& eu = l.lookups.Items(1);
    // The second text holds the short code, optionally followed by ';' and a further value.
    eu.Add(std::make_unique<THilfsDB>("Deutsche Bundesbahn", "DB;III"));
    eu.Add(std::make_unique<THilfsDB>("Deutsche Bahn AG", "DB"));

    PairedItems m = ManufacturerItems(l.addresses);
    EXPECT_EQ(m.shortTexts, (std::vector<std::string>{"mae", ""}));
    EXPECT_EQ(m.longTexts, (std::vector<std::string>{"Maerkel", "Nur Langname"}));
    EXPECT_EQ(DealerItems(l.addresses), std::vector<std::string>{"Spielwaren Kurz"});
    PairedItems r = RailwayItems(l.lookups, 1);
    EXPECT_EQ(r.shortTexts, (std::vector<std::string>{"DB", "DB"}));
    EXPECT_EQ(r.longTexts, (std::vector<std::string>{"Deutsche Bundesbahn", "Deutsche Bahn AG"}));

    // Short codes match ignoring case. A railway entry with a value after ';' matches only that
    // value, and one without matches any, so "db" with "IV" finds the second entry.
    EXPECT_EQ(ManufacturerLongName(l.addresses, "MAE"), "Maerkel");
    EXPECT_EQ(ManufacturerLongName(l.addresses, "xyz"), "");
    EXPECT_EQ(RailwayLongName(l.lookups, 1, "DB", "III"), "Deutsche Bundesbahn");
    EXPECT_EQ(RailwayLongName(l.lookups, 1, "db", "IV"), "Deutsche Bahn AG");
    EXPECT_EQ(RailwayLongName(l.lookups, 1, "SBB", "III"), "");
    EXPECT_EQ(RailwayLongName(l.lookups, 2, "DB", "III"), ""); // the other continent

    // Duplicates are found ignoring case. The address passed third is skipped, so an address
    // keeping its own code is no duplicate, and an empty code never clashes.
    EXPECT_EQ(
        DuplicateKuerzelMessage(l.addresses.Items(0), "MAE", nullptr),
        std::string(
            "An address with the short code \"MAE\" already exists. Please choose another short code."));
    EXPECT_EQ(DuplicateKuerzelMessage(l.addresses.Items(0), "mae", &m1), std::nullopt); // itself
    EXPECT_EQ(DuplicateKuerzelMessage(l.addresses.Items(0), "fl", nullptr), std::nullopt);
    EXPECT_EQ(DuplicateKuerzelMessage(l.addresses.Items(0), "", nullptr), std::nullopt);
}

TEST(EditLookups, PictureFolderRuleComparesCanonicalPathsExactly) {
    namespace fs = std::filesystem;
    // A fresh temporary tree with two folders that differ only in letter case, plus a third; it is
    // removed again at the end.
    const fs::path root = fs::temp_directory_path() / "kv_editlookups_pics";
    fs::remove_all(root);
    fs::create_directories(root / "Loks");
    fs::create_directories(root / "LOKS");
    fs::create_directories(root / "other");
    for (const char* f : {"Loks/a.jpg", "LOKS/a.jpg", "other/b.jpg"}) std::ofstream(root / f) << "x";
    const fs::path pics = root / "Loks";

    // Paths inside the picture folder are stored as the bare file name, and others keep their full
    // path. Both sides are compared in canonical form, so "other/../Loks" and a trailing separator
    // still match.
    EXPECT_EQ(PictureFieldValue(root / "Loks" / "a.jpg", pics), "a.jpg");
    EXPECT_EQ(PictureFieldValue(root / "Loks" / "a.jpg", root / "Loks/"), "a.jpg");
    EXPECT_EQ(PictureFieldValue(root / "other" / ".." / "Loks" / "a.jpg", pics), "a.jpg");
    // Another spelling is another folder on this system.
    EXPECT_EQ(PictureFieldValue(root / "LOKS" / "a.jpg", pics), (root / "LOKS" / "a.jpg").string());
    EXPECT_EQ(PictureFieldValue(root / "other" / "b.jpg", pics), (root / "other" / "b.jpg").string());
    // An empty picture folder keeps every path in full.
    EXPECT_EQ(PictureFieldValue(root / "Loks" / "a.jpg", fs::path()), (root / "Loks" / "a.jpg").string());

    // Empty or relative names open the dialog in the picture folder with the name as typed,
    // subfolder part included. An absolute path opens in its own folder with just the file name.
    PictureDialogStart s = PictureDialogStartFor("", pics);
    EXPECT_EQ(s.folder, pics);
    EXPECT_EQ(s.fileName, "");
    s = PictureDialogStartFor("x", pics);
    EXPECT_EQ(s.folder, pics);
    EXPECT_EQ(s.fileName, "x");
    s = PictureDialogStartFor("sub/lok.jpg", pics);
    EXPECT_EQ(s.folder, pics);
    EXPECT_EQ(s.fileName, "sub/lok.jpg");
    s = PictureDialogStartFor((root / "other" / "b.jpg").string(), pics);
    EXPECT_EQ(s.folder, root / "other");
    EXPECT_EQ(s.fileName, "b.jpg");
    fs::remove_all(root);
}

// Default inputs make a search due: New mode with its option on, connected, no search done and no
// pictures. Each row changes one input from there. A name like "inet_1.jpg" in bild2 blocks the
// search but an own picture in bild1 does not, and skipping the connection test lets it run
// offline.
TEST(EditLookups, AutomaticPictureSearchConditions) {
    AutoSearchInputs in;
    EXPECT_TRUE(AutoPictureSearchDue(in));
    struct Case {
        const char* what;
        void (*change)(AutoSearchInputs&);
        bool due;
    };
    const Case cases[] = {
        {"search done", [](AutoSearchInputs& i) { i.searchDone = true; }, false},
        {"new, option off", [](AutoSearchInputs& i) { i.onlineNew = false; }, false},
        {"change, option off", [](AutoSearchInputs& i) { i.mode = EditMode::Change; }, false},
        {"change, option on",
         [](AutoSearchInputs& i) {
             i.mode = EditMode::Change;
             i.onlineChange = true;
         },
         true},
        {"confirm",
         [](AutoSearchInputs& i) {
             i.mode = EditMode::Confirm;
             i.onlineChange = true;
         },
         false},
        {"search", [](AutoSearchInputs& i) { i.mode = EditMode::Search; }, false},
        {"filter", [](AutoSearchInputs& i) { i.mode = EditMode::Filter; }, false},
        {"fetched picture 2", [](AutoSearchInputs& i) { i.bild2 = "inet_1.jpg"; }, false},
        {"own picture 1", [](AutoSearchInputs& i) { i.bild1 = "lok.jpg"; }, true},
        {"offline", [](AutoSearchInputs& i) { i.connected = false; }, false},
        {"offline, test skipped",
         [](AutoSearchInputs& i) {
             i.connected = false;
             i.skipConnectionTest = true;
         },
         true}};
    for (const Case& c : cases) {
        AutoSearchInputs i;
        c.change(i);
        EXPECT_EQ(AutoPictureSearchDue(i), c.due) << c.what;
    }
}

// Each Start yields at most one result. Finished with nothing running gives nothing, NotFound ends
// the search so the following Finished is ignored, and Finished with an empty name counts as not
// found.
TEST(EditLookups, OneResultPerSearchAndWhereItGoes) {
    EditPictureSearch s;
    EXPECT_EQ(s.Finished("stray.jpg"), std::nullopt); // nothing running
    s.Start(PictureSearchTarget::Picture2);
    EXPECT_TRUE(s.Running());
    auto r = s.NotFound();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->found);
    EXPECT_EQ(s.Finished(""), std::nullopt); // the OnFinished after OnNotFound is ignored

    s.Start(PictureSearchTarget::Automatic);
    r = s.Finished(""); // a failed connection
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->found);

    s.Start(PictureSearchTarget::Picture1);
    r = s.Finished("inet_7.jpg");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->found);
    EXPECT_EQ(r->name, "inet_7.jpg");
    EXPECT_FALSE(s.Running());

    // Picture1 and Picture2 fill their own field here. Automatic fills field 1 when it is empty,
    // else field 2 when that is empty, else nothing.
    EXPECT_EQ(PictureFieldForResult(PictureSearchTarget::Picture1, "a", "b"), 1);
    EXPECT_EQ(PictureFieldForResult(PictureSearchTarget::Picture2, "", ""), 2);
    EXPECT_EQ(PictureFieldForResult(PictureSearchTarget::Automatic, "", ""), 1);
    EXPECT_EQ(PictureFieldForResult(PictureSearchTarget::Automatic, "a", ""), 2);
    EXPECT_EQ(PictureFieldForResult(PictureSearchTarget::Automatic, "a", "b"), std::nullopt);
    // A trailing " - Online" is removed from the caption, and a caption without it is returned
    // unchanged.
    EXPECT_EQ(CaptionWithoutOnline("Artikel - Online"), "Artikel");
    EXPECT_EQ(CaptionWithoutOnline("Artikel"), "Artikel");
}
