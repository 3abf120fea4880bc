/*
 * Builds the scripts of a published catalogue: a list script with titles, categories, views,
 * column layouts and cells of all articles, a keys script with the numbers columns sort by, and
 * detail scripts that each hold a fixed count of articles. BuildCatalogueData hands its inputs to
 * a Writer, whose Build walks the articles once and switches the shared CellFormatter between the
 * all-items view and each category's view before it reads cells. IsPrivateColumn and
 * IsPrivateDetail decide from the privacy settings which columns and details are left out. All
 * text goes through the escaping helpers at the end, which turn Windows-1252 or UTF-8 into the
 * contents of a script string literal.
 */
#include "core/publish/CatalogueData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "core/article/ArticlePrintout.h"
#include "core/article/DetailTexts.h"
#include "core/publish/CataloguePlaces.h"
#include "core/records/FieldTable.h"
#include "core/settings/TLocale.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/text/MoneyFormat.h"
#include "core/view/CellFormatter.h"
#include "core/view/ViewState.h"

namespace kv {

namespace {

// The menu's own words for "all items" and the four groups.
constexpr std::string_view kAllItems = "All items";
// Indexed in step with kPseudoCategories in Build: the i-th name labels the view built from the
// i-th pseudo-category's mask.
constexpr std::string_view kGroupNames[] = {"All locomotives", "All coaches and wagons", "All vehicles",
                                            "All accessories"};
// The position of a name here is the "g" number that FieldsOf gives each detail field, 0 to 3.
constexpr std::string_view kDetailGroups[] = {"General data", "Further data", "Spare parts",
                                              "Created and changed"};
// The first label of the detail view's second and third page, and of the time stamps beside the
// spare parts.
constexpr std::string_view kFirstOfFurther = "AnzOVP";
constexpr std::string_view kFirstOfSpareParts = "AnzInnenbeleuchtung";
constexpr std::string_view kFirstOfTimeStamps = "AAngelegt";
// Labels that repeat what another label shows, or that the page shows in its own way.
constexpr std::string_view kSkippedDetails[] = {"Anlagedatum", "AInventarnummer2"};
// Hidden when prices are not shown; the purchase labels among them are hidden as well when only
// the purchase figures are private.
constexpr std::string_view kMoneyDetails[] = {"AnzPreis",          "AnzGesamtPreis", "AnzSchaetzwert",
                                              "AnzSchaetzwertGes", "AnzKaufpreis",   "AnzKaufpreisGes",
                                              "AnzWertsteigerung"};

// Gives 0 when the name is not a known article field, so a missing field matches only a column
// whose id is 0.
int ListIdOf(std::string_view fieldName) {
    const ArticleField* f = FindArticleField(fieldName);
    return f ? f->listId : 0;
}

// The details of an article travel in one string: pairs are separated by U+E000, a detail's field
// from its value by U+E001. Texts of the collection never hold these (no Windows-1252 byte maps
// into the private use area).
constexpr std::string_view kSeparator = "\xEE\x80\x80";
// Goes between a detail's field index and its text; kSeparator goes between one detail and the
// next.
constexpr std::string_view kPairSeparator = "\xEE\x80\x81";
// Cells of a column are separated by a line feed, written as its escape in the script.
constexpr std::string_view kCellSeparator = "\\n";
// The columns the page's card of an article shows in its own lines (title, manufacturer and
// number): manufacturer, number prefix, number, number suffix, kinematics mark, description.
constexpr int kCardColumns[] = {1, 2, 3, 4, 5, 12};

// A computed column counts as money unless it is a total length or total weight; a column backed
// by a field counts only by the ids tested first.
bool IsMoneyColumn(int id) {
    if (id == 17 || id == 19 || id == 45) return true;
    const ListField* lf = FindListField(id);
    return lf && !lf->field && lf->computed != Computed::None && lf->computed != Computed::TotalLength &&
           lf->computed != Computed::TotalWeight;
}

// The purchase price, its total and the increase in value over it.
bool IsPurchaseColumn(int id) {
    // Hidden when purchase figures are private, even if other prices are shown.
    if (id == ListIdOf("Kaufpreis")) return true;
    const ListField* lf = FindListField(id);
    return lf && !lf->field &&
           (lf->computed == Computed::TotalPurchasePrice || lf->computed == Computed::IncreaseInValue);
}

// A value that is not finite is written as the script's null, so an infinity or NaN cannot break
// the keys array.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // to_chars without a format gives the shortest text that reads back as the same double; 32
    // bytes hold any such text.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The number a column sorts by, or nothing for text columns.
std::optional<double> SortNumber(const TDaten& a, const ListField& lf) {
    // A column with no field is computed from the article; total length and weight scale by the
    // piece count, so length 26.5 with 2 pieces sorts as 53.
    if (!lf.field) {
        switch (lf.computed) {
        case Computed::TotalPrice:
            return a.TotalValue();
        case Computed::IncreaseInValue:
            return a.HasIncreaseInValue() ? std::optional<double>(a.IncreaseInValue()) : std::nullopt;
        case Computed::TotalPurchasePrice:
            return a.TotalPurchasePrice();
        case Computed::TotalEstimate:
            return a.TotalEstimate();
        case Computed::TotalLength:
            return a.Laenge * a.Stueck;
        case Computed::TotalWeight:
            return a.Gewicht * a.Stueck;
        case Computed::None:
            return std::nullopt;
        }
        return std::nullopt;
    }
    switch (lf.field->type) {
    case FieldType::Int:
        return lf.field->Int(a);
    case FieldType::Real:
        return lf.field->Real(a);
    case FieldType::Date: {
        const double d = lf.field->Real(a);
        // The no-date value means the date is unset, so such an article gets no sort key and an
        // empty slot in the keys.
        return d == kNoDate ? std::nullopt : std::optional<double>(d);
    }
    case FieldType::Text:
    case FieldType::Bool:
        return std::nullopt;
    }
    return std::nullopt;
}

// `fields` and `ids` are parallel: entry i of each describes the same shown column.
struct LayoutColumns {
    std::vector<const ListField*> fields;
    std::vector<int> ids;
};

// Skips unknown and private columns exactly as Writer::Layout does, so column i here is column i
// of that layout's header array in the script.
LayoutColumns ShownColumns(const ColumnLayout& layout, const CataloguePrivacy& p) {
    LayoutColumns out;
    for (const TZelle& z : layout) {
        const ListField* lf = FindListField(z.Feld);
        if (!lf || IsPrivateColumn(z.Feld, p)) continue;
        out.fields.push_back(lf);
        out.ids.push_back(z.Feld);
    }
    return out;
}

// The cells of one layout, column by column, and the numbers they sort by. A column of a
// category's layout that shows, for every article of the category, what the all-items column of
// the same field shows is not written twice: `shared` names that column.
struct ColumnCells {
    // `cells` holds each column's texts joined by the escaped line feed; `keys` holds its sort
    // numbers joined by commas, one slot per article even when empty; `anyKey` marks columns with
    // at least one number.
    LayoutColumns columns;
    std::vector<std::string> cells;
    std::vector<std::string> keys;
    std::vector<bool> anyKey;
    std::vector<int> shared; // the all-items column with the same texts, -1: none
    // Rows written so far; the first row decides where separators begin and which all-items column
    // may be shared.
    std::size_t rows = 0;

