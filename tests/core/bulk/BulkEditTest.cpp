// Writing fields to many articles: every kind of field, the grey "leave as it is" of the bulk
// form, the rules of a change (changed stamp, category, inventory number) and the exact restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/bulk/BulkEdit.h"
#include "core/support/SameRecord.h"
#include "core/text/DateTime.h"

namespace kv {
namespace {

// The stamp that a bulk edit writes into Geaendert of each article it changes.
constexpr double kNow = 46000.5;

// Three articles in category 1 with values that differ from one to the next, so that some edits
// already match one article; before keeps their field copies for comparison.
struct Fixture {
    Collection c;
    std::vector<ArticleHandle> a;
    std::vector<TDatenFelder> before;

    Fixture() {
        c.categories.resize(3);
        // Index 2 is category 3, whose Pantographentyp flag sends the tender box of a bulk edit
        // into Pantographentyp rather than Tendertyp.
        c.categories[2].Pantographentyp = true;
        for (int i = 0; i < 3; ++i) {
            ArticleHandle h = c.AppendArticle();
            h->Kategorie = 1;
            h->Inventarnummer = std::to_string(i + 1);
            h->Beschreibung = "Coach " + std::to_string(i);
            h->Firma = "abc";
            h->Stueck = i + 1;
            h->Laenge = 100 + i;
            h->Kaufdatum = EncodeDate(2020, 1, 1 + i);
            // Only the second article starts with Kinematik set, so setting it to true leaves that
            // article unchanged.
            h->Kinematik = i == 1;
            h->Zustand = i;
            h->Angelegt = 40000 + i;
            h->Geaendert = 41000 + i;
            a.push_back(h);
            before.push_back(*h);
        }
        c.highestItemNumber = 3;
    }
};

TEST(BulkEdit, WritesEveryKindOfFieldAndRestoresTheRecordsExactly) {
    struct Case {
        const char* field;
        BulkValue value;
    };
    // One case for each kind of value a field can take; the last name is no article field, so Set
    // refuses it and the loop moves on.
    const Case cases[] = {
        {"Beschreibung", std::string("Corridor coach, green")}, // text, longer than the inline bytes
        {"Firma", std::string("xyz")},                          // lookup list (manufacturers)
        {"Zustand", int32_t{8}},                                // chosen from the condition list
        {"Stueck", int32_t{20}},                                // whole number
        {"Laenge", 264.5},                                      // number with a fraction
        {"Kaufdatum", EncodeDate(2026, 3, 14)},                 // date
        {"Kinematik", true},                                    // yes/no
        {"Zusatz", std::string()},                              // not a field: refused
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        Fixture f;
        BulkEdit e;
        if (!e.Set(k.field, k.value)) {
            EXPECT_STREQ(k.field, "Zusatz");
            continue;
        }
        // Planning lists only the articles whose field differs from the value, and applying the
        // plan writes the value and the stamp to those alone.
        BulkEditPlanResult r = PlanBulkEdit(f.c, f.a, e, kNow);
        ASSERT_TRUE(r.plan) << r.error;
        const BulkEditUndo u = ApplyBulkEdit(f.c, *r.plan);
        const ArticleField& field = *FindArticleField(k.field);
        for (std::size_t i = 0; i < f.a.size(); ++i) {
            const TDaten& now = *f.a[i];
            // The field holds the value; no other field moved but the changed stamp.
            TDatenFelder expected = f.before[i];
            // The expected record gets the case's value through the field's accessor of the same
            // kind, and a double always goes to Real, which covers both the fraction and the date
            // case.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>)
                        field.Text(expected) = v;
                    else if constexpr (std::is_same_v<V, int32_t>)
                        field.Int(expected) = v;
                    else if constexpr (std::is_same_v<V, bool>)
                        field.Bool(expected) = v;
                    else
                        field.Real(expected) = v;
                },
                k.value);
            // The stamp moves only where the value was new for this article: for Kinematik = true
            // the second article already held true, so it keeps 41001, and every other case
            // changes all three.
            const bool changed = !SameRecord(expected, f.before[i]);
            expected.Geaendert = changed ? kNow : f.before[i].Geaendert;
            EXPECT_TRUE(SameRecord(now, expected)) << "article " << i;
        }
        EXPECT_TRUE(f.c.sortPending);
        // Only the articles that differed are in the undo, each with one old value.
        EXPECT_EQ(u.articles.size(), r.plan->articles.size());
        EXPECT_EQ(u.values.size(), u.articles.size());
        // Restoring gives back the full records, the old Geaendert stamps included.
        RestoreBulkEdit(f.c, u);
        for (std::size_t i = 0; i < f.a.size(); ++i) EXPECT_TRUE(SameRecord(*f.a[i], f.before[i])) << i;
    }
}

