/*
 * Keeps each article's service log (dated entries of a kind with optional hours, kilometres, cost
 * and picture) and its service rules (intervals in running hours or months, set for an article or
 * for a category) in the companion's service and service_interval tables. Entries and rules hang
 * on an article's companion key; ServiceBook evaluates every article's rules once so that due and
 * next-date questions cost a map lookup. Each command checks the document and its input before
 * opening a StepRecorder, writes inside the step, lets the record's Wartung follow the newest
 * entry date, and commits under a name. ApplyLoanServiceEdits does the same writes inside a
 * caller's step and reports whether anything changed.
 */
#include "core/companion/ServiceLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/companion/ArticleRows.h"
#include "core/companion/Companion.h"
#include "core/companion/LoanServiceEdits.h"
#include "core/companion/Loans.h"
#include "core/companion/OwnedKeys.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

// EntryOf reads these in this order from its first column; ServiceBook puts article in front and
// passes 1.
constexpr const char* kEntryColumns = "id, date, kind, hours, km, cost, note, picture";

// NULL stays absent, so a reading never taken differs from a reading of 0.
std::optional<double> RealOrNone(const CompanionQuery& q, int column) {
    if (q.IsNull(column)) return std::nullopt;
    return q.Real(column);
}

ServiceEntry EntryOf(const CompanionQuery& q, int first = 0) {
    ServiceEntry e;
    e.id = q.Int(first);
    e.date = q.Text(first + 1);
    e.kind = q.Text(first + 2);
    e.hours = RealOrNone(q, first + 3);
    e.km = RealOrNone(q, first + 4);
    e.cost = RealOrNone(q, first + 5);
    e.note = q.Text(first + 6);
    if (!q.IsNull(first + 7)) e.picture = q.Int(first + 7);
    return e;
}

ServiceRule RuleOf(const CompanionQuery& q, bool ofCategory) {
    ServiceRule r;
    r.id = q.Int(0);
    r.kind = q.Text(1);
    r.hours = RealOrNone(q, 2);
    if (!q.IsNull(3)) r.months = q.Int(3);
    r.ofCategory = ofCategory;
    return r;
}

// Older first: by date, then by entry.
bool Before(const ServiceEntry& a, const ServiceEntry& b) {
    // Dates are ISO text, so comparing them as strings orders them by day; the entry id breaks
    // ties between entries of one day.
    return a.date != b.date ? a.date < b.date : a.id < b.id;
}

sqlite3* Db(const Collection& c) {
    return const_cast<Companion&>(c.companion).Db();
}

// The record holds the category name in Windows-1252 while the companion's rules name it in UTF-8.
std::string CategoryKey(const Collection& c, const TDaten& a) {
    return Cp1252ToUtf8(c.CategoryOf(a).Name);
}

// Every command calls this before its step is opened, so a refused command writes nothing.
void Require(const Document& doc) {
    if (!doc.Loaded()) throw EServiceError("No collection is open.");
    if (!doc.Writable())
        throw EServiceError("The collection is write-protected: its service log cannot be changed.");
    if (doc.collection.companion.ReadOnly())
        throw EServiceError(
            "The companion file of this collection comes from a newer version of the program: "
            "its service log cannot be changed here.");
}

// Trims tabs and line breaks as well as blanks.
std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// An absent value passes; NaN, infinities and negatives do not, while 0 does.
bool Usable(const std::optional<double>& v) {
    return !v || (std::isfinite(*v) && *v >= 0);
}

// Works on a copy with date and kind trimmed; the note, picture and id pass unchanged.
ServiceEntry Checked(const ServiceEntry& in) {
    ServiceEntry e = in;
    e.date = Trimmed(in.date);
    e.kind = Trimmed(in.kind);
    if (e.kind.empty()) throw EServiceError("A service entry needs a kind (oiled, cleaned, ...).");
    if (!IsoToDate(e.date)) throw EServiceError("The date of the service entry is no date.");
    if (!Usable(e.hours) || !Usable(e.km))
        throw EServiceError("Running hours and kilometres cannot be negative.");
    if (!Usable(e.cost)) throw EServiceError("The cost of a service entry cannot be negative.");
    return e;
}

