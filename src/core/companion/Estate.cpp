/*
 * Keeps each article's estate details (recipient, way, resale range, complete flag) as one row of
 * the companion's `estate` table, keyed by CompanionKey, and only for an article whose record
 * number no other article holds. ReadEstate loads the whole table at once, and the readers use
 * Holders to confirm that an article's number is its own before looking it up. SetEstate checks a
 * change and can first give articles without a number of their own a new item number. It then
 * merges the change into each article's stored details and writes only the rows that changed,
 * inside one step committed at the end.
 */
#include "core/companion/Estate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "core/companion/ArticleRows.h"
#include "core/companion/Companion.h"
#include "core/document/Document.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Müller" is 7 bytes but 6
// characters.
std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

bool KnownWay(std::string_view key) {
    return std::any_of(kEstateWays.begin(), kEstateWays.end(),
                       [&](const EstateWay& w) { return w.key == key; });
}

// A NULL or text column gives nullopt, an integer column is read as a real, and infinity or NaN
// are treated as no value.
std::optional<double> RealOrNothing(const CompanionQuery& q, int column) {
    const CompanionQuery::Kind k = q.KindOf(column);
    if (k != CompanionQuery::Kind::Real && k != CompanionQuery::Kind::Int) return std::nullopt;
    const double v = q.Real(column);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// How many articles hold each record number.
std::unordered_map<std::string, int> Holders(const Collection& c) {
    std::unordered_map<std::string, int> holders;
    // Articles without a number are not counted, so such an article never has a number of its own;
    // a count of 1 means it does.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (!a->Inventarnummer.view().empty()) ++holders[std::string(a->Inventarnummer.view())];
    return holders;
}

// The outer optional says whether the change sets this price; an inner nullopt clears it and is
// allowed. Only negative or non-finite prices are refused.
void CheckPrice(const std::optional<std::optional<double>>& price) {
    if (price && *price && (!std::isfinite(**price) || **price < 0))
        throw EEstateError("A resale price must be a number of at least 0.");
}

void Require(const Document& doc) {
    if (!doc.Loaded()) throw EEstateError("No collection is open.");
    if (!doc.Writable())
        throw EEstateError("The collection is write-protected: its estate details cannot be changed.");
    if (doc.collection.companion.ReadOnly())
        throw EEstateError("The companion file of this collection comes from a newer version of the program: "
                           "its estate details cannot be changed here.");
}

} // namespace

std::string EstateWayName(std::string_view key) {
    for (const EstateWay& w : kEstateWays)
        if (w.key == key) return std::string(w.name);
    return std::string(key);
}

std::unordered_map<std::string, EstateDetails> ReadEstate(const Collection& c) {
    std::unordered_map<std::string, EstateDetails> out;
    // A companion that is closed or older than schema version 2 gives no details at all.
    if (!c.companion.Open() || c.companion.SchemaVersion() < 2) return out;
    try {
        CompanionQuery q(const_cast<Companion&>(c.companion).Db(),
                         "SELECT article, recipient, way, low, high, complete FROM estate");
        while (q.Next()) {
            EstateDetails d;
            d.recipient = q.Text(1);
            d.way = q.Text(2);
            d.low = RealOrNothing(q, 3);
            d.high = RealOrNothing(q, 4);
            // Unless the column holds an integer, `complete` stays unset, so NULL keeps it unknown
            // rather than false.
            if (q.KindOf(5) == CompanionQuery::Kind::Int) d.complete = q.Int(5) != 0;
            // emplace keeps the first row when a key appears twice.
            out.emplace(q.Text(0), std::move(d));
        }
    } catch (const std::exception&) {
        out.clear(); // a newer program's table: no details rather than wrong ones
    }
    return out;
}

EstateDetails EstateOf(const Collection& c, const TDaten& a) {
    const std::optional<std::string> key = OwnCompanionKey(c, a);
    if (!key) return {};
    const auto all = ReadEstate(c);
    const auto it = all.find(*key);
    return it == all.end() ? EstateDetails{} : it->second;
}

