#pragma once
// The loan slip: one page for each borrower of the articles chosen, naming who borrows, what
// (with each article's picture, inventory number and value, and the sum of the values), the date
// out and the date due, the loan's note, and two lines to sign (the lender's and the borrower's).
#include <span>
#include <string>
#include <vector>

#include "core/companion/Loans.h"
#include "core/platform/PrintCanvas.h"
#include "core/records/Collection.h"
#include "core/text/MoneyFormat.h"

namespace kv {

inline constexpr const char* kLoanSlipJobTitle = "KV Rolvenda - Loan slip";

// Every printed text is Windows-1252.
struct LoanSlipItem {
    std::string label;       // "GR 10231 Tenderlok"
    std::string number;      // the inventory number
    std::string value;       // the estimate (or the catalogue value), formatted; "" without one
    std::string pictureFile; // the record's first picture as stored (resolved by the caller)
    int picture = -1;        // the picture the canvas holds for it, -1 for none
};
struct LoanSlip {
    std::string borrower;
    std::string dateOut; // as the list shows dates
    std::string due;     // "" without a due date
    std::string note;
    std::vector<LoanSlipItem> items;
    std::string total; // the sum of the values
};

// The slips of the articles that are lent (the others are left out): one per borrower, date out
// and due date, the articles in the order given. `datePattern`: the short date format.
std::vector<LoanSlip> MakeLoanSlips(const Collection& c, std::span<const ArticleView> articles,
                                    const MoneyFormat& money, const std::string& datePattern);

// Prints the slips, one page each (more when the articles need them). Returns the number of
// pages, 0 when cancelled or when there was nothing to print. Throws EPrintError when the printer
// fails.
int PrintLoanSlips(PrintCanvas& canvas, const std::vector<LoanSlip>& slips);

} // namespace kv