void BindOptional(CompanionQuery& q, int index, const std::optional<double>& v) {
    if (v)
        q.Bind(index, *v);
    else
        q.BindNull(index);
}

// No picture passes; a chosen one must be a row of the picture table with this article's key.
void RequirePicture(const Collection& c, const std::string& key, const std::optional<int64_t>& picture) {
    if (!picture) return;
    CompanionQuery q(Db(c), "SELECT 1 FROM picture WHERE id = ?1 AND article = ?2");
    q.Bind(1, *picture).Bind(2, key);
    if (!q.Next())
        throw EServiceError("The picture chosen for the service entry is not one of the article's.");
}

// The record's "last maintenance" becomes the date of the article's newest entry (the article
// is watched by the command's step already). True when it changed.
bool FollowWartungIn(Collection& c, TDaten& a, const std::string& key) {
    // max over ISO text is the newest date. With no entry left this returns false, so the record
    // keeps its last Wartung; an equal date also counts as no change.
    CompanionQuery q(c.companion.Db(), "SELECT max(date) FROM service WHERE article = ?1");
    q.Bind(1, key);
    if (!q.Next() || q.IsNull(0)) return false;
    const std::optional<double> newest = IsoToDate(q.Text(0));
    if (!newest || a.Wartung == *newest) return false;
    a.Wartung = *newest;
    return true;
}

void FollowWartung(StepRecorder& step, ArticleHandle a, const std::string& key) {
    if (!a) return;
    // The article is registered with the step before its record changes; a key with no single
    // owner (a null handle) leaves every record as it is.
    step.WatchArticle(a);
    FollowWartungIn(step.Edit(), *a, key);
}

int64_t InsertEntry(Collection& c, const std::string& key, const ServiceEntry& e) {
    CompanionQuery insert(c.companion.Db(),
                          "INSERT INTO service(article, date, kind, hours, km, cost, note, picture) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
    insert.Bind(1, key).Bind(2, e.date).Bind(3, e.kind);
    BindOptional(insert, 4, e.hours);
    BindOptional(insert, 5, e.km);
    BindOptional(insert, 6, e.cost);
    insert.Bind(7, e.note);
    if (e.picture)
        insert.Bind(8, *e.picture);
    else
        insert.BindNull(8);
    if (!insert.Next()) throw ECompanionError("Companion statement: no id for the new service entry");
    const int64_t id = insert.Int(0);
    // The single RETURNING row is read before the reset.
    insert.Reset();
    return id;
}

// The entry's article (its key and its owner, which may be none).
std::string EntryArticle(const Collection& c, int64_t entry) {
    // A closed companion is reported like a missing entry, since it cannot hold one.
    if (!c.companion.Open()) throw EServiceError("That service entry does not exist (any more).");
    CompanionQuery q(Db(c), "SELECT article FROM service WHERE id = ?1");
    q.Bind(1, entry);
    if (!q.Next()) throw EServiceError("That service entry does not exist (any more).");
    return q.Text(0);
}

std::string StepName(const std::string& what, ArticleView a, const std::string& key) {
    // An article without a single owner is named by its key, converted to Windows-1252 like the
    // label.
    return what + " of " + (a ? ArticleLabel(*a) : "article " + Utf8ToCp1252(key));
}

// The limits checked, and the kind as stored.
std::string CheckedRule(std::string_view kindIn, std::optional<double> hours, std::optional<int64_t> months) {
    // Unlike an entry's readings, a rule's hours must be above 0; with neither limit the kind is
    // still checked, and WriteRuleIn then removes the rule.
    std::string kind = Trimmed(kindIn);
    if (kind.empty()) throw EServiceError("A service rule needs a kind (oiled, cleaned, ...).");
    if (hours && (!std::isfinite(*hours) || *hours <= 0))
        throw EServiceError("The running hours of a service rule must be more than 0.");
    if (months && (*months <= 0 || *months > 1200))
        throw EServiceError("The months of a service rule must be from 1 to 1200.");
    return kind;
}

// The rule of the kind (of the article, or else of the category) gets the limits; none: it goes.
void WriteRuleIn(Collection& c, const std::optional<std::string>& article,
                 const std::optional<std::string>& category, const std::string& kind,
                 std::optional<double> hours, std::optional<int64_t> months) {
    sqlite3* db = c.companion.Db();
    // The other owner column must be NULL, so an article's rule and a category's rule never mix;
    // ?1 takes whichever name is given.
    const char* where = article ? "article = ?1 AND category IS NULL" : "category = ?1 AND article IS NULL";
    CompanionQuery find(db, std::string("SELECT id FROM service_interval WHERE ") + where + " AND kind = ?2");
    find.Bind(1, article ? *article : *category).Bind(2, kind);
    std::vector<int64_t> ids;
    while (find.Next()) ids.push_back(find.Int(0));
    // Three cases: no limit drops every matching row; no row inserts one; otherwise the first row
    // is updated and any further rows of the kind are dropped, leaving one rule per kind.
    if (!hours && !months) {
        CompanionQuery drop(db, "DELETE FROM service_interval WHERE id = ?1");
        for (int64_t id : ids) drop.Bind(1, id).Run();
    } else if (ids.empty()) {
        CompanionQuery insert(db, "INSERT INTO service_interval(article, category, kind, hours, months) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)");
        if (article)
            insert.Bind(1, *article).BindNull(2);
        else
            insert.BindNull(1).Bind(2, *category);
        insert.Bind(3, kind);
        BindOptional(insert, 4, hours);
        if (months)
            insert.Bind(5, *months);
        else
            insert.BindNull(5);
        insert.Run();
    } else {
        // IS NOT treats NULL as equal to NULL, so writing the same limits again changes no row.
        CompanionQuery update(db, "UPDATE service_interval SET hours = ?2, months = ?3 WHERE id = ?1 AND "
                                  "(hours IS NOT ?2 OR months IS NOT ?3)");
        update.Bind(1, ids.front());
        BindOptional(update, 2, hours);
        if (months)
            update.Bind(3, *months);
        else
            update.BindNull(3);
        update.Run();
        CompanionQuery drop(db, "DELETE FROM service_interval WHERE id = ?1");
        for (std::size_t i = 1; i < ids.size(); ++i) drop.Bind(1, ids[i]).Run();
    }
}

} // namespace

