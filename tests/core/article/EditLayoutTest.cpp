/*
 * Checks LayOutEditWindow, which turns a TKategorie's field flags, the CollectionSwitches and the
 * state of the availability check box into an EditLayout. The layout holds per-control visibility,
 * the number box geometry and captions. Table rows change one flag or switch and look up a single
 * control by name with Visible. A null category yields the template layout, in which nearly every
 * box is shown. The last test checks the rule table itself and that a category with every flag off
 * hides all field controls.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/article/EditLayout.h"

namespace kv {
namespace {

using Anchor = NumberBoxGeometry::Anchor;

// The number box anchors to the prefix box whenever a prefix is shown. Its third value drops by 32
// for each of prefix and suffix, giving 153 with neither, 121 with one and 89 with both, while the
// second value stays 7 in every row.
TEST(EditLayout, NumberBoxGeometry) {
    const struct {
        bool nummer, prefix, suffix;
        NumberBoxGeometry geometry;
    } cases[] = {
        {true, false, false, {Anchor::Label, 7, 153}},
        {true, true, false, {Anchor::PrefixBox, 7, 121}},
        {true, false, true, {Anchor::Label, 7, 121}},
        {true, true, true, {Anchor::PrefixBox, 7, 89}},
    };
    for (const auto& c : cases) {
        TKategorie k;
        k.Nummer = c.nummer;
        k.NummerPraefix = c.prefix;
        k.NummerSuffix = c.suffix;
        // Default switches and an unticked availability box, so only the category flags vary
        // between rows.
        EditLayout layout = LayOutEditWindow(&k, {}, false);
        EXPECT_EQ(layout.numberBox, c.geometry) << c.prefix << c.suffix;
        EXPECT_EQ(layout.Visible("EingabeNummerPraefix"), c.prefix);
        EXPECT_EQ(layout.Visible("EingabeNummerSuffix"), c.suffix);
    }
}

// The rows pin these rules: prefix, suffix and number label follow Nummer, and the availability
// fields follow Lieferbarkeit. The extra group shows once any Zusatz flag is set, with Zusatz[10]
// mapped to the controls numbered 11. The ignore button is hidden outside templates.
TEST(EditLayout, DependentVisibility) {
    // Each row: how the category and switches are set, and what must be shown.
    const struct {
        const char* what;
        // Rows rely on a default TKategorie showing every field they do not clear and having no
        // Zusatz flag set.
        void (*setUp)(TKategorie&);
        // Going by the rows, the first switch governs the centre pick-up box and the second the
        // collector number box; Sammlernummer must also be set.
        CollectionSwitches switches;
        // When ticked, the "until" date and its label are hidden.
        bool lieferbarChecked;
        const char* control;
        bool visible;
    } cases[] = {
        {"prefix needs the number",
         [](TKategorie& k) { k.Nummer = false; },
         {},
         false,
         "EingabeNummerPraefix",
         false},
        {"suffix needs the number",
         [](TKategorie& k) { k.Nummer = false; },
         {},
         false,
         "EingabeNummerSuffix",
         false},
        {"number label follows the number",
         [](TKategorie& k) { k.Nummer = false; },
         {},
         false,
         "EingabeNummerText",
         false},
        {"since needs availability",
         [](TKategorie& k) { k.Lieferbarkeit = false; },
         {},
         false,
         "EingabeLieferbarAbText",
         false},
        {"until while box clear", [](TKategorie&) {}, {}, false, "EingabeLieferbarBis", true},
        {"until hidden while checked", [](TKategorie&) {}, {}, true, "EingabeLieferbarBisText", false},
        {"until needs availability",
         [](TKategorie& k) { k.Lieferbarkeit = false; },
         {},
         false,
         "EingabeLieferbarBis",
         false},
        {"collector number needs its switch",
         [](TKategorie&) {},
         {false, false},
         false,
         "EingabeSammlernummer",
         false},
        {"collector number with switch",
         [](TKategorie&) {},
         {false, true},
         false,
         "EingabeSammlernummerText",
         true},
        {"collector number flag off",
         [](TKategorie& k) { k.Sammlernummer = false; },
         {true, true},
         false,
         "EingabeSammlernummer",
         false},
        {"centre pick-up needs its switch",
         [](TKategorie&) {},
         {false, true},
         false,
         "EingabeMittelschleifer",
         false},
        {"centre pick-up with switch",
         [](TKategorie&) {},
         {true, false},
         false,
         "EingabeMittelschleiferText",
         true},
        {"currency with its box",
         [](TKategorie& k) { k.Katalogwert = false; },
         {},
         false,
         "Currency2Text",
         false},
        {"picker with its date", [](TKategorie& k) { k.Wartung = false; }, {}, false, "SelectWartung", false},
        {"picture buttons", [](TKategorie& k) { k.Bild2 = false; }, {}, false, "BildSuchen2", false},
        {"up/down follow the quantity",
         [](TKategorie& k) { k.Stueck = false; },
         {},
         false,
         "EingabeStueckUpDown",
         false},
        {"tender box for pantographs",
         [](TKategorie& k) {
             // The tender box shows when either Tendertyp or Pantographentyp is set; this row and
             // the next pin both sides.
             k.Tendertyp = false;
             k.Pantographentyp = true;
         },
         {},
         false,
         "EingabeTendertyp",
         true},
        {"tender box hidden",
         [](TKategorie& k) {
             k.Tendertyp = false;
             k.Pantographentyp = false;
         },
         {},
         false,
         "EingabeTendertypText",
         false},
        {"extra group without extra fields", [](TKategorie&) {}, {}, false, "EingabeZusatzBox", false},
        {"extra group with one",
         [](TKategorie& k) { k.Zusatz[10] = true; },
         {},
         false,
         "EingabeZusatzBox",
         true},
        {"that extra field",
         [](TKategorie& k) { k.Zusatz[10] = true; },
         {},
         false,
         "EingabeZusatz11Text",
         true},
        {"another extra field",
         [](TKategorie& k) { k.Zusatz[10] = true; },
         {},
         false,
         "EingabeZusatz1",
         false},
        {"condition group",
         [](TKategorie& k) { k.Modellzustand = false; },
         {},
         false,
         "EingabeZustandbox",
         false},
        {"ignore button only for templates", [](TKategorie&) {}, {}, false, "Zust_Ignorieren", false},
    };
    // A fresh category per row keeps a flag cleared by one row from reaching the next.
    for (const auto& c : cases) {
        TKategorie k;
        c.setUp(k);
        EXPECT_EQ(LayOutEditWindow(&k, c.switches, c.lieferbarChecked).Visible(c.control), c.visible)
            << c.what;
    }
}

// The tender caption switches from "Tender:" to "Collector:" with Pantographentyp. Extra captions
// append a colon to each ZusatzB name, so an empty name gives just ":".
TEST(EditLayout, TenderCaptionAndExtraCaptions) {
    TKategorie k;
    EditLayout tender = LayOutEditWindow(&k, {}, false);
    EXPECT_EQ(tender.tenderCaption, "Tender:");
    EXPECT_FALSE(tender.tenderIsPantograph);
    k.Pantographentyp = true;
    k.ZusatzB[0] = "Farbe Dach";
    EditLayout collector = LayOutEditWindow(&k, {}, false);
    EXPECT_EQ(collector.tenderCaption, "Collector:");
    EXPECT_TRUE(collector.tenderIsPantograph);
    ASSERT_TRUE(collector.extraCaptions);
    EXPECT_EQ((*collector.extraCaptions)[0], "Farbe Dach:");
    EXPECT_EQ((*collector.extraCaptions)[1], ":");

    // A non-empty collection name gets "number:" appended with no space; an empty name falls back
    // to a fixed caption.
    EXPECT_EQ(CollectorNumberCaption("Sammler"), "Sammlernumber:");
    EXPECT_EQ(CollectorNumberCaption(""), "Catalogue no.:");
}

// With no category the layout is a template, with no geometry or captions computed. Every control
// is visible except the category choice, the quantity up/down and the collector number controls,
// whose switch is off here. The "until" date and centre pick-up stay shown even with the
// availability box ticked.
TEST(EditLayout, TemplateShowsAllButSwitchedOffBoxes) {
    EditLayout layout = LayOutEditWindow(nullptr, {true, false}, true);
    EXPECT_TRUE(layout.templateLayout);
    EXPECT_FALSE(layout.numberBox);
    EXPECT_FALSE(layout.tenderCaption);
    EXPECT_FALSE(layout.extraCaptions);
    for (const auto& [name, visible] : layout.visibility) {
        bool expected = !(name == "Kategoriewahl" || name == "KategoriewahlText" ||
                          name == "EingabeStueckUpDown" || name.starts_with("EingabeSammlernummer"));
        EXPECT_EQ(visible, expected) << name;
    }
    EXPECT_EQ(layout.Visible("EingabeLieferbarBis"), true);
    EXPECT_EQ(layout.Visible("EingabeMittelschleifer"), true);
}

// Each control name may appear in one rule only, and each rule must carry a flag member pointer.
TEST(EditLayout, EveryRuleNamesOneControlWithAFlag) {
    std::set<std::string_view> names;
    for (const EditControlRule& rule : EditControlRules()) {
        EXPECT_TRUE(names.insert(rule.control).second) << rule.control;
        EXPECT_NE(rule.flag, nullptr) << rule.control;
    }
    // A category with every flag off hides every field control.
    TKategorie none;
    // Clears every flag through its member pointer, so flags added to KategorieFlags are covered
    // without changing this test.
    for (const KategorieFlag& f : KategorieFlags()) none.*f.member = false;
    // Both switches on, so switch-gated boxes are hidden by their category flags alone.
    for (const auto& [name, visible] : LayOutEditWindow(&none, {true, true}, false).visibility) {
        bool categoryChoice = name == "Kategoriewahl" || name == "KategoriewahlText";
        EXPECT_EQ(visible, categoryChoice) << name;
    }
}

} // namespace
} // namespace kv
