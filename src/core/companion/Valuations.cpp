/*
 * Keeps the companion's valuation table and each record's estimated value (Schaetzwert) in step,
 * with rows keyed by the article's inventory number. An article owns a number only when the number
 * is not empty and no other article in the chain holds it (Holders, then OwnsNumber); articles
 * without one get no rows. The commands run Require and Check before opening a StepRecorder, so a
 * refused change throws before anything is edited. Inside the step they run the SQL and call
 * WriteNewest, which copies the newest stored row into the record. Older is the one ordering used
 * for sorting and for NewestOf, and StoredNewest's ORDER BY gives the same order for stored rows.
 */
#include "core/companion/Valuations.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "core/companion/ArticleRows.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/text/DatePatterns.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

// No price of a model railway comes near this; a larger value is a typing slip.
constexpr double kLargestValue = 1e12;

// Dates are compared as text; fixed-width yyyy-mm-dd text sorts in day order. Example: same date,
// a.id 0 and b.id 5: aNew differs from bNew, so the result is bNew (false), and b counts as the
// older one.
bool Older(const Valuation& a, const Valuation& b) {
    if (a.date != b.date) return a.date < b.date;
    // Not stored yet: entered after every stored one.
    const bool aNew = a.id == 0, bNew = b.id == 0;
    if (aNew != bNew) return bNew;
    return a.id < b.id;
}

// `first` is the column of the id; the four columns after it follow kColumns. AllValuations passes
// 1 because its column 0 is the article.
Valuation ReadRow(const CompanionQuery& q, int first) {
    Valuation v;
    v.id = q.Int(first);
    v.date = q.Text(first + 1);
    v.value = q.Real(first + 2);
    v.source = q.Text(first + 3);
    v.note = q.Text(first + 4);
    return v;
}

// The order here must match the offsets ReadRow reads.
constexpr const char* kColumns = "id, date, value, source, note";

// All three checks come before any step opens, so a refusal edits nothing.
void Require(const Document& doc) {
    if (!doc.Loaded()) throw EValuationError("No collection is open.");
    if (!doc.Writable())
        throw EValuationError("The collection is write-protected: its valuations cannot be changed.");
    if (doc.collection.companion.ReadOnly())
        throw EValuationError(
            "The companion file of this collection comes from a newer version of the program: "
            "its valuations cannot be changed here.");
}

// Throws the message ValuationProblem gives, so the command's error text is the same text a window
// would show for that entry.
void Check(const Valuation& v, double today) {
    const std::string problem = ValuationProblem(v, today);
    if (!problem.empty()) throw EValuationError(problem);
}

// The newest value of a number as stored, if it has any valuation.
std::optional<double> StoredNewest(Companion& c, std::string_view key) {
    // With date DESC, id DESC, the row entered last wins among equal dates, as in Older for stored
    // rows. No rows gives nullopt.
    CompanionQuery q(c.Db(),
                     "SELECT value FROM valuation WHERE article = ?1 ORDER BY date DESC, id DESC LIMIT 1");
    q.Bind(1, key);
    if (!q.Next()) return std::nullopt;
    return q.Real(0);
}

// The record of the article holds the newest valuation of its number (none: it keeps its value).
void WriteNewest(Companion& c, TDaten& a, std::string_view key) {
    // With no stored row the record keeps its estimate, so removing the last valuation leaves the
    // value as it was.
    if (const std::optional<double> newest = StoredNewest(c, key)) a.Schaetzwert = *newest;
}

// How many articles hold each record number.
std::unordered_map<std::string_view, long> Holders(const Collection& c) {
    // Counts every article in the chain, those with empty numbers included; OwnsNumber rejects
    // empty numbers on its own.
    std::unordered_map<std::string_view, long> n;
    n.reserve(c.articles.Count());
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) ++n[a->Inventarnummer.view()];
    return n;
}

bool OwnsNumber(const std::unordered_map<std::string_view, long>& holders, const TDaten& a) {
    const std::string_view number = a.Inventarnummer.view();
    // An empty number never owns rows, even when only one article has it.
    if (number.empty()) return false;
    auto it = holders.find(number);
    return it != holders.end() && it->second == 1;
}

