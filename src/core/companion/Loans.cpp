/*
 * Keeps the companion's loan table. Read helpers build LoanEntry values from its rows, and
 * LoanBook indexes the newest open entry of each lent article once. Each of the four commands
 * checks its input, opens a StepRecorder, changes rows through the edited collection and commits
 * one named history step. Dates stay ISO texts throughout, so they are compared as strings; this
 * orders them correctly because only the fixed ten-character form passes IsoToDate. Rows name an
 * article by its companion key, and OwnedKeys maps a key back to the article that owns it.
 */
#include "core/companion/Loans.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/companion/ArticleRows.h"
#include "core/companion/Companion.h"
#include "core/companion/OwnedKeys.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

// Column order EntryOf expects; queries that put the article column first pass first = 1.
constexpr const char* kColumns = "id, borrower, date_out, due, returned, note";

LoanEntry EntryOf(const CompanionQuery& q, int first = 0) {
    LoanEntry e;
    e.id = q.Int(first);
    e.borrower = q.Text(first + 1);
    e.dateOut = q.Text(first + 2);
    e.due = q.Text(first + 3);
    e.returned = q.Text(first + 4);
    e.note = q.Text(first + 5);
    return e;
}

// The newer of two entries: the later date out, then the later entry.
bool Newer(const LoanEntry& a, const LoanEntry& b) {
    // Comparing ISO texts orders by date; on a tie of dates the higher row id, the entry inserted
    // later, counts as newer.
    return a.dateOut != b.dateOut ? a.dateOut > b.dateOut : a.id > b.id;
}

// Constness is cast away to reach the database from a const Collection; the queries this file runs
// through this helper are all SELECTs.
sqlite3* Db(const Collection& c) {
    return const_cast<Companion&>(c.companion).Db();
}

// Called before any step opens, so a refusal leaves the document untouched; the order only decides
// which message is shown.
void Require(const Document& doc) {
    if (!doc.Loaded()) throw ELoanError("No collection is open.");
    if (!doc.Writable()) throw ELoanError("The collection is write-protected: its loans cannot be changed.");
    if (doc.collection.companion.ReadOnly())
        throw ELoanError("The companion file of this collection comes from a newer version of the program: "
                         "its loans cannot be changed here.");
}

// Input made only of whitespace gives an empty string, which the checks then treat as missing.
std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// The fields as they are stored, or the reason why they cannot be.
LoanFields Checked(const LoanFields& in, bool withReturned) {
    // The returned date is cleared unless asked for, so Lend never stores one; the note is kept
    // untrimmed. A due date of "2026-01-05" with a date out of "2026-01-10" is refused, since the
    // texts compare as dates do.
    LoanFields f{Trimmed(in.borrower), Trimmed(in.dateOut), Trimmed(in.due),
                 withReturned ? Trimmed(in.returned) : std::string(), in.note};
    if (f.borrower.empty()) throw ELoanError("A loan needs the name of the borrower.");
    if (!IsoToDate(f.dateOut)) throw ELoanError("The date the article goes out is no date.");
    if (!f.due.empty()) {
        if (!IsoToDate(f.due)) throw ELoanError("The due date is no date.");
        if (f.due < f.dateOut) throw ELoanError("The due date lies before the date the article goes out.");
    }
    if (!f.returned.empty()) {
        if (!IsoToDate(f.returned)) throw ELoanError("The date of return is no date.");
        if (f.returned < f.dateOut)
            throw ELoanError("The date of return lies before the date the article went out.");
    }
    return f;
}

std::string StepName(const std::string& what, const Collection& c, std::span<const ArticleId> ids,
                     std::size_t count) {
    // Names the step after the article only when exactly one was affected and one was asked for;
    // otherwise CountedName builds the name from the count, which can be zero.
    if (count == 1 && ids.size() == 1)
        if (ArticleView a = c.articles.FindLinked(ids.front())) return what + " of " + ArticleLabel(*a);
    return CountedName(what, count);
}

