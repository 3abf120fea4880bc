/*
 * Converts a collection, its categories and its articles between the in-memory records and a JSON
 * form, with texts held in Windows-1252 in memory and in UTF-8 in JSON. There are two ways to
 * write. CollectionToJson builds the whole tree. WriteCollectionJson streams the same text: the
 * library dumps everything before the articles, then AppendArticleJson adds each article by hand,
 * and its output must stay identical to ArticleToJson(d).dump(). Reading goes through
 * CollectionFromJson, which fills the collection member by member. One TextTaker collects the
 * characters lost in conversion, and its Report is called after each record so that each note
 * names the record it came from.
 */
#include "cli/CollectionJson.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/records/FieldTable.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv::cli {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Used for every text written into JSON, so the JSON side is always UTF-8.
std::string U(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// Texts of one record (the collection, a category, an article) taken into Windows-1252, and the
// fields where characters that code page cannot hold became "?".
class TextTaker {
public:
    // Throws the library's type error when the member is not a string. The first five lost code
    // points are listed as U+XXXX, so seven lost characters give five codes followed by ", ...".
    // The note waits in fields_ until Report is called for the record.
    std::string operator()(const json& j, std::string_view field) {
        std::vector<char32_t> lost;
        std::string text = Utf8ToCp1252(j.get<std::string>(), lost);
        if (!lost.empty()) {
            std::string chars;
            for (std::size_t i = 0; i < lost.size() && i < 5; ++i) {
                char buf[16];
                // %04X pads to at least four hex digits, and code points above U+FFFF print with
                // more.
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(lost[i]));
                chars += (i > 0 ? ", " : "") + std::string(buf);
            }
            if (lost.size() > 5) chars += ", ...";
            fields_.push_back("field \"" + std::string(field) + "\": " + chars);
        }
        return text;
    }
    // One note per field that lost characters, naming `record`.
    void Report(const std::string& record, std::vector<std::string>& notes) {
        // Report empties fields_ afterwards. If a record is read without a Report after it, its
        // notes are credited to the next record reported.
        for (const std::string& f : fields_)
            notes.push_back(record + ", " + f +
                            " cannot be stored in the collection's code page "
                            "(Windows-1252) and became \"?\"");
        fields_.clear();
    }

private:
    std::vector<std::string> fields_;
};

// Each cell becomes a three-element array in the order LayoutFromJson reads back: field, width,
// alignment.
ordered_json LayoutToJson(const ColumnLayout& l) {
    ordered_json a = ordered_json::array();
    for (const TZelle& z : l) a.push_back({z.Feld, z.Spaltenbreite, z.Ausrichtung});
    return a;
}

// Every cell must be an array of exactly three members. Non-numeric members make get<int32_t>
// throw the library's type error.
ColumnLayout LayoutFromJson(const json& a) {
    ColumnLayout l;
    for (const json& z : a) {
        if (!z.is_array() || z.size() != 3)
            throw std::runtime_error("a column is [Feld, Spaltenbreite, Ausrichtung]");
        l.push_back({z[0].get<int32_t>(), z[1].get<int32_t>(), z[2].get<int32_t>()});
    }
    return l;
}

// Turns a failed lookup into a readable error instead of dereferencing a null pointer.
const KategorieFlag& FlagNamed(const std::string& name) {
    const KategorieFlag* f = FindKategorieFlag(name);
    if (!f) throw std::runtime_error("unknown category flag \"" + name + "\"");
    return *f;
}

