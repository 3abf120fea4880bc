/*
 * Turns the sums of a CollectionStatistics into the texts of the statistics window.
 * NavigateStatistics decides which table a click leads to, and StatisticsColumns picks the data
 * columns from the options. StatisticsTexts formats every cell in the order of those columns and
 * builds either the overview table (one row per category) or a breakdown of one slot by
 * manufacturer or dealer. It also builds the labels under the table from the whole, track,
 * overhead and rolling-stock slots. LargestManufacturers ranks one slot's manufacturers by value
 * for a share display.
 */
#include "core/statistics/StatisticsTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/article/DetailTexts.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/text/MoneyFormat.h"
#include "core/text/NumberFormat.h"

namespace kv {

namespace {
constexpr int32_t kLengthKinds = 255; // vehicles, narrow gauge, track and overhead line

std::string Percent(double v, const LocaleFormats& loc) {
    return FormatNumber(v, 2, loc) + " %";
}
} // namespace

StatPlace NavigateStatistics(const StatPlace& from, StatClick click, std::size_t rowSlot,
                             std::size_t wholeSlot) {
    switch (click) {
    // A row click in the overview opens that category's manufacturers; in any breakdown it returns
    // to the overview.
    case StatClick::Row:
        if (from.kind == StatKind::Overview) return {StatKind::Manufacturers, rowSlot};
        return {StatKind::Overview, 0};
    case StatClick::Manufacturers:
        return {StatKind::Manufacturers, wholeSlot};
    case StatClick::Dealers:
        if (from.kind == StatKind::Overview) return {StatKind::Dealers, wholeSlot};
        // The dealers of the slot already shown, so switching from manufacturers to dealers keeps
        // the category.
        return {StatKind::Dealers, from.slot};
    case StatClick::Overview:
        break;
    }
    return {StatKind::Overview, 0};
}

std::vector<StatColumn> StatisticsColumns(const Settings& s) {
    std::vector<StatColumn> out;
    if (s.OptStueck) out.push_back(StatColumn::Quantity);
    if (s.OptPreis) out.push_back(StatColumn::Value);
    if (s.OptSchaetzwert) out.push_back(StatColumn::Estimate);
    if (s.OptKaufpreis) out.push_back(StatColumn::Purchase);
    if (s.OptWertsteig) out.push_back(StatColumn::Increase);
    if (s.OptLaenge) out.push_back(StatColumn::Length);
    return out;
}

StatisticsTexts::StatisticsTexts(const Collection& c, const CollectionStatistics& st, const Settings& s,
                                 const LocaleFormats& loc, const TAddressLists* addresses)
    : c_(c), st_(st), s_(s), loc_(loc), money_(loc, c.currency), addresses_(addresses),
      columns_(StatisticsColumns(s)) {}

std::string StatisticsTexts::Money(double amount) const {
    return money_.Format(amount);
}

std::string StatisticsTexts::Quantity(int64_t q) const {
    return std::to_string(q) + " ";
}

std::string StatisticsTexts::Increase(const StatSums& s) const {
    // The negated test also catches a purchase sum of zero, a negative one and NaN. Example: value
    // 150 over purchase 100 gives 50, shown with two decimals and " %".
    if (!(s.purchase > 0)) return std::string(kNoValueText);
    const double increase = (s.value - s.purchase) / s.purchase * 100.0;
    if (!std::isfinite(increase)) return std::string(kNoValueText);
    return Percent(increase, loc_);
}

bool ShowsLoss(StatColumn column, std::string_view cell) {
    // A minus and a digit: "---" says there is no figure.
    return column == StatColumn::Increase && cell.size() > 1 && cell[0] == '-' &&
           std::isdigit(static_cast<unsigned char>(cell[1]));
}

std::string StatisticsTexts::Length(double mm) const {
    // Zero, negative or NaN lengths leave the cell empty.
    if (!(mm > 0)) return {};
    // Millimetres to metres with three decimals; 2500 becomes 2.500 m in the locale's number
    // format.
    if (s_.Measure == Laengen::Metrisch) return FormatNumber(mm / 1000.0, 3, loc_) + " m";
    return FormatNumber(mm / 432.0, 3, loc_) + " yards";
}

std::vector<std::string> StatisticsTexts::Cells(const StatSums& s, bool hasLength) const {
    // One text per column in the order of columns_, so cells line up with the headers built by
    // Table.
    std::vector<std::string> out;
    out.reserve(columns_.size());
    for (StatColumn col : columns_) {
        switch (col) {
        case StatColumn::Quantity:
            out.push_back(Quantity(s.quantity));
            break;
        case StatColumn::Value:
            out.push_back(Money(s.value));
            break;
        case StatColumn::Estimate:
            out.push_back(Money(s.estimate));
            break;
        case StatColumn::Purchase:
            out.push_back(Money(s.purchase));
            break;
        case StatColumn::Increase:
            out.push_back(Increase(s));
            break;
        case StatColumn::Length:
            // Categories without length leave this cell empty, while summary and breakdown rows
            // always pass true.
            out.push_back(hasLength ? Length(s.length) : std::string());
            break;
        }
    }
    return out;
}

StatTable StatisticsTexts::Table(const StatPlace& place) const {
    StatTable t;
    t.columns = columns_;
    // An empty header stands over the name column, so headers has one entry more than columns.
    t.headers.push_back("");
    for (StatColumn col : columns_) {
        switch (col) {
        case StatColumn::Quantity:
            t.headers.push_back("pcs.");
            break;
        case StatColumn::Value:
            t.headers.push_back("Price");
            break;
        case StatColumn::Estimate:
            t.headers.push_back("Estimated value");
            break;
        case StatColumn::Purchase:
            t.headers.push_back("Purchase price");
            break;
        case StatColumn::Increase:
            t.headers.push_back("Incr.");
            break;
        case StatColumn::Length:
            t.headers.push_back("Length ");
            break;
        }
    }
    const std::size_t whole = st_.WholeSlot();
    const StatSums& wholeSums = st_.sums[whole];
    // The first summary row is always the entire collection, whichever table is shown.
    t.summary[0] = {"Entire collection", Cells(wholeSums, true), wholeSums, false, whole};

    // Any slot that is neither a category nor the whole slot, or is outside the breakdowns, falls
    // back to the overview.
    if (place.kind == StatKind::Overview || place.slot >= st_.manufacturers.size() ||
        (place.slot >= st_.categories && place.slot != whole)) {
        t.title = kStatisticsTitle;
        // The row count is capped by both the computed categories and the collection's categories.
        for (std::size_t i = 0; i < st_.categories && i < c_.categories.size(); ++i) {
            const StatSums& s = st_.sums[i];
            StatRow r{c_.categories[i].Name, Cells(s, (c_.categories[i].KatArt & kLengthKinds) != 0), s,
                      false, i};
            // A hidden row stays in rows with its flag set, so row positions still match category
            // indices.
            r.hidden = s_.OptAUK && s.articles == 0;
            t.rows.push_back(std::move(r));
        }
        const StatSums& rolling = st_.sums[st_.RollingStockSlot()];
        t.summary[1] = {"Rolling stock only", Cells(rolling, true), rolling, false, st_.RollingStockSlot()};
        return t;
    }

    const bool isWhole = place.slot == whole;
    const std::string name = isWhole ? std::string() : c_.categories[place.slot].Name;
    t.title = isWhole ? std::string(kStatisticsTitle) : std::string(kStatisticsTitle) + " - " + name;
    const StatSums& slot = st_.sums[place.slot];
    // The second summary row holds the sums of the slot being broken down.
    t.summary[1] = {isWhole ? std::string("Thereof all manufacturers") : "Thereof " + name, Cells(slot, true),
                    slot, false, place.slot};
    const StatBreakdown& b =
        place.kind == StatKind::Manufacturers ? st_.manufacturers[place.slot] : st_.dealers[place.slot];
    // Rows come in name order, ignoring ASCII case, from StatBreakdown::Sorted.
    for (const StatBreakdown::Row& row : b.Sorted()) {
        std::string rowName = row.key;
        if (place.kind == StatKind::Manufacturers && addresses_)
            rowName = ManufacturerDisplayName(row.key, *addresses_);
        t.rows.push_back({rowName, Cells(row.sums, true), row.sums, false, place.slot});
    }
    // An empty breakdown still gets one row, with empty cells, one per column.
    if (t.rows.empty())
        t.rows.push_back(
            {"No data", std::vector<std::string>(columns_.size()), StatSums{}, false, place.slot});
    return t;
}

StatLabels StatisticsTexts::Labels() const {
    StatLabels l;
    const StatSums& whole = st_.sums[st_.WholeSlot()];
    // The increase is a money amount, catalogue value minus purchase, so a loss shows as a
    // negative sum.
    l.increase = "The total increase in value equals " + Money(whole.value - whole.purchase);
    // Counts the distinct manufacturer keys of the whole collection, spellings differing only in
    // ASCII case counting once.
    l.manufacturers = "There are " + std::to_string(st_.manufacturers[st_.WholeSlot()].Rows().size()) +
                      " manufacturers in this database";
    l.positions = "The file contains " + std::to_string(st_.articleCount) + " items.";
    const double track = st_.sums[st_.TrackSlot()].length;
    // Both shares are relative to the track length; for example, rolling stock 1500 over track
    // 6000 gives 25.00 %. Without a positive track length neither share can be given.
    if (track > 0) {
        l.rollingStock = "The rolling stock covers " +
                         Percent(st_.sums[st_.RollingStockSlot()].length / track * 100.0, loc_) +
                         " of the tracks.";
        l.wired =
            Percent(st_.sums[st_.OverheadSlot()].length / track * 100.0, loc_) + " of the tracks are wired.";
    } else {
        l.rollingStock = std::string(kNoValueText);
        l.wired = std::string(kNoValueText);
    }
    return l;
}

std::vector<StatShare> LargestManufacturers(const CollectionStatistics& st, std::size_t slot,
                                            const TAddressLists* addresses, std::size_t count) {
    std::vector<StatShare> out;
    if (slot >= st.manufacturers.size()) return out;
    // Sorting by name first and then stable-sorting by value leaves equal values in name order.
    std::vector<StatBreakdown::Row> rows = st.manufacturers[slot].Sorted();
    std::stable_sort(rows.begin(), rows.end(), [](const StatBreakdown::Row& a, const StatBreakdown::Row& b) {
        return a.sums.value > b.sums.value;
    });
    double others = 0;
    bool anyOthers = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Manufacturers with a zero, negative or NaN value take no part, not even in "Others".
        if (!(rows[i].sums.value > 0)) continue;
        // With count 2 and values 50, 30, 20 and 0, the result is the 50 and 30 entries plus
        // "Others" at 20; the 0 is skipped.
        if (out.size() < count) {
            out.push_back({addresses ? ManufacturerDisplayName(rows[i].key, *addresses) : rows[i].key,
                           rows[i].sums.value});
        } else {
            others += rows[i].sums.value;
            anyOthers = true;
        }
    }
    if (anyOthers) out.push_back({"Others", others, true});
    return out;
}

} // namespace kv
