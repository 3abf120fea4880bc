/*
 * Turns the articles of a collection into the bytes of a delimited text file and writes them out.
 * ExportArticles writes the header line from the column table and then follows the stored article
 * chain. Stored texts go straight to LineWriter, while ValueWriter formats amounts, dates, flags
 * and computed values to suit the format. LineWriter keeps each value one field of one line, by
 * replacement in the text formats or by quoting in CSV, and ends each line with CR LF.
 */
#include "core/exchange/TextExport.h"

#include <charconv>
#include <cmath>

#include "core/exchange/TextColumns.h"
#include "core/fileio/FileIo.h"
#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DatePatterns.h"
#include "core/text/DateTime.h"
#include "core/text/NumberFormat.h"
#include "core/view/CellFormatter.h"

namespace kv {

// Comma and Csv both reach the final ',' through the break.
char SeparatorOf(ExchangeFormat f) {
    switch (f) {
    case ExchangeFormat::Tab:
        return '\t';
    case ExchangeFormat::Semicolon:
        return ';';
    case ExchangeFormat::Comma:
    case ExchangeFormat::Csv:
        break;
    }
    return ',';
}

// Every separator other than tab and ';', ',' included, is replaced by '.'.
char SeparatorReplacement(char separator) {
    switch (separator) {
    case '\t':
        return ' ';
    case ';':
        return ',';
    default:
        return '.';
    }
}

std::string CsvNumber(double value) {
    // Infinity and NaN have no text that reads back, so they are written as "0".
    if (!std::isfinite(value)) return "0";
    char buf[400];
    // Fixed notation without a precision gives the shortest digits that read back exactly, never
    // with an exponent: 0.1 gives "0.1" and 1e20 gives "100000000000000000000". The longest such
    // text of a double, a little over 320 characters, fits in 400 bytes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Negative zero would otherwise be written as "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string CsvDate(double date) {
    if (date == kNoDate || !std::isfinite(date)) return {};
    // The whole part is the day, the fraction (taken without its sign) the time of day: before
    // 30 December 1899 -1000.25 is day -1000 at 6 o'clock.
    const double day = std::trunc(date);
    int h = 0, m = 0, sec = 0;
    // For example, 10.4375 gives day 10 and a fraction of 0.4375, which is 10:30:00, so the date
    // is followed by "T10:30:00".
    DecodeTime(std::fabs(date - day), h, m, sec);
    // Midnight writes the date alone, which the import's ISO reading takes back as the same value.
    if (h == 0 && m == 0 && sec == 0) return FormatDate(day, kIsoDatePattern);
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", h, m, sec);
    return FormatDate(day, kIsoDatePattern) + buf;
}

namespace {

// An extra field's column goes by its caption, unless that is empty or the name of another column
// (the import would take it for that one).
std::string_view ExtraHeader(const ExportSettings& s, const TextColumn& col) {
    // extra is 1..11 for Extra columns, so this picks one of the eleven captions.
    const std::string& caption = s.extraCaptions[static_cast<std::size_t>(col.extra - 1)];
    const int named = ElementByName(Trim(caption));
    // The trimmed caption is looked up: "Price" names element 19, another column, so the header
    // falls back to "Extra n". A caption naming this very column is kept, and it is written
    // untrimmed. The test compares addresses, so col must come from TextColumns().
    if (Trim(caption).empty() || (named >= 0 && ColumnOfElement(named) != &col)) return col.header;
    return caption;
}

// One line of text-format values: the separator inside a value is replaced, and so are CR and
// LF, so that every value stays one field of one line.
class LineWriter {
public:
    // out_ is a reference, so the writer must not outlive the string it appends to.
    LineWriter(std::string& out, ExchangeFormat f)
        : out_(out), csv_(f == ExchangeFormat::Csv), sep_(SeparatorOf(f)) {}

    void Field(std::string_view value) {
        // Every field but the first of a line is preceded by the separator; End resets the count.
        if (count_++ > 0) out_ += sep_;
        if (csv_) {
            CsvField(value);
            return;
        }
        // In the text formats the separator becomes its replacement and CR or LF a blank: tab
        // format turns "a\tb" into "a b", and semicolon format turns "1;2" into "1,2".
        const char replacement = SeparatorReplacement(sep_);
        const char specials[] = {sep_, '\r', '\n'};
        const std::string_view special(specials, 3);
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = value.find_first_of(special, start);
            if (at == std::string_view::npos) {
                out_.append(value.substr(start));
                break;
            }
            out_.append(value.substr(start, at - start));
            out_ += value[at] == sep_ ? replacement : ' ';
            start = at + 1;
        }
    }
    void End() {
        // Every format ends its lines with CR LF.
        out_ += "\r\n";
        count_ = 0;
    }

private:
    void CsvField(std::string_view value) {
        // The value is converted from Windows-1252 to UTF-8 and quoted only when it holds a comma,
        // quote, CR or LF; inner quotes are doubled, so ab"c becomes "ab""c".
        const std::string utf8 = Cp1252ToUtf8(value);
        if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
            out_ += utf8;
            return;
        }
        out_ += '"';
        for (char ch : utf8) {
            if (ch == '"') out_ += '"';
            out_ += ch;
        }
        out_ += '"';
    }

    std::string& out_;
    bool csv_;
    char sep_;
    int count_ = 0;
};