    explicit ColumnCells(LayoutColumns c)
        : columns(std::move(c)), cells(columns.ids.size()), keys(columns.ids.size()),
          anyKey(columns.ids.size(), false), shared(columns.ids.size(), -1) {}
};

// A value of a long column: separated from the one before unless it is the first.
void NextValue(std::string& column, std::string_view separator, bool first) {
    // Writing the separator before every value but the first gives exactly one separator between
    // each pair of values.
    if (!first) column += separator;
}

// Writes every part of the catalogue in one pass; the referenced collection, settings, formats and
// input must outlive the Writer, and cells_ keeps the view last chosen with FormatAsView.
class Writer {
public:
    Writer(const Collection& c, const Settings& s, const LocaleFormats& loc, const CatalogueInput& in)
        : c_(c), s_(s), loc_(loc), in_(in), cells_(c, s, loc) {}

    CatalogueScripts Build(const std::vector<const TDaten*>& articles);

private:
    void Layout(const ColumnLayout& layout, std::string& out);
    // Appends the article's cells to `to`; `texts` receives them (may be null). `all` (may be
    // null): the all-items cells of the article, against which `to.shared` is checked.
    void Cells(const TDaten& a, ColumnCells& to, std::vector<std::string>* texts,
               const std::vector<std::string>* all, const ColumnCells* allColumns);
    void Details(const TDaten& a, std::string& out);
    const std::vector<int>& FieldsOf(const TKategorie& k, const std::vector<DetailPair>& pairs);
    int FieldIndex(const std::string& caption, int group);

