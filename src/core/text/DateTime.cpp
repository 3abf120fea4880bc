/*
 * Converts between day-count doubles and calendar dates, times of day and text. EncodeDate and
 * DecodeDate shift the 1970-based day counts of the two helpers by kEpochOffset, and DecodeTime
 * reads the fraction. FormatDate and ParseDate build on them for text in a pattern. Now caches the
 * local time per thread for one clock second.
 */
#include "core/text/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kv {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts the year from March so the leap day falls at its end; January and February belong to
    // the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
    // 135080 - 719468 is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CivilDate CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // The year was counted from March, so January and February move to the next year again.
    return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr long long kEpochOffset = 25569; // 1970-01-01 as a day count from 1899-12-30

} // namespace

bool IsValidCivilDate(int year, int month, int day) {
    // Years outside 1..9999 are refused. February has 29 days in a year divisible by 4 but not by
    // 100, or divisible by 400, so 1900-02-29 is refused and 2000-02-29 taken.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = kDays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) max = 29;
    return day <= max;
}

double EncodeDate(int year, int month, int day) {
    // Example: 1970-01-01 is day 0 plus 25569, and 1899-12-30 gives 0.
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kEpochOffset);
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

CivilDate DecodeDate(double date) {
    // Non-finite values and values outside -700000..3000000, kNoDate among them, give the default
    // CivilDate, 1899-12-30.
    if (!std::isfinite(date) || date < -700000.0 || date > 3000000.0) return CivilDate{};
    return CivilFromDays(static_cast<long long>(std::floor(date)) - kEpochOffset);
}

void DecodeTime(double date, int& hour, int& minute, int& second) {
    hour = minute = second = 0;
    if (!std::isfinite(date)) return;
    // The fraction is measured from the floor, so -0.25 lies 0.75 into its day and reads 18:00.
    double frac = std::fabs(date - std::floor(date));
    auto secs = static_cast<long long>(std::llround(frac * 86400.0));
    // A fraction a hair below 1 rounds to 86400 seconds; it is held at 23:59:59 so the time never
    // rolls into the next day.
    if (secs >= 86400) secs = 86399;
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

double Now() {
    // Every new article record asks for today's date: loading a large file asks hundreds of
    // thousands of times a second, and the local time conversion is the costly part. Within one
    // second of the clock the answer is the same.
    thread_local bool known = false;
    thread_local std::time_t lastSecond = 0;
    thread_local double lastNow = 0;
    const std::time_t t = std::time(nullptr);
    // known is needed because lastSecond starts at 0, which std::time could also return.
    if (known && t == lastSecond) return lastNow;
    std::tm tm{};
    localtime_r(&t, &tm);
    lastNow = EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    lastSecond = t;
    known = true;
    return lastNow;
}

double Today() {
    return std::floor(Now());
}

std::string FormatDate(double date, std::string_view p) {
    CivilDate c = DecodeDate(date);
    int hh = 0, mi = 0, ss = 0;
    DecodeTime(date, hh, mi, ss);
    std::string out;
    char buf[16];
    std::size_t i = 0;
    auto run = [&](char ch) {
        std::size_t n = 0;
        while (i + n < p.size() && p[i + n] == ch) ++n;
        return n;
    };
    while (i < p.size()) {
        char ch = p[i];
        std::size_t n = 0;
        if (ch == 'd' || ch == 'D') {
            n = run(ch);
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", c.day);
        } else if (ch == 'm') {
            n = run(ch);
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", c.month);
        } else if (ch == 'y' || ch == 'Y') {
            n = run(ch);
            // Three or more y give the four-digit year, and one or two give its last two digits:
            // 2024 is written 24 for yy.
            if (n >= 3)
                std::snprintf(buf, sizeof buf, "%04d", c.year);
            else
                std::snprintf(buf, sizeof buf, "%02d", c.year % 100);
        } else if (ch == 'h' || ch == 'H') {
            n = run(ch);
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", hh);
        } else if (ch == 'M' || ch == 'n') {
            n = run(ch);
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", mi);
        } else if (ch == 's') {
            n = run(ch);
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", ss);
        } else {
            out.push_back(ch);
            ++i;
            continue;
        }
        out += buf;
        i += n;
    }
    return out;
}

std::optional<double> ParseDate(std::string_view text, std::string_view pattern) {
    // Order of the day, month and year fields in the pattern.
    std::vector<char> order;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char ch = pattern[i];
        char kind = (ch == 'd' || ch == 'D') ? 'd' : ch == 'm' ? 'm' : (ch == 'y' || ch == 'Y') ? 'y' : 0;
        if (kind == 0) continue;
        // Only a change of kind adds an entry, so "dd.mm.yyyy" gives d, m, y.
        if (order.empty() || order.back() != kind) order.push_back(kind);
        if (order.size() == 3) break;
    }
    // A pattern without all three kinds falls back to day, month, year.
    if (order.size() != 3) order = {'d', 'm', 'y'};

    std::vector<std::pair<int, int>> numbers; // value, digit count
    std::size_t i = 0;
    // Collecting stops at a fourth number, so a text with a time of day such as "01.02.2024 12:30"
    // has four numbers and is refused below.
    while (i < text.size() && numbers.size() < 4) {
        if (text[i] >= '0' && text[i] <= '9') {
            int v = 0, digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Only the first six digits enter the value, so it cannot overflow an int; digits
                // still counts them all.
                if (digits < 6) v = v * 10 + (text[i] - '0');
                ++digits;
                ++i;
            }
            numbers.emplace_back(v, digits);
        } else {
            ++i;
        }
    }
    if (numbers.size() != 3) return std::nullopt;
    int d = 0, m = 0, y = 0, ydigits = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (order[k] == 'd') d = numbers[k].first;
        if (order[k] == 'm') m = numbers[k].first;
        if (order[k] == 'y') {
            y = numbers[k].first;
            ydigits = numbers[k].second;
        }
    }
    // Only a year typed with one or two digits is widened: 24 becomes 2024 and 95 becomes 1995,
    // while 0024 keeps year 24.
    if (ydigits <= 2) y += (y < 30 ? 2000 : 1900);
    if (!IsValidCivilDate(y, m, d)) return std::nullopt;
    return EncodeDate(y, m, d);
}

} // namespace kv