TEST(BulkEdit, ChangesOnlyArticlesThatDifferAndFollowsTheRulesOfAChange) {
    Fixture f;
    BulkEdit e;
    ASSERT_TRUE(e.Set("Kinematik", true));
    ASSERT_TRUE(e.Set("Haendler", std::string("Modellbahn Ecke")));
    e.tenderBox = "Type 4";
    // Category 3 is marked with Pantographentyp, so the tender box goes into Pantographentyp and
    // Tendertyp stays empty.
    e.category = 3; // asks for the pantograph type
    BulkEditPlanResult r = PlanBulkEdit(f.c, f.a, e, kNow);
    ASSERT_TRUE(r.plan);
    // The confirmation counts the planned articles and names the fields by caption in the order
    // they were set, followed by the tender/collector type and then the category.
    EXPECT_EQ(BulkEditConfirmation(*r.plan, LocaleFormats{}),
              "Change 3 articles? Every one of them gets the new value of: Kinematics, Dealer, "
              "Tender/Collector type, "
              "Category.");
    // The class of the prototype, not the export's column name.
    EXPECT_EQ(BulkFieldCaption(*FindArticleField("Baureihe")), "Class");
    const BulkEditUndo u = ApplyBulkEdit(f.c, *r.plan);
    for (ArticleHandle h : f.a) {
        EXPECT_EQ(h->Kategorie, 3);
        EXPECT_EQ(h->Pantographentyp.view(), "Type 4");
        EXPECT_TRUE(h->Tendertyp.empty());
        EXPECT_EQ(h->Geaendert, kNow);
    }
    // Inventory numbers and creation stamps are never written.
    EXPECT_EQ(f.a[2]->Inventarnummer.view(), "3");
    EXPECT_EQ(f.a[2]->Angelegt, 40002);
    EXPECT_EQ(f.c.highestItemNumber, 3);
    RestoreBulkEdit(f.c, u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameRecord(*f.a[i], f.before[i]));

    // An article that already holds every value is not changed: no stamp, nothing to undo.
    BulkEdit k;
    k.Set("Kinematik", true);
    r = PlanBulkEdit(f.c, f.a, k, kNow);
    EXPECT_EQ(r.plan->asked, 3u);
    EXPECT_EQ(r.plan->articles, (std::vector<ArticleHandle>{f.a[0], f.a[2]}));
    const BulkEditUndo two = ApplyBulkEdit(f.c, *r.plan);
    EXPECT_EQ(two.articles.size(), 2u);
    EXPECT_EQ(f.a[1]->Geaendert, f.before[1].Geaendert);
    // Applying the plan again (the redo) gives the same records.
    RestoreBulkEdit(f.c, two);
    ApplyBulkEdit(f.c, *r.plan);
    EXPECT_EQ(f.a[0]->Geaendert, kNow);
    EXPECT_TRUE(f.a[0]->Kinematik);
}