std::vector<EstateDetails> EstatesOf(const Collection& c, std::span<const ArticleView> articles) {
    std::vector<EstateDetails> out;
    out.reserve(articles.size());
    const auto all = ReadEstate(c);
    const auto holders = Holders(c);
    for (ArticleView a : articles) {
        EstateDetails d;
        // A null view, or an article whose number is shared, gets empty details even when a row
        // exists for its key.
        const auto h = a ? holders.find(std::string(a->Inventarnummer.view())) : holders.end();
        if (h != holders.end() && h->second == 1)
            if (const auto it = all.find(CompanionKey(*a)); it != all.end()) d = it->second;
        out.push_back(std::move(d));
    }
    return out;
}

EstateResult SetEstate(Document& doc, std::span<const ArticleId> articles, const EstateChange& change,
                       bool giveNumbers) {
    Require(doc);
    // An empty way is allowed and clears the stored way.
    if (change.way && !change.way->empty() && !KnownWay(*change.way))
        throw EEstateError("That is no way an article can go.");
    if (change.recipient && Characters(*change.recipient) > kRecipientMax)
        throw EEstateError("The recipient's name is too long (at most 200 characters).");
    CheckPrice(change.low);
    CheckPrice(change.high);

    EstateResult result;
    StepRecorder step(doc);
    Collection& c = step.Edit();
    std::vector<ArticleHandle> chosen;
    std::unordered_set<ArticleHandle> seen;
    // An id given twice, or one that finds no article, adds nothing.
    for (ArticleId id : articles)
        if (ArticleHandle a = c.articles.FindLinked(id); a && seen.insert(a).second) chosen.push_back(a);

    auto holders = Holders(c);
    auto owns = [&](const TDaten& a) {
        const auto it = holders.find(std::string(a.Inventarnummer.view()));
        return it != holders.end() && it->second == 1;
    };
    std::vector<ArticleHandle> unnumbered;
    for (ArticleHandle a : chosen)
        if (!owns(*a)) unnumbered.push_back(a);
    if (giveNumbers && !unnumbered.empty()) {
        // The articles are watched before their numbers change, so the step records them.
        step.WatchArticles(unnumbered);
        for (ArticleHandle a : unnumbered) {
            a->Inventarnummer = std::to_string(TakeNextItemNumber(c));
            result.numbered.push_back(a->id);
        }
        // Recounts so that `owns`, which holds `holders` by reference, sees the new numbers.
        holders = Holders(c);
    }

    // Read after numbering, so the keys of freshly numbered articles are looked up with their new
    // numbers.
    const auto before = ReadEstate(c);
    struct Planned {
        std::string key;
        EstateDetails details;
    };
    std::vector<Planned> planned;
    for (ArticleHandle a : chosen) {
        if (!owns(*a)) {
            result.withoutOwnNumber.push_back(a->id);
            continue;
        }
        // Starts from the stored details; only the fields the change sets are overwritten.
        Planned p{CompanionKey(*a), {}};
        if (const auto it = before.find(p.key); it != before.end()) p.details = it->second;
        const EstateDetails was = p.details;
        EstateDetails& d = p.details;
        if (change.recipient) d.recipient = *change.recipient;
        if (change.way) d.way = *change.way;
        if (change.low) d.low = *change.low;
        if (change.high) d.high = *change.high;
        if (change.complete) d.complete = *change.complete;
        // Checked on the merged result, before anything is written. Stored low 50 with a change
        // that sets only high 30 is refused.
        if (d.low && d.high && *d.low > *d.high)
            throw EEstateError("The low end of a resale range lies above its high end.");
        // Articles whose details do not change are neither written nor counted.
        if (d != was) planned.push_back(std::move(p));
    }

    Companion& companion = c.companion;
    for (const Planned& p : planned) {
        const EstateDetails& d = p.details;
        // Details with nothing left in them delete the row instead of storing blanks.
        if (d.Empty()) {
            CompanionQuery(companion.Db(), "DELETE FROM estate WHERE article = ?1").Bind(1, p.key).Run();
        } else {
            CompanionQuery q(companion.Db(),
                             "INSERT OR REPLACE INTO estate(article, recipient, way, low, high, complete) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            q.Bind(1, p.key).Bind(2, d.recipient).Bind(3, d.way);
            if (d.low)
                q.Bind(4, *d.low);
            else
                q.BindNull(4);
            if (d.high)
                q.Bind(5, *d.high);
            else
                q.BindNull(5);
            // `complete` is stored as 1, 0 or NULL, so "unknown" survives a round trip through
            // ReadEstate.
            if (d.complete)
                q.Bind(6, int64_t{*d.complete ? 1 : 0});
            else
                q.BindNull(6);
            q.Run();
        }
    }
    // Counts rows written or deleted, not the articles chosen.
    result.changed = planned.size();
    step.Commit("estate details");
    return result;
}

ResaleTotals SumResale(const Collection& c, std::span<const ArticleView> articles) {
    ResaleTotals out;
    const auto details = ReadEstate(c);
    const auto holders = Holders(c);
    std::map<std::pair<std::size_t, std::string>, ResaleTotal> ways; // by rank, key
    std::map<std::pair<int, std::string>, ResaleTotal> recipients;   // by none-last, folded name
    // An article with only one end of a range counts it as both ends: low 20 alone adds 20 to low
    // and 20 to high.
    auto add = [](ResaleTotal& t, const EstateDetails& d) {
        ++t.articles;
        if (!d.low && !d.high) return;
        ++t.withRange;
        t.low += d.low.value_or(*d.high);
        t.high += d.high.value_or(*d.low);
    };
    for (ArticleView a : articles) {
        // Null views, shared numbers and articles without details are left out of every total.
        if (!a) continue;
        const auto h = holders.find(std::string(a->Inventarnummer.view()));
        if (h == holders.end() || h->second != 1) continue;
        const auto it = details.find(CompanionKey(*a));
        if (it == details.end()) continue;
        const EstateDetails& d = it->second;
        // Ways are ordered by their place in kEstateWays. With 3 ways, an unknown key ranks 3 and
        // an empty way ranks 4, so it comes last.
        std::size_t rank = kEstateWays.size() + (d.way.empty() ? 1 : 0);
        for (std::size_t i = 0; i < kEstateWays.size(); ++i)
            if (kEstateWays[i].key == d.way) rank = i;
        ResaleTotal& w = ways[{rank, d.way}];
        w.key = d.way;
        add(w, d);
        std::string folded = d.recipient;
        for (char& ch : folded) ch = AsciiLower(ch);
        // Recipients are grouped ignoring ASCII case, with an empty recipient sorted last. The
        // total keeps the spelling of the first article seen in its group.
        ResaleTotal& r = recipients[{d.recipient.empty() ? 1 : 0, folded}];
        if (r.articles == 0) r.key = d.recipient;
        add(r, d);
        add(out.all, d);
    }
    for (auto& [k, t] : ways) out.byWay.push_back(std::move(t));
    for (auto& [k, t] : recipients) out.byRecipient.push_back(std::move(t));
    return out;
}

std::vector<std::string> KnownRecipients(const Collection& c, const TAddressLists& addresses) {
    std::vector<std::string> names;
    for (int l = 0; l < addresses.Count(); ++l) {
        const TAddressList& list = addresses.Items(l);
        for (int i = 0; i < list.Count(); ++i)
            if (!list.Items(i).Anzeigename.empty()) names.push_back(Cp1252ToUtf8(list.Items(i).Anzeigename));
    }
    for (const auto& [key, d] : ReadEstate(c))
        if (!d.recipient.empty()) names.push_back(d.recipient);
    // The sort is case-insensitive, and case-equal names are ordered by byte value. unique then
    // keeps the first of each run: of "meier" and "Meier" it keeps "Meier".
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
        const int byCase = CompareIgnoringCase(x, y);
        return byCase != 0 ? byCase < 0 : x < y;
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& x, const std::string& y) {
                                return CompareIgnoringCase(x, y) == 0;
                            }),
                names.end());
    return names;
}

} // namespace kv
