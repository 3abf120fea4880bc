#include "core/publish/CatalogueData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "core/article/ArticlePrintout.h"
#include "core/article/DetailTexts.h"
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
constexpr std::string_view kGroupNames[] = {"All locomotives", "All coaches and wagons", "All vehicles",
                                            "All accessories"};
constexpr std::string_view kDetailGroups[] = {"General data", "Further data", "Spare parts"};
// The first label of the detail view's second and third page.
constexpr std::string_view kFirstOfFurther = "AnzOVP";
constexpr std::string_view kFirstOfSpareParts = "AnzInnenbeleuchtung";
// Labels that repeat what another label shows, or that the page shows in its own way.
constexpr std::string_view kSkippedDetails[] = {"Anlagedatum", "AInventarnummer2"};
constexpr std::string_view kMoneyDetails[] = {"AnzPreis",          "AnzGesamtPreis", "AnzSchaetzwert",
                                              "AnzSchaetzwertGes", "AnzKaufpreis",   "AnzKaufpreisGes",
                                              "AnzWertsteigerung"};

int ListIdOf(std::string_view fieldName) {
    const ArticleField* f = FindArticleField(fieldName);
    return f ? f->listId : 0;
}

// Several texts of an article travel in one string (a page reads strings far faster than
// arrays): cells and detail pairs are separated by U+E000, a detail's field from its value by
// U+E001. Texts of the collection never hold these (no Windows-1252 byte maps into the private
// use area).
constexpr std::string_view kSeparator = "\xEE\x80\x80";
constexpr std::string_view kPairSeparator = "\xEE\x80\x81";

bool IsMoneyColumn(int id) {
    if (id == 17 || id == 19 || id == 45) return true;
    const ListField* lf = FindListField(id);
    return lf && !lf->field && lf->computed != Computed::None && lf->computed != Computed::TotalLength &&
           lf->computed != Computed::TotalWeight;
}

void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The number a column sorts by, or nothing for text columns.
std::optional<double> SortNumber(const TDaten& a, const ListField& lf) {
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
        return d == kNoDate ? std::nullopt : std::optional<double>(d);
    }
    case FieldType::Text:
    case FieldType::Bool:
        return std::nullopt;
    }
    return std::nullopt;
}

struct LayoutColumns {
    std::vector<const ListField*> fields;
    std::vector<int> ids;
};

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

class Writer {
public:
    Writer(Collection& c, const Settings& s, const LocaleFormats& loc, const CatalogueInput& in)
        : c_(c), s_(s), loc_(loc), in_(in), cells_(c, s, loc) {}

    CatalogueScripts Build(const std::vector<const TDaten*>& articles);

private:
    void Layout(const ColumnLayout& layout, std::string& out);
    void Cells(const TDaten& a, const LayoutColumns& cols, std::string& out);
    void Details(const TDaten& a, std::string& out);
    const std::vector<int>& FieldsOf(const TKategorie& k, const std::vector<DetailPair>& pairs);
    int FieldIndex(const std::string& caption, int group);

    Collection& c_;
    const Settings& s_;
    const LocaleFormats& loc_;
    const CatalogueInput& in_;
    CellFormatter cells_;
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
        if (!FindListField(z.Feld) || IsPrivateColumn(z.Feld, in_.privacy)) continue;
        const ListField& lf = *FindListField(z.Feld);
        if (!first) out += ",";
        first = false;
        const bool numeric = !lf.field
                                 ? lf.computed != Computed::None
                                 : lf.field->type != FieldType::Text && lf.field->type != FieldType::Bool;
        out += "{\"c\":" + JsString(cells_.Header(z.Feld)) + ",\"a\":" + std::to_string(z.Ausrichtung) +
               ",\"w\":" + std::to_string(std::clamp(z.Spaltenbreite, 40, 1000)) +
               ",\"n\":" + (numeric ? "1" : "0") + "}";
    }
    out += "]";
}

void Writer::Cells(const TDaten& a, const LayoutColumns& cols, std::string& out) {
    // The texts, then the numbers to sort by ("" for text columns; nothing when no column sorts
    // by a number).
    std::string keys;
    bool anyKey = false;
    out += '"';
    for (std::size_t i = 0; i < cols.fields.size(); ++i) {
        if (i) {
            out += kSeparator;
            keys += kSeparator;
        }
        const std::string text = cells_.Text(a, cols.ids[i]);
        AppendJsText(out, text);
        if (const std::optional<double> key = text.empty() ? std::nullopt : SortNumber(a, *cols.fields[i])) {
            AppendNumber(keys, *key);
            anyKey = true;
        }
    }
    out += "\",\"";
    if (anyKey) out += keys;
    out += '"';
}

