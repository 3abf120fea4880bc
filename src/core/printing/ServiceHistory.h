#pragma once
// The service history of articles as a printout: for each article a page (or more) with its
// rules, its log (date, kind, reading, cost, note; the oldest first), the sum of its costs and
// the next date a rule asks for.
#include <span>
#include <string>
#include <vector>

#include "core/platform/PrintCanvas.h"
#include "core/records/Collection.h"
#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"

namespace kv {

inline constexpr const char* kServiceHistoryJobTitle = "KV Rolvenda - Service history";

// Every text Windows-1252, formatted as the list shows values.
struct ServiceHistoryLine {
    std::string date, kind, reading, cost, note;
};
struct ServiceHistory {
    std::string article;            // "GR 10231 Tenderlok"
    std::string number;             // the inventory number
    std::vector<std::string> rules; // "oiled: every 20 running hours or 12 months (category)"
    std::vector<ServiceHistoryLine> lines;
    std::string total; // the sum of the costs
    std::string next;  // the next service date, "" without one
};

std::vector<ServiceHistory> MakeServiceHistories(const Collection& c, std::span<const ArticleView> articles,
                                                 const MoneyFormat& money, const LocaleFormats& loc);
// One page for each article at least. Returns the number of pages, 0 when cancelled or when
// there was nothing to print. Throws EPrintError when the printer fails.
int PrintServiceHistories(PrintCanvas& canvas, const std::vector<ServiceHistory>& histories);

} // namespace kv
