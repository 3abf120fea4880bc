/*
 * Compiles a search or filter template once into a list of comparisons, then tests articles
 * against that list with AND or OR. The constructor walks the compared field ids in a fixed order
 * and skips fields that hold the neutral value for the template kind. Text patterns are
 * upper-cased up front when case does not matter, so Matches only has to fold the article side.
 * Search and filter templates differ in what counts as neutral, and filter templates allow extra
 * number and date rules.
 */
#include "core/search/TemplateMatcher.h"

#include <array>
#include <cstring>

#include "core/text/Ascii.h"

namespace kv {

namespace {

// Upper case of every byte by the ASCII rule, as a table for the inner loops.
constexpr std::array<unsigned char, 256> MakeFold() {
    // Each entry is AsciiUpper of its own byte, so folding a character later costs one table
    // lookup.
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(AsciiUpper(static_cast<char>(i)));
    return t;
}
constexpr std::array<unsigned char, 256> kFold = MakeFold();

inline unsigned char Fold(char c) {
    // The cast to unsigned char makes bytes above 127 index 128 to 255 rather than negative
    // positions.
    return kFold[static_cast<unsigned char>(c)];
}

// The caller must make sure that both pointers have n bytes; the pattern side is already
// upper-cased.
bool FoldedEqual(const char* a, const char* upperPattern, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != static_cast<unsigned char>(upperPattern[i])) return false;
    return true;
}

// `upperPattern` occurs in `s` when both are upper-cased by the ASCII rule.
bool FoldedContains(const std::string& s, const std::string& upperPattern) {
    const std::size_t n = s.size(), m = upperPattern.size();
    // This also keeps n - m from wrapping. Patterns are never empty here because addText drops
    // empty ones, so upperPattern[0] exists.
    if (m > n) return false;
    const unsigned char first = static_cast<unsigned char>(upperPattern[0]);
    const char* p = s.data();
    for (std::size_t i = 0, last = n - m; i <= last; ++i)
        if (Fold(p[i]) == first && FoldedEqual(p + i + 1, upperPattern.data() + 1, m - 1)) return true;
    return false;
}

} // namespace

const std::vector<int>& TemplateMatcher::ComparedFieldIds() {
    // The list is built once, on the first call.
    static const std::vector<int> ids = [] {
        // Matches checks the comparisons in this order and stops at the first one that decides the
        // result.
        std::vector<int> v{1,  3,  2,  4,  6,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                           15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29};
        for (int i = 30; i <= 37; ++i) v.push_back(i);
        for (int i = 38; i <= 42; ++i) v.push_back(i);
        v.insert(v.end(), {43, 44, 45});
        for (int i = 46; i <= 62; ++i) v.push_back(i);
        for (int i = 66; i <= 73; ++i) v.push_back(i);
        for (int i = 101; i <= 111; ++i) v.push_back(i);
        // Id 0 stands for the text-block rule, which therefore runs last.
        v.insert(v.end(), {77, 78, 79, 80, 81, 82, 92, 83, 84, 85, 86, 87, 88, 89, 90, 91, 0});
        return v;
    }();
    return ids;
}

