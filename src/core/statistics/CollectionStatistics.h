#pragma once
// The sums of the statistics window, found in one walk over the collection: per category, for
// the overhead line, the track, the entire collection and the rolling stock, and per category and
// for the entire collection broken down by manufacturer and by dealer.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

struct StatSums {
    int64_t articles = 0; // category slots only
    int64_t quantity = 0; // sum of Stueck
    double value = 0;     // Stueck x Preis
    double estimate = 0;  // Stueck x Schaetzwert
    double purchase = 0;  // Stueck x Kaufpreis
    double length = 0;    // Stueck x Laenge (see CollectionStatistics::Compute for which)
};

// Sums by key; keys match ignoring ASCII case, the first spelling met names the row. Keys come
// with a number that is the same for every spelling of the key (CollectionStatistics gives them).
class StatBreakdown {
public:
    struct Row {
        std::string key;
        StatSums sums;
    };
    void Add(std::size_t keyNumber, const std::string& key, const TDaten& a);
    const std::vector<Row>& Rows() const { return rows_; }
    // The rows sorted by key, ignoring ASCII case; rows of equal keys keep their order.
    std::vector<Row> Sorted() const;

private:
    std::vector<Row> rows_;
    std::vector<int32_t> rowOfKey_; // key number -> row, -1 for none yet
};

class CollectionStatistics {
public:
    // Walks every article once. An article whose category number names no category counts only
    // for the entire collection.
    static CollectionStatistics Compute(const Collection& c);

    std::size_t categories = 0; // n
    std::size_t articleCount = 0;
    std::vector<StatSums> sums; // n + 4
    // Per category and, at slot n + 2, for the entire collection; other slots stay empty.
    std::vector<StatBreakdown> manufacturers;
    std::vector<StatBreakdown> dealers;

    std::size_t OverheadSlot() const { return categories; }
    std::size_t TrackSlot() const { return categories + 1; }
    std::size_t WholeSlot() const { return categories + 2; }
    std::size_t RollingStockSlot() const { return categories + 3; }
};

} // namespace kv