int Writer::FieldIndex(const std::string& caption, int group) {
    auto [it, added] = fieldIndex_.try_emplace({caption, group}, fieldCount_);
    if (added) {
        if (fieldCount_++) fields_ += ",";
        fields_ += "{\"c\":" + JsString(caption) + ",\"g\":" + std::to_string(group) + "}";
    }
    return it->second;
}

const std::vector<int>& Writer::FieldsOf(const TKategorie& k, const std::vector<DetailPair>& pairs) {
    auto [it, added] = fieldsByCategory_.try_emplace(&k);
    if (!added) return it->second;
    // Captions and what is shown depend on the category only: worked out once per category.
    const auto sheet = ArticleSheetPairs(pairs, DetailCaptionsFor(k, s_));
    std::vector<int>& fields = it->second;
    int group = 0;
    for (const DetailPair& p : pairs) {
        if (p.label == kFirstOfFurther) group = 1;
        if (p.label == kFirstOfSpareParts) group = 2;
        int field = -1;
        const bool skipped = std::find(std::begin(kSkippedDetails), std::end(kSkippedDetails), p.label) !=
                             std::end(kSkippedDetails);
        if (p.visible && !skipped && !IsPrivateDetail(p.label, in_.privacy)) {
            std::string caption = sheet.at(p.label).caption;
            const bool ownCaption = p.label == "AnzTendertyp" || p.label == "AnzSammlernummer" ||
                                    p.label.starts_with("AnzZusatz");
            if (!ownCaption && in_.language) {
                if (auto t = in_.language->Text(p.label + "T")) caption = *t;
            }
            if (p.label == "AnzBahngesellschaft") caption = "Railway company:";
            // An extra field without a caption is not shown either.
            if (!caption.empty()) field = FieldIndex(caption, group);
        }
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
    for (std::size_t i = 0; i < pairs.size() && i < fields.size(); ++i) {
        if (fields[i] < 0 || pairs[i].text.empty()) continue;
        if (!first) out += kSeparator;
        first = false;
        out += std::to_string(fields[i]);
        out += kPairSeparator;
        AppendJsText(out, pairs[i].text);
    }
    out += '"';
}

CatalogueScripts Writer::Build(const std::vector<const TDaten*>& articles) {
    const int32_t savedView = c_.currentCategory;
    struct Restore {
        Collection& c;
        int32_t view;
        ~Restore() { c.currentCategory = view; }
    } restore{c_, savedView};

    // Layout 0 is the all-items layout; a category whose layout shows the same columns with the
    // same marks formats its cells alike, so its articles carry one set of cells.
    c_.currentCategory = kAllCategories;
    const LayoutColumns allColumns = ShownColumns(c_.allArticlesLayout, in_.privacy);
    std::string layouts = "[{\"columns\":";
    Layout(c_.allArticlesLayout, layouts);
    layouts += ",\"own\":0}";
    std::vector<LayoutColumns> categoryColumns(c_.categories.size());
    std::vector<bool> ownCells(c_.categories.size(), false);
    std::string views = "[{\"name\":" + JsString(kAllItems) + ",\"layout\":0}";
    for (std::size_t i = 0; i < kPseudoCategories.size(); ++i)
        views += ",{\"name\":" + JsString(kGroupNames[i]) +
                 ",\"mask\":" + std::to_string(kPseudoCategories[i].mask) + ",\"layout\":0}";
    std::string categories = "[";
    for (std::size_t i = 0; i < c_.categories.size(); ++i) {
        const TKategorie& k = c_.categories[i];
        const int number = static_cast<int>(i) + 1;
        c_.currentCategory = number;
        categoryColumns[i] = ShownColumns(k.Zellen, in_.privacy);
        ownCells[i] = categoryColumns[i].ids != allColumns.ids || !(k.Marke == c_.allArticlesMarke);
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

    std::string out;
    out.reserve(articles.size() * 250 + 4096);
    std::string details;
    details.reserve(articles.size() * 400);
    out += "window.KV_CATALOGUE = {\"version\":1,\"title\":" + JsString(in_.title) +
           ",\"published\":" + JsString(in_.publishedAt) +
           ",\"privacy\":{\"prices\":" + (in_.privacy.prices ? "true" : "false") +
           ",\"dealers\":" + (in_.privacy.dealers ? "true" : "false") +
           ",\"storage\":" + (in_.privacy.storage ? "true" : "false") +
           ",\"texts\":" + (in_.privacy.texts ? "true" : "false") + "},\n\"groups\":[";
    for (std::size_t g = 0; g < std::size(kDetailGroups); ++g)
        out += (g ? "," : "") + JsString(kDetailGroups[g]);
    out += "],\n\"categories\":" + categories + ",\n\"views\":" + views + ",\n\"layouts\":" + layouts +
           ",\n\"articles\":[\n";
    for (std::size_t n = 0; n < articles.size(); ++n) {
        const TDaten& a = *articles[n];
        const TKategorie& k = c_.CategoryOf(a);
        const std::size_t ci =
            c_.categories.empty() ? 0 : static_cast<std::size_t>(&k - c_.categories.data());
        const bool inList = !c_.categories.empty() && ci < c_.categories.size();
        if (n) out += ",\n";
        out += "[" + std::to_string(inList ? ci + 1 : 0) + "," + JsString(DetailCaption(a, k)) + ",";
        c_.currentCategory = kAllCategories;
        Cells(a, allColumns, out);
        out += ",";
        if (inList && ownCells[ci]) {
            c_.currentCategory = static_cast<int32_t>(ci + 1);
            Cells(a, categoryColumns[ci], out);
        } else {
            out += "0,0";
        }
        out += ",";
        if (n) details += ",\n";
        Details(a, details);
        std::string text;
        if (in_.privacy.texts) {
            for (char ch : a.TextOrEmpty())
                if (ch != '\r') text += ch;
        }
        details += "," + JsString(text);
        int pictures = 0;
        if (in_.hasPicture) {
            if (in_.hasPicture(n, 1)) pictures |= 1;
            if (in_.hasPicture(n, 2)) pictures |= 2;
        }
        out += std::to_string(pictures) + "]";
    }
    out += "\n]};\n";
    return {std::move(out),
            "window.KV_DETAILS = {\"fields\":[" + fields_ + "],\n\"items\":[\n" + details + "\n]};\n"};
}

} // namespace

bool IsPrivateColumn(int id, const CataloguePrivacy& p) {
    if (!p.prices && IsMoneyColumn(id)) return true;
    if (!p.dealers && id == ListIdOf("Haendler")) return true;
    if (!p.storage && id == ListIdOf("Aufbewahrungsort")) return true;
    return false;
}

bool IsPrivateDetail(std::string_view label, const CataloguePrivacy& p) {
    if (!p.prices &&
        std::find(std::begin(kMoneyDetails), std::end(kMoneyDetails), label) != std::end(kMoneyDetails))
        return true;
    if (!p.dealers && label == "AnzHaendler") return true;
    if (!p.storage && label == "AnzLagerort") return true;
    return false;
}

void AppendJsText(std::string& out, std::string_view cp1252) {
    const std::string utf8 = Cp1252ToUtf8(cp1252);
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
            out += "\\u003c";
            break;
        case '>':
            out += "\\u003e";
            break;
        case '&':
            out += "\\u0026";
            break;
        case 0xE2: // U+2028 and U+2029 (E2 80 A8/A9) end a line in older script parsers
            if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
                out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                i += 2;
                break;
            }
            out += static_cast<char>(ch);
            break;
        default:
            if (ch < 0x20 || ch == 0x7F) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[ch >> 4];
                out += kHex[ch & 15];
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
}

std::string JsString(std::string_view cp1252) {
    std::string out = "\"";
    AppendJsText(out, cp1252);
    out += '"';
    return out;
}

std::vector<const TDaten*> CatalogueArticles(const Collection& c) {
    std::vector<const TDaten*> out;
    out.reserve(c.ArticleCount());
    std::size_t guard = 0;
    for (ArticleHandle h = c.articles.DisplayFirst(); h && guard <= c.ArticleCount();
         h = h->AnzeigeNaechster, ++guard)
        out.push_back(h);
    return out;
}

CatalogueScripts BuildCatalogueData(Collection& c, const std::vector<const TDaten*>& articles,
                                    const Settings& s, const LocaleFormats& loc, const CatalogueInput& in) {
    Writer w(c, s, loc, in);
    return w.Build(articles);
}

} // namespace kv
