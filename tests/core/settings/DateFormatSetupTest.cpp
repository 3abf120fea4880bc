#include <gtest/gtest.h>

#include "core/settings/AutoSaveTimer.h"
#include "core/settings/DateFormatSetup.h"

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
        {"dd.mm.yy", "dd.mm.yyyy", '.'},
        {"m/d/yy", "m/d/yyyy", '/'},
        {"yy-mm-dd", "yyyy-mm-dd", '-'},
        {"dd.mm.yyyy", "dd.mm.yyyy", '.'},
        {"yyyy/mm/dd", "yyyy/mm/dd", '/'},
        {"d. m. yy", "d. m. yyyy", ' '},
        {"dd.mm.y", "dd.mm.y", '.'},
        {"dd-mm-yy.", "dd-mm-yyyy.", '.'},
        // No separator at all: the system's stays.
        {"ddmmyy", "ddmmyyyy", ','},
    };
    Settings s; // the date format comes from the system
    for (const Case& c : cases) {
        LocaleFormats out = ApplyDateFormat(s, System(c.system, ','));
        EXPECT_EQ(out.shortDateFormat, c.format) << c.system;
        EXPECT_EQ(out.dateSeparator, c.separator) << c.system;
    }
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