    const Collection& c_;
    const Settings& s_;
    const LocaleFormats& loc_;
    const CatalogueInput& in_;
    CellFormatter cells_;
    // Each distinct caption and group pair gets one detail field index, the order in which it was
    // first met.
    std::map<std::pair<std::string, int>, int> fieldIndex_;
    std::map<const TKategorie*, std::vector<int>>
        fieldsByCategory_; // field index by detail pair, -1: not shown
    std::string fields_;
    int fieldCount_ = 0;
};

void Writer::Layout(const ColumnLayout& layout, std::string& out) {
    out += "[";
    bool first = true;
    for (const TZelle& z : layout) {
        // This filter matches ShownColumns, so the header array and the cell arrays have the same
        // columns in the same order.
        if (!FindListField(z.Feld) || IsPrivateColumn(z.Feld, in_.privacy)) continue;
        const ListField& lf = *FindListField(z.Feld);
        if (!first) out += ",";
        first = false;
        // A computed column is numeric unless it computes nothing; a field column is numeric
        // unless it holds text or a yes/no value.
        const bool numeric = !lf.field
                                 ? lf.computed != Computed::None
                                 : lf.field->type != FieldType::Text && lf.field->type != FieldType::Bool;
        const bool onCard =
            std::find(std::begin(kCardColumns), std::end(kCardColumns), z.Feld) != std::end(kCardColumns);
        out += "{\"c\":" + JsString(cells_.Header(z.Feld)) + ",\"a\":" + std::to_string(z.Ausrichtung) +
               ",\"w\":" + std::to_string(std::clamp(z.Spaltenbreite, 40, 1000)) +
               ",\"n\":" + (numeric ? "1" : "0") + (onCard ? ",\"k\":1" : "") + "}";
    }
    out += "]";
}

void Writer::Cells(const TDaten& a, ColumnCells& to, std::vector<std::string>* texts,
                   const std::vector<std::string>* all, const ColumnCells* allColumns) {
    // The post-increment tests the count before this row is added, so `first` holds only for the
    // row that starts the columns.
    const bool first = to.rows++ == 0;
    if (texts) texts->assign(to.columns.ids.size(), std::string());
    for (std::size_t i = 0; i < to.columns.ids.size(); ++i) {
        NextValue(to.cells[i], kCellSeparator, first);
        NextValue(to.keys[i], ",", first);
        std::string text = cells_.Text(a, to.columns.ids[i]);
        AppendJsLine(to.cells[i], text);
        // An empty cell gets no key even in a numeric column, so three rows with keys 1, none and
        // 3 give "1,,3".
        if (const std::optional<double> key =
                text.empty() ? std::nullopt : SortNumber(a, *to.columns.fields[i])) {
            AppendNumber(to.keys[i], *key);
            to.anyKey[i] = true;
        }
        if (all && allColumns) {
            // On the first row each column finds the all-items column with the same id; later rows
            // drop the link as soon as one text differs, and a dropped link never comes back.
            if (first) {
                const auto& ids = allColumns->columns.ids;
                const auto at = std::find(ids.begin(), ids.end(), to.columns.ids[i]);
                to.shared[i] = at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
            }
            if (to.shared[i] >= 0 && (*all)[static_cast<std::size_t>(to.shared[i])] != text)
                to.shared[i] = -1;
        }
        if (texts) (*texts)[i] = std::move(text);
    }
}

int Writer::FieldIndex(const std::string& caption, int group) {
    // try_emplace adds the pair only when it is new, with the current count as its index; a repeat
    // returns the index it got first.
    auto [it, added] = fieldIndex_.try_emplace({caption, group}, fieldCount_);
    if (added) {
        // The post-increment tests the old count, so the first field gets no leading comma: the
        // first call yields index 0, the second "," plus index 1.
        if (fieldCount_++) fields_ += ",";
        fields_ += "{\"c\":" + JsString(caption) + ",\"g\":" + std::to_string(group) + "}";
    }
    return it->second;
}

const std::vector<int>& Writer::FieldsOf(const TKategorie& k, const std::vector<DetailPair>& pairs) {
    // Cached by the category's address; later articles of the same category reuse these indexes,
    // which line up with their pairs only if DetailPairs gives every article of the category the
    // same labels in the same order.
    auto [it, added] = fieldsByCategory_.try_emplace(&k);
    if (!added) return it->second;
    // Captions and what is shown depend on the category only: worked out once per category.
    const auto sheet = ArticleSheetPairs(pairs, DetailCaptionsFor(k, s_));
    std::vector<int>& fields = it->second;
    int group = 0;
    for (const DetailPair& p : pairs) {
        // The group carries over to the pairs that follow, so every pair after the first
        // further-data label stays in group 1 until the spare-parts label moves it on.
        if (p.label == kFirstOfFurther) group = 1;
        if (p.label == kFirstOfSpareParts) group = 2;
        if (p.label == kFirstOfTimeStamps) group = 3;
        int field = -1;
        const bool skipped = std::find(std::begin(kSkippedDetails), std::end(kSkippedDetails), p.label) !=
                             std::end(kSkippedDetails);
        if (p.visible && !skipped && !IsPrivateDetail(p.label, in_.privacy)) {
            std::string caption = sheet.at(p.label).caption;
            // These labels keep the caption of the detail sheet; all others take the language's
            // text under the label followed by "T" when that text exists.
            const bool ownCaption = p.label == "AnzTendertyp" || p.label == "AnzSammlernummer" ||
                                    p.label.starts_with("AnzZusatz");
            if (!ownCaption && in_.language) {
                if (auto t = in_.language->Text(p.label + "T")) caption = *t;
            }
            if (p.label == "AnzBahngesellschaft") caption = "Railway company:";
            // An extra field without a caption is not shown either.
            if (!caption.empty()) field = FieldIndex(caption, group);
        }
        // One entry per pair, -1 for a pair that is never written, so index i of `fields` belongs
        // to pair i.
        fields.push_back(field);
    }
    return fields;
}

void Writer::Details(const TDaten& a, std::string& out) {
    const TKategorie& k = c_.CategoryOf(a);
    const DetailSources sources{k, s_, loc_, cells_.Money(),
                                CollectionSwitches{c_.MittelleiterAktiv, c_.SammlerkatalogAktiv}};
    const std::vector<DetailPair> pairs = DetailPairs(a, sources);
    const std::vector<int>& fields = FieldsOf(k, pairs);
    out += '"';
    bool first = true;
    // The bound on both sizes keeps an article with more pairs than its category's cached list
    // from reading past that list.
    for (std::size_t i = 0; i < pairs.size() && i < fields.size(); ++i) {
        // Hidden pairs and empty values are left out, so an article with no shown details writes
        // an empty string.
        if (fields[i] < 0 || pairs[i].text.empty()) continue;
        if (!first) out += kSeparator;
        first = false;
        out += std::to_string(fields[i]);
        out += kPairSeparator;
        AppendJsText(out, pairs[i].text);
    }
    out += '"';
}

// A layout's columns as the list script holds them: an array with a string per column, or the
// number of the all-items column that holds the same texts.
void AppendColumns(std::string& out, const std::vector<std::string>& columns,
                   const std::vector<int>& shared) {
    // Each entry is either the escaped texts in quotes or, when the column repeats an all-items
    // column, that column's number; the texts are already escaped when written into ColumnCells.
    out += "[";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) out += ",\n";
        if (i < shared.size() && shared[i] >= 0) {
            out += std::to_string(shared[i]);
            continue;
        }
        out += '"';
        out += columns[i];
        out += '"';
    }
    out += "]";
}

