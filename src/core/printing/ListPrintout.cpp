/*
 * Prints the grid as a table. ListColumnExtents turns the grid's column widths into page extents,
 * and ListPrinter walks the rows, writing each cell through the cell formatter and adding
 * quantity-weighted sums. Rule positions collect in rules_ while a page fills. They are drawn with
 * the column dividers when the page ends, either at a page break (running sums and a continuation
 * note) or after the last row (totals and the footer).
 */
#include "core/printing/ListPrintout.h"

#include <algorithm>
#include <cmath>

#include "core/printing/PrintText.h"
#include "core/text/NumberFormat.h"

namespace kv {

namespace {

// Kept across the whole job, never reset per page, so the sums row at each break carries
// everything printed so far.
struct RunningSums {
    int64_t pieces = 0;
    double catalogue = 0, purchase = 0, estimate = 0;
};

class ListPrinter {
public:
    // A row is four font units high, with the unit kept at 3 or more. lastRight_ is where the
    // footer and the continuation note end, or the page's right edge without columns.
    ListPrinter(PrintCanvas& canvas, const ListPrintInput& in) : c_(canvas), in_(in) {
        const PageGeometry g = UsablePage(canvas);
        W_ = g.width;
        H_ = g.height;
        u_ = std::max(3, in.fontUnit);
        h_ = 4 * u_;
        cols_ = ListColumnExtents(*in.columns, W_);
        lastRight_ = cols_.empty() ? W_ : cols_.back().right;
    }

    ListPrintResult Run(ProgressSink* progress) {
        ListPrintResult r;
        BeginJob(c_, in_.jobTitle);
        int page = 1;
        Font(h_, true, true);
        Head(page, in_.filtered);
        Font(h_, false, false);
        y_ = h_;
        tableTop_ = y_;
        Font(h_, true, false);
        HeaderRow();
        rules_.push_back(y_);
        rules_.push_back(y_ + h_);
        Font(h_, false, false);

        const std::span<const ArticleView> rows = in_.rows;
        if (progress) {
            progress->Start("Printing... Done:");
            progress->Total(static_cast<long long>(rows.size()));
        }
        long long done = 0;
        for (ArticleView a : rows) {
            if (c_.Aborted()) {
                r.aborted = true;
                break;
            }
            // Breaks before a row once y_ is within four row heights of the bottom, which keeps
            // room on the old page for the carry-over sums and the note below them.
            if (H_ - 4 * h_ < y_) PageBreak(++page);
            y_ += h_;
            for (std::size_t i = 0; i < cols_.size(); ++i) {
                const int field = (*in_.columns)[i].Feld;
                Place(i, in_.cells->Text(*a, field));
            }
            // A row with quantity 3 and catalogue price 10 adds 3 pieces and 30 to the catalogue
            // sum.
            sums_.pieces += a->Stueck;
            sums_.catalogue += a->Stueck * a->Preis;
            sums_.purchase += a->Stueck * a->Kaufpreis;
            sums_.estimate += a->Stueck * a->Schaetzwert;
            if (progress) progress->Position(++done);
        }
        if (progress) progress->Start("");
        r.pages = page;
        // A cancelled job returns the pages begun so far and prints no totals or footer.
        if (r.aborted) return r;

        y_ += h_;
        rules_.push_back(y_);
        Font(h_, true, false);
        SumsRow();
        rules_.push_back(y_ + h_);
        rules_.push_back(y_ + h_ + h_ / 6);
        const int small = 2 * u_;
        Font(small, false, false);
        y_ = y_ + h_ + RoundHalfEven(1.25 * small);
        RightText(c_, lastRight_, y_, std::string(kPrintProgramName) + ": " + in_.fileName);
        DrawRules(y_);
        EndJob(c_);
        return r;
    }

private:
    void Font(int height, bool bold, bool italic) { UseFont(c_, in_.fontName, height, bold, italic); }

    void Head(int page, bool filtered) {
        std::string left = "Overall view: " + in_.viewTitle;
        if (filtered) left += " - [filtered]";
        c_.Text(0, 0, left);
        RightText(c_, W_, 0, "Page: " + std::to_string(page) + "  -  As of: " + in_.today);
    }

    // A text in column i, cut to the column and placed by the column's alignment.
    void Place(std::size_t i, const std::string& text) {
        const PrintColumn& col = cols_[i];
        const std::string t = FitToColumn(c_, text, col.right - col.left);
        if (t.empty()) return;
        switch ((*in_.columns)[i].Ausrichtung) {
        case kRechtsbuendig:
            RightText(c_, col.right, y_, t);
            break;
        case kZentriert:
            CentredText(c_, (col.left + col.right) / 2, y_, t);
            break;
        default:
            c_.Text(col.left, y_, t);
            break;
        }
    }