// Only members that are present overwrite k, so absent ones keep the values k already had. The
// flag steps run in a fixed order. "used" first clears every named flag and then sets the listed
// ones. "unused" then clears the listed ones. "flags" is applied last, so its explicit values win
// over both. "used" resets only the flags from KategorieFlags(), never Zusatz.
void CategoryFromJson(const json& j, TKategorie& k, TextTaker& take) {
    if (j.contains("Zellen")) k.Zellen = LayoutFromJson(j["Zellen"]);
    if (j.contains("KatNummer")) k.KatNummer = j["KatNummer"].get<int32_t>();
    if (j.contains("Name")) k.Name = take(j["Name"], "Name");
    if (j.contains("Kurz")) k.Kurz = take(j["Kurz"], "Kurz");
    if (j.contains("Piktogramm")) k.Piktogramm = take(j["Piktogramm"], "Piktogramm");
    if (j.contains("Buttonerz")) k.Buttonerz = j["Buttonerz"].get<bool>();
    if (j.contains("Menueaufnahme")) k.Menueaufnahme = j["Menueaufnahme"].get<bool>();
    if (j.contains("KatArt")) k.KatArt = j["KatArt"].get<int32_t>();
    if (j.contains("Reserve1")) k.Reserve1 = j["Reserve1"].get<bool>();
    if (j.contains("Reserve2")) k.Reserve2 = j["Reserve2"].get<bool>();
    if (j.contains("used")) {
        for (const KategorieFlag& f : KategorieFlags()) k.*f.member = false;
        for (const json& n : j["used"]) k.*FlagNamed(n.get<std::string>()).member = true;
    }
    if (j.contains("unused"))
        for (const json& n : j["unused"]) k.*FlagNamed(n.get<std::string>()).member = false;
    if (j.contains("flags")) {
        for (auto& [name, value] : j["flags"].items()) {
            // This is a prefix test: "Zusatz3" sets Zusatz[2]. Numbers outside 1..kExtraFieldCount
            // are refused.
            if (name.rfind("Zusatz", 0) == 0) {
                int n = std::stoi(name.substr(6));
                if (n < 1 || n > kExtraFieldCount) throw std::runtime_error("unknown flag " + name);
                k.Zusatz[static_cast<std::size_t>(n - 1)] = value.get<bool>();
            } else {
                k.*FlagNamed(name).member = value.get<bool>();
            }
        }
    }
    // Extra entries past k.ZusatzB's size are ignored. A shorter list leaves the remaining
    // captions as they were. Notes number the captions from 1, as in "ZusatzB 1".
    if (j.contains("ZusatzB")) {
        const json& b = j["ZusatzB"];
        for (std::size_t i = 0; i < b.size() && i < k.ZusatzB.size(); ++i)
            k.ZusatzB[i] = take(b[i], "ZusatzB " + std::to_string(i + 1));
    }
}

// Driven by the ArticleFields() table. Missing members keep d's values, and dates are read as
// doubles, exactly like Real fields.
void ArticleFromJson(const json& j, TDaten& d, TextTaker& take) {
    for (const ArticleField& f : ArticleFields()) {
        if (!j.contains(f.name)) continue;
        const json& v = j[std::string(f.name)];
        switch (f.type) {
        case FieldType::Text:
            f.Text(d) = take(v, f.name);
            break;
        case FieldType::Int:
            f.Int(d) = v.get<int32_t>();
            break;
        case FieldType::Bool:
            f.Bool(d) = v.get<bool>();
            break;
        case FieldType::Real:
        case FieldType::Date:
            f.Real(d) = v.get<double>();
            break;
        }
    }
    // Unlike the other fields, the article text is always assigned. It becomes empty when "Text"
    // is missing.
    d.EnsureText().Text = j.contains("Text") ? take(j["Text"], "Text") : std::string();
}

} // namespace

// ordered_json keeps insertion order, so the members come out in this order. The "flags" object
// lists the named flags first and then Zusatz1..ZusatzN, which CategoryFromJson accepts back as
// "flags".
ordered_json CategoryToJson(const TKategorie& k) {
    ordered_json j;
    j["KatNummer"] = k.KatNummer;
    j["Name"] = U(k.Name);
    j["Kurz"] = U(k.Kurz);
    j["Piktogramm"] = U(k.Piktogramm);
    j["Buttonerz"] = k.Buttonerz;
    j["Menueaufnahme"] = k.Menueaufnahme;
    j["KatArt"] = k.KatArt;
    j["Reserve1"] = k.Reserve1;
    j["Reserve2"] = k.Reserve2;
    j["Zellen"] = LayoutToJson(k.Zellen);
    ordered_json flags;
    for (const KategorieFlag& f : KategorieFlags()) flags[std::string(f.name)] = k.*f.member;
    for (int i = 0; i < kExtraFieldCount; ++i)
        flags["Zusatz" + std::to_string(i + 1)] = k.Zusatz[static_cast<std::size_t>(i)];
    j["flags"] = flags;
    ordered_json captions = ordered_json::array();
    for (const std::string& s : k.ZusatzB) captions.push_back(U(s));
    j["ZusatzB"] = captions;
    return j;
}

