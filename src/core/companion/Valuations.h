#pragma once
// Dated valuations of an article: what it was worth on a day, by whose judgement (a catalogue, an
// auction, the collector's own estimate, the insurer), with a note. They live in the companion's
// `valuation` table; the record's estimated value (Schaetzwert) always holds the newest of them
// (latest date, of equal dates the one entered last), so that lists, sums, printouts, exports and
// older readers show the current value.
//
// Every change here writes the newest value into the record in the same step. Removing the last
// valuation of an article leaves the record's estimate as it is: the value stays known, only its
// history is gone. An estimated value written into a record some other way (the edit window's
// field, a bulk change, an import) becomes a valuation dated today when the step is recorded
// (RecordTypedEstimates, called by the step recorder): only for an article with its own number,
// and only when it differs from the article's newest valuation, so that the commands here, which
// write the newest value themselves, add nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/document/EditCommand.h"
#include "core/records/Collection.h"

namespace kv {

class Document;

// A change that cannot be made (nothing was changed); the text says why.
class EValuationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ValuationId = int64_t;

struct Valuation {
    ValuationId id = 0; // 0: not stored yet
    std::string date;   // ISO, 2026-12-14
    double value = 0;   // in the collection's currency
    std::string source; // UTF-8
    std::string note;   // UTF-8
    bool operator==(const Valuation&) const = default;
};
// Oldest first (by date, then by id; those not stored yet last among their date).
using ValuationList = std::vector<Valuation>;

// The article's valuations, oldest first; empty for an article without its own number.
ValuationList ValuationsOf(const Collection& c, const TDaten& a);
// Every valuation of the companion by number (UTF-8), each list oldest first.
std::unordered_map<std::string, ValuationList> AllValuations(const Companion& c);
// The newest of a list (latest date; of equal dates the highest id, one not stored yet last):
// null for an empty list.
const Valuation* NewestOf(const ValuationList& list);
// Sorts a list oldest first.
void SortValuations(ValuationList& list);

// The sources offered for a new valuation: the four usual ones (a catalogue of `year`, auction,
// own estimate, insurer) and every other source in use, each once, sorted.
std::vector<std::string> LearnedSources(const Collection& c, int year);

// The ISO text of a date (days since 1899-12-30), and back: nothing for a text that is no
// ISO date (yyyy-mm-dd, a real day).
std::string IsoDay(double date);
std::optional<double> ParseIsoDay(std::string_view text);

// Why a valuation cannot be kept (no date, a date after `today`, no number, a value below 0 or
// beyond any price): empty when it can.
std::string ValuationProblem(const Valuation& v, double today);

// Replaces the article's valuations by `list` (rows of ids in the list are updated, new ones
// inserted, those missing deleted) and writes the newest value into the record; inside a
// command that watches the article. Throws EValuationError (nothing changed) when a valuation
// cannot be kept or the article has no number of its own. `today`: the latest date allowed.
// `previousKey`: the number the list was read under when the article's number changed since
// (its rows are the ones the list names).
void WriteValuations(Collection& c, TDaten& a, const ValuationList& list, double today,
                     const std::optional<std::string>& previousKey = std::nullopt);

// --- commands: each one step ----------------------------------------------------------------------
// Adds `v` (its id is ignored) to every article of `articles` that has its own number; returns
// how many got it. Throws EValuationError when the valuation cannot be kept, or when none of
// the articles has a number of its own.
std::size_t AddValuation(Document& doc, std::span<const ArticleId> articles, const Valuation& v);
// Changes the stored valuation `v.id` to the values of `v`. Throws EValuationError when it does
// not exist (any more) or cannot be kept.
void ChangeValuation(Document& doc, const Valuation& v);
// Removes the valuations (of one or many articles); ids not stored are passed over. Returns how
// many were removed.
std::size_t RemoveValuations(Document& doc, std::span<const ValuationId> ids);

// --- the step recorder's part ----------------------------------------------------------------------
// Gives each article of `changed` (articles whose estimate a command changed) that has its own number a
// valuation dated `today` with its record's estimate and `source`, unless its newest valuation holds that
// value already (or it has none and the estimate is 0). Nothing for a companion that is read-only.
void RecordTypedEstimates(Collection& c, std::span<const ArticleView> changed, double today,
                          const std::string& source);

} // namespace kv
