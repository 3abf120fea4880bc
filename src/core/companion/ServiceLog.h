#pragma once
// The service log of an article (table service): dated entries of a kind (oiled, cleaned,
// traction tyres, ...; the kinds are learned from the entries), with the running hours or
// kilometres read at the time, the cost, a note and optionally one of the article's companion
// pictures. Service rules (table service_interval) say how often a kind is due: every so many
// running hours or months, for one article or for every article of a category; an article's rule
// replaces its category's rule of the same kind.
//
// An article is due for service when a rule's limit is reached since the last entry of its kind:
// the months counted from that entry's date, or the running hours from the reading at that entry
// (or the newest reading before it) to the newest reading of any entry. A kind never done yet is
// due at once. A rule without hours and months asks for nothing.
//
// The record's field "last maintenance" (Wartung) follows the log: every command that changes
// the entries writes the date of the newest entry there, in the same step (a log emptied leaves
// the field as it is). The maintenance view of the list keeps working on that date.
//
// Dates are ISO texts, texts UTF-8, costs in the collection's currency. Every command is one step
// of the history; one refused (EServiceError) changes nothing.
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

class EServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServiceEntry {
    int64_t id = 0;
    std::string date;
    std::string kind;
    std::optional<double> hours;
    std::optional<double> km;
    std::optional<double> cost;
    std::string note;
    std::optional<int64_t> picture; // picture.id of one of the article's pictures
};

struct ServiceRule {
    int64_t id = 0;
    std::string kind;
    std::optional<double> hours;
    std::optional<int64_t> months;
    bool ofCategory = false;
};

// Where a rule stands on `today`.
struct ServiceDue {
    std::string kind;
    bool due = false;
    std::string nextDate;             // by the months ("" without months, or never done)
    std::optional<double> hoursSince; // running hours since the last entry of the kind
};

// The kinds offered at first; the log's own kinds are added to them.
const std::vector<std::string>& DefaultServiceKinds();
// "2026-01-31" + 1 month = "2026-02-28". The date as it is for a text that is no date.
std::string AddMonths(std::string_view iso, int64_t months);

// The rules' states for entries (any order) on `today`. Pure: the heart of the due question.
std::vector<ServiceDue> EvaluateRules(std::span<const ServiceEntry> entries,
                                      std::span<const ServiceRule> rules, std::string_view today);
// Due by any rule.
bool AnyDue(const std::vector<ServiceDue>& states);
// The next date a rule asks for: today for a rule due by hours or never done, else the earliest
// date by months; "" when no rule gives a date.
std::string NextServiceDate(const std::vector<ServiceDue>& states, std::string_view today);

// --- reading ---------------------------------------------------------------------------------------

// The article's entries, the newest first (by date, then by entry).
std::vector<ServiceEntry> ServiceEntriesOf(const Collection& c, const TDaten& a);
// The rules of the article itself / of a category (its name as the record has it, Windows-1252).
std::vector<ServiceRule> ArticleRules(const Collection& c, const TDaten& a);
std::vector<ServiceRule> CategoryRules(const Collection& c, std::string_view categoryName);
// The rules in force for the article: its own, and its category's for the other kinds.
std::vector<ServiceRule> RulesFor(const Collection& c, const TDaten& a);
// The kinds to offer: the default ones and those of the log, each once.
std::vector<std::string> ServiceKinds(const Collection& c);

// The state of every article with rules, read once (for the list and its views).
class ServiceBook {
public:
    ServiceBook(const Collection& c, std::string today);
    bool Due(const TDaten& a) const;
    // NextServiceDate of the article ("" without one).
    std::string NextDate(const TDaten& a) const;
    std::vector<ArticleView> DueArticles() const;

private:
    struct State {
        bool due = false;
        std::string next;
    };
    const Collection& c_;
    std::unordered_map<ArticleView, State> states_;
};

// The costs of the log: every entry with a cost that belongs to an article of the collection.
double ServiceCosts(const Collection& c);

// --- commands --------------------------------------------------------------------------------------

// A new entry for the article (entry.id is not used). Refused for an article without a number of
// its own (unless `giveNumber`: it gets the next free one in the same step), without a kind, with
// a date that is no date, negative readings or a picture that is not the article's. Returns the
// new entry's id.
int64_t AddServiceEntry(Document& doc, ArticleId article, const ServiceEntry& entry, bool giveNumber = false);
void EditServiceEntry(Document& doc, const ServiceEntry& entry);
void RemoveServiceEntry(Document& doc, int64_t entry);

// The article's / the category's rule of the kind gets these limits (a new rule when it has none
// of the kind); without hours and months the rule goes.
void SetArticleRule(Document& doc, ArticleId article, std::string_view kind, std::optional<double> hours,
                    std::optional<int64_t> months);
void SetCategoryRule(Document& doc, std::string_view categoryName, std::string_view kind,
                     std::optional<double> hours, std::optional<int64_t> months);
// The same for several kinds of a category at once, in one step.
void SetCategoryRules(Document& doc, std::string_view categoryName, std::span<const ServiceRule> rules);

} // namespace kv