// Members follow the ArticleFields() order, with "Text" last. AppendArticleJson must produce
// exactly the same order and number forms.
ordered_json ArticleToJson(const TDaten& d) {
    ordered_json j;
    for (const ArticleField& f : ArticleFields()) {
        std::string name(f.name);
        switch (f.type) {
        case FieldType::Text:
            j[name] = U(f.Text(d));
            break;
        case FieldType::Int:
            j[name] = f.Int(d);
            break;
        case FieldType::Bool:
            j[name] = f.Bool(d);
            break;
        case FieldType::Real:
        case FieldType::Date:
            j[name] = f.Real(d);
            break;
        }
    }
    j["Text"] = U(d.TextOrEmpty());
    return j;
}

namespace {

// A JSON string as the library writes it without ASCII escaping: quote, backslash and the
// control characters escaped, everything else (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

void AppendKey(std::string& out, std::string_view name) {
    AppendJsonString(out, name);
    out.push_back(':');
}

} // namespace

// A comma follows every table field, including the last one, because the "Text" member always
// comes after them. Empty texts skip the code page conversion. The utf8 buffer is reused across
// fields.
void AppendArticleJson(std::string& out, const TDaten& d) {
    out.push_back('{');
    std::string utf8;
    for (const ArticleField& f : ArticleFields()) {
        AppendKey(out, f.name);
        switch (f.type) {
        case FieldType::Text:
            if (f.Text(d).empty()) {
                out += "\"\"";
            } else {
                utf8 = U(f.Text(d));
                AppendJsonString(out, utf8);
            }
            break;
        case FieldType::Int:
            out += std::to_string(f.Int(d));
            break;
        case FieldType::Bool:
            out += f.Bool(d) ? "true" : "false";
            break;
        case FieldType::Real:
        case FieldType::Date:
            // Reals and dates go through the library so their number form matches ArticleToJson;
            // for example, 1.0 is written "1.0", not "1".
            out += ordered_json(f.Real(d)).dump();
            break; // the library's number form
        }
        out.push_back(',');
    }
    AppendKey(out, "Text");
    AppendJsonString(out, U(d.TextOrEmpty()));
    out.push_back('}');
}

// head receives every member CollectionToJson reads except the articles. A member added to
// CollectionToJson must also be copied here, or the streamed text loses it.
void WriteCollectionJson(std::ostream& out, const Collection& c, std::string_view signature, bool isTemplate,
                         int categoriesRepaired, bool damaged, const ordered_json* companion) {
    // Everything before the articles is small: the library writes it, without its closing brace.
    Collection head;
    head.version = c.version;
    head.protectionMode = c.protectionMode;
    head.currency = c.currency;
    head.gauge = c.gauge;
    head.gaugeIndex = c.gaugeIndex;
    head.MittelleiterAktiv = c.MittelleiterAktiv;
    head.SammlerkatalogAktiv = c.SammlerkatalogAktiv;
    head.wishFilter = c.wishFilter;
    head.highestItemNumber = c.highestItemNumber;
    head.allArticlesLayout = c.allArticlesLayout;
    head.categories = c.categories;
    head.currentCategory = c.currentCategory;
    head.equalLayout = c.equalLayout;
    head.sortKeys = c.sortKeys;
    std::string text = CollectionToJson(head, signature, isTemplate, categoriesRepaired, damaged).dump();
    // The compact dump ends with "articles":[]} because "articles" is the last member. Dropping
    // two characters leaves "articles":[ open for the streamed articles.
    text.resize(text.size() - std::string_view("]}").size()); // keeps the opening of the empty article list
    out << text;
    text.clear();
    // A comma goes before each article except the first. The buffer is flushed to the stream
    // whenever it reaches 65536 bytes (1 << 16), which bounds the memory used.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        if (a != c.articles.First()) text.push_back(',');
        AppendArticleJson(text, *a);
        if (text.size() >= (1u << 16)) {
            out << text;
            text.clear();
        }
    }
    text += "]";
    // The companion becomes a member after "articles" and before the closing brace.
    // CollectionToJson itself never writes it.
    if (companion) text += ",\"companion\":" + companion->dump();
    text += "}";
    out << text;
}

