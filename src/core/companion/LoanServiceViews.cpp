/*
 * Turns the loan and service books into what the main list shows: three filters built from the
 * article sets a LoanBook or ServiceBook returns, the cells of the three companion columns, and
 * the two status-bar texts. CompanionCells reads both books once when it is made and answers each
 * cell by lookup, so its answers show the loans and service log as they were then. Every function
 * takes the day as an ISO text and passes it to the books unchanged.
 */
#include "core/companion/LoanServiceViews.h"

#include <unordered_set>

#include "core/companion/PlaceViews.h"
#include "core/companion/ServiceLog.h"
#include "core/history/CollectionStep.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// Collects the articles into a set of record pointers for ArticleSetFilter to test against, so an
// article listed twice is held once.
std::unique_ptr<ViewFilter> SetFilter(const std::vector<ArticleView>& articles) {
    return std::make_unique<ArticleSetFilter>(
        std::unordered_set<const TDaten*>(articles.begin(), articles.end()));
}

} // namespace

bool IsCompanionColumn(int id) {
    return id == kLentToColumn || id == kLoanDueColumn || id == kNextServiceColumn;
}

std::string CompanionColumnHeader(int id) {
    switch (id) {
    case kLentToColumn:
        return "Lent to";
    case kLoanDueColumn:
        return "Due";
    case kNextServiceColumn:
        return "Next service";
    default:
        return {};
    }
}

// Defined here rather than in the header, which only declares it; the destructor is defaulted out
// of line below because unique_ptr needs the complete type where it is destroyed.
struct CompanionCells::Service {
    ServiceBook book;
};

CompanionCells::CompanionCells(const Collection& c, std::string today)
    : loans_(c, today), service_(std::make_unique<Service>(Service{ServiceBook(c, today)})) {}

CompanionCells::~CompanionCells() = default;

std::string CompanionCells::Borrower(const TDaten& a) const {
    const LoanEntry* e = loans_.Open(a);
    return e ? Utf8ToCp1252(e->borrower) : std::string();
}

// Gives nothing for a column that is not a date column, for an article without an open loan, and
// for a due text that is empty or not ISO, since IsoToDate refuses it.
std::optional<double> CompanionCells::Date(const TDaten& a, int id) const {
    if (id == kLoanDueColumn) {
        const LoanEntry* e = loans_.Open(a);
        return e ? IsoToDate(e->due) : std::nullopt;
    }
    if (id == kNextServiceColumn) return IsoToDate(service_->book.NextDate(a));
    return std::nullopt;
}

std::unique_ptr<ViewFilter> MakeLentFilter(const Collection& c, const std::string& today) {
    return SetFilter(LoanBook(c, today).Lent());
}

std::unique_ptr<ViewFilter> MakeOverdueFilter(const Collection& c, const std::string& today) {
    return SetFilter(LoanBook(c, today).Overdue());
}

std::unique_ptr<ViewFilter> MakeServiceDueFilter(const Collection& c, const std::string& today) {
    return SetFilter(ServiceBook(c, today).DueArticles());
}

// Names only the first overdue article in chain order; e cannot be null because Overdue lists only
// articles with an open loan in this same book. The label is converted from Windows-1252, while
// borrower and due are UTF-8 already. With three overdue articles the text ends "and 2 more".
std::string OverdueNotice(const Collection& c, const std::string& today) {
    const LoanBook book(c, today);
    const std::vector<ArticleView> overdue = book.Overdue();
    if (overdue.empty()) return {};
    const LoanEntry* e = book.Open(*overdue.front());
    std::string text = (overdue.size() == 1 ? "Overdue loan: " : "Overdue loans: ") +
                       Cp1252ToUtf8(ArticleLabel(*overdue.front())) + " (" + e->borrower + ", due " + e->due +
                       ")";
    if (overdue.size() == 2) text += " and 1 more";
    if (overdue.size() > 2) text += " and " + std::to_string(overdue.size() - 1) + " more";
    return text;
}

// LentCount counts articles with an open loan, so an article with several open entries counts
// once.
std::string LoanStatusText(const Collection& c, const std::string& today) {
    const LoanBook book(c, today);
    if (book.LentCount() == 0) return {};
    std::string text = std::to_string(book.LentCount()) + " lent";
    if (const std::size_t overdue = book.OverdueCount(); overdue > 0)
        text += ", " + std::to_string(overdue) + " overdue";
    return text;
}

} // namespace kv
