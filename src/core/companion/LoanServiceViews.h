#pragma once
// What the main list shows of loans and the service log: the views "lent out", "overdue" and
// "due for service" (filters of the list, like the storage-place views), and the cells of three
// columns beside the record's fields: "Lent to", "Due" (the due date of the open loan) and "Next
// service" (the next date a service rule asks for).
//
// The columns have field ids of their own above the record's (141..143). The column chooser does
// not offer them: the collection file's layouts hold the record's ids 1..111 only, so a column of
// the companion needs a layout kept beside the file before a user can choose it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/companion/Loans.h"
#include "core/view/ViewPredicate.h"

namespace kv {

inline constexpr std::string_view kLentOutLabel = "[lent out]";
inline constexpr std::string_view kOverdueLabel = "[overdue]";
inline constexpr std::string_view kServiceDueLabel = "[due for service]";

inline constexpr int kLentToColumn = 141;
inline constexpr int kLoanDueColumn = 142;
inline constexpr int kNextServiceColumn = 143;
bool IsCompanionColumn(int id);
// "Lent to", "Due", "Next service".
std::string CompanionColumnHeader(int id);

// The cells of the three columns for every article, read once for a list.
class CompanionCells {
public:
    CompanionCells(const Collection& c, std::string today);
    ~CompanionCells();
    // "Lent to": the borrower (Windows-1252), empty when the article is not out.
    std::string Borrower(const TDaten& a) const;
    // The date of a date column (days since 1899-12-30), nothing when there is none.
    std::optional<double> Date(const TDaten& a, int id) const;

private:
    struct Service;
    LoanBook loans_;
    std::unique_ptr<Service> service_;
};

// The articles lent out (overdue ones included) / overdue / due for service on `today` (ISO).
std::unique_ptr<ViewFilter> MakeLentFilter(const Collection& c, const std::string& today);
std::unique_ptr<ViewFilter> MakeOverdueFilter(const Collection& c, const std::string& today);
std::unique_ptr<ViewFilter> MakeServiceDueFilter(const Collection& c, const std::string& today);

// Named once in the status bar when a collection opens with overdue loans (UTF-8); empty without.
// "Overdue: M 100 Lok 1 (Anna Berg, due 2026-12-01), and 2 more".
std::string OverdueNotice(const Collection& c, const std::string& today);
// "3 lent, 1 overdue" for the status bar; empty when nothing is lent.
std::string LoanStatusText(const Collection& c, const std::string& today);

} // namespace kv