// "articles" must stay the last member, because WriteCollectionJson cuts the dump just inside that
// empty list. The password is not written.
ordered_json CollectionToJson(const Collection& c, std::string_view signature, bool isTemplate,
                              int categoriesRepaired, bool damaged) {
    ordered_json j;
    j["signature"] = std::string(signature);
    j["version"] = c.version;
    j["template"] = isTemplate;
    j["protection"] = c.protectionMode;
    j["currency"] = U(c.currency);
    j["gauge"] = U(c.gauge);
    j["gaugeIndex"] = c.gaugeIndex;
    j["MittelleiterAktiv"] = c.MittelleiterAktiv;
    j["SammlerkatalogAktiv"] = c.SammlerkatalogAktiv;
    j["wishFilter"] = static_cast<int32_t>(c.wishFilter);
    j["highestItemNumber"] = c.highestItemNumber;
    j["allArticlesLayout"] = LayoutToJson(c.allArticlesLayout);
    ordered_json cats = ordered_json::array();
    for (const TKategorie& k : c.categories) cats.push_back(CategoryToJson(k));
    j["categories"] = cats;
    j["currentCategory"] = c.currentCategory;
    j["equalLayout"] = c.equalLayout;
    j["sortKeys"] = {c.sortKeys[0], c.sortKeys[1], c.sortKeys[2]};
    j["categoriesRepaired"] = categoriesRepaired;
    j["damaged"] = damaged;
    ordered_json arts = ordered_json::array();
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) arts.push_back(ArticleToJson(*a));
    j["articles"] = arts;
    return j;
}

// If an exception is thrown partway, c keeps whatever was filled in before it. Categories and
// articles are appended to what c already holds.
std::vector<std::string> CollectionFromJson(const json& j, Collection& c) {
    if (!j.is_object()) throw std::runtime_error("the JSON text must be an object");
    std::vector<std::string> notes;
    TextTaker take;
    std::size_t articles = 0;
    // A missing version defaults to 250.
    c.version = j.value("version", static_cast<int16_t>(250));
    if (j.contains("password")) c.SetPassword(take(j["password"], "password"));
    if (j.contains("currency")) c.currency = take(j["currency"], "currency");
    if (j.contains("gauge")) c.gauge = take(j["gauge"], "gauge");
    // Password, currency and gauge are all reported as "The collection".
    take.Report("The collection", notes);
    // gaugeIndex is derived from the gauge text. The "gaugeIndex" member written by
    // CollectionToJson is never read.
    c.gaugeIndex = GaugeIndexOf(c.gauge);
    c.MittelleiterAktiv = j.value("MittelleiterAktiv", false);
    c.SammlerkatalogAktiv = j.value("SammlerkatalogAktiv", false);
    // Missing means -2. Only the three WishFilter values are accepted.
    c.wishFilter = static_cast<WishFilter>(j.value("wishFilter", -2));
    if (c.wishFilter != WishFilter::All && c.wishFilter != WishFilter::OnlyWishModels &&
        c.wishFilter != WishFilter::NoWishModels)
        throw std::runtime_error("wishFilter is -2, 0 or -1");
    c.highestItemNumber = j.value("highestItemNumber", 0);
    if (j.contains("allArticlesLayout")) c.allArticlesLayout = LayoutFromJson(j["allArticlesLayout"]);
    if (j.contains("categories"))
        for (const json& jk : j["categories"]) {
            TKategorie k;
            CategoryFromJson(jk, k, take);
            c.categories.push_back(std::move(k));
            // The category is numbered by c.categories.size() after the push, so counting starts
            // at 1 when c had no categories before.
            take.Report("Category " + std::to_string(c.categories.size()), notes);
        }
    // A missing value defaults to kAllCategories.
    c.currentCategory = j.value("currentCategory", kAllCategories);
    c.equalLayout = j.value("equalLayout", false);
    if (j.contains("sortKeys"))
        for (std::size_t i = 0; i < 3 && i < j["sortKeys"].size(); ++i)
            c.sortKeys[i] = j["sortKeys"][i].get<int32_t>();
    if (j.contains("articles"))
        for (const json& ja : j["articles"]) {
            TDaten& a = *c.AppendArticle();
            ArticleFromJson(ja, a, take);
            // The note names the trimmed inventory number when there is one, such as "Article 4
            // (inventory number 12)". Articles are counted from 1.
            const std::string item = Trim(Cp1252ToUtf8(a.Inventarnummer));
            take.Report("Article " + std::to_string(++articles) +
                            (item.empty() ? std::string() : " (inventory number " + item + ")"),
                        notes);
        }
    // The derived marks and extra captions are rebuilt only after every category and article is in
    // place.
    c.RecomputeMarks();
    c.RecomputeExtraCaptions();
    return notes;
}

} // namespace kv::cli
