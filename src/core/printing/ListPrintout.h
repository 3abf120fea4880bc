#pragma once
// The printed article list: the grid's columns with widths in proportion to the screen widths,
// the grid's cell texts, a page head, carry-over sums at every page break, totals in the money
// and quantity columns and a footer with the file name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform/PrintCanvas.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/records/Collection.h"
#include "core/text/LocaleFormats.h"
#include "core/view/CellFormatter.h"

namespace kv {

inline constexpr const char* kMsgAskLandscape =
    "The list has more columns than fit well across a portrait page. Print it in landscape?";

// More than 8 columns on a portrait page: asks whether to switch to landscape. True when the
// user wants landscape.
bool AskForLandscape(Prompter& prompter, std::size_t columns, bool landscape);

struct ListPrintInput {
    const ColumnLayout* columns = nullptr; // the grid's columns, in order
    std::span<const ArticleView> rows;     // the grid's rows, in order
    const CellFormatter* cells = nullptr;  // the grid's header and cell texts
    LocaleFormats locale;
    std::string viewTitle; // "all articles", a category name, a pseudo-category title
    bool filtered = false; // a filter or the maintenance view is on
    std::string today;     // today's date in the short date format
    std::string fileName;  // the collection's full file name
    std::string jobTitle;  // the main window's caption
    int fontUnit = 8;      // "Printer_Font_Size"
    std::string fontName = "Arial";
};

struct ListPrintResult {
    int pages = 0;
    bool aborted = false;
};

// One column of the printed table.
struct PrintColumn {
    int left = 0;
    int right = 0;
};
// Column extents across the usable width `width` from the grid's widths in pixels. Zero and
// negative widths count as nothing; when nothing is left every column gets the same share.
std::vector<PrintColumn> ListColumnExtents(const ColumnLayout& columns, int width);

// Prints the list. Throws EPrintError when the printer fails; stops early when the job is
// cancelled.
ListPrintResult PrintArticleList(PrintCanvas& canvas, const ListPrintInput& in,
                                 ProgressSink* progress = nullptr);

} // namespace kv