    // Header texts are always placed at the column's left edge, whatever the column's alignment.
    void HeaderRow() {
        for (std::size_t i = 0; i < cols_.size(); ++i) {
            const std::string t =
                FitToColumn(c_, in_.cells->Header((*in_.columns)[i].Feld), cols_[i].right - cols_[i].left);
            if (!t.empty()) c_.Text(cols_[i].left, y_, t);
        }
    }

    void SumsRow() {
        // The money format of the cells, so that the sums read like the rows above them.
        auto money = [&](double v) { return in_.cells->Money().Format(v); };
        for (std::size_t i = 0; i < cols_.size(); ++i) {
            // Only columns whose field is 7, 18, 75 or 76 get a sum: the piece count, then the
            // catalogue, purchase and estimate sums. Every other column stays blank.
            switch ((*in_.columns)[i].Feld) {
            case 7:
                Place(i, std::to_string(sums_.pieces));
                break;
            case 18:
                Place(i, money(sums_.catalogue));
                break;
            case 75:
                Place(i, money(sums_.purchase));
                break;
            case 76:
                Place(i, money(sums_.estimate));
                break;
            default:
                break;
            }
        }
    }

    // The rules span the full width. Each divider lies halfway between neighbouring columns and
    // runs from the table top to bottom, so [0,240] and [260,1000] give a divider at x 250.
    void DrawRules(int bottom) {
        for (int y : rules_) c_.Line(0, y, W_, y, 1);
        for (std::size_t i = 0; i + 1 < cols_.size(); ++i) {
            const int x = (cols_[i].right + cols_[i + 1].left) / 2;
            c_.Line(x, tableTop_, x, bottom, 1);
        }
        rules_.clear();
    }

    // Ends the page with a bold italic row of the sums so far and the continuation note. The next
    // page repeats the head (never marked filtered), the header row and the same sums as a
    // carried-forward row.
    void PageBreak(int newPage) {
        y_ += h_;
        rules_.push_back(y_);
        Font(h_, true, true);
        SumsRow();
        rules_.push_back(y_ + h_);
        RightText(c_, lastRight_, y_ + h_, "Continued on page " + std::to_string(newPage));
        DrawRules(y_ + h_);
        NextPage(c_);
        Font(h_, true, true);
        Head(newPage, false);
        y_ = h_;
        tableTop_ = y_;
        rules_.push_back(y_);
        Font(h_, true, false);
        HeaderRow();
        y_ += h_;
        rules_.push_back(y_);
        Font(h_, true, true);
        SumsRow();
        Font(h_, false, false);
    }

    PrintCanvas& c_;
    const ListPrintInput& in_;
    int W_ = 0, H_ = 0, u_ = 8, h_ = 32;
    int y_ = 0;
    int tableTop_ = 0;
    int lastRight_ = 0;
    std::vector<PrintColumn> cols_;
    std::vector<int> rules_;
    RunningSums sums_;
};

} // namespace

// Prompts only for a portrait list with more than 8 columns.
bool AskForLandscape(Prompter& prompter, std::size_t columns, bool landscape) {
    if (landscape || columns <= 8) return false;
    return prompter.Ask(kMsgAskLandscape, MessageKind::Warning, Buttons::YesNo) == Answer::Yes;
}

// Fills from the right edge leftwards, each column taking width times its share of the total, with
// 10 units free on each side of every inner border. Width 1000 and grid widths 100 and 300 give
// [260,1000] on the right and [0,240] on the left.
std::vector<PrintColumn> ListColumnExtents(const ColumnLayout& columns, int width) {
    std::vector<PrintColumn> out(columns.size());
    if (columns.empty()) return out;
    double total = 0;
    for (const TZelle& z : columns) total += std::max(0, z.Spaltenbreite);
    const bool equal = total <= 0;
    if (equal) total = static_cast<double>(columns.size());
    long long e = width;
    for (std::size_t i = columns.size(); i-- > 0;) {
        const double w = equal ? 1.0 : std::max(0, columns[i].Spaltenbreite);
        out[i].right = static_cast<int>(i + 1 == columns.size() ? e : e - 10);
        e -= std::llround(width * w / total);
        out[i].left = static_cast<int>(e + 10);
    }
    // Pins the first column to the page edge whatever the rounding left there.
    out.front().left = 0;
    return out;
}

ListPrintResult PrintArticleList(PrintCanvas& canvas, const ListPrintInput& in, ProgressSink* progress) {
    static const ColumnLayout kNoColumns;
    // Null columns or cells are replaced so ListPrinter never dereferences null. Without a
    // formatter only the head, the rules and the footer are printed.
    ListPrintInput safe = in;
    if (!safe.columns) safe.columns = &kNoColumns;
    if (!safe.cells) {
        // Nothing to say about cells without a formatter: no columns, no rows.
        safe.columns = &kNoColumns;
        safe.rows = {};
    }
    ListPrinter printer(canvas, safe);
    return printer.Run(progress);
}

} // namespace kv
