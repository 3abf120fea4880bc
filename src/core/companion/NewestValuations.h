#pragma once
// The newest valuation of every article number, as the valuation table holds them: the latest
// date wins, and of two on the same date the one entered later (the higher row id). A printout
// or a folder for the family reads them once and falls back to the record's estimated value for
// an article without any.
#include <string>
#include <unordered_map>

namespace kv {

class Companion;

struct NewestValuation {
    double value = 0;   // of one piece, in the collection's currency
    std::string date;   // ISO, "2026-12-14"
    std::string source; // UTF-8, may be empty
};

// By article number (UTF-8, as the companion names articles). Rows with a value that is not a
// finite number, or without a date, are passed over.
std::unordered_map<std::string, NewestValuation> ReadNewestValuations(const Companion& c);

} // namespace kv
