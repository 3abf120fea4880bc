#pragma once
// What the statistics window shows: the columns the options choose, the rows of the overview or
// of a drill-down by manufacturer or dealer, the two summary rows, the title and the labels
// under the table, all as texts.
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/statistics/CollectionStatistics.h"
#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"

namespace kv {

class TAddressLists;

inline constexpr const char* kStatisticsTitle = "KV Rolvenda - Statistics";

enum class StatKind { Overview, Manufacturers, Dealers };

// Which table is shown: the overview, or a breakdown of one category (its index from 0) or of the
// entire collection (CollectionStatistics::WholeSlot()).
struct StatPlace {
    StatKind kind = StatKind::Overview;
    std::size_t slot = 0;
    bool operator==(const StatPlace&) const = default;
};

// The clicks that move between the tables.
enum class StatClick { Row, Manufacturers, Dealers, Overview };
// Where a click leads. `row` is the clicked row for StatClick::Row; `rowSlot` is the category the
// overview row stands for.
StatPlace NavigateStatistics(const StatPlace& from, StatClick click, std::size_t rowSlot,
                             std::size_t wholeSlot);

enum class StatColumn { Quantity, Value, Estimate, Purchase, Increase, Length };

struct StatRow {
    std::string name;
    std::vector<std::string> cells; // one per data column
    StatSums sums;
    bool hidden = false;  // an unused category while "Opt_AUK" is on
    std::size_t slot = 0; // overview rows: the category's index
};

struct StatTable {
    std::string title;
    std::vector<StatColumn> columns;
    std::vector<std::string> headers; // the name column first
    std::vector<StatRow> rows;
    StatRow summary[2];
};

struct StatLabels {
    std::string increase;      // LabelWertstWaehrung
    std::string manufacturers; // FirmenLabel
    std::string positions;     // LabelPositionen
    std::string rollingStock;  // LabelFahrzeugeinnahme
    std::string wired;         // LabelElektrifizierung
};

// The data columns in their order, as far as the options enable them.
std::vector<StatColumn> StatisticsColumns(const Settings& s);
// Whether a cell of `column` shows a loss, which the table paints red as the article list does.
bool ShowsLoss(StatColumn column, std::string_view cell);

class StatisticsTexts {
public:
    // `currency` is the collection's currency (the system's when empty).
    StatisticsTexts(const Collection& c, const CollectionStatistics& st, const Settings& s,
                    const LocaleFormats& loc, const TAddressLists* addresses);

    StatTable Table(const StatPlace& place) const;
    StatLabels Labels() const;

    // "%.2n %s" or "%s %.2n" by where the system puts the currency symbol.
    std::string Money(double amount) const;
    std::string Quantity(int64_t q) const;
    // The value increase in per cent, a loss as a negative figure; "---" when there is no
    // purchase sum.
    std::string Increase(const StatSums& s) const;
    std::string Length(double millimetres) const;

private:
    std::vector<std::string> Cells(const StatSums& s, bool hasLength) const;

    const Collection& c_;
    const CollectionStatistics& st_;
    const Settings& s_;
    LocaleFormats loc_;
    MoneyFormat money_;
    const TAddressLists* addresses_;
    std::vector<StatColumn> columns_;
};

// The ten (or `count`) manufacturers of a slot with the largest catalogue values, largest first,
// with their display names; the rest as one "Others" entry when there is any.
struct StatShare {
    std::string name;
    double value = 0;
    bool others = false; // the rest, beyond the largest
};
std::vector<StatShare> LargestManufacturers(const CollectionStatistics& st, std::size_t slot,
                                            const TAddressLists* addresses, std::size_t count = 10);

} // namespace kv
