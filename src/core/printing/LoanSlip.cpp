/*
 * Turns the chosen articles into loan slips and prints them. MakeLoanSlips looks up each article's
 * open loan and groups the lent ones into one slip per borrower, date out and due date, in the
 * order they first appear, formatting each item's value and the slip's total. Its items carry
 * picture -1, so a picture is drawn only after the caller sets a canvas picture number.
 * PrintLoanSlips starts every slip on a new page and continues long slips under a repeated
 * heading.
 */
#include "core/printing/LoanSlip.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/history/CollectionStep.h"
#include "core/printing/PrintText.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

constexpr int kMargin = 150;      // 15 mm from the printable area's edges
constexpr int kPictureSide = 250; // 25 mm
constexpr int kRowHeight = 280;   // a row with a picture
constexpr int kLine = 50;

// A text that is no ISO date is shown unchanged.
std::string ShownDate(const std::string& iso, const std::string& pattern) {
    const std::optional<double> d = IsoToDate(iso);
    return d ? FormatDate(*d, pattern) : iso;
}

// The value an article stands for: its estimate, else its catalogue value.
double ValueOf(const TDaten& a) {
    return a.Schaetzwert != 0 ? a.Schaetzwert : a.Preis;
}

// Moves y past the heading and its rule, so the caller goes on right below it; continued pages get
// the same heading marked as continued.
void Heading(PrintCanvas& canvas, const LoanSlip& slip, int width, int& y, bool continued) {
    UseFont(canvas, "Arial", 60, true, false);
    canvas.Text(kMargin, y, continued ? "Loan slip (continued)" : "Loan slip");
    y += 90;
    UseFont(canvas, "Arial", 36, false, false);
    canvas.Text(kMargin, y, "Lent to: " + slip.borrower);
    y += kLine;
    canvas.Text(kMargin, y, "Date out: " + slip.dateOut);
    if (!slip.due.empty()) RightText(canvas, kMargin + width, y, "Due back: " + slip.due);
    y += kLine;
    if (!slip.note.empty()) {
        canvas.Text(kMargin, y, FitWithEllipsis(canvas, "Note: " + slip.note, width));
        y += kLine;
    }
    y += 30;
    canvas.Line(kMargin, y, kMargin + width, y, 3);
    y += 30;
}

} // namespace

std::vector<LoanSlip> MakeLoanSlips(const Collection& c, std::span<const ArticleView> articles,
                                    const MoneyFormat& money, const std::string& datePattern) {
    const LoanBook book(c, TodayIso());
    std::vector<LoanSlip> slips;
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> slipOf;
    std::vector<double> sums;
    for (ArticleView a : articles) {
        const LoanEntry* e = a ? book.Open(*a) : nullptr;
        if (!e) continue;
        // The key holds the loan's unconverted texts, so slips split on exact borrower, date out
        // and due date. The map gives the slip's index, and sums runs parallel to slips.
        auto [it, fresh] = slipOf.try_emplace(std::make_tuple(e->borrower, e->dateOut, e->due), slips.size());
        if (fresh) {
            LoanSlip s;
            s.borrower = Utf8ToCp1252(e->borrower);
            s.dateOut = ShownDate(e->dateOut, datePattern);
            s.due = e->due.empty() ? std::string() : ShownDate(e->due, datePattern);
            s.note = Utf8ToCp1252(e->note);
            slips.push_back(std::move(s));
            sums.push_back(0);
        }
        LoanSlip& s = slips[it->second];
        // Quantity counts at least once: estimate 0, catalogue price 25 and quantity 3 give 75,
        // while quantity 0 gives 25.
        const double value = ValueOf(*a) * std::max<int32_t>(a->Stueck, 1);
        sums[it->second] += value;
        // An item whose value is 0 is still listed, with an empty value text.
        s.items.push_back(LoanSlipItem{ArticleLabel(*a), std::string(a->Inventarnummer.view()),
                                       value != 0 ? money.Format(value) : std::string(),
                                       std::string(a->Bild1.view()), -1});
    }
    // Totals are formatted only once every article has been added.
    for (std::size_t i = 0; i < slips.size(); ++i) slips[i].total = money.Format(sums[i]);
    return slips;
}

int PrintLoanSlips(PrintCanvas& canvas, const std::vector<LoanSlip>& slips) {
    if (slips.empty()) return 0;
    BeginJob(canvas, kLoanSlipJobTitle);
    const PageGeometry page = UsablePage(canvas);
    const int width = page.width, bottom = kMargin + page.height;
    int pages = 1;
    for (std::size_t s = 0; s < slips.size(); ++s) {
        // A cancelled job returns 0, however many pages were already printed.
        if (canvas.Aborted()) return 0;
        if (s > 0) {
            NextPage(canvas);
            ++pages;
        }
        const LoanSlip& slip = slips[s];
        int y = kMargin;
        Heading(canvas, slip, width, y, false);
        const int textX = kMargin + kPictureSide + 60;
        for (const LoanSlipItem& item : slip.items) {
            // Breaks when the row would reach the last 400 units of the page, which are kept for
            // the total and the signature lines.
            if (y + kRowHeight > bottom - 400) {
                NextPage(canvas);
                ++pages;
                y = kMargin;
                Heading(canvas, slip, width, y, true);
            }
            if (item.picture >= 0) canvas.Picture(item.picture, kMargin, y, kPictureSide, kPictureSide);
            UseFont(canvas, "Arial", 36, true, false);
            // The label stops 400 units short of the right edge, where the value is right-aligned
            // on the same line.
            canvas.Text(textX, y, FitWithEllipsis(canvas, item.label, width - (textX - kMargin) - 400));
            UseFont(canvas, "Arial", 36, false, false);
            if (!item.value.empty()) RightText(canvas, kMargin + width, y, item.value);
            if (!item.number.empty()) canvas.Text(textX, y + kLine, "Inventory number " + item.number);
            y += kRowHeight;
        }
        UseFont(canvas, "Arial", 36, true, false);
        canvas.Line(kMargin + width - 600, y, kMargin + width, y, 3);
        RightText(canvas, kMargin + width, y + 20, "Total value: " + slip.total);
        // The two lines to sign, at the foot of the page.
        const int sign = bottom - 150;
        // The width less a 200 gap splits into two equal lines. With width 1800 the lender's runs
        // from 150 to 950 and the borrower's from 1150 to 1950.
        const int half = (width - 200) / 2;
        canvas.Line(kMargin, sign, kMargin + half, sign, 3);
        canvas.Line(kMargin + half + 200, sign, kMargin + width, sign, 3);
        UseFont(canvas, "Arial", 30, false, false);
        canvas.Text(kMargin, sign + 20, "Date, signature of the lender");
        canvas.Text(kMargin + half + 200, sign + 20, "Date, signature of the borrower");
    }
    EndJob(canvas);
    return pages;
}

} // namespace kv
