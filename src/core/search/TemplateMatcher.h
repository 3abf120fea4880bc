#pragma once
// The comparison of an article with a search or filter template. The template is compiled once:
// every field that holds its neutral value (or a yes/no field that is ignored) is dropped, texts
// are upper-cased once when case does not matter, so matching an article only walks the few
// comparisons that take part. A neutral comparison counts as a match in AND mode and as no match
// in OR mode, so dropping it gives the same verdict.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/FieldTable.h"
#include "core/records/TDaten.h"
#include "core/search/MatchOptions.h"
#include "core/text/DateTime.h"

namespace kv {

// Neutral values differ: a filter template marks empty inputs with -1, -1.0 and -999999998, a
// search template with 0 and the no-date value.
enum class TemplateKind { Filter, Search };

class TemplateMatcher {
public:
    TemplateMatcher(const TDatenFelder& templ, const MatchOptions& options, TemplateKind kind);

    // AND: every comparison matches; OR: at least one does.
    bool Matches(const TDaten& a) const;
    std::size_t ComparisonCount() const { return comparisons_.size(); }

    // The field ids compared, in order (ids 63, 64 and 65 take no part); 0 stands for the text
    // block against the note text.
    static const std::vector<int>& ComparedFieldIds();

private:
    enum class Rule : uint8_t {
        Text, // equal, or contained unless exact only
        Note, // the text block, by the text rule
        IntEqual,
        IntNotZero, // filter -2
        IntAtLeast, // filter -3 and below: article value >= -t - 1
        RealEqual,
        DateEqual,
        DateBefore, // date-limit mode: before the template date, or no date
        BoolEqual,
    };
    struct Comparison {
        Rule rule;
        const ArticleField* field;
        std::string text; // upper-cased unless case matters
        int64_t whole = 0;
        double real = 0;
        bool yes = false;
    };

    bool One(const Comparison& c, const TDaten& a) const;
    bool TextMatches(const std::string& article, const std::string& pattern) const;

    std::vector<Comparison> comparisons_;
    bool all_;
    bool matchCase_;
    bool exact_;
};

} // namespace kv