// Each refused Set leaves the edit untouched, so after all of them the edit is empty and planning
// yields no plan.
TEST(BulkEdit, RefusesWhatCannotBeWrittenInBulk) {
    Fixture f;
    BulkEdit e;
    EXPECT_FALSE(e.Set("Inventarnummer", std::string("7")));
    EXPECT_FALSE(e.Set("Kategorie", int32_t{2}));
    EXPECT_FALSE(e.Set("Geaendert", 1.0));
    EXPECT_FALSE(e.Set("Angelegt", 1.0));
    EXPECT_FALSE(e.Set("Stueck", std::string("3"))); // wrong kind
    EXPECT_FALSE(e.Set("Stueck", int32_t{-1}));
    EXPECT_FALSE(e.Set("Zustand", int32_t{11}));
    EXPECT_FALSE(e.Set("Preis", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(e.Empty());
    EXPECT_FALSE(PlanBulkEdit(f.c, f.a, e, kNow).plan);
    // The fixture has three categories, so category 4 is reported as an error.
    e.category = 4;
    EXPECT_EQ(PlanBulkEdit(f.c, f.a, e, kNow).error,
              "The chosen category does not exist in this collection.");
    // Category 0 asks for no change of category, and with no fields set there is nothing to plan.
    e.category = 0;
    EXPECT_FALSE(PlanBulkEdit(f.c, f.a, e, kNow).plan);
}

// In Filter mode, grey check boxes, the condition kZustandIgnorieren and boxes holding only blanks
// all leave their fields out, and a category argument of -1 chooses no category.
TEST(BulkEditForm, EmptyBoxesAndGreyCheckBoxesLeaveFieldsAsTheyAre) {
    ArticleFormOptions o;
    o.mode = EditMode::Filter;
    o.locale.shortDateFormat = "dd.MM.yyyy";
    ArticleForm form;
    form.zustand = kZustandIgnorieren;
    for (std::string_view box : YesNoBoxes()) form.checks[std::string(box)] = CheckState::Grey;
    form.texts["EingabeBeschreibung"] = "   "; // blanks only: nothing filled in
    EXPECT_TRUE(BulkEditFromForm(form, o, -1).Empty());

    form.texts["EingabeHaendler"] = "Modellbahn Ecke";
    form.texts["EingabeStueck"] = "2";
    // A box filled with 0 counts as a value, unlike an empty box.
    form.texts["EingabePreis"] = "0"; // a filled 0 is a value
    form.texts["EingabeDatum"] = "14.03.2026";
    form.texts["EingabeTendertyp"] = "2'2 T 31";
    form.texts["EingabeInventarnummer"] = "99"; // never written in bulk
    form.checks["EingabeKinematik"] = CheckState::Checked;
    form.checks["EingabeLieferbar"] = CheckState::Clear;
    form.zustand = 0;
    // A category argument of 1 gives category 2 in the edit, as checked at the end.
    const BulkEdit e = BulkEditFromForm(form, o, 1);
    std::vector<std::string> names;
    for (const BulkFieldValue& fv : e.fields) names.emplace_back(fv.field->name);
    std::sort(names.begin(), names.end());
    // The inventory number box is dropped, and the tender box is kept in tenderBox rather than in
    // the field list.
    EXPECT_EQ(names, (std::vector<std::string>{"Haendler", "Kaufdatum", "Kinematik", "Lieferbar", "Preis",
                                               "Stueck", "Zustand"}));
    for (const BulkFieldValue& fv : e.fields) {
        if (fv.field->name == "Kinematik") {
            EXPECT_EQ(std::get<bool>(fv.value), true);
        }
        if (fv.field->name == "Lieferbar") {
            EXPECT_EQ(std::get<bool>(fv.value), false);
        }
        if (fv.field->name == "Stueck") {
            EXPECT_EQ(std::get<int32_t>(fv.value), 2);
        }
        if (fv.field->name == "Preis") {
            EXPECT_EQ(std::get<double>(fv.value), 0.0);
        }
        if (fv.field->name == "Kaufdatum") {
            EXPECT_EQ(std::get<double>(fv.value), EncodeDate(2026, 3, 14));
        }
    }
    EXPECT_EQ(e.tenderBox, "2'2 T 31");
    EXPECT_EQ(e.category, 2);
}

} // namespace
} // namespace kv