class ValueWriter {
public:
    ValueWriter(const Collection& c, const ExportSettings& s)
        : c_(c), s_(s), csv_(s.format == ExchangeFormat::Csv) {}

    std::string Value(const TDaten& a, const TextColumn& col) const {
        switch (col.kind) {
        case ColumnKind::Text:
            return a.*col.text;
        case ColumnKind::CategoryName:
            return c_.CategoryOf(a).Name;
        case ColumnKind::CategoryNumber:
            return std::to_string(a.Kategorie);
        case ColumnKind::Whole:
            return std::to_string(a.*col.whole);
        case ColumnKind::Circulation:
            // CSV writes every circulation value, 0 included; the text formats leave values below
            // 1 empty.
            if (csv_) return std::to_string(a.Auflage);
            return a.Auflage >= 1 ? std::to_string(a.Auflage) : std::string();
        case ColumnKind::Decimal:
            return Amount(a.*col.real);
        case ColumnKind::Total:
            // The total is the amount times Stueck.
            return Amount(a.*col.real * a.Stueck);
        case ColumnKind::Increase:
            // Without an increase the cell is "---". Otherwise CSV uses two fixed places and the
            // text formats use the locale's separators, followed by " %" in both.
            if (!a.HasIncreaseInValue()) return "---";
            return (csv_ ? FixedTwo(a.IncreaseInValue()) : FormatNumber(a.IncreaseInValue(), 2, s_.loc)) +
                   " %";
        case ColumnKind::Date:
        case ColumnKind::DateOnly:
            return Date(a.*col.real);
        case ColumnKind::Flag:
            return a.*col.flag ? std::string(col.flagText) : std::string();
        case ColumnKind::Lieferbar:
            return a.Lieferbar ? "Lieferbar" : "-";
        case ColumnKind::Kinematik:
            return a.Kinematik ? "K" : "";
        case ColumnKind::Condition: {
            std::string_view name = ConditionName(a.Zustand);
            // A condition without a name is written as its number.
            return name.empty() ? std::to_string(a.Zustand) : std::string(name);
        }
        case ColumnKind::Extra:
            return a.Zusatz[static_cast<std::size_t>(col.extra - 1)];
        case ColumnKind::Picture: {
            const std::string& name = a.*col.text;
            // Only the text formats, for a bare name with a picture folder set, put the folder in
            // front; CSV keeps the name exactly as stored.
            if (csv_ || name.empty() || HasFolderPart(name) || s_.pictureFolder.empty()) return name;
            return AbsolutePictureName(name, s_.pictureFolder);
        }
        case ColumnKind::TextBlock:
            return a.TextOrEmpty();
        }
        // Reached only for a kind the switch does not list.
        return {};
    }

private:
    std::string Amount(double v) const { return csv_ ? CsvNumber(v) : FormatNumber(v, 2, s_.loc); }
    // NaN or infinity is written as "0".
    static std::string FixedTwo(double v) { return std::isfinite(v) ? FixedDecimal(v, 2) : "0"; }
    std::string Date(double d) const {
        if (csv_) return CsvDate(d);
        // The text formats mark an unset date with "?" and use the short date format in force; CSV
        // writes an unset date as empty.
        if (d == kNoDate) return "?";
        return FormatDate(d, s_.loc.shortDateFormat);
    }

    const Collection& c_;
    const ExportSettings& s_;
    bool csv_;
};

} // namespace

ExportOutcome ExportArticles(const Collection& c, const ExportSelection& inView, const ExportSettings& s) {
    ExportOutcome out;
    std::string& bytes = out.bytes;
    // CSV opens with the UTF-8 byte order mark EF BB BF, from which spreadsheets recognise the
    // encoding.
    if (s.format == ExchangeFormat::Csv) bytes = "\xEF\xBB\xBF";
    LineWriter line(bytes, s.format);
    for (const TextColumn& col : TextColumns())
        line.Field(col.kind == ColumnKind::Extra ? ExtraHeader(s, col) : col.header);
    line.End();
    const ValueWriter values(c, s);
    // 512 bytes per article is only a size hint; the string still grows as needed.
    bytes.reserve(bytes.size() + c.ArticleCount() * 512);
    // Follows the stored chain through Naechster, so lines come in stored order; an empty inView
    // tests false, and then every article is exported.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
        if (inView && !inView(*a)) continue;
        for (const TextColumn& col : TextColumns()) {
            // Stored texts are written where they are; only computed values make a string.
            switch (col.kind) {
            case ColumnKind::Text:
                line.Field(a->*col.text);
                break;
            case ColumnKind::Extra:
                line.Field(a->Zusatz[static_cast<std::size_t>(col.extra - 1)]);
                break;
            case ColumnKind::TextBlock:
                line.Field(a->TextOrEmpty());
                break;
            default:
                line.Field(values.Value(*a, col));
                break;
            }
        }
        line.End();
        // Counts only the articles actually written.
        ++out.articles;
    }
    return out;
}

std::size_t ExportArticlesToFile(const std::filesystem::path& file, const Collection& c,
                                 const ExportSelection& inView, const ExportSettings& s) {
    // The whole export is built in memory first, so the file is touched only once every byte
    // exists.
    ExportOutcome out = ExportArticles(c, inView, s);
    WriteFileAtomically(file, out.bytes);
    return out.articles;
}

} // namespace kv
