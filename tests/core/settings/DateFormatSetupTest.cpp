#include <gtest/gtest.h>

#include "core/settings/AutoSaveTimer.h"
#include "core/settings/DateFormatSetup.h"
#include "core/text/DatePatterns.h"

namespace kv {
namespace {

LocaleFormats System(std::string format, char separator) {
    LocaleFormats f;
    f.shortDateFormat = std::move(format);
    f.dateSeparator = separator;
    return f;
}

TEST(DateFormatSetup, SystemFormatGetsFourDigitYearsAndItsSeparator) {
    struct Case {
        const char* system;
        const char* format;
        char separator;
    };
    const Case cases[] = {
        {"dd.mm.yy", "dd.mm.yyyy", '.'},   {"m/d/yy", "m/d/yyyy", '/'},       {"yy-mm-dd", "yyyy-mm-dd", '-'},
        {"dd.mm.yyyy", "dd.mm.yyyy", '.'}, {"yyyy/mm/dd", "yyyy/mm/dd", '/'}, {"d. m. yy", "d. m. yyyy", ' '},
        {"dd-mm-yy.", "dd-mm-yyyy.", '.'},
    };
    Settings s; // the date format comes from the system
    for (const Case& c : cases) {
        LocaleFormats out = ApplyDateFormat(s, System(c.system, ','));
        EXPECT_EQ(out.shortDateFormat, c.format) << c.system;
        EXPECT_EQ(out.dateSeparator, c.separator) << c.system;
    }
}

// What the system hands over (day and month names stay ddd and mmm; the C locale has no short
// date at all) and the format every date of the program is then shown, printed and exchanged in.
TEST(DateFormatSetup, LocalesWithoutANumericShortDateGetIsoDates) {
    const std::pair<const char*, const char*> cases[] = {
        {"dd.mm.yy", "dd.mm.yyyy"},           // de_DE
        {"m/d/yy", "m/d/yyyy"},               // en_US
        {"dd/mm/yyyy", "dd/mm/yyyy"},         // en_GB, fr_FR
        {"", "yyyy-mm-dd"},                   // C, POSIX
        {"d mmm yyyy", "yyyy-mm-dd"},         // month names (Qt's C locale pattern)
        {"dddd, d. mmmm yyyy", "yyyy-mm-dd"}, // day and month names
        {"dd.mm.y", "yyyy-mm-dd"},            // a one-digit year
        {"ddmmyy", "yyyy-mm-dd"},             // no separators: nothing could read it back
        {"dd.mm.yy 'KW'", "yyyy-mm-dd"},      // other letters
    };
    for (const auto& [system, effective] : cases) {
        LocaleFormats out = ApplyDateFormat(Settings{}, System(system, '.'));
        EXPECT_EQ(out.shortDateFormat, effective) << system;
        EXPECT_TRUE(IsNumericDatePattern(out.shortDateFormat)) << system;
    }
    // A user's format with names is no date format either: the system's is taken.
    Settings s;
    s.DatumAusSystemsteuerung = false;
    s.DatumFormat = "dd mmm yyyy";
    EXPECT_EQ(ApplyDateFormat(s, System("", '.')).shortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(ApplyDateFormat(s, System("dd.mm.yy", '.')).shortDateFormat, "dd.mm.yyyy");
}

TEST(DatePatterns, OrderOfNumericPatterns) {
    EXPECT_EQ(NumericDateOrder("dd.mm.yyyy"), DateOrder::DayMonthYear);
    EXPECT_EQ(NumericDateOrder("m/d/yy"), DateOrder::MonthDayYear);
    EXPECT_EQ(NumericDateOrder("yyyy. mm. dd."), DateOrder::YearMonthDay);
    for (const char* p : {"", "dd.mm", "dd.mm.yyyy.dd", "yyyy-dd-mm", "dd.yyyy.mm", "ddd dd.mm.yyyy",
                          "dd.MM.yyyy", "dd.mm.yyy", "dd1mm.yyyy"})
        EXPECT_FALSE(NumericDateOrder(p)) << p;
    EXPECT_EQ(DatePatternOf(DateOrder::MonthDayYear, '/'), "mm/dd/yyyy");
    EXPECT_EQ(TimeStampPattern("dd.mm.yyyy"), "dd.mm.yyyy hh:MM");
}

TEST(DateFormatSetup, UsersFormatWhenTheSystemsIsNotWanted) {
    Settings s;
    s.DatumAusSystemsteuerung = false;
    s.DatumFormat = " dd/mm/yyyy ";
    LocaleFormats out = ApplyDateFormat(s, System("dd.mm.yy", '.'));
    EXPECT_EQ(out.shortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(out.dateSeparator, '/');

    // A two-digit user format stays as the user chose it.
    s.DatumFormat = "dd.mm.yy";
    EXPECT_EQ(ApplyDateFormat(s, System("yyyy-mm-dd", '-')).shortDateFormat, "dd.mm.yy");

    // No user format, one that is switched off, or one that is no date format: the system's.
    for (auto [automatic, text] : {std::pair{false, "   "}, {true, "dd/mm/yyyy"}, {false, "abc"}}) {
        s.DatumAusSystemsteuerung = automatic;
        s.DatumFormat = text;
        LocaleFormats o = ApplyDateFormat(s, System("yy-mm-dd", '-'));
        EXPECT_EQ(o.shortDateFormat, "yyyy-mm-dd") << text;
        EXPECT_EQ(o.dateSeparator, '-');
    }
}

TEST(DateFormatSetup, OfferedFormats) {
    EXPECT_EQ(kOfferedDateFormats.size(), 6u);
    for (std::string_view f :
         {"dd.mm.yyyy", "yyyy-mm-dd", "dd-mm-yyyy", "dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd"})
        EXPECT_TRUE(IsOfferedDateFormat(f)) << f;
    EXPECT_FALSE(IsOfferedDateFormat("dd.mm.yy"));
    EXPECT_FALSE(IsOfferedDateFormat(""));
}

TEST(AutoSaveTimer, IntervalRule) {
    struct Case {
        const char* text;
        bool autoSave;
        int startMs;
        std::optional<bool> startEnabled;
        int afterMs;
        bool afterEnabled;
    };
    const Case cases[] = {
        {"10", true, 600000, true, 600000, true},
        {"3", false, 180000, false, 180000, false},
        {" 15", true, 900000, true, 900000, true},
        {"abc", true, 600000, std::nullopt, 600000, false},
        {"", true, 600000, std::nullopt, 600000, false},
        {"5x", true, 600000, std::nullopt, 600000, false},
        // Numbers the timer cannot run with count as no number.
        {"0", true, 600000, std::nullopt, 600000, false},
        {"-5", true, 600000, std::nullopt, 600000, false},
        {"99999999999", true, 600000, std::nullopt, 600000, false},
        {"35791", true, 35791 * 60000, true, 35791 * 60000, true},
    };
    for (const Case& c : cases) {
        Settings s;
        s.AutoSaveTime = c.text;
        s.AutoSave = c.autoSave;
        AutoSaveTimerSetup start = AutoSaveTimerAtStart(s);
        EXPECT_EQ(start.intervalMs, c.startMs) << c.text;
        EXPECT_EQ(start.enabled, c.startEnabled) << c.text;
        AutoSaveTimerSetup after = AutoSaveTimerAfterOptions(s);
        EXPECT_EQ(after.intervalMs, c.afterMs) << c.text;
        EXPECT_EQ(after.enabled, std::optional<bool>(c.afterEnabled)) << c.text;
    }
}

} // namespace
} // namespace kv
