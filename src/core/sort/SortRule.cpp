/*
 * Turns a field id into a comparison kind once, in the constructor, and then compares two articles
 * by that kind. Texts, number-like texts and numeric values each take their own path, and Compare
 * and Equal are two separate tests: the sorter orders with Compare and groups with Equal.
 */
#include "core/sort/SortRule.h"

#include <cmath>

#include "core/text/Ascii.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

// These text fields are compared as number-like texts: by length first.
bool IsNumberText(int id) {
    return id == 2 || id == 3 || id == 4 || id == 84 || id == 86;
}

} // namespace

double SortRule::IncreaseQuotient(double preis, double kaufpreis) {
    // Amounts are money: taken in ten-thousandths they are whole numbers, their difference is
    // exact, and one correctly rounded division gives equal quotients the same value (19.76 over
    // 17.16 and 22.42 over 19.47 both are 5/33). Computed on the raw doubles, or through the
    // percentage, the two differ in the last bits and a stable order among equals breaks.
    constexpr double kUnits = 10000.0;
    // Both amounts in ten-thousandths must stay below this for their difference to be an exact
    // whole number.
    constexpr double kExact = 4503599627370496.0; // 2^52: below it the difference is exact
    const double p = std::round(preis * kUnits);
    const double k = std::round(kaufpreis * kUnits);
    // Example: 19.76 and 17.16 become 197600 and 171600, giving 26000 / 171600 = 5/33. A purchase
    // amount that rounds to 0 or less, or amounts too large, fall back to the raw doubles.
    if (k > 0 && std::fabs(p) < kExact && k < kExact) return (p - k) / k;
    return (preis - kaufpreis) / kaufpreis;
}

namespace {

// NaN gets rank 1 with value 0, so it sorts after every number and equals any other NaN.
SortNumber Plain(double v) {
    return std::isnan(v) ? SortNumber{1, 0} : SortNumber{0, v};
}

} // namespace

// An id with no list field, a computed value that is not a sort key, and an unknown field type all
// give None.
SortKind SortRule::KindOf(int fieldId) {
    const ListField* f = FindListField(fieldId);
    if (!f) return SortKind::None;
    if (!f->field) {
        switch (f->computed) {
        case Computed::TotalPrice:
        case Computed::TotalPurchasePrice:
        case Computed::TotalEstimate:
            return SortKind::Decimal;
        case Computed::IncreaseInValue:
            return SortKind::IncreaseInValue;
        default:
            return SortKind::None; // total length and total weight are not sort keys
        }
    }
    switch (f->field->type) {
    case FieldType::Text:
        return IsNumberText(fieldId) ? SortKind::NumberText : SortKind::Text;
    case FieldType::Int:
        return SortKind::Whole;
    case FieldType::Bool:
        return SortKind::YesNo;
    case FieldType::Real:
        return SortKind::Decimal;
    case FieldType::Date:
        return SortKind::Date;
    }
    return SortKind::None;
}

// field_ may be null for an id without a list field; then kind_ is None and neither TextOf nor
// NumberOf reads it.
SortRule::SortRule(int fieldId) : id_(fieldId), kind_(KindOf(fieldId)), field_(FindListField(fieldId)) {}

std::string_view SortRule::TextOf(const TDaten& d) const {
    return IsText() ? field_->field->Text(d).view() : std::string_view();
}

SortNumber SortRule::NumberOf(const TDaten& d) const {
    switch (kind_) {
    case SortKind::Whole:
        return {0, static_cast<double>(field_->field->Int(d))};
    case SortKind::YesNo:
        return {0, field_->field->Bool(d) ? 1.0 : 0.0};
    case SortKind::Date: {
        double v = field_->field->Real(d);
        // The no-date marker and NaN both go to rank 1, after every real date.
        return v == kNoDate || std::isnan(v) ? SortNumber{1, 0} : SortNumber{0, v};
    }
    case SortKind::Decimal:
        if (field_->field) return Plain(field_->field->Real(d));
        // KindOf gives Decimal to just three computed values, so the default branch is the
        // estimate.
        switch (field_->computed) {
        case Computed::TotalPrice:
            return Plain(d.TotalValue());
        case Computed::TotalPurchasePrice:
            return Plain(d.TotalPurchasePrice());
        default:
            return Plain(d.TotalEstimate());
        }
    case SortKind::IncreaseInValue:
        // Without a purchase price above 0 there is no increase: it counts as 0.
        return Plain(d.HasIncreaseInValue() ? IncreaseQuotient(d.Preis, d.Kaufpreis) : 0.0);
    default:
        return {};
    }
}

void SortRule::OrderTextInto(std::string_view s, std::string& out) {
    // The output has exactly the input's length, byte for byte; resizing lets a caller reuse one
    // buffer.
    out.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Upper-cased by the ASCII rule first, then the three upper-case umlaut bytes are mapped
        // to their base letters.
        char c = AsciiUpper(s[i]);
        switch (static_cast<unsigned char>(c)) {
        case 0xC4:
            c = 'A';
            break; // Ä
        case 0xD6:
            c = 'O';
            break; // Ö
        case 0xDC:
            c = 'U';
            break; // Ü
        default:
            break;
        }
        out[i] = c;
    }
}

std::string SortRule::OrderText(std::string_view s) {
    std::string out;
    OrderTextInto(s, out);
    return out;
}

int SortRule::CompareNumberText(std::string_view a, std::string_view b) {
    // Example: "9" comes before "10" because it is shorter; only texts of equal length are
    // compared by their characters.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return CompareIgnoringCase(a, b);
}

int SortRule::Compare(const TDaten& c, const TDaten& n) const {
    switch (kind_) {
    case SortKind::None:
        return 0;
    case SortKind::Text: {
        // Builds two ordered copies per comparison; std::string compares by unsigned bytes, and
        // the result is reduced to -1, 0 or 1.
        int r = OrderText(TextOf(c)).compare(OrderText(TextOf(n)));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case SortKind::NumberText:
        return CompareNumberText(TextOf(c), TextOf(n));
    default: {
        // Rank comes first, so a missing date or NaN follows every value in either direction of
        // the raw numbers.
        SortNumber x = NumberOf(c), y = NumberOf(n);
        return x < y ? -1 : y < x ? 1 : 0;
    }
    }
}

bool SortRule::Equal(const TDaten& c, const TDaten& n) const {
    switch (kind_) {
    case SortKind::None:
        return true;
    case SortKind::Text:
    case SortKind::NumberText:
        // Without the umlaut rule, so "Ä" and "A" are level in Compare but differ here, and a
        // later key does not order them against each other.
        return EqualsIgnoringCase(TextOf(c), TextOf(n));
    default:
        return NumberOf(c) == NumberOf(n);
    }
}

} // namespace kv
