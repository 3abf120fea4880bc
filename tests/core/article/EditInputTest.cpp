/*
 * Pins how typed text in article edit boxes is read: the money, length, weight and integer readers
 * under comma-decimal and point-decimal LocaleFormats, the repair of typed dates against a date
 * format, and the QuantityBox state machine. Each table test runs one row per input and streams
 * that input into the failure message, so a failing row names itself. The QuantityBox tests follow
 * the call order the box uses. Show sets a count, Enter starts an edit, and SetText followed by
 * Leave finishes it. Step models the up/down control, and the wish model flag and remembered count
 * carry over between these calls.
 */
#include <gtest/gtest.h>

#include "core/article/DateInput.h"
#include "core/article/QuantityBox.h"
#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"

namespace kv {
namespace {

// Default-constructed formats; the trailing comment gives the separators the rows below assume for
// them.
LocaleFormats DecimalComma() {
    return LocaleFormats{};
} // "." thousands, "," decimals

// Swaps the two separators so every money row runs once under each convention.
LocaleFormats DecimalPoint() {
    LocaleFormats l;
    l.thousandSeparator = ',';
    l.decimalSeparator = '.';
    return l;
}

// Every row must read to one value under both conventions, so the money reader accepts either
// separator as the decimal mark: "1.234,50" and "1,234.50" both give 1234.5. Text with no number,
// such as "" or "abc", gives 0, and a number followed by other characters keeps its leading part,
// as "12.5x" gives 12.5.
TEST(DecimalInput, MoneyReadsTheSameOnBothSystems) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,50", 1234.5},
        {"1'234.50", 1234.5},
        {"1,234.50", 1234.5},
        {"12,-", 12},
        {"12,0", 12},
        {"0,99", 0.99},
        {"", 0},
        {"abc", 0},
        {"12.5x", 12.5},
        {" 7 ", 7},
        {"1.000.000", 1000},
        {"-3,5", -3.5},
        {"inf", 0},
        {"1e999", 1},
        {",5", 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReadMoneyInput(c.text, DecimalComma()), c.value) << c.text;
        EXPECT_DOUBLE_EQ(ReadMoneyInput(c.text, DecimalPoint()), c.value) << c.text;
    }
    // Leaving the box rewrites the "12,-" shorthand to "12,0". The next line shows that a leading
    // minus is dropped on leave, so "-5" reads back as 5.
    EXPECT_EQ(MoneyTextOnLeave("12,-"), "12,0");
    EXPECT_DOUBLE_EQ(ReadMoneyInput(MoneyTextOnLeave("-5"), DecimalComma()), 5); // never negative
    // A blank used as thousands separator is skipped as well: "1 234,50" reads as 1234.5.
    LocaleFormats blankThousands = DecimalComma();
    blankThousands.thousandSeparator = ' ';
    EXPECT_DOUBLE_EQ(ReadMoneyInput("1 234,50", blankThousands), 1234.5);
}

// Length and weight read some texts differently. "12 5" and "12'5" give 12.5 as a length but only
// 12 as a weight, and "1'234.5" gives 1.234 and 1. A trailing unit such as " mm" is ignored by
// both readers.
TEST(DecimalInput, LengthAndWeight) {
    const struct {
        const char* text;
        double length;
        double weight;
    } cases[] = {
        {" 12,5 ", 12.5, 12.5},
        {"1.234,5", 1234.5, 1234.5},
        {"1'234.5", 1.234, 1},
        {"12 5", 12.5, 12},
        {"12'5", 12.5, 12},
        {"24,5 mm", 24.5, 24.5},
        {"1.5 mm", 1.5, 1.5},
        {"", 0, 0},
        {"x", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReadLengthInput(c.text, DecimalComma()), c.length) << c.text;
        EXPECT_DOUBLE_EQ(ReadWeightInput(c.text, DecimalComma()), c.weight) << c.text;
    }
    // Every dot is dropped as a thousands mark and the comma becomes a point.
    EXPECT_EQ(NormaliseDecimalText("1.234.567,8"), "1234567.8");
}