// Reads the articles once, filling ColumnCells and the title, maker, category, picture and detail
// texts side by side, then joins them into the list script, the keys script and the detail parts.
CatalogueScripts Writer::Build(const std::vector<const TDaten*>& articles) {
    // Layout 0 is the all-items layout; a category whose layout shows the same columns with the
    // same marks formats its cells alike, so its articles are read from the all-items cells.
    cells_.FormatAsView(kAllCategories);
    std::vector<ColumnCells> layoutCells;
    layoutCells.emplace_back(ShownColumns(c_.allArticlesLayout, in_.privacy));
    std::string layouts = "[{\"columns\":";
    Layout(c_.allArticlesLayout, layouts);
    layouts += ",\"own\":0}";
    // ownCells[i] says whether category i writes its own cells; layout i+1 belongs to category i.
    std::vector<bool> ownCells(c_.categories.size(), false);
    // The views are all items, then one per pseudo-category with its mask, then one per category
    // shown in the menu, which uses its own layout number.
    std::string views = "[{\"name\":" + JsString(kAllItems) + ",\"layout\":0}";
    for (std::size_t i = 0; i < kPseudoCategories.size(); ++i)
        views += ",{\"name\":" + JsString(kGroupNames[i]) +
                 ",\"mask\":" + std::to_string(kPseudoCategories[i].mask) + ",\"layout\":0}";
    std::string categories = "[";
    for (std::size_t i = 0; i < c_.categories.size(); ++i) {
        const TKategorie& k = c_.categories[i];
        const int number = static_cast<int>(i) + 1;
        // Each category's header captions are read under its own view, so the formatter is
        // switched before its Layout.
        cells_.FormatAsView(number);
        layoutCells.emplace_back(ShownColumns(k.Zellen, in_.privacy));
        // Only a view of the menu reads a category's own cells.
        ownCells[i] = k.Menueaufnahme && (layoutCells.back().columns.ids != layoutCells[0].columns.ids ||
                                          !(k.Marke == c_.allArticlesMarke));
        layouts += ",{\"columns\":";
        Layout(k.Zellen, layouts);
        layouts += std::string(",\"own\":") + (ownCells[i] ? "1" : "0") + "}";
        if (i) categories += ",";
        categories += "{\"name\":" + JsString(k.Name) + ",\"kind\":" + std::to_string(k.KatArt) + "}";
        if (k.Menueaufnahme)
            views += ",{\"name\":" + JsString(k.Name) + ",\"category\":" + std::to_string(number) +
                     ",\"layout\":" + std::to_string(number) + "}";
    }
    categories += "]";
    views += "]";
    layouts += "]";

    std::string categoryOf = "[";
    std::string pictures;
    std::string titles;
    // The all-items column that shows every article's title, if one does: -1 none, -2 not known yet.
    int titleColumn = -2;
    std::vector<std::string> allTexts;
    std::string makers;
    CatalogueScripts out;
    std::string details;
    for (std::size_t n = 0; n < articles.size(); ++n) {
        const TDaten& a = *articles[n];
        const TKategorie& k = c_.CategoryOf(a);
        // The category's position comes from its address within the collection's array; an address
        // outside that array gives a position that fails the inList test, and the article is
        // written with category 0.
        const std::size_t ci =
            c_.categories.empty() ? 0 : static_cast<std::size_t>(&k - c_.categories.data());
        const bool inList = !c_.categories.empty() && ci < c_.categories.size();
        if (n) categoryOf += ",";
        categoryOf += std::to_string(inList ? ci + 1 : 0);
        const std::string title = DetailCaption(a, k);
        NextValue(titles, kCellSeparator, n == 0);
        AppendJsLine(titles, title);
        // The view is set back to all items for each article, since the previous article may have
        // left a category view in the formatter, and cell 1 and the all-items cells must be read
        // under all items.
        cells_.FormatAsView(kAllCategories);
        NextValue(makers, kCellSeparator, n == 0);
        std::string maker = cells_.Text(a, 1);
        const std::string number = ArticleNumberText(a);
        // The space is added only when both parts are present, so a lone number is written without
        // a leading space.
        if (!maker.empty() && !number.empty()) maker += " ";
        AppendJsLine(makers, maker + number);
        Cells(a, layoutCells[0], &allTexts, nullptr, nullptr);
        if (titleColumn == -2) {
            // The title is written as such unless one all-items column shows the same for every
            // article: the description column usually does.
            const auto at = std::find(allTexts.begin(), allTexts.end(), title);
            titleColumn = at == allTexts.end() ? -1 : static_cast<int>(at - allTexts.begin());
        } else if (titleColumn >= 0 && allTexts[static_cast<std::size_t>(titleColumn)] != title) {
            titleColumn = -1;
        }
        if (inList && ownCells[ci]) {
            cells_.FormatAsView(static_cast<int32_t>(ci + 1));
            // Passing the all-items texts of this article lets Cells keep or drop each shared
            // column of the category's layout.
            Cells(a, layoutCells[ci + 1], nullptr, &allTexts, &layoutCells[0]);
        }
        int shown = 0;
        if (in_.hasPicture) {
            if (in_.hasPicture(n, 1)) shown |= 1;
            if (in_.hasPicture(n, 2)) shown |= 2;
        }
        // One character per article: '0' none, '1' first picture, '2' second, '3' both.
        pictures += static_cast<char>('0' + shown);

        // Articles are split into parts of kCatalogueDetailsPart; a part opens on the first
        // article of each group and is named after the part's number.
        const std::size_t part = n / kCatalogueDetailsPart;
        if (n % kCatalogueDetailsPart == 0)
            details = "window.KV_DETAILS_" + std::to_string(part) + " = [\n";
        else
            details += ",\n";
        // Each article adds three strings to the part's flat array: its details, its text and its
        // picture list, so its slot starts at three times its place within the part.
        Details(a, details);
        std::string text = in_.textBefore ? in_.textBefore(a) : std::string();
        // The article's text is written only when texts are public; carriage returns are dropped
        // so CR LF line ends become plain line feeds.
        if (in_.privacy.texts) {
            for (char ch : a.TextOrEmpty())
                if (ch != '\r') text += ch;
        }
        details += "," + JsString(text) + ",\"";
        std::vector<CataloguePicture> shownPictures;
        if (in_.picturesOf) {
            shownPictures = in_.picturesOf(n);
        } else {
            // Without a picture source the pictures come from the bits in `shown`, with no
            // captions.
            for (int p : {1, 2})
                if (shown & p) shownPictures.push_back({p, {}});
        }
        for (std::size_t i = 0; i < shownPictures.size(); ++i) {
            if (i) details += kSeparator;
            details += std::to_string(shownPictures[i].number);
            details += kPairSeparator;
            AppendJsUtf8Line(details, shownPictures[i].caption);
        }
        details += "\"";
        // A part is closed after its last article or after the last article of all; an empty
        // article list gives no detail parts.
        if (n % kCatalogueDetailsPart == kCatalogueDetailsPart - 1 || n + 1 == articles.size()) {
            details += "\n];\n";
            out.details.push_back(std::move(details));
            details.clear();
        }
    }
    categoryOf += "]";

    std::string cells = "[";
    std::string keys = "[";
    for (std::size_t l = 0; l < layoutCells.size(); ++l) {
        if (l) {
            cells += ",\n";
            keys += ",\n";
        }
        ColumnCells& lc = layoutCells[l];
        // A category without own cells writes 0 in both arrays, keeping index l of "cells" and
        // "keys" aligned with layout l.
        if (l && !ownCells[l - 1]) {
            cells += "0";
            keys += "0";
            continue;
        }
        for (std::size_t i = 0; i < lc.keys.size(); ++i)
            if (!lc.anyKey[i]) lc.keys[i].clear();
        AppendColumns(cells, lc.cells, lc.shared);
        AppendColumns(keys, lc.keys, lc.shared);
    }
    cells += "]";
    keys += "]";

    std::string& list = out.list;
    list.reserve(titles.size() + makers.size() + cells.size() + categoryOf.size() + pictures.size() + 65536);
    // Only the header is built here; the arrays built above follow in fixed order.
    list += "window.KV_CATALOGUE = {\"version\":2,\"title\":" + JsString(in_.title) +
            ",\"published\":" + JsString(in_.publishedAt) +
            ",\"privacy\":{\"prices\":" + (in_.privacy.prices ? "true" : "false") +
            ",\"dealers\":" + (in_.privacy.dealers ? "true" : "false") +
            ",\"storage\":" + (in_.privacy.storage ? "true" : "false") +
            ",\"texts\":" + (in_.privacy.texts ? "true" : "false") + "},\n\"groups\":[";
    for (std::size_t g = 0; g < std::size(kDetailGroups); ++g)
        list += (g ? "," : "") + JsString(kDetailGroups[g]);
    list += "],\n\"fields\":[" + fields_ + "],\n\"parts\":" + std::to_string(kCatalogueDetailsPart) +
            ",\n\"categories\":" + categories + ",\n\"views\":" + views + ",\n\"layouts\":" + layouts +
            ",\n\"category\":" + categoryOf + ",\n\"pictures\":\"" + pictures + "\",\n\"titles\":\"";
    if (titleColumn >= 0) {
        // Removes the quote just opened for "titles", so the member becomes the number of the
        // all-items column that holds every title.
        list.pop_back();
        list += std::to_string(titleColumn);
    } else {
        list += titles;
        list += '"';
    }
    list += ",\n\"makers\":\"";
    list += makers;
    list += "\",\n\"cells\":";
    list += cells;
    // The storage places, each a checklist of its items (#place/ID), with the storage places only.
    if (in_.privacy.storage)
        if (const std::string places = CataloguePlacesJson(c_, articles); !places.empty())
            list += ",\n\"places\":" + places;
    list += "};\n";
    // The sort keys are a separate script from the list, with the same layout and column order as
    // "cells".
    out.keys = "window.KV_KEYS = " + keys + ";\n";
    return out;
}

} // namespace