// Built once on the first call; ServiceKinds lists these first, in this order.
const std::vector<std::string>& DefaultServiceKinds() {
    static const std::vector<std::string> kinds{
        "oiled", "cleaned", "traction tyres", "repair", "decoder changed", "wheels cleaned", "sound updated"};
    return kinds;
}

std::string AddMonths(std::string_view iso, int64_t months) {
    const std::optional<double> date = IsoToDate(iso);
    if (!date) return std::string(iso);
    const CivilDate d = DecodeDate(*date);
    // Counting months from year 0 turns the carry into the year into plain division: month 12 plus
    // 1 gives the next year's month 1. A day past the month's end steps back, so day 31 plus one
    // month into a February of 29 days becomes 29.
    const int64_t index = int64_t{d.year} * 12 + (d.month - 1) + months;
    const int year = static_cast<int>(index / 12), month = static_cast<int>(index % 12) + 1;
    int day = d.day;
    while (day > 28 && !IsValidCivilDate(year, month, day)) --day;
    // An input that is no date, or a result outside years 1 to 9999, comes back unchanged.
    if (year < 1 || year > 9999) return std::string(iso);
    return DateToIso(EncodeDate(year, month, day));
}

std::vector<ServiceDue> EvaluateRules(std::span<const ServiceEntry> entriesIn,
                                      std::span<const ServiceRule> rules, std::string_view today) {
    std::vector<ServiceEntry> entries(entriesIn.begin(), entriesIn.end());
    // The caller's entries stay untouched; the sorted copy runs oldest first, so newestHours ends
    // as the reading of the latest such entry.
    std::sort(entries.begin(), entries.end(), Before);
    // The newest reading of any entry.
    std::optional<double> newestHours;
    for (const ServiceEntry& e : entries)
        if (e.hours) newestHours = e.hours;
    std::vector<ServiceDue> out;
    for (const ServiceRule& r : rules) {
        ServiceDue s;
        s.kind = r.kind;
        // A rule with no limit yields a state with its kind only, never due.
        if (!r.hours && !r.months) {
            out.push_back(std::move(s));
            continue;
        }
        // The last entry of the kind, and the newest reading up to it.
        const ServiceEntry* last = nullptr;
        std::optional<double> baseline, reading;
        // The entry's own reading counts toward its baseline. Example: oiled at 100 hours, later
        // cleaned at 130 hours; an oiling rule of 25 hours gives hoursSince 30 and is due.
        for (const ServiceEntry& e : entries) {
            if (e.hours) reading = e.hours;
            if (e.kind == r.kind) {
                last = &e;
                baseline = reading;
            }
        }
        if (!last) {
            s.due = true; // never done yet
        } else {
            if (r.months) {
                s.nextDate = AddMonths(last->date, *r.months);
                // ISO dates compare as text, so a next date on today counts as due.
                if (s.nextDate <= today) s.due = true;
            }
            // Without a reading at or before the last entry of the kind, hours cannot count and
            // only the months can make the rule due.
            if (baseline && newestHours) {
                s.hoursSince = *newestHours - *baseline;
                if (r.hours && *s.hoursSince >= *r.hours) s.due = true;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

bool AnyDue(const std::vector<ServiceDue>& states) {
    return std::any_of(states.begin(), states.end(), [](const ServiceDue& s) { return s.due; });
}

// A due rule with no next date or one still ahead counts from today; an overdue rule keeps its
// past date, so the earliest overdue date wins. States without a date are skipped, and none at all
// gives empty.
std::string NextServiceDate(const std::vector<ServiceDue>& states, std::string_view today) {
    std::string next;
    for (const ServiceDue& s : states) {
        std::string date =
            s.due && (s.nextDate.empty() || s.nextDate > today) ? std::string(today) : s.nextDate;
        if (!date.empty() && (next.empty() || date < next)) next = std::move(date);
    }
    return next;
}

// --- reading ---------------------------------------------------------------------------------------

std::vector<ServiceEntry> ServiceEntriesOf(const Collection& c, const TDaten& a) {
    // No key of its own gives an empty list; the entries come back newest first, the reverse of
    // Before.
    std::vector<ServiceEntry> out;
    if (!c.companion.Open()) return out;
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return out;
    CompanionQuery q(Db(c), std::string("SELECT ") + kEntryColumns + " FROM service WHERE article = ?1");
    q.Bind(1, *key);
    while (q.Next()) out.push_back(EntryOf(q));
    std::sort(out.begin(), out.end(),
              [](const ServiceEntry& x, const ServiceEntry& y) { return Before(y, x); });
    return out;
}

std::vector<ServiceRule> ArticleRules(const Collection& c, const TDaten& a) {
    std::vector<ServiceRule> out;
    if (!c.companion.Open()) return out;
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return out;
    CompanionQuery q(Db(c), "SELECT id, kind, hours, months FROM service_interval "
                            "WHERE article = ?1 AND category IS NULL ORDER BY kind, id");
    q.Bind(1, *key);
    while (q.Next()) out.push_back(RuleOf(q, false));
    return out;
}

std::vector<ServiceRule> CategoryRules(const Collection& c, std::string_view categoryName) {
    std::vector<ServiceRule> out;
    if (!c.companion.Open()) return out;
    CompanionQuery q(Db(c), "SELECT id, kind, hours, months FROM service_interval "
                            "WHERE category = ?1 AND article IS NULL ORDER BY kind, id");
    q.Bind(1, Cp1252ToUtf8(categoryName));
    while (q.Next()) out.push_back(RuleOf(q, true));
    return out;
}

std::vector<ServiceRule> RulesFor(const Collection& c, const TDaten& a) {
    // An article's own rule of a kind hides the category's rule of that kind; the category's other
    // rules follow the article's.
    std::vector<ServiceRule> rules = ArticleRules(c, a);
    for (ServiceRule& r : CategoryRules(c, c.CategoryOf(a).Name))
        if (std::none_of(rules.begin(), rules.end(),
                         [&r](const ServiceRule& own) { return own.kind == r.kind; }))
            rules.push_back(std::move(r));
    return rules;
}

std::vector<std::string> ServiceKinds(const Collection& c) {
    std::vector<std::string> kinds = DefaultServiceKinds();
    if (!c.companion.Open()) return kinds;
    CompanionQuery q(Db(c),
                     "SELECT DISTINCT kind FROM service UNION SELECT DISTINCT kind FROM service_interval "
                     "ORDER BY 1");
    // Kinds from entries and rules join the defaults in the query's order, without empty kinds or
    // duplicates of ones already listed.
    while (q.Next()) {
        std::string kind = q.Text(0);
        if (!kind.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(std::move(kind));
    }
    return kinds;
}

ServiceBook::ServiceBook(const Collection& c, std::string today) : c_(c) {
    if (!c.companion.Open()) return;
    // The rules by article key and by category name; nothing to do without any.
    std::unordered_map<std::string, std::vector<ServiceRule>> byArticle, byCategory;
    {
        CompanionQuery q(Db(c), "SELECT id, kind, hours, months, article, category FROM service_interval "
                                "ORDER BY kind, id");
        while (q.Next()) {
            // A NULL article marks a category rule; a row with neither article nor category is
            // skipped.
            const bool ofCategory = q.IsNull(4);
            if (ofCategory && q.IsNull(5)) continue;
            ServiceRule r = RuleOf(q, ofCategory);
            (ofCategory ? byCategory[q.Text(5)] : byArticle[q.Text(4)]).push_back(std::move(r));
        }
    }
    // With no rules at all states_ stays empty: Due is false and NextDate empty for every article.
    if (byArticle.empty() && byCategory.empty()) return;
    const OwnedKeys owners(c);
    std::unordered_map<ArticleView, std::vector<ServiceEntry>> entries;
    {
        CompanionQuery q(Db(c), std::string("SELECT article, ") + kEntryColumns + " FROM service");
        // Entries whose key has no single owner belong to no article and are dropped.
        while (q.Next())
            if (ArticleHandle a = owners.ByKey(q.Text(0))) entries[a].push_back(EntryOf(q, 1));
    }
    // Caches each category id's converted name so it is computed once per category.
    std::unordered_map<int32_t, std::string> categoryKeys;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        std::vector<ServiceRule> rules;
        const std::string key = CompanionKey(*a);
        // The article's own rules count only when the key is this article's alone; their kinds
        // then hide the category's rules of the same kind.
        if (const auto it = byArticle.find(key); it != byArticle.end() && owners.ByKey(key) == a)
            rules = it->second;
        auto [cat, fresh] = categoryKeys.try_emplace(a->Kategorie);
        if (fresh) cat->second = CategoryKey(c, *a);
        if (const auto it = byCategory.find(cat->second); it != byCategory.end())
            for (const ServiceRule& r : it->second)
                if (std::none_of(rules.begin(), rules.end(),
                                 [&r](const ServiceRule& own) { return own.kind == r.kind; }))
                    rules.push_back(r);
        if (rules.empty()) continue;
        // A category's rules reach only articles that can have a log of their own.
        if (owners.ByKey(key) != a) continue;
        const auto e = entries.find(a);
        // An article with rules but no entries gets an empty span, so each rule with a limit comes
        // out due.
        const std::vector<ServiceDue> states = EvaluateRules(
            e == entries.end() ? std::span<const ServiceEntry>() : std::span<const ServiceEntry>(e->second),
            rules, today);
        states_[a] = State{AnyDue(states), NextServiceDate(states, today)};
    }
}

bool ServiceBook::Due(const TDaten& a) const {
    const auto it = states_.find(&a);
    return it != states_.end() && it->second.due;
}

std::string ServiceBook::NextDate(const TDaten& a) const {
    const auto it = states_.find(&a);
    return it == states_.end() ? std::string() : it->second.next;
}

std::vector<ArticleView> ServiceBook::DueArticles() const {
    std::vector<ArticleView> out;
    for (ArticleHandle a = c_.articles.First(); a; a = a->Naechster)
        if (Due(*a)) out.push_back(a);
    return out;
}

// Costs of entries whose key has no single owner are left out of the sum.
double ServiceCosts(const Collection& c) {
    if (!c.companion.Open()) return 0;
    const OwnedKeys owners(c);
    double sum = 0;
    CompanionQuery q(Db(c), "SELECT article, cost FROM service WHERE cost IS NOT NULL");
    while (q.Next())
        if (owners.ByKey(q.Text(0))) sum += q.Real(1);
    return sum;
}

// --- commands --------------------------------------------------------------------------------------

int64_t AddServiceEntry(Document& doc, ArticleId article, const ServiceEntry& entry, bool giveNumber) {
    Require(doc);
    // Input and article are checked before the step opens; giveNumber lets an article without a
    // key of its own get the next item number instead of a refusal.
    const ServiceEntry e = Checked(entry);
    ArticleView view = doc.collection.articles.FindLinked(article);
    if (!view) throw EServiceError("That article does not exist (any more).");
    std::optional<std::string> key = OwnCompanionKey(doc.collection, *view);
    if (!key && !giveNumber)
        throw EServiceError(
            "The article has no inventory number of its own (it is empty, or another article has "
            "it too): it cannot have a service log without one.");
    // With a key at hand the picture is checked now; a freshly numbered article has no pictures
    // yet, so one chosen for it is refused below.
    if (key) RequirePicture(doc.collection, *key, e.picture);
    StepRecorder step(doc);
    Collection& c = step.Edit();
    ArticleHandle a = step.Article(view);
    if (!key) {
        step.WatchArticle(a);
        a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
        key = CompanionKey(*a);
        if (e.picture)
            throw EServiceError("The picture chosen for the service entry is not one of the article's.");
    }
    const int64_t id = InsertEntry(c, *key, e);
    // The new entry may be the newest, so the record's Wartung follows it before the commit.
    FollowWartung(step, a, *key);
    step.Commit(StepName("service entry", a, *key));
    return id;
}

void EditServiceEntry(Document& doc, const ServiceEntry& entry) {
    Require(doc);
    const ServiceEntry e = Checked(entry);
    // An entry keeps its article, so the key comes from the stored row and the picture must belong
    // to that article.
    const std::string key = EntryArticle(doc.collection, e.id);
    RequirePicture(doc.collection, key, e.picture);
    StepRecorder step(doc);
    Collection& c = step.Edit();
    CompanionQuery update(c.companion.Db(),
                          "UPDATE service SET date = ?2, kind = ?3, hours = ?4, km = ?5, cost = ?6, "
                          "note = ?7, picture = ?8 WHERE id = ?1");
    update.Bind(1, e.id).Bind(2, e.date).Bind(3, e.kind);
    BindOptional(update, 4, e.hours);
    BindOptional(update, 5, e.km);
    BindOptional(update, 6, e.cost);
    update.Bind(7, e.note);
    if (e.picture)
        update.Bind(8, *e.picture);
    else
        update.BindNull(8);
    update.Run();
    // The owner is looked up after the change; with none, the step is named by the key and no
    // record changes.
    ArticleHandle a = OwnedKeys(c).ByKey(key);
    FollowWartung(step, a, key);
    step.Commit(StepName("change of a service entry", a, key));
}

void RemoveServiceEntry(Document& doc, int64_t entry) {
    Require(doc);
    const std::string key = EntryArticle(doc.collection, entry);
    StepRecorder step(doc);
    Collection& c = step.Edit();
    CompanionQuery(c.companion.Db(), "DELETE FROM service WHERE id = ?1").Bind(1, entry).Run();
    // Removing the last entry leaves Wartung as it was, since FollowWartungIn finds no date.
    ArticleHandle a = OwnedKeys(c).ByKey(key);
    FollowWartung(step, a, key);
    step.Commit(StepName("removal of a service entry", a, key));
}

void SetArticleRule(Document& doc, ArticleId article, std::string_view kindIn, std::optional<double> hours,
                    std::optional<int64_t> months) {
    Require(doc);
    ArticleView a = doc.collection.articles.FindLinked(article);
    if (!a) throw EServiceError("That article does not exist (any more).");
    const std::optional<std::string> key = OwnCompanionKey(doc.collection, *a);
    if (!key)
        throw EServiceError(
            "The article has no inventory number of its own (it is empty, or another article has "
            "it too): it cannot have service rules without one.");
    // Both limits absent make WriteRuleIn remove the rule of that kind.
    const std::string kind = CheckedRule(kindIn, hours, months);
    StepRecorder step(doc);
    WriteRuleIn(step.Edit(), key, std::nullopt, kind, hours, months);
    step.Commit("service rule of " + ArticleLabel(*a));
}

void SetCategoryRule(Document& doc, std::string_view categoryName, std::string_view kind,
                     std::optional<double> hours, std::optional<int64_t> months) {
    ServiceRule r;
    r.kind = std::string(kind);
    r.hours = hours;
    r.months = months;
    // A one-rule span, so the single rule takes the same checks and step as a list.
    SetCategoryRules(doc, categoryName, std::span<const ServiceRule>(&r, 1));
}

void SetCategoryRules(Document& doc, std::string_view categoryName, std::span<const ServiceRule> rules) {
    Require(doc);
    if (categoryName.empty()) throw EServiceError("A service rule of a category needs the category's name.");
    std::vector<std::string> kinds;
    // All kinds are checked before the step opens, so one bad rule writes none.
    for (const ServiceRule& r : rules) kinds.push_back(CheckedRule(r.kind, r.hours, r.months));
    StepRecorder step(doc);
    // Rules are stored under the UTF-8 name while the step's name keeps the Windows-1252 one.
    for (std::size_t i = 0; i < rules.size(); ++i)
        WriteRuleIn(step.Edit(), std::nullopt, Cp1252ToUtf8(categoryName), kinds[i], rules[i].hours,
                    rules[i].months);
    step.Commit("service rules of category " + std::string(categoryName));
}

bool ApplyLoanServiceEdits(Collection& c, TDaten& a, const std::string& key, const LoanServiceEdits& edits) {
    // Works inside the caller's step without one of its own: every added entry and rule is checked
    // first, so a bad one throws before anything is written.
    if (edits.Empty()) return false;
    std::vector<ServiceEntry> added;
    for (const ServiceEntry& e : edits.addedEntries) {
        added.push_back(Checked(e));
        RequirePicture(c, key, added.back().picture);
    }
    std::vector<std::string> kinds;
    for (const ServiceRule& r : edits.rules) kinds.push_back(CheckedRule(r.kind, r.hours, r.months));
    // The companion's change count before the writes; comparing it at the end tells whether any
    // row changed.
    const int64_t before = c.companion.Changes();
    for (const ServiceEntry& e : added) InsertEntry(c, key, e);
    {
        // Each delete also requires the article's key, so an id of another article's entry or loan
        // removes nothing.
        CompanionQuery drop(c.companion.Db(), "DELETE FROM service WHERE id = ?1 AND article = ?2");
        for (int64_t id : edits.removedEntries) drop.Bind(1, id).Bind(2, key).Run();
        CompanionQuery dropLoan(c.companion.Db(), "DELETE FROM loan WHERE id = ?1 AND article = ?2");
        for (int64_t id : edits.removedLoans) dropLoan.Bind(1, id).Bind(2, key).Run();
    }
    if (edits.rulesEdited) {
        // Kinds no longer named lose their rules.
        std::vector<std::string> gone;
        {
            // The rule list replaces the article's own rules: kinds not named any more are
            // removed, then each named kind is written, which also collapses duplicates.
            CompanionQuery q(
                c.companion.Db(),
                "SELECT DISTINCT kind FROM service_interval WHERE article = ?1 AND category IS NULL");
            q.Bind(1, key);
            while (q.Next())
                if (std::find(kinds.begin(), kinds.end(), q.Text(0)) == kinds.end())
                    gone.push_back(q.Text(0));
        }
        for (const std::string& kind : gone)
            WriteRuleIn(c, key, std::nullopt, kind, std::nullopt, std::nullopt);
        for (std::size_t i = 0; i < kinds.size(); ++i)
            WriteRuleIn(c, key, std::nullopt, kinds[i], edits.rules[i].hours, edits.rules[i].months);
    }
    const bool wartung = FollowWartungIn(c, a, key);
    // True when the record's Wartung moved or any companion row changed.
    return wartung || c.companion.Changes() != before;
}

} // namespace kv
