/*
 * Exercises the lookup lists (THilfsDBList) and their sets (THilfsDBLists): sorting, short-form
 * display, case-insensitive finding, index errors with their texts, editing, deep assignment, and
 * filling the default lists with standard values. Two helpers build a list from plain names and
 * read the names back in order, so most checks compare whole name vectors. String literals with
 * high bytes are split wherever a hex escape would otherwise swallow the following letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryErrors.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/Ascii.h"

using namespace kv;

namespace {

// Builds a list called "Test" without short forms, one entry per name in the given order.
THilfsDBList ListOf(const std::vector<std::string>& names) {
    THilfsDBList l("Test", false);
    for (const auto& n : names) l.AddNew().Name = n;
    return l;
}

// Reads the entry names back by index, so the result shows the list's current order.
std::vector<std::string> Names(const THilfsDBList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Items(i).Name);
    return out;
}

} // namespace

// "A" and "a" compare equal when case is ignored, so their input order is kept and both come
// before "b".
TEST(LookupList, SortIgnoresAsciiCaseKeepsEqualOrderAndPutsUmlautsAfterZ) {
    THilfsDBList l = ListOf({"b", "A", "a"});
    l.Sort();
    EXPECT_EQ(Names(l), (std::vector<std::string>{"A", "a", "b"}));

    // Lower-casing (not upper-casing) decides: '_' (0x5F) sorts before 'a' (0x61); bytes are
    // unsigned, so "\xC4rger" (Ärger) comes after "zebra" and "\xE4" is not folded to "\xC4".
    l = ListOf({"\xC4rger", "zebra", "Zebra", "_x", "Abend", "\xE4pfel"});
    l.Sort();
    EXPECT_EQ(Names(l), (std::vector<std::string>{"_x", "Abend", "zebra", "Zebra", "\xC4rger", "\xE4pfel"}));

    // A single entry is left as it is.
    THilfsDBList one = ListOf({"x"});
    one.Sort();
    EXPECT_EQ(Names(one), std::vector<std::string>{"x"});
}

// Each case pairs a stored short form with what is shown; when there is no semicolon the whole
// text is shown, and a leading semicolon shows an empty text.
TEST(LookupList, DisplayKuerzelIsTheTextBeforeTheFirstSemicolon) {
    struct Case {
        const char* kuerzel;
        const char* shown;
    } cases[] = {{"DB;2", "DB"}, {";x", ""}, {"DB", "DB"}, {"", ""}, {"a;b;c", "a"}};
    for (const auto& c : cases) {
        THilfsDB e("Deutsche Bahn AG", c.kuerzel);
        EXPECT_EQ(e.DisplayKuerzel(), c.shown) << c.kuerzel;
    }
}

// "Rot" and "rot" both match "ROT", so the lookup must return the first of them, index 0.
TEST(LookupList, FindsTheLowestIndexIgnoringAsciiCaseOnly) {
    // The third name is split into two literals because "\xC4ra" would otherwise be read as a
    // single longer hex escape.
    THilfsDBList l = ListOf({"Rot", "rot",
                             "\xC4"
                             "ra"});
    l.Items(0).Kuerzel = "R;1";
    l.Items(1).Kuerzel = "r";
    EXPECT_EQ(&l.FindByName("ROT"), &l.Items(0));
    EXPECT_EQ(&l.FindByKuerzel("r;1"), &l.Items(0)); // the whole short form counts
    // "R" does not match "R;1" because the whole stored short form is compared, so index 1 is the
    // first match.
    EXPECT_EQ(&l.FindByKuerzel("R"), &l.Items(1));
    EXPECT_TRUE(l.ContainsName("\xC4RA"));
    EXPECT_FALSE(l.ContainsName("\xE4ra")); // umlauts are not folded
    // A failed search throws rather than returning a null entry; the message text is checked as
    // well.
    try {
        l.FindByName("blau");
        FAIL();
    } catch (const EHilfsDBListError& e) {
        EXPECT_STREQ(e.what(), "Datensatz nicht gefunden");
    }
    EXPECT_THROW(l.FindByKuerzel("x"), EHilfsDBListError);
}

// Every out-of-range index throws EHilfsDBListError, and the message ends with the rejected index
// in parentheses.
TEST(LookupList, IndexAndObjectErrorsCarryTheirTexts) {
    THilfsDBList l = ListOf({"a", "b"});
    try {
        l.Items(2);
        FAIL();
    } catch (const EHilfsDBListError& e) {
        // Split after "\xFC" because the following "be" would otherwise be read as more hex
        // digits.
        EXPECT_STREQ(e.what(), "Listenindex \xFC"
                               "berschreitet das Maximum (2)");
    }
    EXPECT_THROW(l.Items(-1), EHilfsDBListError);
    EXPECT_THROW(l.Delete(2), EHilfsDBListError);
    EXPECT_THROW(l.Exchange(0, 5), EHilfsDBListError);

    // An entry that was never added to the list: Remove reports it as index -1, while IndexOf
    // reports it as not found.
    THilfsDB stranger;
    try {
        l.Remove(&stranger);
        FAIL();
    } catch (const EHilfsDBListError& e) {
        EXPECT_STREQ(e.what(), "Listenindex \xFC"
                               "berschreitet das Maximum (-1)");
    }
    try {
        l.IndexOf(&stranger);
        FAIL();
    } catch (const EHilfsDBListError& e) {
        EXPECT_STREQ(e.what(), "Datensatz nicht gefunden");
    }

    // An empty set throws its own error type for index 0.
    THilfsDBLists set;
    try {
        set.Items(0);
        FAIL();
    } catch (const EHilfsDBListsError& e) {
        EXPECT_STREQ(e.what(), "Listenindex \xFC"
                               "berschreitet das Maximum (0)");
    }
}

// Each step works on the result of the previous one, so the order of the calls matters.
TEST(LookupList, EditingOperations) {
    THilfsDBList l = ListOf({"a", "b", "c"});
    // The pointer still names entry "b" after the exchange, which is why Remove(b) removes "b" and
    // not whatever now sits at index 1.
    THilfsDB* b = &l.Items(1);
    EXPECT_EQ(l.IndexOf(b), 1);
    l.Exchange(0, 2);
    EXPECT_EQ(Names(l), (std::vector<std::string>{"c", "b", "a"}));
    l.Remove(b);
    EXPECT_EQ(Names(l), (std::vector<std::string>{"c", "a"}));
    // Add returns the new entry's index, here 2 after one of three entries was removed.
    EXPECT_EQ(l.Add(std::make_unique<THilfsDB>("d", "")), 2);
    l.SetItems(0, std::make_unique<THilfsDB>("e", ""));
    l.Delete(1);
    EXPECT_EQ(Names(l), (std::vector<std::string>{"e", "d"}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

// The existing "old" list in the target must be replaced, not kept, leaving exactly the two lists
// of the source.
TEST(LookupList, AssignCopiesDeeplyAndKeepsTheFlags) {
    THilfsDBLists source;
    source.AddList("Railroads", true).AddNew() = THilfsDB("Deutsche Bahn AG", "DB");
    source.AddList("Colors", false).AddNew().Name = "rot";

    THilfsDBLists copy;
    copy.AddList("old", false);
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.Items(0).HasKuerzel);
    EXPECT_FALSE(copy.Items(1).HasKuerzel);
    EXPECT_EQ(copy.Items(0).Name, "Railroads");
    EXPECT_EQ(copy.Items(0).Items(0).Kuerzel, "DB");
    // Changing the copy leaves the source untouched, which shows the entries were copied and not
    // shared.
    copy.Items(0).Items(0).Name = "changed";
    EXPECT_EQ(source.Items(0).Items(0).Name, "Deutsche Bahn AG");

    // A single list's Assign takes name and entries; its flag stays as it was constructed.
    THilfsDBList plain(false);
    plain.Assign(source.Items(0));
    EXPECT_EQ(plain.Name, "Railroads");
    EXPECT_EQ(plain.Count(), 1);
    EXPECT_FALSE(plain.HasKuerzel);
}

// Uses the default set, in which list 0 holds the epochs, 1 and 2 have short forms, and 18 has
// none.
TEST(StandardLookupValues, FillTheListsOnceSortedAndWithShortFormsOnlyWhereTheListHasThem) {
    TAddressLists addresses;
    THilfsDBLists lookups;
    CreateDefaultLists(addresses, lookups);
    // The value is added in lower case beforehand, so the standard "IV" is treated as already
    // present when case is ignored.
    lookups.Items(0).AddNew().Name = "iv"; // already there in another case: not added again
    AddStandardLookupValues(lookups);
    const THilfsDBList& epochs = lookups.Items(0);
    const int count = epochs.Count();
    EXPECT_GT(count, 5);
    int iv = 0;
    for (int i = 0; i < epochs.Count(); ++i) iv += EqualsIgnoringCase(epochs.Items(i).Name, "IV");
    EXPECT_EQ(iv, 1);
    // No entry is greater than the one after it, so the list ends up sorted.
    for (int i = 1; i < epochs.Count(); ++i)
        EXPECT_FALSE(epochs.Items(i - 1).IsGreater(epochs.Items(i))) << i;
    EXPECT_EQ(lookups.Items(1).FindByKuerzel("DB").Name, "Deutsche Bundesbahn");
    EXPECT_EQ(lookups.Items(2).FindByKuerzel("UP").Name, "Union Pacific Railroad");
    EXPECT_EQ(lookups.Items(18).FindByName("Bo'Bo'").Kuerzel, "");

    AddStandardLookupValues(lookups); // a second time adds nothing
    EXPECT_EQ(lookups.Items(0).Count(), count);

    // A set that holds only the epochs list by name still gets its values, so the lists are
    // matched by name and not by position.
    THilfsDBLists few; // lists the set does not have are skipped
    few.AddList("Epochs", false);
    AddStandardLookupValues(few);
    EXPECT_GT(few.Items(0).Count(), 5);
}