// A column is private when any of its kinds is hidden: money, purchase, the dealer field or the
// storage field.
bool IsPrivateColumn(int id, const CataloguePrivacy& p) {
    if (!p.prices && IsMoneyColumn(id)) return true;
    if (!p.purchase && IsPurchaseColumn(id)) return true;
    if (!p.dealers && id == ListIdOf("Haendler")) return true;
    if (!p.storage && id == ListIdOf("Aufbewahrungsort")) return true;
    return false;
}

// Tests the detail labels in the same way IsPrivateColumn tests list columns.
bool IsPrivateDetail(std::string_view label, const CataloguePrivacy& p) {
    if (!p.prices &&
        std::find(std::begin(kMoneyDetails), std::end(kMoneyDetails), label) != std::end(kMoneyDetails))
        return true;
    if (!p.purchase &&
        (label == "AnzKaufpreis" || label == "AnzKaufpreisGes" || label == "AnzWertsteigerung"))
        return true;
    if (!p.dealers && label == "AnzHaendler") return true;
    if (!p.storage && label == "AnzLagerort") return true;
    return false;
}

void AppendJsUtf8(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&out](unsigned code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
    };
    // True only for a continuation byte inside the text, so a sequence cut off at the end falls
    // through to U+FFFD.
    const auto follow = [&utf8](std::size_t at) {
        return at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0u) == 0x80u;
    };
    const auto bits = [&utf8](std::size_t at) { return static_cast<unsigned char>(utf8[at]) & 0x3Fu; };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto ch = static_cast<unsigned char>(utf8[i]);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '<':
        case '>':
        case '&':
            escape(ch);
            break;
        default:
            if (ch < 0x20 || ch == 0x7F) {
                escape(ch);
            } else if (ch < 0x80) {
                out += static_cast<char>(ch);
            } else if (ch >= 0xC2 && ch < 0xE0 && follow(i + 1)) {
                // Two bytes: Latin-1 as it is, beyond it as its escape.
                if (ch < 0xC4) {
                    out += static_cast<char>(ch);
                    out += utf8[i + 1];
                } else {
                    escape(((ch & 0x1Fu) << 6) | bits(i + 1));
                }
                i += 1;
            } else if (ch >= 0xE0 && ch < 0xF0 && follow(i + 1) && follow(i + 2)) {
                // Three bytes, a character beyond Latin-1 (U+2028 and U+2029, which end a line in
                // older script parsers, among them): written as its escape.
                escape(((ch & 0x0Fu) << 12) | (bits(i + 1) << 6) | bits(i + 2));
                i += 2;
            } else if (ch >= 0xF0 && ch < 0xF5 && follow(i + 1) && follow(i + 2) && follow(i + 3)) {
                // Four bytes: the two halves of a surrogate pair.
                const unsigned code =
                    ((ch & 0x07u) << 18) | (bits(i + 1) << 12) | (bits(i + 2) << 6) | bits(i + 3);
                const unsigned v = code >= 0x10000 ? code - 0x10000 : 0;
                escape(0xD800 | (v >> 10));
                escape(0xDC00 | (v & 0x3FF));
                i += 3;
            } else {
                // A byte that starts no accepted sequence becomes U+FFFD and only that one byte is
                // used, so the next byte is read afresh.
                escape(0xFFFD); // not UTF-8
            }
        }
    }
}

