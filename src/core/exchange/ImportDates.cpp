/*
 * Reads the date values of an imported text file and checks whether a date column uses a different
 * day/month order from the one expected. Each value is trimmed first. A value that starts with a
 * long number is read as year-month-day, optionally with a time. Any other value is read with the
 * pattern of a given order. DateOrderCheck receives every date value through Add and keeps a few
 * telling or ambiguous samples per column, so all values must be added before Question builds its
 * question.
 */
#include "core/exchange/ImportDates.h"

#include <algorithm>

#include "core/text/DateTime.h"

namespace kv {
namespace {

// Drops bytes up to 0x20 at both ends, so blanks, tabs and stray CR/LF left by the file do not
// stop a match; an all-blank value becomes empty.
std::string_view TrimmedView(std::string_view v) {
    std::size_t b = 0, e = v.size();
    while (b < e && static_cast<unsigned char>(v[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(v[e - 1]) <= 0x20) --e;
    return v.substr(b, e - b);
}

// The first number of the value has four digits (or more): the value is written year first.
bool YearFirst(std::string_view v) {
    // Measures the first run of digits wherever it starts, so a value with leading text is judged
    // by its first number; a value without any digit is never year first.
    const std::size_t b = v.find_first_of("0123456789");
    if (b == std::string_view::npos) return false;
    std::size_t e = b;
    while (e < v.size() && v[e] >= '0' && v[e] <= '9') ++e;
    return e - b >= 3;
}

// "yyyy-mm-dd" with an optional "Thh:mm[:ss]".
std::optional<double> ReadIsoDateTime(std::string_view v) {
    // The date is the part before the first 'T'; without a 'T' the whole value must read as an ISO
    // date.
    const std::size_t t = v.find('T');
    std::optional<double> d = ParseDate(v.substr(0, t), kIsoDatePattern);
    if (!d || t == std::string_view::npos) return d;
    const std::string_view time = v.substr(t + 1);
    int parts[3] = {0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    // Up to three parts, hours, minutes and seconds, each of at most three digits and joined by
    // ':'; "10:30" gives 10, 30 and 0.
    while (i < time.size() && n < 3) {
        int value = 0, digits = 0;
        while (i < time.size() && time[i] >= '0' && time[i] <= '9' && digits < 3) {
            value = value * 10 + (time[i] - '0');
            ++digits;
            ++i;
        }
        // A 'T' followed by no digit makes the whole value unreadable, not a bare date.
        if (digits == 0) return std::nullopt;
        parts[n++] = value;
        if (i < time.size() && time[i] == ':')
            ++i;
        else
            break;
    }
    // Hours and minutes are both required; "10:30" adds 37800 / 86400 = 0.4375 of a day.
    if (n < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // Before 30 December 1899 the day counts down and the time of day still counts up from it.
    const double ofDay = (parts[0] * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
    // Day -1000 at 6:00 gives -1000.25, the same form CsvDate takes apart again.
    return *d < 0 ? *d - ofDay : *d + ofDay;
}

bool Reads(std::string_view v, DateOrder order) {
    return ParseDate(v, DatePatternOf(order, '.')).has_value();
}

} // namespace

bool IsNoDateText(std::string_view value) {
    const std::string_view v = TrimmedView(value);
    // The value is trimmed first, so " - " also means no date.
    return v.empty() || v == "?" || v == "-" || v == "00.00.0000";
}

std::optional<double> ReadTextDate(std::string_view value, DateOrder order) {
    const std::string_view v = TrimmedView(value);
    // Year-first values ignore `order`, so "2016-05-08" gives the same day whichever order is
    // asked for.
    if (YearFirst(v)) return ReadIsoDateTime(v);
    return ParseDate(v, DatePatternOf(order, '.'));
}

std::string DateReadingText(std::string_view value, DateOrder order, std::string_view format) {
    const std::optional<double> d = ReadTextDate(value, order);
    return d ? FormatDate(*d, format) : std::string();
}

std::string_view OtherOrderText(std::string_view expectedFormat) {
    return NumericDateOrder(expectedFormat).value_or(DateOrder::YearMonthDay) == DateOrder::YearMonthDay
               ? "with the day or the month first"
               : "with day and month the other way round";
}

// expected_ is derived from the member expectedFormat_, so expectedFormat_ must stay declared
// before expected_; otherwise it would be read before it is set.
DateOrderCheck::DateOrderCheck(std::string expectedFormat)
    : expectedFormat_(std::move(expectedFormat)),
      expected_(NumericDateOrder(expectedFormat_).value_or(DateOrder::YearMonthDay)) {}

void DateOrderCheck::Add(std::size_t column, std::string_view name, std::string_view value) {
    const std::string_view v = TrimmedView(value);
    // These values read alike in every order and so tell nothing about it.
    if (IsNoDateText(v) || YearFirst(v)) return;
    const bool dmy = Reads(v, DateOrder::DayMonthYear);
    const bool mdy = Reads(v, DateOrder::MonthDayYear);
    // With DayMonthYear expected, "05.13.2016" reads only month first and is telling, "05.06.2016"
    // reads both ways and is ambiguous, and "13.05.2016" returns at once. With a year-first format
    // nothing counts as expected, so any value readable day or month first is telling.
    const bool expected = expected_ == DateOrder::DayMonthYear   ? dmy
                          : expected_ == DateOrder::MonthDayYear ? mdy
                                                                 : false;
    const bool other = expected_ == DateOrder::DayMonthYear   ? mdy
                       : expected_ == DateOrder::MonthDayYear ? dmy
                                                              : dmy || mdy;
    const bool telling = !expected && other;
    const bool ambiguous = dmy && mdy;
    if (!telling && !ambiguous) return;
    // A column gets an entry only with its first telling or ambiguous value.
    auto it =
        std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.position == column; });
    if (it == columns_.end()) {
        columns_.push_back(Column{column, std::string(name), {}, {}});
        it = columns_.end() - 1;
    }
    if (telling && it->telling.size() < 2) it->telling.emplace_back(v);
    if (ambiguous && it->ambiguous.empty()) it->ambiguous = std::string(v);
}

std::optional<DateOrderQuestion> DateOrderCheck::Question() const {
    const Column* first = nullptr;
    // Only telling values raise a question, so a column with ambiguous values alone never does.
    // The lowest position wins, not the first column added.
    for (const Column& c : columns_)
        if (!c.telling.empty() && (!first || c.position < first->position)) first = &c;
    if (!first) return std::nullopt;
    DateOrderQuestion q;
    q.column = first->name;
    q.expectedFormat = expectedFormat_;
    q.examples.push_back(first->telling.front());
    // The examples are the first telling value, then the ambiguous value if it differs, otherwise
    // the second telling value.
    if (!first->ambiguous.empty() && first->ambiguous != first->telling.front())
        q.examples.push_back(first->ambiguous);
    else if (first->telling.size() > 1)
        q.examples.push_back(first->telling[1]);
    const std::string& e = q.examples.front();
    // The separator is the first non-digit of the first example, '/' for "05/13/2016"; when there
    // is none, q.separator keeps its default.
    const auto sep = std::find_if(e.begin(), e.end(), [](char ch) { return ch < '0' || ch > '9'; });
    if (sep != e.end()) q.separator = *sep;
    return q;
}

} // namespace kv
