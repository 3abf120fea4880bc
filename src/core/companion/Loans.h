#pragma once
// Loans: an article that leaves the shelf (lent for an exhibition, to the club, to a repair
// shop) gets an entry in the companion's table loan: to whom (a name from the address book or a
// free one), the date it went out, when it is due back, when it came back, a note. The entries
// of returned loans stay as the article's loan history.
//
// An article is lent while it has an entry without a returned date; it is overdue when that
// entry's due date lies before today (an article due today is not overdue yet, one without a due
// date never is). Dates are ISO texts ("2026-12-14"), names and notes UTF-8.
//
// Only an article whose inventory number is its own can be lent (see ArticleRows.h); the lend
// command can give the others the next free numbers in the same step. Every command is one step
// of the history; a command refused (ELoanError) changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

class Document;

// A command refused: the message (Windows-1252, like every text shown) says why.
class ELoanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoanEntry {
    int64_t id = 0;
    std::string borrower;
    std::string dateOut;
    std::string due;      // "" without a due date
    std::string returned; // "" while out
    std::string note;
};

enum class LoanState { Returned, Lent, Overdue };
// The state of one entry on `today` (ISO).
LoanState StateOf(const LoanEntry& e, std::string_view today);
// Came back after its due date.
bool ReturnedLate(const LoanEntry& e);

// Today's date as an ISO text.
std::string TodayIso();
// "2026-12-14" as a date of the record (days since 1899-12-30); nothing for another text.
std::optional<double> IsoToDate(std::string_view iso);
std::string DateToIso(double date);

// --- reading ---------------------------------------------------------------------------------------

// The article's loans, the newest first (by date out, then by entry); none for an article
// without a number of its own.
std::vector<LoanEntry> LoansOf(const Collection& c, const TDaten& a);

// The open loan of every lent article, read once (for the list, the views and the counts).
class LoanBook {
public:
    LoanBook(const Collection& c, std::string today);
    // The article's open loan (the newest one, should it have several), or null.
    const LoanEntry* Open(const TDaten& a) const;
    LoanState State(const TDaten& a) const;
    // The articles lent (overdue ones included), in the order of the stored chain.
    std::vector<ArticleView> Lent() const;
    std::vector<ArticleView> Overdue() const;
    std::size_t LentCount() const { return open_.size(); }
    std::size_t OverdueCount() const;
    const std::string& Today() const { return today_; }

private:
    const Collection& c_;
    std::string today_;
    std::unordered_map<ArticleView, LoanEntry> open_;
};

// The borrowers named in any loan, each once (letters compared without case), sorted: the names
// the lend dialog suggests besides the address book.
std::vector<std::string> KnownBorrowers(const Collection& c);

// --- commands (each one step of the history) ---------------------------------------------------------

struct LoanFields {
    std::string borrower;
    std::string dateOut;
    std::string due;
    std::string returned;
    std::string note;
};

struct LendResult {
    std::size_t lent = 0;
    std::vector<ArticleId> alreadyLent;      // left as they were: they are out already
    std::vector<ArticleId> withoutOwnNumber; // left as they were
    std::vector<ArticleId> numbered;         // given the next free number first
};
// Lends the articles to the borrower (fields.returned is not used). Refused without a borrower,
// with a date out that is no date, or a due date that is no date or lies before the date out.
LendResult Lend(Document& doc, std::span<const ArticleId> articles, const LoanFields& fields,
                bool giveNumbers = false);
// The open loans of the articles end on `date` (ISO). Returns how many ended. Refused for a text
// that is no date; a loan that went out after `date` ends on its date out.
std::size_t MarkReturned(Document& doc, std::span<const ArticleId> articles, std::string_view date);
// An entry gets new values (all of them, the returned date included: "" puts it out again).
void EditLoan(Document& doc, int64_t entry, const LoanFields& fields);
void RemoveLoan(Document& doc, int64_t entry);

} // namespace kv