void AppendJsText(std::string& out, std::string_view cp1252) {
    AppendJsUtf8(out, Cp1252ToUtf8(cp1252));
}

// Control bytes, line ends among them, become spaces, so a text takes exactly one line in a column
// joined by escaped line feeds.
void AppendJsLine(std::string& out, std::string_view cp1252) {
    std::string line(cp1252);
    for (char& ch : line)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    AppendJsText(out, line);
}

// Unlike AppendJsUtf8, this rejects overlong forms, surrogates and values above U+10FFFF, and
// writes every character beyond ASCII as an escape.
void AppendJsUtf8Line(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape = [&out](unsigned code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
    };
    const auto byte = [&utf8](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char ch = byte(i);
        // The code point and its length; a byte that starts no valid sequence is U+FFFD.
        unsigned code = 0xFFFD;
        std::size_t length = 1;
        // The lead byte gives the sequence length; a stray continuation byte or a byte from F8 up
        // gives 0 and becomes U+FFFD.
        const std::size_t need = ch < 0x80             ? 1
                                 : (ch & 0xE0) == 0xC0 ? 2
                                 : (ch & 0xF0) == 0xE0 ? 3
                                 : (ch & 0xF8) == 0xF0 ? 4
                                                       : 0;
        if (need == 1) {
            code = ch;
        } else if (need > 1 && i + need <= utf8.size()) {
            // 0x7F shifted by the length keeps the lead byte's value bits: 0x1F for two bytes,
            // 0x0F for three, 0x07 for four.
            unsigned value = ch & (0x7Fu >> need);
            bool ok = true;
            for (std::size_t k = 1; k < need && ok; ++k) {
                ok = (byte(i + k) & 0xC0) == 0x80;
                value = (value << 6) | (byte(i + k) & 0x3Fu);
            }
            static constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            // kSmallest rejects overlong forms: C0 80 decodes to 0, below 0x80, so C0 becomes
            // U+FFFD and then the lone 80 does too.
            if (ok && value >= kSmallest[need] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
                code = value;
                length = need;
            }
        }
        i += length;
        // The two separator characters and control characters become spaces, so a picture caption
        // cannot split the picture list or start a line.
        if (code < 0x20 || code == 0x7F || code == 0xE000 || code == 0xE001) {
            out += ' ';
        } else if (code == '"') {
            out += "\\\"";
        } else if (code == '\\') {
            out += "\\\\";
        } else if (code == '<' || code == '>' || code == '&') {
            escape(code);
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code > 0xFFFF) {
            // Characters beyond U+FFFF are written as a surrogate pair.
            escape(0xD800 + ((code - 0x10000) >> 10));
            escape(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            escape(code);
        }
    }
}

// Gives a complete quoted literal, so JsString("") gives the two quote characters.
std::string JsString(std::string_view cp1252) {
    std::string out = "\"";
    AppendJsText(out, cp1252);
    out += '"';
    return out;
}

// Part 3 is "details/3.js", matching the KV_DETAILS_3 variable that Build writes for that part.
std::string CatalogueDetailsName(std::size_t part) {
    return "details/" + std::to_string(part) + ".js";
}

std::vector<const TDaten*> CatalogueArticles(const Collection& c) {
    std::vector<const TDaten*> out;
    out.reserve(c.ArticleCount());
    std::size_t guard = 0;
    // Follows the display order; the counter ends the walk once it passes the article count, so a
    // chain that runs back on itself cannot loop forever.
    for (ArticleHandle h = c.articles.DisplayFirst(); h && guard <= c.ArticleCount();
         h = h->AnzeigeNaechster, ++guard)
        out.push_back(h);
    return out;
}

CatalogueScripts BuildCatalogueData(const Collection& c, const std::vector<const TDaten*>& articles,
                                    const Settings& s, const LocaleFormats& loc, const CatalogueInput& in) {
    // Each call builds a new Writer, so field indexes and category caches start empty for every
    // catalogue.
    Writer w(c, s, loc, in);
    return w.Build(articles);
}

} // namespace kv