// ReadLeadingInteger takes the leading integer and clamps overflow to the int32 limits, so
// "99999999999" gives 2147483647. ParseWholeInteger yields a value only when the text after
// leading blanks is one integer, so a trailing blank as in "7 " already fails it.
TEST(DecimalInput, Integers) {
    const struct {
        const char* text;
        int32_t leading;
        std::optional<int32_t> whole;
    } cases[] = {
        {"42", 42, 42},
        {"  7", 7, 7},
        {"-3", -3, -3},
        {"+2", 2, 2},
        {"12x", 12, {}},
        {"", 0, {}},
        {"x1", 0, {}},
        {"+-1", 0, {}},
        {"99999999999", 2147483647, {}},
        {"-99999999999", -2147483647 - 1, {}},
        {"7 ", 7, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLeadingInteger(c.text), c.leading) << c.text;
        EXPECT_EQ(ParseWholeInteger(c.text), c.whole) << c.text;
    }
    // The message is compared byte for byte, so its encoding must stay exactly as written.
    EXPECT_EQ(NotAnIntegerMessage("x"), "'x' ist kein g\xFCltiger Integerwert");
}

// Dates typed with or without separators are repaired to the full format: "1.2.04" becomes
// "01.02.2004", and "010204" fills the dd, mm and yy fields in order. An impossible date such as
// 31.02 warns and gives "?", while empty or unreadable text gives "?" with no warning. The date
// value is set exactly when the text is not "?".
TEST(DateInput, RepairsTypedDates) {
    const struct {
        const char* format;
        const char* text;
        const char* result;
        bool warn;
    } cases[] = {
        {"dd.mm.yyyy", "24122004", "24.12.2004", false},
        {"dd.mm.yyyy", "24.12.2004", "24.12.2004", false},
        {"dd.mm.yyyy", "1.2.2004", "01.02.2004", false},
        {"dd.mm.yyyy", "1.2.04", "01.02.2004", false},
        {"dd.mm.yyyy", "010204", "01.02.2004", false},
        {"dd.mm.yyyy", "31.02.2004", "?", true},
        {"dd.mm.yyyy", "", "?", false},
        {"dd.mm.yyyy", "?", "?", false},
        {"dd.mm.yyyy", "abc", "?", false},
        {"dd.mm.yyyy", "123456789012", "?", true}, // longer than the format: left unrepaired
        {"mm/dd/yyyy", "12242004", "12/24/2004", false},
        {"yyyy-mm-dd", "20041224", "2004-12-24", false},
    };
    for (const auto& c : cases) {
        DateInputResult r = RepairDateInput(c.text, c.format);
        EXPECT_EQ(r.text, c.result) << c.format << " " << c.text;
        EXPECT_EQ(r.warn, c.warn) << c.format << " " << c.text;
        EXPECT_EQ(r.date.has_value(), std::string(c.result) != "?") << c.text;
    }
    // The repaired date uses the same encoding as EncodeDate(year, month, day).
    EXPECT_EQ(RepairDateInput("24122004", "dd.mm.yyyy").date, EncodeDate(2004, 12, 24));
}

// A leading sign makes the typed text relative to the count shown on Enter: 3 with "+2" gives 5,
// and 3 with "-1" gives 2. Going below zero, as 3 with "-7", keeps 3 and warns, while reaching
// exactly 0 selects the wish model. "+2x" leaves 3 with no error, and unsigned text such as "8"
// replaces the count.
TEST(QuantityBox, RelativeInput) {
    const struct {
        int32_t onEntry;
        const char* typed;
        const char* shown;
        bool warn;
    } cases[] = {
        {3, "+2", "5", false}, {3, "-1", "2", false},  {3, "-7", "3", true},
        {3, "-3", "0", false}, {3, "+2x", "3", false}, {3, "8", "8", false},
    };
    for (const auto& c : cases) {
        QuantityBox q;
        q.Show(c.onEntry);
        q.Enter();
        q.SetText(c.typed);
        QuantityBox::LeaveResult r = q.Leave(false);
        EXPECT_EQ(q.Text(), c.shown) << c.typed;
        EXPECT_EQ(r.warnNegative, c.warn) << c.typed;
        EXPECT_FALSE(r.error) << c.typed;
        EXPECT_EQ(q.IsWishModel(), std::string(c.shown) == "0") << c.typed;
    }
}

