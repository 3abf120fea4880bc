#pragma once
// Dates are doubles counting days since 1899-12-30; the fraction is the time of day.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A date field holding this value has no date.
inline constexpr double kNoDate = -999999999.0;

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
};

bool IsValidCivilDate(int year, int month, int day);
double EncodeDate(int year, int month, int day);
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0);
CivilDate DecodeDate(double date);
// Hour and minute of the fraction, rounded to the nearest second first.
void DecodeTime(double date, int& hour, int& minute, int& second);

// Local date and time of the running machine.
double Now();
double Today();

// Date patterns in the program's own style: d, dd, m, mm (month), yy, yyyy, and in a time
// part hh and MM (minutes); everything else is copied as it stands.
std::string FormatDate(double date, std::string_view pattern);
// Reads a date written in the order of `pattern` (day, month and year fields separated by any
// non-digits). Two-digit years are taken as 1930..2029. Returns nothing when the text is no date.
std::optional<double> ParseDate(std::string_view text, std::string_view pattern);

} // namespace kv