// Example: ("valuation", 1) gives "1 valuation"; ("valuation", 3) gives "3 valuations".
std::string Counted(const char* what, std::size_t n) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

// floor drops the time of day, so 45000.75 prints as day 45000.
std::string IsoDay(double date) {
    return FormatDate(std::floor(date), kIsoDatePattern);
}

std::optional<double> ParseIsoDay(std::string_view text) {
    // The shape test comes first. The parsed day must then print back as the same ten characters,
    // so a text the parser would read as a different day is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<double> d = ParseDate(text, kIsoDatePattern);
    if (!d || IsoDay(*d) != text) return std::nullopt;
    return d;
}

// A stable sort keeps list order for equal keys, such as two new entries with the same date.
void SortValuations(ValuationList& list) {
    std::stable_sort(list.begin(), list.end(), Older);
}

// The newest entry is replaced only by one strictly newer, so of two unsaved entries with the same
// date the earlier one in the list stays.
const Valuation* NewestOf(const ValuationList& list) {
    const Valuation* newest = nullptr;
    for (const Valuation& v : list)
        if (!newest || Older(*newest, v)) newest = &v;
    return newest;
}

// Empty when the companion is not open or the article owns no number. The const_cast is only to
// reach Db() for a read.
ValuationList ValuationsOf(const Collection& c, const TDaten& a) {
    ValuationList out;
    if (!c.companion.Open()) return out;
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return out;
    CompanionQuery q(const_cast<Companion&>(c.companion).Db(),
                     std::string("SELECT ") + kColumns +
                         " FROM valuation WHERE article = ?1 ORDER BY date, id");
    q.Bind(1, *key);
    while (q.Next()) out.push_back(ReadRow(q, 0));
    return out;
}

// Grouped by the stored article column, so rows under a number that no article owns now are
// returned as well.
std::unordered_map<std::string, ValuationList> AllValuations(const Companion& c) {
    std::unordered_map<std::string, ValuationList> out;
    if (!c.Open()) return out;
    CompanionQuery q(const_cast<Companion&>(c).Db(), std::string("SELECT article, ") + kColumns +
                                                         " FROM valuation ORDER BY article, date, id");
    while (q.Next()) out[q.Text(0)].push_back(ReadRow(q, 1));
    return out;
}

// The set removes repeats and sorts. The four usual sources are there even when the companion is
// not open.
std::vector<std::string> LearnedSources(const Collection& c, int year) {
    std::set<std::string> sources{"catalogue " + std::to_string(year), "auction", "own estimate", "insurer"};
    if (c.companion.Open()) {
        CompanionQuery q(const_cast<Companion&>(c.companion).Db(),
                         "SELECT DISTINCT source FROM valuation WHERE source <> ''");
        while (q.Next()) sources.insert(q.Text(0));
    }
    return {sources.begin(), sources.end()};
}

// The checks run in this order, so the first failing one chooses the message. today is floored, so
// any time on today's date is allowed; NaN and infinities fail isfinite.
std::string ValuationProblem(const Valuation& v, double today) {
    const std::optional<double> day = ParseIsoDay(v.date);
    if (!day) return "A valuation needs a date (year-month-day).";
    if (*day > std::floor(today)) return "A valuation cannot be dated after today.";
    if (!std::isfinite(v.value)) return "A valuation needs a value.";
    if (v.value < 0) return "A value cannot be below zero.";
    if (v.value > kLargestValue) return "That value is too large.";
    return {};
}

