/*
 * Turns a delimited text or CSV file into articles appended to a collection, in stages that share
 * one Data block. Parse splits the bytes into records with Records, picks the separator and maps
 * each header name to an element, by name or else by an extra-field caption, keeping samples of
 * the unknown columns. AskColumns, CheckDates (or SetDateOrder then ReadRows), AskCategories and
 * Apply must follow in that order. ReadRows fills ImportedRows through RowReader, and
 * AskCategories resolves their categories through CategoryResolver. Only Apply changes the
 * collection, and ImportArticles and RunTextImport run the stages in this order.
 */
#include "core/exchange/TextImport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>

#include "core/exchange/ImportChecks.h"
#include "core/exchange/ImportDates.h"
#include "core/exchange/TextColumns.h"
#include "core/fileio/RegularFile.h"
#include "core/records/InventoryNumbers.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/text/DecimalInput.h"
#include "core/view/CellFormatter.h"

namespace kv {

namespace {

// The UTF-8 byte-order mark; a file starting with it is read as CSV, and the mark is skipped
// before records are split.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Parse looks for samples of an unknown column in at most this many data lines after the header.
constexpr std::size_t kSampleSearchLines = 100;

// Drops every byte up to 0x20 (space and control characters) from both ends; the unsigned cast
// keeps bytes of 0x80 and above. "\t 12 \r" gives "12", and an all-blank view gives an empty
// string.
std::string TrimControls(std::string_view v) {
    std::size_t b = 0, e = v.size();
    while (b < e && static_cast<unsigned char>(v[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(v[e - 1]) <= 0x20) --e;
    return std::string(v.substr(b, e - b));
}

// The records of a file as spans of its bytes, with the line each starts on: lines of a text
// file, or CSV records (which may hold line breaks inside quotes). A file with carriage returns
// only has those as its line ends. A CSV line whose quote is never closed would swallow the rest of
// the file: that one line is left out and named in `problems`, and reading goes on after it.
struct RecordList {
    // Views into the bytes given to Records, so they are only valid while those bytes live.
    std::vector<std::string_view> records;
    // Parallel to `records`: the 1-based file line each record starts on, which is what problems
    // name.
    std::vector<std::size_t> lines;
};

// The loop may collect `limit + 1` records, because it still runs at size == limit. Parse passes
// maxLines + 1, so a header plus more than maxLines data lines yields maxLines + 2 records, which
// Parse refuses. Lines dropped for an unclosed quote go to `problems` only when it is given.
RecordList Records(std::string_view bytes, bool csv, std::size_t limit, ImportProblems* problems = nullptr) {
    RecordList out;
    // The character that ends lines in this file as LineEndOf finds it. A '\r' left before it is
    // cut from each record below.
    const char lineEnd = LineEndOf(bytes);
    std::size_t pos = 0, line = 1;
    while (pos < bytes.size() && out.records.size() <= limit) {
        // `breaks` counts the line ends inside quotes, so the next record's starting line stays
        // right.
        std::size_t end = pos, breaks = 0;
        if (csv) {
            // A quote opens a field only at its start, and the closing quote is followed by a
            // separator or the line's end; anything else means a quote that was never closed.
            // The scan jumps from quote to quote and line end to line end.
            const char stops[] = {'"', lineEnd};
            // The view has an explicit length of two, because `stops` is not NUL-terminated.
            const std::string_view unquotedStops(stops, 2);
            bool quoted = false, broken = false;
            // Any of ',', ';' or tab counts as a field boundary here, because Records runs before
            // the separator is known.
            auto fieldStartAt = [&](std::size_t at) {
                return at == pos || bytes[at - 1] == ',' || bytes[at - 1] == ';' || bytes[at - 1] == '\t';
            };
            while (end < bytes.size()) {
                if (quoted) {
                    // Inside quotes the scan jumps to the next quote and counts the line ends it
                    // passes over.
                    std::size_t q = bytes.find('"', end);
                    if (q == std::string_view::npos) q = bytes.size();
                    breaks += static_cast<std::size_t>(
                        std::count(bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(q), lineEnd));
                    end = q;
                    // The file ended inside quotes: `quoted` stays true and the line is dropped
                    // below.
                    if (end >= bytes.size()) break;
                    // A doubled quote is an escaped quote and keeps the field quoted.
                    if (end + 1 < bytes.size() && bytes[end + 1] == '"') {
                        end += 2;
                        continue;
                    }
                    quoted = false;
                    // A closing quote at the very end of the bytes counts as followed by a line
                    // end.
                    const char next = end + 1 < bytes.size() ? bytes[end + 1] : lineEnd;
                    // '\r' is accepted so that CRLF files, whose line end is '\n', close a field
                    // right before their line end.
                    if (next != ',' && next != ';' && next != '\t' && next != '\r' && next != lineEnd) {
                        broken = true;
                        break;
                    }
                    ++end;
                } else {
                    // Outside quotes only a quote or a line end can change anything, so the scan
                    // jumps between them.
                    end = bytes.find_first_of(unquotedStops, end);
                    if (end == std::string_view::npos) end = bytes.size();
                    if (end >= bytes.size() || bytes[end] == lineEnd) break;
                    quoted = fieldStartAt(end); // a quote inside a field is an ordinary character
                    ++end;
                }
            }
            // Only the physical line holding the opening quote is skipped, up to its first line
            // end. The next line is read as a fresh record, even if it held the rest of the quoted
            // text, and the line counter advances by one.
            if (quoted || broken) {
                end = bytes.find(lineEnd, pos);
                if (end == std::string_view::npos) end = bytes.size();
                if (problems) {
                    problems->Add(
                        line,
                        "Line " + std::to_string(line) +
                            ": a quote opened in this line is never closed; the line was not imported.");
                    ++problems->rowsDropped;
                }
                // When `end` is the size, `pos` passes it and the outer loop stops.
                pos = end + 1;
                ++line;
                continue;
            }
        } else {
            end = bytes.find(lineEnd, pos);
            if (end == std::string_view::npos) end = bytes.size();
        }
        std::string_view rec = bytes.substr(pos, end - pos);
        // Removes the '\r' of a CRLF line end; in a file that ends lines with '\r' alone, the line
        // end is never part of the record.
        if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
        out.records.push_back(rec);
        out.lines.push_back(line);
        line += breaks + 1;
        pos = end + 1;
    }
    return out;
}

// The fields of one record, at most `maxFields` of them.
void Fields(std::string_view rec, bool csv, char sep, std::size_t maxFields, std::vector<std::string>& out) {
    // Plain text splits on every separator with no quoting, trimming or conversion. "a\tb\t" gives
    // "a", "b" and "" (a trailing separator makes an empty last field), and an empty record gives
    // one empty field.
    out.clear();
    if (!csv) {
        std::size_t pos = 0;
        while (out.size() < maxFields) {
            std::size_t end = rec.find(sep, pos);
            if (end == std::string_view::npos) {
                out.emplace_back(rec.substr(pos));
                break;
            }
            out.emplace_back(rec.substr(pos, end - pos));
            pos = end + 1;
        }
        return;
    }
    // Runs of ordinary characters are taken whole; a quote opens a field only at its start.
    std::string field;
    std::size_t i = 0;
    auto push = [&] {
        // Each CSV field is converted from UTF-8 to the program's code page (CP-1252) as it is
        // pushed.
        if (out.size() < maxFields) out.push_back(Utf8ToCp1252(field));
        field.clear();
    };
    while (out.size() < maxFields) {
        // Only a quote at the field's start opens quoting; after the closing quote, any text up to
        // the separator is appended. `"a""b"x,c` gives `a"bx` and `c`.
        if (i < rec.size() && rec[i] == '"') {
            ++i;
            for (;;) {
                std::size_t q = rec.find('"', i);
                if (q == std::string_view::npos) q = rec.size();
                field.append(rec.substr(i, q - i));
                i = q;
                // A quote never closed takes the rest of the record.
                if (i >= rec.size()) break;
                if (i + 1 < rec.size() && rec[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                ++i; // the closing quote
                break;
            }
        }
        std::size_t end = rec.find(sep, i);
        if (end == std::string_view::npos) end = rec.size();
        field.append(rec.substr(i, end - i));
        push();
        // No separator left means this was the last field. "a," still gives two fields, the second
        // empty.
        if (end >= rec.size()) return;
        i = end + 1;
    }
}

// Extra-field columns named by a category's caption, as an export whose view shows captions
// writes them: the first extra field carrying the caption that no earlier column took.
class ExtraCaptionColumns {
public:
    // Keeps a reference, so the categories must outlive this object; Parse passes the plan's own
    // copy.
    explicit ExtraCaptionColumns(const std::vector<TKategorie>& categories) : categories_(categories) {}

    // Searches the extra-field slots in order, across all categories, for an unused slot whose
    // caption matches the trimmed name without regard to case. Taking a slot marks it used, so a
    // second column with the same caption maps to the next slot carrying that caption. A blank
    // name or a caption nobody carries gives -1.
    int ElementOf(const std::string& name) {
        const std::string wanted = Trim(name);
        if (wanted.empty()) return -1;
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (used_[i]) continue;
            for (const TKategorie& k : categories_)
                if (EqualsIgnoringCase(Trim(k.ZusatzB[i]), wanted)) {
                    used_[i] = true;
                    // Slot i holds extra field i + 1, because extra field numbers start at 1.
                    return ElementOfExtra(static_cast<int>(i + 1));
                }
        }
        return -1;
    }

private:
    // A linear search for the element whose column is extra field `n`; -1 when no element has one.
    static int ElementOfExtra(int n) {
        for (int e = 0; e < kTextColumnCount; ++e)
            if (const TextColumn* col = ColumnOfElement(e);
                col && col->kind == ColumnKind::Extra && col->extra == n)
                return e;
        return -1;
    }

    const std::vector<TKategorie>& categories_;
    // One flag per extra-field slot, all false at first.
    std::array<bool, kExtraFieldCount> used_{};
};

// One line of the file as the article it becomes, before it is appended to the collection.
struct ImportedRow {
    TDatenFelder fields;
    std::string text;     // the text block
    std::string category; // the category's text in the file
    // A 1-based index into the categories, set by AskCategories, and 0 until then.
    int32_t kategorie = 0;
};

// Reads the values of a line into its article.
class RowReader {
public:
    // Keeps references to the settings and the result, so both must outlive the reader. Problems
    // and failed dates are written into `r`.
    RowReader(const ImportSettings& s, ImportResult& r, DateOrder order) : s_(s), r_(r), order_(order) {}

    // The line the next article comes from, for the problems it names.
    void SetLine(std::size_t line) { line_ = line; }

    // CSV values are taken as Fields left them, and plain-text values are trimmed of blanks. An
    // element with no column, or one past kLastFieldElement, goes to the text block. In CSV, the
    // text column itself is kept whole, and every other such value is appended as a line ending in
    // CRLF. Empty values there are dropped.
    void Store(TDatenFelder& a, int element, std::string_view raw) {
        const std::string value = r_.csv ? std::string(raw) : TrimControls(raw);
        const TextColumn* col = ColumnOfElement(element);
        if (!col || element > kLastFieldElement) {
            if (value.empty()) return;
            if (r_.csv && col && col->kind == ColumnKind::TextBlock) {
                csvText_ = value; // the text column itself, exactly as written
                return;
            }
            text_ += value;
            text_ += "\r\n";
            return;
        }
        switch (col->kind) {
        case ColumnKind::Text:
        case ColumnKind::Picture:
            a.*col->text = value;
            break;
        case ColumnKind::CategoryName:
        case ColumnKind::CategoryNumber:
            categoryText_ = value;
            break;
        case ColumnKind::Whole:
        case ColumnKind::Circulation:
            // A value that is no whole number stores 0, and WholeValueProblem gives the text
            // reported for it.
            a.*col->whole = ParseWholeInteger(value).value_or(0);
            Problem(*col, WholeValueProblem(value));
            break;
        case ColumnKind::Decimal: {
            // The value goes through the file's fixed separators first, then the program's own
            // normalising. CheckDecimalValue may replace the number and name a problem.
            const std::string text = DecimalText(value);
            a.*col->real = ReadDecimalText(NormaliseDecimalText(text));
            const NumberCheck check = CheckDecimalValue(text, a.*col->real);
            a.*col->real = check.value;
            Problem(*col, check.problem);
            break;
        }
        // Values in these columns are read but not stored.
        case ColumnKind::Total:
        case ColumnKind::Increase:
            break;
        case ColumnKind::Date:
        case ColumnKind::DateOnly:
            a.*col->real = Date(value);
            break;
        case ColumnKind::Flag:
            // A flag is set only for an exact, case-sensitive match of the column's flag text; an
            // empty or missing value clears it.
            a.*col->flag = value == col->flagText;
            break;
        case ColumnKind::Lieferbar:
            // Any value other than empty or "-" counts as available.
            a.Lieferbar = !value.empty() && value != "-";
            break;
        case ColumnKind::Kinematik:
            // True only for "k" or "K"; a CSV value keeps any surrounding blanks, and then it does
            // not match.
            a.Kinematik = AsciiUpperCase(value) == "K";
            break;
        case ColumnKind::Condition:
            StoreCondition(a, *col, value);
            break;
        case ColumnKind::Extra:
            // Extra fields are numbered from 1 and stored from index 0.
            a.Zusatz[static_cast<std::size_t>(col->extra - 1)] = value;
            break;
        case ColumnKind::TextBlock:
            break;
        }
    }

    // Must be called before each article's values are stored, because EndArticle moves from these
    // members.
    void BeginArticle() {
        text_.clear();
        csvText_.clear();
        categoryText_.clear();
    }

    // The CSV text column comes first, then the collected text lines, with a CRLF between them
    // unless the first already ends in one. "note" and "x\r\n" give "note\r\nx\r\n".
    void EndArticle(ImportedRow& row) {
        std::string text = std::move(csvText_);
        if (!text_.empty()) {
            if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0))
                text += "\r\n";
            text += text_;
        }
        row.text = std::move(text);
        row.category = std::move(categoryText_);
    }

private:
    // The amount as the program's own reader takes it: with separators given for the file, they
    // become the point and nothing.
    std::string DecimalText(const std::string& v) const {
        // Without fixed separators the value goes on unchanged to NormaliseDecimalText. With
        // decimal ',' and thousands '.', "1.234,5" becomes "1234.5".
        if (!s_.fixedNumberSeparators) return v;
        std::string plain;
        for (char ch : v) {
            if (s_.thousandSeparator != '\0' && ch == s_.thousandSeparator) continue;
            plain += ch == s_.decimalSeparator ? '.' : ch;
        }
        return plain;
    }

    // A condition by its name, or by its number as the export writes conditions without a name.
    void StoreCondition(TDatenFelder& a, const TextColumn& col, const std::string& value) {
        // Names are compared without regard to case but untrimmed, up to the first empty name
        // ConditionName gives.
        for (int32_t z = 0; !ConditionName(z).empty(); ++z)
            if (EqualsIgnoringCase(ConditionName(z), value)) {
                a.Zustand = z;
                return;
            }
        // A blank value leaves the condition as the fields already hold it.
        if (Trim(value).empty()) return;
        // A number is stored as written.
        if (const std::optional<int32_t> z = ParseWholeInteger(Trim(value))) {
            a.Zustand = *z;
            return;
        }
        // Only the first 40 characters of the value go into the message, and Zustand is not set
        // here.
        Problem(col, "\"" + value.substr(0, 40) + "\" is no condition and was read as \"" +
                         std::string(ConditionName(0)) + "\"");
    }

    void Problem(const TextColumn& col, const std::optional<std::string>& what) {
        if (!what) return;
        // When the problem list does not want this line, the problem is only counted.
        if (!r_.problems.Wants(line_)) {
            ++r_.problems.count;
            return;
        }
        r_.problems.Add(line_, "Line " + std::to_string(line_) + ", column \"" + std::string(col.header) +
                                   "\": " + *what + ".");
    }

    double Date(const std::string& v) {
        // A text meaning "no date" is no failure; any other unreadable date stores kNoDate and
        // sets datesFailed, which TellImportOutcome reports once.
        if (IsNoDateText(v)) return kNoDate;
        std::optional<double> d = ReadTextDate(v, order_);
        if (!d) {
            r_.datesFailed = true;
            return kNoDate;
        }
        return *d;
    }

    const ImportSettings& s_;
    ImportResult& r_;
    DateOrder order_;
    // 0 until SetLine names the article's line.
    std::size_t line_ = 0;
    std::string text_, csvText_, categoryText_;
};

// The category of each article, asked for when its text names none of the collection's; an
// answer gives the chosen category that text for the rest of the import.
class CategoryResolver {
public:
    // `names_` is a working copy of the category names that answers may rename; the collection's
    // categories are not touched.
    CategoryResolver(const std::vector<TKategorie>& categories, ImportDialogs& dialogs, ImportResult& r)
        : categories_(categories), dialogs_(dialogs), r_(r) {
        names_.reserve(categories.size());
        for (const TKategorie& k : categories) names_.push_back(k.Name);
    }

    // A caseless match on the working names gives the 1-based index. An empty name never matches,
    // so unless categories are ignored, every article without category text is asked about.
    int32_t Resolve(const std::string& name, const TDatenFelder& a) {
        if (!name.empty())
            for (std::size_t i = 0; i < names_.size(); ++i)
                if (EqualsIgnoringCase(names_[i], name)) return static_cast<int32_t>(i + 1);
        // Once the user chose to ignore categories, each unmatched article goes to "Without
        // category" without a question.
        if (ignore_) return WithoutCategory();
        CategoryQuestion q;
        q.unknownName = name;
        q.railway = a.Bahngesell;
        q.description = a.Beschreibung;
        q.names = &names_;
        const CategoryAnswer answer = dialogs_.ChooseCategory(q);
        if (answer.ignoreCategories) {
            ignore_ = true;
            return WithoutCategory();
        }
        if (answer.index >= 0 && static_cast<std::size_t>(answer.index) < names_.size()) {
            // The chosen entry takes this text, so later articles with the same text match without
            // asking. An empty text renames nothing.
            if (!name.empty()) names_[static_cast<std::size_t>(answer.index)] = name;
            return answer.index + 1;
        }
        // Closed without a choice: the article still gets a category every view can show.
        return WithoutCategory();
    }

    // Whether "Without category" is to be added to the collection.
    bool AddsWithout() const { return addsWithout_; }

private:
    // "Without category": the collection's own, or the one the import adds after the others.
    int32_t WithoutCategory() {
        // Counts every article placed here, whether the category already exists or is added.
        ++r_.withoutCategory;
        for (std::size_t i = 0; i < categories_.size(); ++i)
            if (EqualsIgnoringCase(categories_[i].Name, kWithoutCategory)) return static_cast<int32_t>(i + 1);
        // The category is added only once. Its name joins the working names, so a later text
        // "Without category" matches it at the same index.
        if (!addsWithout_) {
            addsWithout_ = true;
            names_.push_back(kWithoutCategory);
            r_.newCategories.push_back(kWithoutCategory);
        }
        // The index after all existing categories, which matches the KatNummer Apply gives the
        // added category, as long as the collection's categories are still the plan's copy.
        return static_cast<int32_t>(categories_.size() + 1);
    }

    const std::vector<TKategorie>& categories_;
    ImportDialogs& dialogs_;
    ImportResult& r_;
    std::vector<std::string> names_;
    bool ignore_ = false;
    bool addsWithout_ = false;
};

} // namespace

// "a;b;c" gives ';', "a\tb" gives tab, "a;b,c" gives ',' because a single ';' next to a comma does
// not count. Two or more tabs win over any number of semicolons.
char DetectSeparator(std::string_view firstLine) {
    const auto tabs = std::count(firstLine.begin(), firstLine.end(), '\t');
    const auto semicolons = std::count(firstLine.begin(), firstLine.end(), ';');
    if (tabs > 1) return '\t';
    if (semicolons > 1) return ';';
    // A file of two columns has a single separator in its first line.
    if (tabs == 1) return '\t';
    if (semicolons == 1 && firstLine.find(',') == std::string_view::npos) return ';';
    return ',';
}

bool IsCsvUtf8(std::string_view bytes) {
    // substr keeps this correct for inputs shorter than the mark.
    return bytes.substr(0, kBom.size()) == kBom;
}

// The separator is always ',' here, and each record keeps at most kTextColumnCount fields,
// converted to CP-1252 by Fields.
std::vector<std::vector<std::string>> SplitCsv(std::string_view bytes, std::size_t maxRecords) {
    if (IsCsvUtf8(bytes)) bytes.remove_prefix(kBom.size());
    std::vector<std::vector<std::string>> out;
    for (std::string_view rec : Records(bytes, true, maxRecords).records) {
        // Records may return one record more than asked; this keeps exactly `maxRecords`, and none
        // when it is 0.
        if (out.size() >= maxRecords) break;
        out.emplace_back();
        Fields(rec, true, ',', kTextColumnCount, out.back());
    }
    return out;
}

namespace {
constexpr const char* kImportProgress = "Import text. Done:";
// Progress is updated every 256 rows.
constexpr std::size_t kRowsPerStep = 256;
// Files are read in chunks of 64 KiB (65536 bytes), one progress step each.
constexpr std::size_t kBytesPerStep = std::size_t{1} << 16;
constexpr const char* kImportTooLarge = "The file is too large to be imported.";
} // namespace

struct TextImportPlan::Data {
    std::vector<TKategorie> categories;
    ImportSettings s;
    ImportResult r;
    std::string bytes;
    RecordList list;
    std::vector<std::vector<std::string>> samples; // per column: the first values of an unknown one
    // Parallel to `samples` and to the result's columns.
    std::vector<bool> unknown;                     // per column: its name named no element
    DateOrder order = DateOrder::YearMonthDay;
    bool rowsRead = false;
    // Copied from the resolver, so Apply knows to add "Without category".
    bool addsWithout = false;
    std::vector<ImportedRow> rows; // in the order they are appended: the file's last line first
};

TextImportPlan::TextImportPlan(std::vector<TKategorie> categories, ImportSettings s)
    : d_(std::make_unique<Data>()) {
    d_->categories = std::move(categories);
    d_->s = std::move(s);
}

TextImportPlan::~TextImportPlan() = default;

ImportResult& TextImportPlan::Result() {
    return d_->r;
}

bool TextImportPlan::RowsRead() const {
    return d_->rowsRead;
}

std::string TextImportPlan::ReadFile(RegularFileReader& in, const ImportSettings& s, ProgressSink* progress) {
    // Checked before reading and again while reading, in case the file grows.
    if (in.Size() > s.maxBytes) throw EImportRefused(kImportTooLarge);
    ProgressScope shown(progress, kImportProgress);
    // One step per 64 KiB chunk plus one, so a file smaller than a chunk still shows a total of 1.
    shown.Total(static_cast<long long>(in.Size() / kBytesPerStep + 1));
    std::string bytes;
    try {
        std::vector<char> buf(kBytesPerStep);
        while (const std::size_t n = in.Read(buf.data(), buf.size())) {
            // `bytes.size()` never exceeds maxBytes here, so the subtraction cannot wrap.
            if (n > s.maxBytes - bytes.size()) throw EImportRefused(kImportTooLarge);
            bytes.append(buf.data(), n);
            shown.Step();
        }
    } catch (const EReadError&) {
        throw EImportRefused(kImportReadError1);
    }
    return bytes;
}

bool TextImportPlan::Parse(std::string bytes, ProgressSink* progress) {
    Data& d = *d_;
    ImportResult& r = d.r;
    if (bytes.size() > d.s.maxBytes) throw EImportRefused(kImportTooLarge);
    ProgressScope shown(progress, kImportProgress);
    d.bytes = std::move(bytes);
    std::string_view view = d.bytes;
    // A byte-order mark or the quoted-fields setting makes the file CSV; CheckImportIsText gets
    // the bytes with the mark still in place.
    r.csv = IsCsvUtf8(view) || d.s.quotedFields;
    CheckImportIsText(view, r.csv);
    if (IsCsvUtf8(view)) view.remove_prefix(kBom.size());
    // The limit lets exactly one record more than header plus maxLines come back, which the size
    // check below refuses.
    d.list = Records(view, r.csv, d.s.maxLines + 1, &r.problems);
    ThrowIfCancelled(progress);
    const std::vector<std::string_view>& records = d.list.records;
    // Nothing to import when the bytes hold no record, for example an empty file or one holding
    // only the byte-order mark.
    if (records.empty()) return false;
    if (records.size() > d.s.maxLines + 1)
        throw EImportRefused("The file holds more than " + std::to_string(d.s.maxLines) +
                             " lines and is not imported. Please split it into smaller files.");
    if (r.csv) {
        // Separators inside quoted header fields do not count.
        std::string unquoted;
        bool quoted = false;
        // Quotes toggle a flag and only characters outside quotes are kept. From `"a;b",c` only
        // `,c` is left, so ',' is picked.
        for (char ch : records[0]) {
            if (ch == '"')
                quoted = !quoted;
            else if (!quoted)
                unquoted += ch;
        }
        r.separator = DetectSeparator(unquoted);
    } else {
        r.separator = DetectSeparator(records[0]);
    }

    std::vector<std::string> header;
    Fields(records[0], r.csv, r.separator, kTextColumnCount, header);
    ExtraCaptionColumns extras(d.categories);
    std::vector<std::string> values;
    d.samples.assign(header.size(), {});
    d.unknown.assign(header.size(), false);
    for (std::size_t i = 0; i < header.size(); ++i) {
        ImportedColumn col;
        // CSV names are kept as Fields left them, and plain-text names are trimmed.
        col.name = r.csv ? header[i] : TrimControls(header[i]);
        col.element = ElementByName(col.name);
        // A name no element has may still be an extra field's caption.
        if (col.element < 0) col.element = extras.ElementOf(col.name);
        if (col.element < 0) {
            // The samples come from the first lines only: a column that is empty or missing
            // there must not make every column search the whole file.
            std::vector<std::string>& samples = d.samples[i];
            const std::size_t searched = std::min(records.size(), kSampleSearchLines + 1);
            for (std::size_t line = 1; line < searched && samples.size() < 3; ++line) {
                // Only the first i + 1 fields are split. A line too short for this column gives no
                // sample, and at most three samples are kept.
                Fields(records[line], r.csv, r.separator, i + 1, values);
                if (values.size() > i) samples.push_back(TrimControls(values[i]));
            }
            d.unknown[i] = true;
        }
        r.columns.push_back(std::move(col));
    }
    return true;
}

void TextImportPlan::AskColumns(ImportDialogs& dialogs) {
    Data& d = *d_;
    for (std::size_t i = 0; i < d.r.columns.size(); ++i) {
        if (!d.unknown[i]) continue;
        ImportedColumn& col = d.r.columns[i];
        col.asked = true;
        // The dialog is shown the column's name and its samples; an element it gives outside the
        // known range becomes -1, so the values go to the text.
        col.element = dialogs.ChooseElement(col.name, d.samples[i]);
        if (col.element >= kTextColumnCount) col.element = -1;
    }
}

std::optional<DateOrderQuestion> TextImportPlan::CheckDates(ProgressSink* progress) {
    Data& d = *d_;
    const ImportResult& r = d.r;
    const std::vector<std::string_view>& records = d.list.records;
    // Every date column is read whole first: its order is settled before anything is stored.
    d.order = NumericDateOrder(d.s.shortDateFormat).value_or(DateOrder::YearMonthDay);
    std::vector<std::size_t> dateColumns;
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
        const TextColumn* col = ColumnOfElement(r.columns[i].element);
        // Only columns stored as article fields count, the same limit Store applies.
        if (col && r.columns[i].element <= kLastFieldElement &&
            (col->kind == ColumnKind::Date || col->kind == ColumnKind::DateOnly))
            dateColumns.push_back(i);
    }
    if (!dateColumns.empty()) {
        ProgressScope shown(progress, kImportProgress);
        shown.Total(static_cast<long long>(records.size()));
        DateOrderCheck check(d.s.shortDateFormat);
        std::vector<std::string> values;
        for (std::size_t line = 1; line < records.size(); ++line) {
            if (line % kRowsPerStep == 0) shown.Position(static_cast<long long>(line));
            const std::string_view rec = records[line];
            if (rec.empty()) continue;
            if (r.csv) {
                // `dateColumns` is ascending, so splitting up to its last entry covers every date
                // column.
                Fields(rec, true, r.separator, dateColumns.back() + 1, values);
                for (std::size_t i : dateColumns)
                    if (i < values.size()) check.Add(i, r.columns[i].name, values[i]);
                continue;
            }
            // Plain text: the fields are looked at where they are, nothing is copied.
            std::size_t field = 0, pos = 0, next = 0;
            for (std::size_t i : dateColumns) {
                // `field` and `pos` carry over between date columns, so each separator is passed
                // once. A position past the end marks a line too short for this column.
                for (; field < i && pos <= rec.size(); ++field) {
                    const std::size_t sep = rec.find(r.separator, pos);
                    pos = sep == std::string_view::npos ? rec.size() + 1 : sep + 1;
                }
                if (pos > rec.size()) break;
                next = rec.find(r.separator, pos);
                check.Add(i, r.columns[i].name,
                          rec.substr(pos, next == std::string_view::npos ? next : next - pos));
            }
        }
        // With a question, the rows stay unread: the caller must give the order with SetDateOrder
        // and then call ReadRows.
        if (std::optional<DateOrderQuestion> q = check.Question()) return q;
    }
    ReadRows(progress);
    return std::nullopt;
}

void TextImportPlan::SetDateOrder(DateOrder order) {
    d_->order = order;
}

void TextImportPlan::ReadRows(ProgressSink* progress) {
    Data& d = *d_;
    ImportResult& r = d.r;
    const std::vector<std::string_view>& records = d.list.records;
    ProgressScope shown(progress, kImportProgress);
    shown.Total(static_cast<long long>(records.size()));
    RowReader reader(d.s, r, d.order);
    std::vector<std::string> values;
    d.rows.clear();
    // Parse returned true, so there is at least the header record.
    d.rows.reserve(records.size() - 1);
    // Runs from the last line to the header (excluded); the unsigned counter stops when it reaches
    // 0. The rows are kept last line first.
    for (std::size_t line = records.size() - 1; line >= 1; --line) {
        if (line % kRowsPerStep == 0) shown.Position(static_cast<long long>(records.size() - line));
        // Only a truly empty record is skipped; a line of blanks still becomes an article.
        if (records[line].empty()) continue; // an empty line is no article
        Fields(records[line], r.csv, r.separator, r.columns.size(), values);
        ImportedRow& row = d.rows.emplace_back();
        reader.BeginArticle();
        reader.SetLine(d.list.lines[line]);
        // Columns are stored from last to first, so when two columns map to the same field, the
        // leftmost one's value is the one kept. Missing trailing fields are stored as empty
        // values.
        for (std::size_t i = r.columns.size(); i-- > 0;)
            reader.Store(row.fields, r.columns[i].element,
                         i < values.size() ? std::string_view(values[i]) : std::string_view());
        reader.EndArticle(row);
    }
    d.rowsRead = true;
    // The file is no longer needed: the articles hold their values.
    d.list = {};
    std::string().swap(d.bytes);
}

void TextImportPlan::AskCategories(ImportDialogs& dialogs) {
    Data& d = *d_;
    CategoryResolver resolver(d.categories, dialogs, d.r);
    // Questions are asked in the rows' order, the file's last line first, which is the order Apply
    // appends them in.
    for (ImportedRow& row : d.rows) row.kategorie = resolver.Resolve(row.category, row.fields);
    d.addsWithout = resolver.AddsWithout();
}

void TextImportPlan::Apply(Collection& c) {
    Data& d = *d_;
    ImportResult& r = d.r;
    // Added after the existing categories with the number WithoutCategory already gave the
    // articles.
    if (d.addsWithout) {
        TKategorie k;
        k.Name = kWithoutCategory;
        k.Kurz = "---";
        k.Menueaufnahme = true;
        k.Buttonerz = true;
        k.KatNummer = static_cast<int32_t>(c.categories.size() + 1);
        k.Marke.Compute(k.Zellen);
        c.categories.push_back(std::move(k));
    }
    std::vector<TDaten*> unnumbered;
    for (ImportedRow& row : d.rows) {
        TDaten& a = *c.AppendArticle();
        // Only the field part of the new article is overwritten; the text and category are set
        // below.
        static_cast<TDatenFelder&>(a) = std::move(row.fields);
        a.EnsureText().Text = std::move(row.text);
        a.Kategorie = row.kategorie;
        // An item number that is blank after trimming counts as missing.
        if (Trim(a.Inventarnummer.view()).empty()) unnumbered.push_back(&a);
        ++r.articles;
    }
    d.rows.clear();
    d.rows.shrink_to_fit();
    if (!r.newCategories.empty()) c.RecomputeExtraCaptions();
    // The highest item number is computed with the file's numbers included, so new numbers follow
    // them.
    RecomputeHighestItemNumber(c);
    // A row without an item number gets the next one, as a new article does; in the order of the
    // file, after the numbers the file gives.
    for (auto it = unnumbered.rbegin(); it != unnumbered.rend(); ++it)
        (*it)->Inventarnummer = std::to_string(TakeNextItemNumber(c));
}

ImportResult ImportArticles(Collection& c, std::string_view bytes, ImportDialogs& dialogs,
                            const ImportSettings& s) {
    if (bytes.size() > s.maxBytes) throw EImportRefused(kImportTooLarge);
    TextImportPlan plan(c.categories, s);
    // A file with nothing to import returns the result with no articles appended.
    if (!plan.Parse(std::string(bytes), nullptr)) return std::move(plan.Result());
    plan.AskColumns(dialogs);
    if (std::optional<DateOrderQuestion> q = plan.CheckDates(nullptr)) {
        const std::optional<DateOrder> answer = dialogs.ChooseDateOrder(*q);
        if (!answer) {
            // Without an answer, nothing is appended, and the question is kept in the result.
            plan.Result().unsettledDates = std::move(q);
            return std::move(plan.Result());
        }
        plan.SetDateOrder(*answer);
        // The rows were not read yet, because CheckDates returned a question.
        plan.ReadRows(nullptr);
    }
    plan.AskCategories(dialogs);
    plan.Apply(c);
    // The result is moved out before the plan is destroyed.
    return std::move(plan.Result());
}

std::optional<ImportSettings> BeginTextImport(bool collectionOpenAndWritable,
                                              const std::filesystem::path& file, Prompter& prompter,
                                              const ImportSettings& settings) {
    ImportSettings s = settings;
    // The extension is compared without regard to case; the settings are changed only in the copy
    // returned.
    if (EqualsIgnoringCase(file.extension().string(), ".csv")) s.quotedFields = true;
    // The collection is checked before the user is asked anything.
    if (!collectionOpenAndWritable) {
        prompter.Tell(kImportNeedsCollection, MessageKind::Error);
        return std::nullopt;
    }
    if (prompter.Ask(kImportQuestion, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
        return std::nullopt;
    return s;
}

std::unique_ptr<RegularFileReader> OpenImportFile(const std::filesystem::path& file, const ImportSettings& s,
                                                  Prompter& prompter) {
    // Only a regular file is read: a named pipe or a device is refused at once, not waited for.
    std::unique_ptr<RegularFileReader> in;
    // Opening can throw ENotAFile, whose message is shown as is, or EReadError, which becomes the
    // second read error message.
    try {
        in = std::make_unique<RegularFileReader>(file);
    } catch (const ENotAFile& e) {
        prompter.Tell(e.what(), MessageKind::Error);
        return nullptr;
    } catch (const EReadError&) {
        prompter.Tell(kImportReadError2, MessageKind::Error);
        return nullptr;
    }
    // The size is checked before any byte is read, so the user hears at once.
    if (in->Size() > s.maxBytes) {
        prompter.Tell(kImportTooLarge, MessageKind::Error);
        return nullptr;
    }
    return in;
}

void TellImportOutcome(const ImportResult& r, Prompter& prompter) {
    if (r.datesFailed) prompter.Tell(kImportDatesFailed, MessageKind::Error);
    // Problems the list did not keep are in the count too, so they still bring the warning.
    if (r.problems.count > 0)
        prompter.Tell("Not everything in the file could be imported:\n" + r.problems.Summary(),
                      MessageKind::Warning);
}

std::optional<ImportResult> RunTextImport(Collection& c, bool collectionOpenAndWritable,
                                          const std::filesystem::path& file, Prompter& prompter,
                                          ImportDialogs& dialogs, const ImportSettings& settings) {
    const std::optional<ImportSettings> s =
        BeginTextImport(collectionOpenAndWritable, file, prompter, settings);
    if (!s) return std::nullopt;
    ImportResult r;
    try {
        std::string bytes;
        {
            // The reader lives only in this block, so the file is closed before the import runs.
            const std::unique_ptr<RegularFileReader> in = OpenImportFile(file, *s, prompter);
            if (!in) return std::nullopt;
            bytes = TextImportPlan::ReadFile(*in, *s, nullptr);
        }
        // An empty file ends the command without a message.
        if (bytes.empty()) return std::nullopt;
        r = ImportArticles(c, bytes, dialogs, *s);
    } catch (const EImportRefused& e) {
        prompter.Tell(e.what(), MessageKind::Error);
        return std::nullopt;
    }
    // No messages are shown when the date order was not given.
    if (r.unsettledDates) return std::nullopt; // the user chose not to import
    TellImportOutcome(r, prompter);
    return r;
}

} // namespace kv