// Read from the document's collection before a step opens, so a missing entry is refused with
// nothing recorded; `article` receives the row's article key for the step name.
LoanEntry ReadEntry(const Collection& c, int64_t entry, std::string& article) {
    if (!c.companion.Open()) throw ELoanError("That loan does not exist (any more).");
    CompanionQuery q(Db(c), std::string("SELECT article, ") + kColumns + " FROM loan WHERE id = ?1");
    q.Bind(1, entry);
    if (!q.Next()) throw ELoanError("That loan does not exist (any more).");
    article = q.Text(0);
    return EntryOf(q, 1);
}

std::string EntryStepName(const Collection& c, const std::string& what, const std::string& article) {
    // When no article owns the key any more, the raw key, converted to Windows-1252, names the
    // step.
    if (ArticleHandle a = OwnedKeys(c).ByKey(article)) return what + " of " + ArticleLabel(*a);
    return what + " of article " + Utf8ToCp1252(article);
}

} // namespace

// A loan due today is not overdue: "2026-12-14" < "2026-12-14" is false. An entry without a due
// date is never overdue.
LoanState StateOf(const LoanEntry& e, std::string_view today) {
    if (!e.returned.empty()) return LoanState::Returned;
    return !e.due.empty() && e.due < today ? LoanState::Overdue : LoanState::Lent;
}

// Coming back on the due day is not late, and an entry without a due date is never late.
bool ReturnedLate(const LoanEntry& e) {
    return !e.returned.empty() && !e.due.empty() && e.returned > e.due;
}

std::string DateToIso(double date) {
    const CivilDate d = DecodeDate(date);
    char buf[32];
    // Zero-padded so that a date with a four-digit year gives the ten-character form IsoToDate
    // reads back.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string TodayIso() {
    return DateToIso(Today());
}

// Accepts only digits in the form YYYY-MM-DD: "2026-2-14" and "2026-02-30" both give nothing, and
// year 0 is refused before IsValidCivilDate is asked.
std::optional<double> IsoToDate(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const char ch = iso[starts[i] + k];
            if (ch < '0' || ch > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (ch - '0');
        }
    if (parts[0] < 1 || !IsValidCivilDate(parts[0], parts[1], parts[2])) return std::nullopt;
    return EncodeDate(parts[0], parts[1], parts[2]);
}

// --- reading ---------------------------------------------------------------------------------------

std::vector<LoanEntry> LoansOf(const Collection& c, const TDaten& a) {
    std::vector<LoanEntry> out;
    if (!c.companion.Open()) return out;
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return out;
    CompanionQuery q(Db(c), std::string("SELECT ") + kColumns + " FROM loan WHERE article = ?1");
    q.Bind(1, *key);
    while (q.Next()) out.push_back(EntryOf(q));
    // Sorted here with Newer rather than in the query, so the order agrees with LoanBook's choice
    // of the newest open entry.
    std::sort(out.begin(), out.end(), Newer);
    return out;
}

LoanBook::LoanBook(const Collection& c, std::string today) : c_(c), today_(std::move(today)) {
    if (!c.companion.Open()) return;
    CompanionQuery q(Db(c), std::string("SELECT article, ") + kColumns + " FROM loan WHERE returned = ''");
    std::optional<OwnedKeys> owners; // made at the first open loan: most lists have none
    while (q.Next()) {
        if (!owners) owners.emplace(c);
        // Rows whose key no article owns are skipped.
        ArticleHandle a = owners->ByKey(q.Text(0));
        if (!a) continue;
        LoanEntry e = EntryOf(q, 1);
        // When an article has several open entries, the newest one by Newer is kept.
        auto [it, fresh] = open_.try_emplace(a, e);
        if (!fresh && Newer(e, it->second)) it->second = std::move(e);
    }
}

const LoanEntry* LoanBook::Open(const TDaten& a) const {
    // Keyed by record address, so the lookup finds the article itself; a copy of the record is not
    // found.
    const auto it = open_.find(&a);
    return it == open_.end() ? nullptr : &it->second;
}

LoanState LoanBook::State(const TDaten& a) const {
    const LoanEntry* e = Open(a);
    // An article without an open loan reads as Returned, including one that was never lent.
    return e ? StateOf(*e, today_) : LoanState::Returned;
}