// Outside templates, any text that is not one whole integer, empty text included, is an error
// carrying NotAnIntegerMessage of that text. Repeated Leave calls on the same text report the
// error each time.
TEST(QuantityBox, NonIntegerIsAnErrorOutsideTemplates) {
    QuantityBox q;
    q.Show(2);
    q.Enter();
    for (const char* text : {"", "2x", "abc"}) {
        q.SetText(text);
        ASSERT_TRUE(q.Leave(false).error) << text;
        EXPECT_EQ(*q.Leave(false).error, NotAnIntegerMessage(text));
        EXPECT_FALSE(q.Leave(true).error) << text; // search and filter templates may hold anything
    }
}

TEST(QuantityBox, TemplateKeepsWhatWasTyped) {
    // A search or filter template has no wish model: typing 0 and then another count, or
    // clearing the box, must not bring back a count of its own.
    QuantityBox q;
    // The box starts empty and is never given a count by Show.
    q.SetText("");
    q.Enter();
    for (const char* text : {"0", "5", "", "0", "", "+2"}) {
        q.SetText(text);
        EXPECT_FALSE(q.Leave(true).error) << text;
        // Only the relative "+2" is rewritten, read against the empty text left by the row before
        // it; every other text stays as typed.
        EXPECT_EQ(q.Text(), std::string(text) == "+2" ? "2" : text) << text;
    }
}

// SetWishModel(false) brings back the last count above 0, or 1 when none was remembered.
// SetWishModel(true) shows 0 and moves the position to 0.
TEST(QuantityBox, WishModelKeepsTheCount) {
    QuantityBox q;
    q.Show(0);
    EXPECT_TRUE(q.IsWishModel());
    q.SetWishModel(false);
    EXPECT_EQ(q.Text(), "1"); // nothing higher remembered

    q.Show(4);
    q.SetWishModel(true);
    EXPECT_EQ(q.Text(), "0");
    EXPECT_EQ(q.Position(), 0);
    q.SetWishModel(false);
    EXPECT_EQ(q.Text(), "4");

    // A count typed in is remembered; typing 0 checks the wish model.
    q.Enter();
    q.SetText("6");
    q.Leave(false);
    q.SetText("0");
    q.Leave(false);
    EXPECT_TRUE(q.IsWishModel());
}

// Step moves by one within 0 to kMax. Leaving the wish model with a step up shows 1 rather than
// counting on from 0.
TEST(QuantityBox, UpDownSteps) {
    QuantityBox q;
    q.Show(1);
    q.Step(-1); // reaching 0 checks the wish model
    EXPECT_TRUE(q.IsWishModel());
    EXPECT_EQ(q.Text(), "0");
    q.Step(-1); // stays at 0
    EXPECT_EQ(q.Text(), "0");
    q.Step(+1); // away from 0 while a wish model: the box is cleared instead, quantity 1
    EXPECT_FALSE(q.IsWishModel());
    EXPECT_EQ(q.Text(), "1");
    q.Step(+1);
    EXPECT_EQ(q.Text(), "2");
    // The remembered count is still 1 after the step to 2.
    EXPECT_EQ(q.RememberedCount(), 1);
    // At kMax a further step up leaves the position at kMax.
    q.Show(QuantityBox::kMax);
    q.Step(+1);
    EXPECT_EQ(q.Position(), QuantityBox::kMax);
}

} // namespace
} // namespace kv
