#pragma once
// What becomes of an article when the collector is gone: who gets it (a person from the address
// book or any name), the way it is meant to go (kept in the family, a club, a swap meet, an
// auction, a dealer), the price range it will realistically fetch, and whether box and papers are
// complete. The companion's `estate` table holds them by article number; "complete" left empty
// follows the record's original-packaging flag. The range is for the whole article (all its
// pieces), in the collection's currency.
//
// Changes are commands (one step of the history each); only an article with its own number can
// hold the details, the others are reported or given the next free numbers in the same step.
#include <array>
#include <cstddef>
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
class TAddressLists;

// A change refused: the message says why (Windows-1252); nothing was changed.
class EEstateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The intended ways: the key the table stores and the name shown.
struct EstateWay {
    std::string_view key;
    std::string_view name;
};
inline constexpr std::array<EstateWay, 5> kEstateWays = {{
    {"family", "keep in the family"},
    {"club", "club"},
    {"swapmeet", "swap meet"},
    {"auction", "auction"},
    {"dealer", "dealer"},
}};
// The name of a stored way; a key this program does not know is shown as it is, none as "".
std::string EstateWayName(std::string_view key);

// The longest recipient's name, in characters.
inline constexpr std::size_t kRecipientMax = 200;

struct EstateDetails {
    std::string recipient; // UTF-8
    std::string way;       // a key of kEstateWays, or empty
    std::optional<double> low;
    std::optional<double> high;
    std::optional<bool> complete; // nothing: as the record's original-packaging flag says
    bool operator==(const EstateDetails&) const = default;
    bool Empty() const { return *this == EstateDetails{}; }
};

// Every article number's details (UTF-8 numbers).
std::unordered_map<std::string, EstateDetails> ReadEstate(const Collection& c);
// The details of the article (empty when it has none or no number of its own).
EstateDetails EstateOf(const Collection& c, const TDaten& a);
// The details of each article given, in order (read once for all of them).
std::vector<EstateDetails> EstatesOf(const Collection& c, std::span<const ArticleView> articles);
// Box and papers complete: the details' own answer, else the record's flag.
inline bool BoxAndPapersComplete(const EstateDetails& d, const TDaten& a) {
    return d.complete.value_or(a.Originalverpackung);
}

// What a change sets for every article given; a field left empty stays as each article has it.
struct EstateChange {
    std::optional<std::string> recipient;
    std::optional<std::string> way;
    std::optional<std::optional<double>> low;
    std::optional<std::optional<double>> high;
    std::optional<std::optional<bool>> complete;
};

struct EstateResult {
    std::size_t changed = 0;                 // articles whose details changed
    std::vector<ArticleId> withoutOwnNumber; // left as they were
    std::vector<ArticleId> numbered;         // given the next free number first
};

// Sets the details of the articles as one step named "estate details". Refused (EEstateError)
// for a way this program does not know, a recipient's name too long, a price that is negative or
// not a number, and a range whose low end lies above its high end (for any article, as it would
// be after the change).
EstateResult SetEstate(Document& doc, std::span<const ArticleId> articles, const EstateChange& change,
                       bool giveNumbers = false);

// The resale range summed by intended way and by recipient.
struct ResaleTotal {
    std::string key;           // the way's key or the recipient's name (UTF-8); "" for none
    std::size_t articles = 0;  // articles with this way or recipient
    std::size_t withRange = 0; // ... of which have a range (a missing end counts as the other)
    double low = 0;
    double high = 0;
};
struct ResaleTotals {
    std::vector<ResaleTotal> byWay;       // in the order of kEstateWays, unknown keys after them, none last
    std::vector<ResaleTotal> byRecipient; // by name ignoring case, none last
    ResaleTotal all;
};
ResaleTotals SumResale(const Collection& c, std::span<const ArticleView> articles);

// The names offered as recipients: every address's display name and every recipient named
// before, sorted ignoring case, each once (UTF-8).
std::vector<std::string> KnownRecipients(const Collection& c, const TAddressLists& addresses);

} // namespace kv
