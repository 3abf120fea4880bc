/*
 * Prints a statistics table onto a print canvas page by page. The constructor takes the geometry
 * from the usable page and the font unit. Run then prints the page head and header row, the
 * visible rows, the two summary rows, the labels under the table and a footer. Line starts a new
 * page while too little room is left. marks_ collects the y of each horizontal rule, and top_ and
 * bottom_ bound the vertical rules. DrawGrid draws both for the page just filled, so it must run
 * before every page break and once after the last row.
 */
#include "core/statistics/StatisticsPrintout.h"

#include <algorithm>
#include <vector>

#include "core/printing/PrintText.h"

namespace kv {

namespace {

class StatisticsPrinter {
public:
    StatisticsPrinter(PrintCanvas& canvas, const StatisticsPrintInput& in) : c_(canvas), in_(in) {
        const PageGeometry g = UsablePage(canvas);
        W_ = g.width;
        H_ = g.height;
        // The unit is at least 3 and a line is four units high; with fontUnit 8, h_ is 32.
        u_ = std::max(3, in.fontUnit);
        h_ = 4 * u_;
        columns_ = std::max<std::size_t>(1, in.table->headers.size());
        // Each of the columns_ headers (name column included) counts once, plus one spare share.
        // For example, W_ 2000 with 7 headers gives part_ 250, and the name column ends 6 × 250 +
        // 10 before the right edge, at 490.
        part_ = W_ / static_cast<int>(columns_ + 1);
    }

    int Run() {
        BeginJob(c_, kStatisticsJobTitle);
        StartPage();
        const StatTable& t = *in_.table;
        for (const StatRow& r : t.rows) {
            if (r.hidden) continue;
            // A cancelled job returns 0 pages without drawing the grid, the labels or the footer.
            if (c_.Aborted()) return 0;
            Line(r.name, r.cells, false);
        }
        // A rule above and below the two summary rows.
        marks_.push_back(y_);
        Line(t.summary[0].name, t.summary[0].cells, false);
        Line(t.summary[1].name, t.summary[1].cells, true);
        marks_.push_back(y_);
        DrawGrid();
        y_ += h_;
        Font(h_, false, false);
        for (const std::string* label :
             {&in_.labels.rollingStock, &in_.labels.wired, &in_.labels.positions, &in_.labels.increase}) {
            // Each label keeps the same six-line reserve as table rows before it may start a new
            // page.
            if (y_ + 6 * h_ > H_) {
                NextPage(c_);
                ++page_;
                y_ = 0;
            }
            c_.Text(0, y_, *label);
            y_ += h_;
        }
        const int small = 2 * u_;
        Font(small, false, false);
        // Half-height text, right-aligned one line below the last label.
        RightText(c_, W_, y_ + h_, std::string(kPrintProgramName) + ": " + in_.fileName);
        EndJob(c_);
        return page_;
    }

private:
    void Font(int height, bool bold, bool italic) { UseFont(c_, in_.fontName, height, bold, italic); }

    // The right edge of data column i (from 1); the first column ends where the data columns begin.
    int RightOf(std::size_t i) const { return W_ - static_cast<int>(columns_ - 1 - i) * part_ - 10; }
    int FirstColumnWidth() const { return W_ - static_cast<int>(columns_ - 1) * part_ - 10; }

    void StartPage() {
        Font(h_, true, true);
        c_.Text(0, 0,
                std::string(kPrintProgramName) + " Statistics      -      Page: " + std::to_string(page_));
        RightText(c_, W_, 0, "As of: " + in_.today);
        // The header row starts two lines down, and top_ there makes the vertical rules cover it.
        y_ = 2 * h_;
        top_ = y_;
        Font(h_, true, false);
        // The header row is not breakable, so Line cannot call StartPage again from inside
        // StartPage.
        Line(std::string(),
             in_.table->headers.size() > 1
                 ? std::vector<std::string>(in_.table->headers.begin() + 1, in_.table->headers.end())
                 : std::vector<std::string>{},
             true, false);
        marks_.push_back(y_);
        Font(h_, false, false);
    }

    void Line(const std::string& name, const std::vector<std::string>& cells, bool bold,
              bool breakable = true) {
        // A row needs its own line plus six more. The grid of the full page is drawn before the
        // break, because DrawGrid draws only the marks and the top_..bottom_ span of the current
        // page.
        if (breakable && y_ + h_ + 6 * h_ > H_) {
            DrawGrid();
            NextPage(c_);
            ++page_;
            StartPage();
        }
        Font(h_, bold, false);
        const std::string first = FitToColumn(c_, name, FirstColumnWidth());
        if (!first.empty()) c_.Text(0, y_, first);
        // Cells beyond columns_ − 1 data columns are dropped; each cell is clipped to its share
        // less 20 and right-aligned to RightOf.
        for (std::size_t i = 0; i < cells.size() && i + 1 < columns_; ++i) {
            const std::string t = FitToColumn(c_, cells[i], part_ - 20);
            if (!t.empty()) RightText(c_, RightOf(i + 1), y_, t);
        }
        y_ += h_;
        bottom_ = y_;
    }

    void DrawGrid() {
        for (int y : marks_) c_.Line(0, y, W_, y, 1);
        marks_.clear();
        for (std::size_t k = 1; k < columns_; ++k) {
            // For k from 1 to columns_ − 1 this gives x = W_ − k × part_; with 7 columns and part_
            // 250 the rules fall at 1750 down to 500.
            const int x = W_ - static_cast<int>(k) * part_;
            c_.Line(x, top_, x, bottom_, 1);
        }
    }

    PrintCanvas& c_;
    const StatisticsPrintInput& in_;
    int W_ = 0, H_ = 0, u_ = 8, h_ = 32;
    std::size_t columns_ = 1;
    int part_ = 0;
    int y_ = 0, top_ = 0, bottom_ = 0;
    int page_ = 1;
    std::vector<int> marks_;
};

} // namespace

int PrintStatistics(PrintCanvas& canvas, const StatisticsPrintInput& in) {
    // Without a table nothing is printed and no job is started.
    if (!in.table) return 0;
    StatisticsPrinter p(canvas, in);
    return p.Run();
}

} // namespace kv
