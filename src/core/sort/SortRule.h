#pragma once
// How articles compare on one sort key, by the key's field id: texts upper-cased by the ASCII
// rule with Ä, Ö, Ü counted as A, O, U; number-like texts shorter first; whole numbers, decimals
// and the computed values by value; dates with "no date" after every date; yes after no. A second
// test, Equal, decides whether two articles count as equal on a key so that a later key may order
// them: texts are equal when their upper-cased forms are (no umlaut rule), everything else when
// the values are.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/FieldTable.h"
#include "core/records/TDaten.h"

namespace kv {

enum class SortKind { None, Text, NumberText, Whole, Decimal, IncreaseInValue, Date, YesNo };

// A numeric sort value: ordered by rank first, then by value. Rank 1 holds what sorts after every
// number (no date; a value that is not a number, which only a damaged file can hold).
struct SortNumber {
    int rank = 0;
    double value = 0;

    friend bool operator<(const SortNumber& a, const SortNumber& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.value < b.value;
    }
    friend bool operator==(const SortNumber& a, const SortNumber& b) {
        return a.rank == b.rank && (a.rank != 0 || a.value == b.value);
    }
};

class SortRule {
public:
    // Field ids without a rule (26, 93, 94, 95..100, anything outside 1..111) give SortKind::None:
    // such a key orders nothing and separates nothing.
    explicit SortRule(int fieldId);

    static SortKind KindOf(int fieldId);

    int FieldId() const { return id_; }
    SortKind Kind() const { return kind_; }
    bool IsText() const { return kind_ == SortKind::Text || kind_ == SortKind::NumberText; }

    // Ascending order of c against n: < 0 when c comes first, > 0 when n does, 0 when neither.
    int Compare(const TDaten& c, const TDaten& n) const;
    // Whether c and n are equal on this key for the keys after it.
    bool Equal(const TDaten& c, const TDaten& n) const;

    // The article's text for a text key (empty for other kinds).
    std::string_view TextOf(const TDaten& d) const;
    // The article's value for a numeric key (zero for texts).
    SortNumber NumberOf(const TDaten& d) const;

    // The form a text key is ordered by: ASCII upper case, then Ä, Ö, Ü as A, O, U. Compared as
    // unsigned bytes, a shorter text before a longer one that begins with it.
    static std::string OrderText(std::string_view s);
    static void OrderTextInto(std::string_view s, std::string& out);
    // Number-like texts: the shorter first; texts of equal length by their upper-cased bytes.
    static int CompareNumberText(std::string_view a, std::string_view b);
    // The increase-in-value key: (catalogue price - purchase price) / purchase price, the same
    // value for equal quotients of money amounts. The purchase price must be above 0.
    static double IncreaseQuotient(double preis, double kaufpreis);

private:
    int id_;
    SortKind kind_;
    const ListField* field_;
};

} // namespace kv