std::vector<ArticleView> LoanBook::Lent() const {
    std::vector<ArticleView> out;
    if (open_.empty()) return out;
    // Walks the chain rather than the map so that the result follows the stored order; the empty
    // check above spares the walk when nothing is out.
    for (ArticleHandle a = c_.articles.First(); a; a = a->Naechster)
        if (open_.count(a)) out.push_back(a);
    return out;
}

std::vector<ArticleView> LoanBook::Overdue() const {
    std::vector<ArticleView> out;
    if (open_.empty()) return out;
    for (ArticleHandle a = c_.articles.First(); a; a = a->Naechster)
        if (State(*a) == LoanState::Overdue) out.push_back(a);
    return out;
}

std::size_t LoanBook::OverdueCount() const {
    // Counts over the map directly, without walking the chain.
    return static_cast<std::size_t>(std::count_if(open_.begin(), open_.end(), [this](const auto& kv) {
        return StateOf(kv.second, today_) == LoanState::Overdue;
    }));
}

// The query sorts ignoring case and, among equal names, by exact text. Only ASCII letters are
// folded here, so of "Anna" and "anna" the first met, "Anna", is kept, while accented spellings
// stay distinct. Empty names are dropped.
std::vector<std::string> KnownBorrowers(const Collection& c) {
    std::vector<std::string> out;
    if (!c.companion.Open()) return out;
    CompanionQuery q(Db(c), "SELECT DISTINCT borrower FROM loan ORDER BY borrower COLLATE NOCASE, borrower");
    std::set<std::string> seen;
    while (q.Next()) {
        std::string name = q.Text(0);
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(), [](char ch) {
            return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        });
        if (!name.empty() && seen.insert(folded).second) out.push_back(std::move(name));
    }
    return out;
}

// --- commands --------------------------------------------------------------------------------------

LendResult Lend(Document& doc, std::span<const ArticleId> articles, const LoanFields& fields,
                bool giveNumbers) {
    Require(doc);
    const LoanFields f = Checked(fields, false);
    LendResult result;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    // Who can be lent: articles with a number of their own that are not out already.
    std::vector<ArticleHandle> lend, toNumber;
    {
        // Read with the date out as its day; only whether an open entry exists matters here, not
        // its state.
        const LoanBook book(c, f.dateOut);
        const OwnedKeys owners(c);
        for (ArticleId id : articles) {
            // Unknown ids and repeats are passed over silently; repeats are found by handle in
            // both lists.
            ArticleHandle a = c.articles.FindLinked(id);
            if (!a || std::find(lend.begin(), lend.end(), a) != lend.end() ||
                std::find(toNumber.begin(), toNumber.end(), a) != toNumber.end())
                continue;
            // The key must map back to this very article: a number shared with another article
            // does not count as its own.
            if (owners.ByKey(CompanionKey(*a)) != a) {
                if (giveNumbers)
                    toNumber.push_back(a);
                else
                    result.withoutOwnNumber.push_back(id);
            } else if (book.Open(*a)) {
                result.alreadyLent.push_back(id);
            } else {
                lend.push_back(a);
            }
        }
    }
    // Numbering comes after the selection, so each article is numbered once, and the articles are
    // watched before their records change.
    if (!toNumber.empty()) {
        step.WatchArticles(toNumber);
        for (ArticleHandle a : toNumber) {
            // Called once per article, so each one gets its own number.
            a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
            result.numbered.push_back(a->id);
            // These join `lend` after the others, so their CompanionKey is read after the new
            // number is set.
            lend.push_back(a);
        }
    }
    // One statement is rebound and run for each article; the returned column is not set here.
    CompanionQuery insert(
        c.companion.Db(),
        "INSERT INTO loan(article, borrower, date_out, due, note) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (ArticleHandle a : lend) {
        insert.Bind(1, CompanionKey(*a))
            .Bind(2, f.borrower)
            .Bind(3, f.dateOut)
            .Bind(4, f.due)
            .Bind(5, f.note);
        insert.Run();
    }
    result.lent = lend.size();
    std::vector<ArticleId> ids;
    for (ArticleHandle a : lend) ids.push_back(a->id);
    // The name is built from the articles actually lent, so it names an article only when exactly
    // one was lent.
    step.Commit(StepName("lending", c, ids, lend.size()));
    return result;
}

