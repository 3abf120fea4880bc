/*
 * Builds the series of estimated and paid totals over time for a set of articles. Each bought
 * article adds a change on its purchase day, and each valuation adds the difference from the
 * article's previous value on its own day. Articles without a purchase date go straight into the
 * starting sums. The days are then sorted and trimmed to today, and the sorted changes are swept
 * once, applying every change dated up to each day. ValueOverTimeCsv writes that series with fixed
 * two-decimal numbers.
 */
#include "core/statistics/ValueOverTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "core/companion/ArticleRows.h"
#include "core/companion/Valuations.h"

namespace kv {

namespace {

// A change of the sums from a day on.
struct Change {
    // Amounts are deltas added from this day on, not totals.
    double date = 0;
    double estimated = 0;
    double purchased = 0;
};

bool HasDate(double d) {
    return std::isfinite(d) && d > 0;
}

void AppendNumber(std::string& out, double v) {
    // NaN and infinities are written as 0.00; the rounding to cents happens before formatting so
    // that -0.004 cannot print as "-0.00".
    if (!std::isfinite(v)) v = 0;
    v = std::round(v * 100) / 100;
    if (v == 0) v = 0; // no "-0.00"
    char buf[64];
    // to_chars ignores the locale, so the decimal point is always ".".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    out.append(buf, r.ptr);
}

} // namespace

std::vector<ValuePoint> ValueOverTime(const Collection& c, std::span<const ArticleView> articles,
                                      double today) {
    today = std::floor(today);
    const std::unordered_map<std::string, ValuationList> all = AllValuations(c.companion);
    // Counts records per inventory number over the whole collection, not just `articles`; it is
    // built only when any valuations exist.
    std::unordered_map<std::string_view, long> holders;
    if (!all.empty())
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) ++holders[a->Inventarnummer.view()];

    // Sums of the articles counted from the start; changes from a day on; the days to show.
    double startEstimated = 0, startPurchased = 0;
    std::vector<Change> changes;
    std::vector<double> days{today};
    for (ArticleView a : articles) {
        if (!a) continue;
        const double quantity = a->Stueck;
        const bool bought = HasDate(a->Kaufdatum);
        const double from = bought ? std::floor(a->Kaufdatum) : 0;
        if (bought) days.push_back(from);
        const ValuationList* list = nullptr;
        const std::string_view number = a->Inventarnummer.view();
        // Valuations are used only when the inventory number belongs to exactly one record.
        if (!number.empty() && holders[number] == 1) {
            auto it = all.find(CompanionKey(*a));
            if (it != all.end()) list = &it->second;
        }
        // The value from the purchase on, then each valuation from its day (at the earliest the
        // purchase's).
        double value = list ? a->Kaufpreis : a->Schaetzwert;
        if (bought) {
            // A bought article counts nothing before its purchase day, then adds its value and
            // price at once.
            changes.push_back({from, quantity * value, quantity * a->Kaufpreis});
        } else {
            startEstimated += quantity * value;
            startPurchased += quantity * a->Kaufpreis;
        }
        if (!list) continue;
        for (const Valuation& v : *list) { // oldest first
            const std::optional<double> day = ParseIsoDay(v.date);
            if (!day || !std::isfinite(v.value)) continue;
            days.push_back(*day);
            // A valuation dated before the purchase takes effect on the purchase day. Its own day
            // is still added to the days shown.
            const double at = std::max(*day, from);
            if (at == 0) {
                startEstimated += quantity * (v.value - value);
            } else {
                // Only the difference is added, so the running sum equals the newest value. With
                // quantity 2, price 100 and valuations 120 then 150, the changes are +200, +40 and
                // +60, ending at 300.
                changes.push_back({at, quantity * (v.value - value), 0});
            }
            value = v.value;
        }
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // Days after today are cut off, which also leaves changes dated later unapplied.
    days.erase(std::upper_bound(days.begin(), days.end(), today), days.end());
    // A stable sort keeps each article's changes in the order they were made when several share a
    // date.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& x, const Change& y) { return x.date < y.date; });

    std::vector<ValuePoint> series;
    series.reserve(days.size());
    double estimated = startEstimated, purchased = startPurchased;
    std::size_t next = 0;
    for (double day : days) {
        // Every change dated on or before the day is applied before that day's point is recorded.
        while (next < changes.size() && changes[next].date <= day) {
            estimated += changes[next].estimated;
            purchased += changes[next].purchased;
            ++next;
        }
        series.push_back({day, estimated, purchased});
    }
    return series;
}

std::string ValueOverTimeCsv(const std::vector<ValuePoint>& series) {
    std::string out = "date,estimated value,purchase price\n";
    for (const ValuePoint& p : series) {
        out += IsoDay(p.date);
        out += ',';
        AppendNumber(out, p.estimated);
        out += ',';
        AppendNumber(out, p.purchased);
        out += '\n';
    }
    return out;
}

} // namespace kv
