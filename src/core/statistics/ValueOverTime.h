#pragma once
// The value of a set of articles over time: for each day something happened (a purchase, a
// valuation) and for today, the total estimated value as of that day beside the total paid.
//
// As of a day an article counts from its purchase date on (without a purchase date: always),
// times its quantity (a wish model, quantity 0, counts nothing). Its value is its newest
// valuation up to that day (one dated before the purchase counts from the purchase); before its
// first valuation it is worth what was paid for it; an article without valuations counts its
// record's estimate throughout.
#include <span>
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

struct ValuePoint {
    double date = 0;      // days since 1899-12-30, whole days
    double estimated = 0; // sum of quantity x value as of the day
    double purchased = 0; // sum of quantity x purchase price of those bought by then
    bool operator==(const ValuePoint&) const = default;
};

// The series, oldest day first, each day once; the last day is `today` (days after it, from
// valuations or purchase dates in the future, are left out).
std::vector<ValuePoint> ValueOverTime(const Collection& c, std::span<const ArticleView> articles,
                                      double today);

// The series as CSV: a header line "date,estimated value,purchase price", then one line a day
// with the ISO date and the two sums with "." as decimal point (two decimals), lines ending
// with "\n".
std::string ValueOverTimeCsv(const std::vector<ValuePoint>& series);

} // namespace kv