std::size_t MarkReturned(Document& doc, std::span<const ArticleId> articles, std::string_view date) {
    Require(doc);
    const std::string day = Trimmed(date);
    // The date is checked before a step opens; with the companion closed nothing can be out, so 0
    // is returned without a step.
    if (!IsoToDate(day)) throw ELoanError("The date of return is no date.");
    if (!doc.collection.companion.Open()) return 0;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    std::vector<std::pair<int64_t, std::string>> ends; // entry, its returned date
    std::vector<ArticleId> ended;
    {
        const LoanBook book(c, day);
        for (ArticleId id : articles) {
            ArticleView a = c.articles.FindLinked(id);
            const LoanEntry* e = a ? book.Open(*a) : nullptr;
            if (!e || std::find(ended.begin(), ended.end(), id) != ended.end()) continue;
            // A loan that went out after the return date ends on its date out: a return on
            // 2026-03-01 for a loan out since 2026-03-05 is stored as 2026-03-05.
            ends.emplace_back(e->id, std::max(day, e->dateOut));
            ended.push_back(id);
        }
        // An article with more than one open entry (made by hand, or by editing): all of them end.
        if (!ended.empty()) {
            // The book keeps only the newest open entry of each article, so this query finds the
            // older open entries of the same articles and ends them too, each no earlier than its
            // own date out.
            CompanionQuery q(c.companion.Db(),
                             "SELECT l.id, l.article, l.date_out FROM loan l WHERE returned = ''");
            const OwnedKeys owners(c);
            while (q.Next()) {
                ArticleHandle a = owners.ByKey(q.Text(1));
                if (!a || std::find(ended.begin(), ended.end(), a->id) == ended.end()) continue;
                const int64_t entry = q.Int(0);
                if (std::none_of(ends.begin(), ends.end(),
                                 [entry](const auto& x) { return x.first == entry; }))
                    ends.emplace_back(entry, std::max(day, q.Text(2)));
            }
        }
    }
    CompanionQuery update(c.companion.Db(), "UPDATE loan SET returned = ?2 WHERE id = ?1");
    // The count returned is of articles, not rows, so it can be smaller than the number of rows
    // changed.
    for (const auto& [entry, when] : ends) update.Bind(1, entry).Bind(2, when).Run();
    step.Commit(StepName("return", c, ended, ended.size()));
    return ended.size();
}

void EditLoan(Document& doc, int64_t entry, const LoanFields& fields) {
    Require(doc);
    // Checked with the returned date, so an edit can close a loan or put it out again by clearing
    // that date.
    const LoanFields f = Checked(fields, true);
    std::string article;
    // Refuses an entry that does not exist before a step opens, and fetches its article key for
    // the step name; the values read are not used.
    ReadEntry(doc.collection, entry, article);
    StepRecorder step(doc);
    Collection& c = step.Edit();
    CompanionQuery(
        c.companion.Db(),
        "UPDATE loan SET borrower = ?2, date_out = ?3, due = ?4, returned = ?5, note = ?6 WHERE id = ?1")
        .Bind(1, entry)
        .Bind(2, f.borrower)
        .Bind(3, f.dateOut)
        .Bind(4, f.due)
        .Bind(5, f.returned)
        .Bind(6, f.note)
        .Run();
    step.Commit(EntryStepName(c, "change of a loan", article));
}

// Removes an open or returned entry alike; removing an open one takes the article off the lent
// list unless it has another open entry.
void RemoveLoan(Document& doc, int64_t entry) {
    Require(doc);
    std::string article;
    ReadEntry(doc.collection, entry, article);
    StepRecorder step(doc);
    Collection& c = step.Edit();
    CompanionQuery(c.companion.Db(), "DELETE FROM loan WHERE id = ?1").Bind(1, entry).Run();
    step.Commit(EntryStepName(c, "removal of a loan", article));
}

} // namespace kv
