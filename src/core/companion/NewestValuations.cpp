#include "core/companion/NewestValuations.h"

#include <cmath>
#include <exception>

#include "core/companion/Companion.h"

namespace kv {

std::unordered_map<std::string, NewestValuation> ReadNewestValuations(const Companion& c) {
    std::unordered_map<std::string, NewestValuation> out;
    if (!c.Open() || c.SchemaVersion() < 2) return out;
    // In ascending order of date and id: the last row met for a number is its newest.
    try {
        CompanionQuery q(const_cast<Companion&>(c).Db(),
                         "SELECT article, date, value, source FROM valuation ORDER BY article, date, id");
        while (q.Next()) {
            const CompanionQuery::Kind kind = q.KindOf(2);
            if (kind != CompanionQuery::Kind::Real && kind != CompanionQuery::Kind::Int) continue;
            const double value = q.Real(2);
            std::string date = q.Text(1);
            if (!std::isfinite(value) || date.empty()) continue;
            out[q.Text(0)] = NewestValuation{value, std::move(date), q.Text(3)};
        }
    } catch (const std::exception&) {
        // A companion of a newer program may have changed the table: the records' values then.
        out.clear();
    }
    return out;
}

} // namespace kv