void WriteValuations(Collection& c, TDaten& a, const ValuationList& list, double today,
                     const std::optional<std::string>& previousKey) {
    // Every entry is checked before any write, so one bad entry leaves all rows as they were.
    for (const Valuation& v : list) Check(v, today);
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) {
        if (list.empty()) return;
        throw EValuationError(
            "This item has no inventory number of its own (it is empty or another item has it "
            "as well), so it cannot keep valuations.");
    }
    Companion& companion = c.companion;
    // When the number changed, e.g. from "A12" to "A13", the old rows move to the new key first,
    // so the list's ids are found under it by the steps below.
    if (previousKey && *previousKey != *key && companion.Open())
        CompanionQuery(companion.Db(), "UPDATE valuation SET article = ?2 WHERE article = ?1")
            .Bind(1, *previousKey)
            .Bind(2, *key)
            .Run();
    std::unordered_set<ValuationId> kept;
    for (const Valuation& v : list)
        if (v.id != 0) kept.insert(v.id);
    {
        // The ids to delete are collected in full before any DELETE runs.
        std::vector<ValuationId> gone;
        CompanionQuery q(companion.Db(), "SELECT id FROM valuation WHERE article = ?1");
        q.Bind(1, *key);
        while (q.Next())
            if (!kept.count(q.Int(0))) gone.push_back(q.Int(0));
        CompanionQuery remove(companion.Db(), "DELETE FROM valuation WHERE id = ?1");
        for (ValuationId id : gone) remove.Bind(1, id).Run();
    }
    ValuationList ordered = list;
    SortValuations(ordered); // new ones get ids in the order of their dates
    // The article condition keeps an id from another article's list from changing a row that is
    // not this article's.
    CompanionQuery update(companion.Db(),
                          "UPDATE valuation SET date = ?2, value = ?3, source = ?4, note = ?5 "
                          "WHERE id = ?1 AND article = ?6");
    CompanionQuery insert(
        companion.Db(),
        "INSERT INTO valuation(article, date, value, source, note) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const Valuation& v : ordered) {
        if (v.id != 0)
            update.Bind(1, v.id)
                .Bind(2, v.date)
                .Bind(3, v.value)
                .Bind(4, v.source)
                .Bind(5, v.note)
                .Bind(6, *key)
                .Run();
        else
            insert.Bind(1, *key).Bind(2, v.date).Bind(3, v.value).Bind(4, v.source).Bind(5, v.note).Run();
    }
    // Runs after every insert and update, so the record holds the newest of the final rows.
    WriteNewest(companion, a, *key);
}

std::size_t AddValuation(Document& doc, std::span<const ArticleId> articles, const Valuation& v) {
    Require(doc);
    Check(v, Today());
    // Missing ids, articles without their own number and repeated ids are skipped; the command
    // fails only when nothing is left.
    const auto holders = Holders(doc.collection);
    std::vector<ArticleView> targets;
    std::unordered_set<ArticleView> seen;
    for (ArticleId id : articles) {
        ArticleView a = doc.collection.articles.FindLinked(id);
        if (a && OwnsNumber(holders, *a) && seen.insert(a).second) targets.push_back(a);
    }
    if (targets.empty())
        throw EValuationError(
            articles.size() == 1
                ? "This item has no inventory number of its own (it is empty or another item "
                  "has it as well), so it cannot keep valuations."
                : "None of these items has an inventory number of its own, so they cannot keep "
                  "valuations.");
    // The handles come from the step and the rows go into step.Edit()'s companion, so records and
    // rows change within the same step.
    StepRecorder step(doc);
    std::vector<ArticleHandle> handles;
    handles.reserve(targets.size());
    for (ArticleView a : targets) handles.push_back(step.Article(a));
    step.WatchArticles(handles);
    Companion& companion = step.Edit().companion;
    CompanionQuery insert(
        companion.Db(),
        "INSERT INTO valuation(article, date, value, source, note) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (ArticleHandle a : handles) {
        const std::string key = CompanionKey(*a);
        insert.Bind(1, key).Bind(2, v.date).Bind(3, v.value).Bind(4, v.source).Bind(5, v.note).Run();
        WriteNewest(companion, *a, key);
    }
    // One target names its article and is passed as the focus; several give a counted name and no
    // focus.
    step.Commit(targets.size() == 1 ? "valuation of " + ArticleLabel(*targets.front())
                                    : CountedName("valuation", targets.size()),
                targets.size() == 1 ? targets.front() : nullptr);
    return targets.size();
}

