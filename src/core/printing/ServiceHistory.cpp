/*
 * Turns an article's service rules and log into Windows-1252 texts (MakeServiceHistories) and lays
 * them out as pages (PrintServiceHistories). Printing starts a new page for each history. When the
 * log runs over, it repeats the heading with "(continued)". Each history ends with a rule and the
 * cost total. Layout units are 0.1 mm. Only the first function needs the collection; the second
 * works on its output alone.
 */
#include "core/printing/ServiceHistory.h"

#include <algorithm>

#include "core/companion/Loans.h"
#include "core/companion/ServiceLog.h"
#include "core/history/CollectionStep.h"
#include "core/printing/PrintText.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"

namespace kv {

namespace {

// 15 mm for the left and top margin, and 5 mm between lines.
constexpr int kMargin = 150;
constexpr int kLine = 50;

std::string ShownDate(const std::string& iso, const std::string& pattern) {
    const std::optional<double> d = IsoToDate(iso);
    // A date that does not parse is shown as stored, only converted to Windows-1252.
    return d ? FormatDate(*d, pattern) : Utf8ToCp1252(iso);
}

std::string Number(double value, const LocaleFormats& loc) {
    // Whole values are shown without decimals and all others with one: 20 gives "20", 12.5 keeps
    // one decimal.
    return FormatNumber(value, value == static_cast<double>(static_cast<long long>(value)) ? 0 : 1, loc);
}

// Example: kind "oiled" with 20 hours, 12 months and ofCategory gives "oiled: every 20 running
// hours or 12 months (category)". The caller passes only rules that have hours or months.
std::string RuleText(const ServiceRule& r, const LocaleFormats& loc) {
    std::string text = Utf8ToCp1252(r.kind) + ": every ";
    if (r.hours) text += Number(*r.hours, loc) + " running hours";
    if (r.hours && r.months) text += " or ";
    if (r.months) text += std::to_string(*r.months) + (*r.months == 1 ? " month" : " months");
    if (r.ofCategory) text += " (category)";
    return text;
}

} // namespace

std::vector<ServiceHistory> MakeServiceHistories(const Collection& c, std::span<const ArticleView> articles,
                                                 const MoneyFormat& money, const LocaleFormats& loc) {
    std::vector<ServiceHistory> out;
    // One date is taken for all articles, so every history is judged against the same day.
    const std::string today = TodayIso();
    for (ArticleView a : articles) {
        // Null views are skipped, so the result can be shorter than `articles`.
        if (!a) continue;
        ServiceHistory h;
        h.article = ArticleLabel(*a);
        h.number = std::string(a->Inventarnummer.view());
        const std::vector<ServiceRule> rules = RulesFor(c, *a);
        for (const ServiceRule& r : rules)
            if (r.hours || r.months) h.rules.push_back(RuleText(r, loc));
        std::vector<ServiceEntry> entries = ServiceEntriesOf(c, *a);
        // EvaluateRules below receives the entries in this oldest-first order as well.
        std::reverse(entries.begin(), entries.end()); // the oldest first
        double total = 0;
        for (const ServiceEntry& e : entries) {
            ServiceHistoryLine line;
            line.date = ShownDate(e.date, loc.shortDateFormat);
            line.kind = Utf8ToCp1252(e.kind);
            if (e.hours) line.reading = Number(*e.hours, loc) + " h";
            // Hours and kilometres are joined by a comma, as in "120 h, 80 km"; with kilometres
            // alone, no comma leads.
            if (e.km) line.reading += (line.reading.empty() ? "" : ", ") + Number(*e.km, loc) + " km";
            if (e.cost) {
                line.cost = money.Format(*e.cost);
                // Entries without a cost add nothing; the total is formatted even when it is zero.
                total += *e.cost;
            }
            line.note = Utf8ToCp1252(e.note);
            h.lines.push_back(std::move(line));
        }
        h.total = money.Format(total);
        // An empty next date leaves h.next empty, and its line is left out of the printout.
        const std::string next = NextServiceDate(EvaluateRules(entries, rules, today), today);
        if (!next.empty()) h.next = ShownDate(next, loc.shortDateFormat);
        out.push_back(std::move(h));
    }
    return out;
}

int PrintServiceHistories(PrintCanvas& canvas, const std::vector<ServiceHistory>& histories) {
    // Nothing to print starts no job, so the printer is not touched.
    if (histories.empty()) return 0;
    BeginJob(canvas, kServiceHistoryJobTitle);
    const PageGeometry page = UsablePage(canvas);
    // bottom is the lowest usable y on the page.
    const int width = page.width, bottom = kMargin + page.height;
    // The columns: date, kind, reading, cost (right aligned), note.
    const int kindX = kMargin + width * 16 / 100, readingX = kMargin + width * 40 / 100,
              costRight = kMargin + width * 70 / 100, noteX = costRight + 60;
    int pages = 1;
    for (std::size_t i = 0; i < histories.size(); ++i) {
        // The cancel is checked only between histories; the job is then left without EndJob and 0
        // is returned.
        if (canvas.Aborted()) return 0;
        if (i > 0) {
            NextPage(canvas);
            ++pages;
        }
        const ServiceHistory& h = histories[i];
        int y = kMargin;
        // The heading moves y down by 90 and leaves the regular body font selected for what
        // follows.
        auto heading = [&](bool continued) {
            UseFont(canvas, "Arial", 60, true, false);
            canvas.Text(kMargin, y,
                        FitWithEllipsis(canvas,
                                        (continued ? "Service history (continued): " : "Service history: ") +
                                            h.article,
                                        width));
            y += 90;
            UseFont(canvas, "Arial", 36, false, false);
        };
        heading(false);
        if (!h.number.empty()) {
            canvas.Text(kMargin, y, "Inventory number " + h.number);
            y += kLine;
        }
        for (const std::string& rule : h.rules) {
            canvas.Text(kMargin, y, FitWithEllipsis(canvas, rule, width));
            y += kLine;
        }
        if (!h.next.empty()) {
            canvas.Text(kMargin, y, "Next service: " + h.next);
            y += kLine;
        }
        y += 30;
        UseFont(canvas, "Arial", 36, true, false);
        canvas.Text(kMargin, y, "Date");
        canvas.Text(kindX, y, "Kind");
        canvas.Text(readingX, y, "Reading");
        RightText(canvas, costRight, y, "Cost");
        canvas.Text(noteX, y, "Note");
        y += kLine;
        canvas.Line(kMargin, y, kMargin + width, y, 3);
        y += 20;
        UseFont(canvas, "Arial", 36, false, false);
        if (h.lines.empty()) {
            canvas.Text(kMargin, y, "No service entries.");
            y += kLine;
        }
        for (const ServiceHistoryLine& line : h.lines) {
            // A new page starts when a line would end within the last kLine above bottom. Only the
            // heading is repeated there, not the column titles.
            if (y + kLine > bottom - kLine) {
                NextPage(canvas);
                ++pages;
                y = kMargin;
                heading(true);
            }
            // Dates are cut without an ellipsis. The other columns keep a gap of 30, and the
            // reading column leaves 260 before the right edge of the cost column for the cost
            // itself.
            canvas.Text(kMargin, y, FitToColumn(canvas, line.date, kindX - kMargin - 30));
            canvas.Text(kindX, y, FitWithEllipsis(canvas, line.kind, readingX - kindX - 30));
            canvas.Text(readingX, y, FitWithEllipsis(canvas, line.reading, costRight - readingX - 260));
            if (!line.cost.empty()) RightText(canvas, costRight, y, line.cost);
            canvas.Text(noteX, y, FitWithEllipsis(canvas, line.note, kMargin + width - noteX));
            y += kLine;
        }
        // The closing rule and the total need two line heights; when they do not fit, they go to a
        // new page without a heading.
        if (y + 2 * kLine > bottom) {
            NextPage(canvas);
            ++pages;
            y = kMargin;
        }
        canvas.Line(kMargin, y, kMargin + width, y, 3);
        y += 20;
        UseFont(canvas, "Arial", 36, true, false);
        RightText(canvas, costRight, y, "Total: " + h.total);
    }
    EndJob(canvas);
    // pages counts every page started, including the overflow pages.
    return pages;
}

} // namespace kv
