// Article and category records: defaults, copying, chains, marks and the field table.
#include <gtest/gtest.h>

#include <set>

#include "core/records/ArticleChain.h"
#include "core/records/FieldTable.h"
#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"
#include "core/text/DateTime.h"

using namespace kv;

TEST(TDaten, NewRecordHasTheDefaults) {
    TDaten d;
    const double today = Today();
    EXPECT_EQ(d.Kategorie, 1);
    EXPECT_EQ(d.Stueck, 1);
    EXPECT_TRUE(d.Lieferbar);
    EXPECT_TRUE(d.Originalverpackung);
    EXPECT_FALSE(d.Alterung);
    EXPECT_EQ(d.Zustand, 0);
    for (double v : {d.Kaufdatum, d.Wartung, d.Angelegt, d.Geaendert}) EXPECT_EQ(v, today);
    // Casting through long long drops any fraction, so this equality holds only if Today() is a
    // whole day; the four date fields above therefore carry no time of day either.
    EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today))); // no time part
    EXPECT_EQ(d.Text, nullptr);
    EXPECT_EQ(d.Naechster, nullptr);
}

// Assign copies the plain fields in every case but touches the text block only when both source
// and target own one, so a target without a block stays without one.
TEST(TDaten, AssignCopiesTextOnlyWhenBothHaveABlock) {
    TDaten src;
    src.Firma = "BW";
    src.Zusatz[10] = "x";
    src.Inventarnummer = "7";
    src.EnsureText().Text = "hello";

    TDaten noBlock;
    noBlock.Assign(src);
    EXPECT_EQ(noBlock.Firma, "BW");
    EXPECT_EQ(noBlock.Zusatz[10], "x");
    EXPECT_EQ(noBlock.Inventarnummer, "7");
    EXPECT_EQ(noBlock.Text, nullptr);

    TDaten withBlock;
    withBlock.EnsureText().Text = "old";
    withBlock.Assign(src);
    EXPECT_EQ(withBlock.Text->Text, "hello");
    // The copied block is re-pointed at its new owner: Artikel refers to withBlock, not to src.
    EXPECT_EQ(withBlock.Text->Artikel, &withBlock);

    TDaten srcNoBlock;
    withBlock.Assign(srcNoBlock);
    EXPECT_EQ(withBlock.Text->Text, "hello"); // target keeps its text
}

// TotalValue is Preis times Stueck: 120 × 3 = 360, and 0 once Stueck is 0, the same state that
// makes IsWishModel true.
TEST(TDaten, DerivedValues) {
    TDaten d;
    d.Preis = 120;
    d.Kaufpreis = 0;
    d.Stueck = 3;
    EXPECT_FALSE(d.HasIncreaseInValue()); // shown as "---", never a division by zero
    EXPECT_EQ(d.TotalValue(), 360);
    d.Kaufpreis = 80;
    // With Preis 120 and Kaufpreis 80, the expected 50 is (120 − 80) / 80 = 0.5 expressed as a
    // percentage.
    EXPECT_DOUBLE_EQ(d.IncreaseInValue(), 50.0);
    d.Stueck = 0;
    EXPECT_TRUE(d.IsWishModel());
    EXPECT_EQ(d.TotalValue(), 0);
}

namespace {
// Order walks either the stored chain (First, then Naechster) or the display chain (DisplayFirst,
// then AnzeigeNaechster) and collects each Nummer, so both orders can be compared as plain lists.
std::vector<std::string> Order(const ArticleChain& c, bool display) {
    std::vector<std::string> out;
    for (ArticleHandle h = display ? c.DisplayFirst() : c.First(); h;
         h = display ? h->AnzeigeNaechster : h->Naechster)
        out.push_back(h->Nummer);
    return out;
}
// Make creates and names an article without linking it; it shows up in neither chain until
// LinkAfter or PutFirst places it.
ArticleHandle Make(ArticleChain& c, const char* n) {
    ArticleHandle h = c.Create();
    h->Nummer = n;
    return h;
}
} // namespace