void ChangeValuation(Document& doc, const Valuation& v) {
    Require(doc);
    Check(v, Today());
    const Companion& readable = doc.collection.companion;
    std::string key;
    {
        // The row's key is read before the step opens, so a missing row throws without starting a
        // step.
        if (!readable.Open()) throw EValuationError("That valuation does not exist (any more).");
        CompanionQuery q(const_cast<Companion&>(readable).Db(),
                         "SELECT article FROM valuation WHERE id = ?1");
        q.Bind(1, v.id);
        if (!q.Next()) throw EValuationError("That valuation does not exist (any more).");
        key = q.Text(0);
    }
    StepRecorder step(doc);
    Collection& c = step.Edit();
    // The update is by id alone; the owner is searched for afterwards by the stored key.
    CompanionQuery(c.companion.Db(),
                   "UPDATE valuation SET date = ?2, value = ?3, source = ?4, note = ?5 WHERE id = ?1")
        .Bind(1, v.id)
        .Bind(2, v.date)
        .Bind(3, v.value)
        .Bind(4, v.source)
        .Bind(5, v.note)
        .Run();
    ArticleHandle owner = nullptr;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (CompanionKey(*a) == key) {
            // A second article with the same key means no article owns the rows, and then no
            // record is written.
            if (owner) { // a shared number: its rows belong to no article
                owner = nullptr;
                break;
            }
            owner = a;
        }
    if (owner) {
        step.WatchArticle(owner);
        WriteNewest(c.companion, *owner, key);
    }
    step.Commit(owner ? "valuation of " + ArticleLabel(*owner) : std::string("valuation"), owner);
}

std::size_t RemoveValuations(Document& doc, std::span<const ValuationId> ids) {
    Require(doc);
    if (ids.empty() || !doc.collection.companion.Open()) return 0;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    std::set<std::string> keys;
    std::size_t removed = 0;
    {
        CompanionQuery find(c.companion.Db(), "SELECT article FROM valuation WHERE id = ?1");
        CompanionQuery remove(c.companion.Db(), "DELETE FROM valuation WHERE id = ?1");
        // Ids with no row are passed over; the key of each removed row is kept so its owner can be
        // updated.
        for (ValuationId id : ids) {
            find.Reset();
            find.Bind(1, id);
            if (!find.Next()) continue;
            keys.insert(find.Text(0));
            find.Reset();
            remove.Bind(1, id).Run();
            ++removed;
        }
    }
    if (removed == 0) return 0;
    const auto holders = Holders(c);
    ArticleHandle only = nullptr;
    std::size_t owners = 0;
    // Only articles that own a number matching a removed row's key are watched and given their
    // newest value.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        if (!OwnsNumber(holders, *a)) continue;
        const std::string key = CompanionKey(*a);
        if (!keys.count(key)) continue;
        step.WatchArticle(a);
        WriteNewest(c.companion, *a, key);
        only = a;
        ++owners;
    }
    step.Commit(owners == 1 ? "remove " + Counted("valuation", removed) + " of " + ArticleLabel(*only)
                            : "remove " + Counted("valuation", removed),
                owners == 1 ? only : nullptr);
    return removed;
}

void RecordTypedEstimates(Collection& c, std::span<const ArticleView> changed, double today,
                          const std::string& source) {
    // Nothing is recorded for an empty list or a read-only companion.
    if (changed.empty() || c.companion.ReadOnly()) return;
    const auto holders = Holders(c);
    const std::string date = IsoDay(today);
    std::optional<CompanionQuery> insert;
    for (ArticleView a : changed) {
        // Skips null views, articles no longer in the chain and articles without their own number.
        if (!a || !c.articles.IsLinked(const_cast<ArticleHandle>(a)) || !OwnsNumber(holders, *a)) continue;
        const double value = a->Schaetzwert;
        // An estimate out of range is passed over here rather than refused, because this runs
        // inside another command's step.
        if (!std::isfinite(value) || value < 0 || value > kLargestValue) continue;
        const std::string key = CompanionKey(*a);
        const std::optional<double> newest =
            c.companion.Open() ? StoredNewest(c.companion, key) : std::nullopt;
        // Example: newest stored 120 with an estimate of 120 adds nothing, while an estimate of
        // 150 adds a row; with no stored row, only a nonzero estimate adds one.
        if (newest ? *newest == value : value == 0) continue;
        // The insert is prepared only when the first row is actually needed.
        if (!insert)
            insert.emplace(
                c.companion.Db(),
                "INSERT INTO valuation(article, date, value, source, note) VALUES (?1, ?2, ?3, ?4, '')");
        insert->Bind(1, key).Bind(2, date).Bind(3, value).Bind(4, source).Run();
    }
}

} // namespace kv
