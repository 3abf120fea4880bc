/*
 * Produces the article list's header and cell texts by field id. Companion columns are handled
 * first, then special ids, then the ListField from the field table, whose type picks a generic
 * format. Money goes through a MoneyFormat built once from the collection's currency. The
 * collection and settings are held by reference and read on every call, so they must outlive the
 * formatter.
 */
#include "core/view/CellFormatter.h"

#include "core/companion/LoanServiceViews.h"

#include <array>
#include <cstdio>

#include "core/records/FieldTable.h"
#include "core/text/Ascii.h"
#include "core/text/DatePatterns.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "core/view/ViewState.h"

namespace kv {

namespace {

// Indexed by condition grade 0..10; ConditionName guards the index.
constexpr std::array<std::string_view, 11> kConditionNames = {
    "---",          "Discarded", "Stopped",   "Heavy defects", "Light defects",  "Sufficient",
    "Satisfactory", "Good",      "Very good", "Perfect",       "Practically new"};

// Text for a true flag: a few ids have a word of their own, and every other flag shows x.
std::string YesText(int id) {
    switch (id) {
    case 5:
        return "K";
    case 22:
        return "Lieferbar";
    case 38:
        return "OVP";
    case 39:
        return "Gealtert";
    case 40:
        return "Rauchgenerator";
    case 41:
        return "Beleuchtet";
    case 42:
        return "Schlussbeleuchtet";
    default:
        return "x";
    }
}

std::string ExtraDefault(int n) {
    return "Extra " + std::to_string(n);
}

// A length or weight of 0 was never entered: its cell stays empty rather than reading "0,00 mm".
bool NoSize(double v) {
    return v == 0;
}

} // namespace

std::string_view ConditionName(int32_t zustand) {
    // A negative or too large grade gives an empty view, which the condition cell turns back into
    // the plain number.
    if (zustand < 0 || static_cast<std::size_t>(zustand) >= kConditionNames.size()) return {};
    return kConditionNames[static_cast<std::size_t>(zustand)];
}

CellFormatter::CellFormatter(const Collection& c, const Settings& s, const LocaleFormats& loc)
    : c_(c), s_(s), loc_(loc), money_(loc, c.currency) {}

std::string CellFormatter::ExtraCaption(int n) const {
    // Out-of-range numbers and collections without categories fall back to "Extra n".
    if (n < 1 || n > kExtraFieldCount || c_.categories.empty()) return ExtraDefault(n);
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const std::string* caption = nullptr;
    const int32_t view = View();
    // A category view reads that category's caption, with the view number used as a one-based
    // index into categories. Any other view uses the first category's caption, but only where the
    // captions are marked the same.
    if (IsCategoryView(c_, view))
        caption = &c_.categories[static_cast<std::size_t>(view) - 1].ZusatzB[i];
    else if (c_.extraCaptionSame[i])
        caption = &c_.categories.front().ZusatzB[i];
    // A caption made only of blanks also counts as none.
    if (!caption || Trim(*caption).empty()) return ExtraDefault(n);
    return *caption;
}

std::string CellFormatter::Header(int id) const {
    if (IsCompanionColumn(id)) return CompanionColumnHeader(id);
    // The catalogue-number caption follows the collector catalogue setting, with "number" appended
    // directly.
    if (id == 6) return s_.Sammlerkatalog.empty() ? "Catalogue no." : s_.Sammlerkatalog + "number";
    if (id > 100 && id <= 100 + kExtraFieldCount) return ExtraCaption(id - 100);
    const ListField* lf = FindListField(id);
    return lf ? std::string(lf->header) : std::string();
}

std::string CellFormatter::Date(double d, std::string_view pattern) const {
    if (d == kNoDate) return {};
    return FormatDate(d, pattern);
}

std::string CellFormatter::ArtNumber(const TDaten& a) const {
    const TKatMarke& m = MarkeOfView(c_, View());
    // The marks tell which parts the view's layout shows in columns of their own, and those parts
    // are left out here. Prefix "A", number "123" and suffix "b", with neither column shown, give
    // "A 123 b".
    if (m.NummerPraefix && m.NummerSuffix) return a.Nummer;
    std::string out;
    if (!m.NummerPraefix && !a.NummerPraefix.empty()) {
        out = a.NummerPraefix;
        out += ' ';
    }
    out += a.Nummer;
    if (!m.NummerSuffix && !a.NummerSuffix.empty()) {
        out += ' ';
        out += a.NummerSuffix;
    }
    return out;
}

std::string CellFormatter::Description(const TDaten& a, const TKategorie& k) const {
    const TKatMarke& m = MarkeOfView(c_, View());
    if (m.Bahngesell && m.Baureihe && m.Farbe && m.Wappen && m.Name) return a.Beschreibung;
    // A piece joins the text only when the layout has no column for it, the setting asks for it,
    // it is not empty and the article's category uses it. Company "DB", series "V 200",
    // description "Diesel" and colour "red" give "DB V 200 Diesel (red)".
    auto take = [](bool hasColumn, bool option, const std::string& piece, bool used) {
        return !hasColumn && option && !piece.empty() && used;
    };
    std::string out;
    if (take(m.Bahngesell, s_.BahnInText, a.Bahngesell, k.Bahngesell)) out += a.Bahngesell + " ";
    if (take(m.Baureihe, s_.BRInText, a.Baureihe, k.Baureihe)) out += a.Baureihe + " ";
    if (take(m.Art, s_.TypeInText, a.Art, k.Art)) out += a.Art + " ";
    out += a.Beschreibung;
    if (take(m.Farbe, s_.FarbeInText, a.Farbe, k.Farbgebung)) out += " (" + a.Farbe + ")";
    if (take(m.Wappen, s_.WappenInText, a.Wappen, k.Wappen)) out += " " + a.Wappen;
    if (take(m.Name, s_.NameInText, a.Name, k.Modellname)) out += " \"" + a.Name + "\"";
    return out;
}

std::string CellFormatter::Text(const TDaten& a, int id) const {
    if (IsCompanionColumn(id)) {
        // Built at the first companion cell with today's date, then kept for this formatter's
        // life.
        if (!companionCells_) companionCells_ = std::make_shared<const CompanionCells>(c_, TodayIso());
        if (id == kLentToColumn) return companionCells_->Borrower(a);
        const std::optional<double> date = companionCells_->Date(a, id);
        return date ? Date(*date, loc_.shortDateFormat) : std::string();
    }
    const ListField* lf = FindListField(id);
    if (!lf) return {};
    const TKategorie& k = c_.CategoryOf(a);
    // Computed columns have no field of their own; they stay empty when the field named by flagOf
    // is unused by the article's category.
    if (!lf->field) {
        const ListField* flagField = FindListField(lf->flagOf);
        if (flagField && flagField->field && !flagField->field->UsedBy(k)) return {};
        switch (lf->computed) {
        case Computed::TotalPrice:
            return money_.Format(a.TotalValue());
        case Computed::IncreaseInValue:
            return a.HasIncreaseInValue() ? FormatNumber(a.IncreaseInValue(), 2, loc_) + " %" : std::string();
        case Computed::TotalPurchasePrice:
            return money_.Format(a.TotalPurchasePrice());
        case Computed::TotalEstimate:
            return money_.Format(a.TotalEstimate());
        case Computed::TotalLength:
            // Totals are per-piece values times the piece count; a zero product leaves the cell
            // empty.
            if (NoSize(a.Laenge * a.Stueck)) return {};
            return FormatLength(a.Laenge * a.Stueck, s_.Measure, loc_);
        case Computed::TotalWeight:
            if (NoSize(a.Gewicht * a.Stueck)) return {};
            return FormatWeight(a.Gewicht * a.Stueck, loc_);
        case Computed::None:
            break;
        }
        return {};
    }
    const ArticleField& f = *lf->field;
    if (!f.UsedBy(k)) return {};
    // Ids that need more than their field type: composites, money, sizes, the condition name, the
    // edition without decimals and the two timestamps.
    switch (id) {
    case 3:
        return ArtNumber(a);
    case 12:
        return Description(a, k);
    case 17:
    case 19:
    case 45:
        return money_.Format(f.Real(a));
    case 28:
    case 79:
    case 80:
        if (NoSize(f.Real(a))) return {};
        return FormatLength(f.Real(a), s_.Measure, loc_);
    case 29:
        if (NoSize(a.Gewicht)) return {};
        return FormatWeight(a.Gewicht, loc_);
    case 44: {
        const std::string_view name = ConditionName(a.Zustand);
        return name.empty() ? std::to_string(a.Zustand) : std::string(name);
    }
    case 78:
        return FormatNumber(a.Auflage, 0, loc_);
    case 81:
    case 82:
        return Date(f.Real(a), TimeStampPattern(loc_.shortDateFormat));
    default:
        break;
    }
    // Remaining fields go by type; a false flag gives an empty cell and a true one gives YesText.
    switch (f.type) {
    case FieldType::Text:
        return f.Text(a);
    case FieldType::Int:
        return std::to_string(f.Int(a));
    case FieldType::Bool:
        return f.Bool(a) ? YesText(id) : std::string();
    case FieldType::Real:
        return FormatNumber(f.Real(a), 2, loc_);
    case FieldType::Date:
        return Date(f.Real(a), loc_.shortDateFormat);
    }
    return {};
}

} // namespace kv