TEST(ArticleChain, LinkPutFirstAndUnlinkKeepBothChainsConsistent) {
    ArticleChain c;
    ArticleHandle a = Make(c, "a"), b = Make(c, "b"), x = Make(c, "x");
    // A null predecessor puts the article at the head, and each link is expected to appear in the
    // display chain in the same place.
    c.LinkAfter(nullptr, a);
    c.LinkAfter(a, b);
    EXPECT_EQ(Order(c, false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Order(c, true), (std::vector<std::string>{"a", "b"}));

    c.PutFirst(x);
    EXPECT_EQ(Order(c, false), (std::vector<std::string>{"x", "a", "b"}));
    EXPECT_EQ(Order(c, true), (std::vector<std::string>{"x", "a", "b"}));
    EXPECT_EQ(c.Count(), 3u);

    c.Unlink(x); // the head: the stored chain starts at its successor
    EXPECT_EQ(c.First(), a);
    EXPECT_EQ(a->Vorheriger, nullptr);
    // An unlinked article has both of its forward pointers cleared, so no walk can reach the chain
    // through it.
    EXPECT_EQ(x->Naechster, nullptr);
    EXPECT_EQ(x->AnzeigeNaechster, nullptr);
    c.Unlink(b);
    c.Unlink(a);
    // Once the last two are unlinked, both chains are empty and Count is 0, although a, b and x
    // still exist.
    EXPECT_TRUE(c.Empty());
    EXPECT_EQ(c.DisplayFirst(), nullptr);
    EXPECT_EQ(c.Count(), 0u);

    c.Destroy(x); // freeing unlinked articles is fine; the others stay valid
    EXPECT_EQ(a->Nummer, "a");
}

TEST(ArticleChain, ReorderRebuildsStoredAndDisplayOrder) {
    ArticleChain c;
    ArticleHandle prev = nullptr;
    std::vector<ArticleHandle> hs;
    for (const char* n : {"1", "2", "3", "4"}) {
        ArticleHandle h = Make(c, n);
        c.LinkAfter(prev, h);
        prev = h;
        hs.push_back(h);
    }
    // Reorder takes every linked handle in the wanted order and rebuilds the stored chain, the
    // display chain and the back pointers together.
    c.Reorder({hs[3], hs[1], hs[0], hs[2]});
    EXPECT_EQ(Order(c, false), (std::vector<std::string>{"4", "2", "1", "3"}));
    EXPECT_EQ(Order(c, true), (std::vector<std::string>{"4", "2", "1", "3"}));
    // "3" now follows "1", so its Vorheriger must be that article, not "2" as before.
    EXPECT_EQ(hs[2]->Vorheriger, hs[0]);
}

TEST(TKategorie, DefaultsAndDeepAssign) {
    TKategorie k;
    EXPECT_EQ(k.Name, "Standard");
    ASSERT_EQ(k.Zellen.size(), 1u);
    EXPECT_EQ(k.Zellen[0], (TZelle{0, 100, kLinksbuendig}));
    // KategorieFlags gives member pointers; a new category has each flag true except
    // Pantographentyp.
    for (const KategorieFlag& f : KategorieFlags())
        EXPECT_EQ(k.*f.member, f.name != "Pantographentyp") << f.name;
    // The test fixes the flag count at 85, so adding or removing a flag means changing this
    // number.
    EXPECT_EQ(KategorieFlags().size(), 85u);
    EXPECT_FALSE(k.UsesAnyExtraField());
    EXPECT_TRUE(k.Reserve1 && k.Reserve2);

    TKategorie src;
    src.Name = "Loks";
    src.Zellen = {{1, 30, 2}, {10, 70, 0}};
    src.Marke.Compute(src.Zellen);
    src.ZusatzB[2] = "Decoder";
    TKategorie copy;
    copy.Assign(src);
    EXPECT_EQ(copy.Name, "Loks");
    EXPECT_EQ(copy.ZusatzB[2], "Decoder");
    EXPECT_FALSE(copy.Marke.Baureihe); // keeps its own marks
    // Changing the copy's cell must leave src at 30, so after Assign the two categories hold
    // separate cell lists.
    copy.Zellen[0].Spaltenbreite = 99;
    EXPECT_EQ(src.Zellen[0].Spaltenbreite, 30);
}

TEST(TKatMarke, MarksFollowTheLayout) {
    TKatMarke m;
    // Each of these eight cells turns on one of the eight marks checked below; only the first
    // value of each cell differs.
    m.Compute({{2, 1, 0}, {4, 1, 0}, {10, 1, 0}, {16, 1, 0}, {9, 1, 0}, {13, 1, 0}, {46, 1, 0}, {47, 1, 0}});
    EXPECT_TRUE(m.NummerPraefix && m.NummerSuffix && m.Baureihe && m.Farbe && m.Bahngesell && m.Art &&
                m.Wappen && m.Name);
    // Computing again from a layout without those cells yields a value equal to a default
    // TKatMarke, so Compute starts afresh rather than adding to earlier marks.
    m.Compute({{12, 100, 0}});
    EXPECT_EQ(m, TKatMarke{});
}

TEST(TKategorieCache, SwappingMovesAllThreeFieldsAndSharesTheCategory) {
    TKategorieCache a, b, tmp;
    a.Kategorie->Name = "A";
    a.AlteNummer = 1;
    a.HatArtikel = true;
    b.Kategorie->Name = "B";
    b.AlteNummer = 2;
    // The three Assign calls swap a and b through tmp; the last check shows Assign makes b share
    // tmp's Kategorie pointer instead of holding a category of its own.
    tmp.Assign(a);
    a.Assign(b);
    b.Assign(tmp);
    EXPECT_EQ(a.Kategorie->Name, "B");
    EXPECT_EQ(a.AlteNummer, 2);
    EXPECT_FALSE(a.HatArtikel);
    EXPECT_EQ(b.Kategorie->Name, "A");
    EXPECT_TRUE(b.HatArtikel);
    EXPECT_EQ(b.Kategorie, tmp.Kategorie);
}

TEST(FieldTable, EveryColumnIdNamesOneFieldOrComputedValue) {
    std::set<int> ids;
    for (const ArticleField& f : ArticleFields()) {
        // A listId of 0 means the field has no list column, so only nonzero ids must be unique.
        if (f.listId) {
            EXPECT_TRUE(ids.insert(f.listId).second) << f.name;
        }
        // Looking a field up by its own name must return that very entry, which also makes the
        // names unique.
        ASSERT_EQ(FindArticleField(f.name), &f);
    }
    EXPECT_EQ(ArticleFields().size(), 99u); // every stored field of an article
    // Ids 26 and 95 to 100 are gaps in the numbering, and 0 and 112 lie outside it; every other id
    // from 1 to 111 must resolve to an entry that carries that id.
    for (int id : {26, 95, 96, 97, 98, 99, 100, 0, 112}) EXPECT_EQ(FindListField(id), nullptr) << id;
    for (int id = 1; id <= 111; ++id) {
        if (id == 26 || (id >= 95 && id <= 100)) continue;
        const ListField* f = FindListField(id);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_EQ(f->id, id);
    }
    EXPECT_EQ(FindListField(18)->computed, Computed::TotalPrice);
    EXPECT_EQ(FindListField(74)->flagOf, 19);
    EXPECT_EQ(FindListField(105)->field->extra, 4);

    // The flag of a field decides whether a category uses it.
    TKategorie k;
    // With Farbgebung off, Farbe is unused; Zusatz[4] enables Zusatz5, one above its index, while
    // Zusatz6 stays off and Angelegt counts as used here.
    k.Farbgebung = false;
    k.Zusatz[4] = true;
    EXPECT_FALSE(FindArticleField("Farbe")->UsedBy(k));
    EXPECT_TRUE(FindArticleField("Zusatz5")->UsedBy(k));
    EXPECT_FALSE(FindArticleField("Zusatz6")->UsedBy(k));
    EXPECT_TRUE(FindArticleField("Angelegt")->UsedBy(k));

    // Accessors reach the right members.
    TDaten d;
    // Writing through the table's typed accessors must land in the record members of the same
    // name.
    FindArticleField("Seriennummer")->Text(d) = "S1";
    FindArticleField("Auflage")->Int(d) = 500;
    FindArticleField("Alterung")->Bool(d) = true;
    FindArticleField("Hoehe")->Real(d) = 42.5;
    EXPECT_EQ(d.Seriennummer, "S1");
    EXPECT_EQ(d.Auflage, 500);
    EXPECT_TRUE(d.Alterung);
    EXPECT_EQ(d.Hoehe, 42.5);
}