TemplateMatcher::TemplateMatcher(const TDatenFelder& t, const MatchOptions& o, TemplateKind kind)
    : all_(o.allMustMatch), matchCase_(o.matchCase), exact_(o.exactOnly) {
    const bool filter = kind == TemplateKind::Filter;
    auto addText = [&](Rule rule, const ArticleField* f, const std::string& pattern) {
        if (pattern.empty()) return; // neutral
        // When case does not matter the pattern is stored upper-cased, so TextMatches folds only
        // the article's text.
        Comparison c{rule, f, matchCase_ ? pattern : AsciiUpperCase(pattern)};
        comparisons_.push_back(std::move(c));
    };
    for (int id : ComparedFieldIds()) {
        if (id == 0) {
            addText(Rule::Note, nullptr, o.noteText);
            continue;
        }
        const ListField* lf = FindListField(id);
        // An id with no list field, or no article field behind its list field, adds no comparison.
        if (!lf || !lf->field) continue;
        const ArticleField* f = lf->field;
        switch (f->type) {
        case FieldType::Text:
            addText(Rule::Text, f, f->Text(t));
            break;
        case FieldType::Int: {
            const int64_t v = f->Int(t);
            Comparison c{Rule::IntEqual, f, {}, v};
            // In a filter, -1 is neutral, -2 means "not zero" and -3 or less means "at least
            // -v-1", so -5 asks for at least 4. In a search, any value below 1 is neutral.
            if (filter) {
                if (v == -1) break;
                if (v == -2)
                    c.rule = Rule::IntNotZero;
                else if (v <= -3) {
                    c.rule = Rule::IntAtLeast;
                    c.whole = -v - 1;
                }
            } else if (v < 1) {
                break;
            }
            comparisons_.push_back(std::move(c));
            break;
        }
        case FieldType::Real: {
            const double v = f->Real(t);
            // A filter compares any value above -1.0, so 0.0 is a real criterion; a search
            // compares only positive values. A NaN is skipped in both.
            if (filter ? !(v > -1.0) : !(v > 0.0)) break;
            comparisons_.push_back(Comparison{Rule::RealEqual, f, {}, 0, v});
            break;
        }
        case FieldType::Date: {
            const double v = f->Real(t);
            // The neutral date differs by kind: kFilterNoDate for filters, kNoDate for searches.
            if (v == (filter ? kFilterNoDate : kNoDate)) break;
            comparisons_.push_back(
                Comparison{filter && o.dateLimit ? Rule::DateBefore : Rule::DateEqual, f, {}, 0, v});
            break;
        }
        case FieldType::Bool: {
            static const struct {
                int id;
                YesNoField f;
            } kYesNo[] = {{5, YesNoField::Kinematik},           {22, YesNoField::Lieferbar},
                          {38, YesNoField::Originalverpackung}, {39, YesNoField::Alterung},
                          {40, YesNoField::IstRauchgenerator},  {41, YesNoField::IBVorhanden},
                          {42, YesNoField::SBVorhanden}};
            // A yes/no field whose id is not in the table stays ignored.
            bool ignored = true;
            for (const auto& y : kYesNo)
                if (y.id == id) ignored = o.Ignores(y.f);
            if (ignored) break;
            comparisons_.push_back(Comparison{Rule::BoolEqual, f, {}, 0, 0, f->Bool(t)});
            break;
        }
        }
    }
}

bool TemplateMatcher::TextMatches(const std::string& a, const std::string& p) const {
    if (matchCase_) return exact_ ? a == p : a.find(p) != std::string::npos;
    // The size check is needed because FoldedEqual compares only the pattern's length.
    if (exact_) return a.size() == p.size() && FoldedEqual(a.data(), p.data(), p.size());
    return FoldedContains(a, p);
}

bool TemplateMatcher::One(const Comparison& c, const TDaten& a) const {
    switch (c.rule) {
    case Rule::Text:
        return TextMatches(c.field->Text(a), c.text);
    case Rule::Note:
        return TextMatches(a.TextOrEmpty(), c.text);
    case Rule::IntEqual:
        return c.field->Int(a) == c.whole;
    case Rule::IntNotZero:
        return c.field->Int(a) != 0;
    case Rule::IntAtLeast:
        return c.field->Int(a) >= c.whole;
    case Rule::RealEqual:
    case Rule::DateEqual:
        return c.field->Real(a) == c.real;
    case Rule::DateBefore: {
        const double d = c.field->Real(a);
        // An article with no date counts as lying before the limit, so an article never serviced
        // shows up in the maintenance view.
        return d < c.real || d == kNoDate;
    }
    case Rule::BoolEqual:
        return c.field->Bool(a) == c.yes;
    }
    return false;
}

bool TemplateMatcher::Matches(const TDaten& a) const {
    // With AND, a template with no comparisons matches every article; with OR, the same template
    // matches none.
    if (all_) {
        for (const Comparison& c : comparisons_)
            if (!One(c, a)) return false;
        return true;
    }
    for (const Comparison& c : comparisons_)
        if (One(c, a)) return true;
    return false;
}

} // namespace kv
