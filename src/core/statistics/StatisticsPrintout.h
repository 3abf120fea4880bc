#pragma once
// The printed statistics table: a page head, the header row, the visible rows, the two summary
// rows, the labels under the table and a footer with the file name.
#include <string>

#include "core/platform/PrintCanvas.h"
#include "core/statistics/StatisticsTable.h"

namespace kv {

inline constexpr const char* kStatisticsJobTitle = "KV Rolvenda - Statistics";

struct StatisticsPrintInput {
    const StatTable* table = nullptr;
    StatLabels labels;
    std::string today;    // short date
    std::string fileName; // the collection's file name without folder and extension
    int fontUnit = 8;     // "Printer_Font_Size"
    std::string fontName = "Arial";
};

// Returns the number of pages, 0 when the job was cancelled. Throws EPrintError when the printer
// fails.
int PrintStatistics(PrintCanvas& canvas, const StatisticsPrintInput& in);

} // namespace kv
