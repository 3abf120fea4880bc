/*
 * Keeps a locomotive decoder's CV values as dated snapshots in the companion's decoder_snapshot
 * table, each stored as text with one CV per line. JMRI roster XML comes in through ReadJmriCvs,
 * which checks names and byte values and reports refusals as notes, and goes out through
 * WriteJmriCvs. CvText and ParseCvText convert between a list and its stored text, and SortCvs
 * puts every list in natural numeric order, so lists holding the same values compare equal. The
 * newest snapshot of each article feeds the import, the difference check and a side-by-side
 * comparison that can be exported as CSV.
 */
#include "core/companion/DecoderSettings.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/companion/ArticleRows.h"
#include "core/companion/Companion.h"
#include "core/roster/RosterEntry.h"
#include "core/roster/RosterImport.h"
#include "core/roster/XmlTree.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

// With two six-digit parts and a dot a valid name has at most 13 characters, so this bound only
// cuts off long input before the part checks.
constexpr std::size_t kMaxNameLength = 20;
constexpr std::size_t kMaxPartDigits = 6;
constexpr std::size_t kDetailedNotes = 5; // per locomotive; the rest are counted
// The five numbers of an indexed CV in the one order used by the stored text, by JMRI XML and by
// every numbers array below.
constexpr const char* kIndexKeys[] = {"piCv", "piVal", "siCv", "siVal", "iCv"};

// An empty string is not all digits, so an empty name or value is refused.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits, or for an indexed CV two runs of digits joined by one dot ("257.16").
bool ValidName(std::string_view name, bool indexed) {
    // "257.16" passes only when indexed; "1.2.3" fails because its second part "2.3" holds a dot;
    // "1234567" fails for having seven digits.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return name.size() <= kMaxPartDigits && AllDigits(name);
    if (!indexed) return false;
    const std::string_view a = name.substr(0, dot), b = name.substr(dot + 1);
    return a.size() <= kMaxPartDigits && b.size() <= kMaxPartDigits && AllDigits(a) && AllDigits(b);
}

std::optional<int> ByteValue(std::string_view text) {
    // At most three digits, so stoi cannot overflow: "256" is refused, "007" gives 7, and a sign
    // is never accepted.
    if (text.size() > 3 || !AllDigits(text)) return std::nullopt;
    const int v = std::stoi(std::string(text));
    if (v > 255) return std::nullopt;
    return v;
}

// An integer of at most six digits, with an optional minus sign (JMRI writes -1 for "none").
std::optional<int64_t> SmallInteger(std::string_view text) {
    // A lone "-" leaves no digits and is refused; "-0" gives 0. Six digits keep stoll far from
    // overflow.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.size() > kMaxPartDigits || !AllDigits(digits)) return std::nullopt;
    const int64_t v = std::stoll(std::string(digits));
    return negative ? -v : v;
}

// The numbers of a name, for the natural order (names are checked: at most 6 digits a part).
std::vector<int64_t> Parts(std::string_view name) {
    // "257.16" gives {257, 16} and "3" gives {3}. The loop runs while start <= size, so "3." gives
    // {3, 0} and an empty name gives {0}. Non-digits are skipped and only 18 characters of a part
    // are read, so unchecked names cannot overflow.
    std::vector<int64_t> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        int64_t v = 0;
        for (char c : part.substr(0, 18)) v = c >= '0' && c <= '9' ? v * 10 + (c - '0') : v;
        parts.push_back(v);
        start = end + 1;
    }
    return parts;
}

// One file's refusals: the first few named, the rest counted.
class Notes {
public:
    explicit Notes(std::vector<std::string>& out) : out_(out) {}
    // The summary is added when the Notes goes out of scope, so in ReadJmriCvs it follows even the
    // "Only the first" note.
    ~Notes() {
        if (more_ > 0) out_.push_back("... and " + std::to_string(more_) + " more decoder values left out.");
    }
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    void Add(std::string text) {
        // count_ counts every note: with 8 refusals the first 5 are listed and the summary says 3
        // more.
        if (count_++ < kDetailedNotes)
            out_.push_back(std::move(text));
        else
            ++more_;
    }

private:
    std::vector<std::string>& out_;
    std::size_t count_ = 0, more_ = 0;
};

// A name as a message shows it: cut when long, control characters left out.
std::string Shown(std::string_view text) {
    std::string s;
    // The cut starts at 24 bytes and moves back to the start of a UTF-8 character, so no multibyte
    // sequence is split; "..." marks a cut.
    std::size_t cut = std::min<std::size_t>(text.size(), 24);
    // Not inside a UTF-8 sequence.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    for (char c : text.substr(0, cut))
        if (static_cast<unsigned char>(c) >= 0x20) s += c;
    if (cut < text.size()) s += "...";
    return s;
}

std::string CsvField(std::string_view text) {
    // A field is quoted only when it holds a comma, quote or line break, and each inner quote is
    // doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

sqlite3* ReadDb(const Companion& c) {
    // Db() makes an empty database on first use, so a closed companion gives null instead; the
    // const_cast is needed only because Db() is not const.
    return c.Open() ? const_cast<Companion&>(c).Db() : nullptr;
}

} // namespace

bool CvNameLess(std::string_view a, std::string_view b) {
    // Numeric parts decide first: "9" before "10", "257.2" before "257.16". Names with equal
    // parts, such as "7" and "07", fall back to byte order.
    const std::vector<int64_t> pa = Parts(a), pb = Parts(b);
    if (pa != pb) return pa < pb;
    return a < b;
}

void SortCvs(CvList& cvs) {
    // Stable, so entries that compare equal keep their order.
    std::stable_sort(cvs.begin(), cvs.end(),
                     [](const CvValue& x, const CvValue& y) { return CvNameLess(x.name, y.name); });
}

std::string CvText(const CvList& cvs) {
    std::string s;
    for (const CvValue& v : cvs) {
        // A plain CV gives "29=6"; an indexed one gives "257.16=3 piCv=31 piVal=16 siCv=0 siVal=0
        // iCv=257", each line ending in a newline.
        s += v.name + "=" + std::to_string(v.value);
        if (v.indexed) {
            const int64_t numbers[] = {v.piCv, v.piVal, v.siCv, v.siVal, v.iCv};
            for (std::size_t i = 0; i < 5; ++i)
                s += " " + std::string(kIndexKeys[i]) + "=" + std::to_string(numbers[i]);
        }
        s += '\n';
    }
    return s;
}

// Skips every line it cannot take instead of failing: no "=", a value outside 0 to 255, a bad or
// repeated name, or an indexed line without exactly the five keyed numbers. At most kMaxCvs values
// are read.
CvList ParseCvText(std::string_view text) {
    CvList cvs;
    std::set<std::string, std::less<>> names;
    std::size_t start = 0;
    while (start < text.size() && cvs.size() < kMaxCvs) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // "name=value" and, for an indexed CV, five "key=number" after it.
        std::vector<std::string> words;
        // At most seven words are kept, enough to see that a line has more than six, which the
        // indexed check then refuses.
        for (std::size_t p = 0; p < line.size() && words.size() < 7;) {
            const std::size_t q = std::min(line.find(' ', p), line.size());
            if (q > p) words.push_back(line.substr(p, q - p));
            p = q + 1;
        }
        if (words.empty()) continue;
        const std::size_t eq = words[0].find('=');
        if (eq == std::string::npos) continue;
        CvValue v;
        v.name = words[0].substr(0, eq);
        // Any second word makes the line indexed, so only then may the name hold a dot.
        v.indexed = words.size() > 1;
        const auto value = ByteValue(std::string_view(words[0]).substr(eq + 1));
        if (!value || !ValidName(v.name, v.indexed) || names.count(v.name)) continue;
        v.value = *value;
        if (v.indexed) {
            if (words.size() != 6) continue;
            int64_t* numbers[] = {&v.piCv, &v.piVal, &v.siCv, &v.siVal, &v.iCv};
            bool ok = true;
            for (std::size_t i = 0; i < 5 && ok; ++i) {
                const std::string prefix = std::string(kIndexKeys[i]) + "=";
                // rfind(prefix, 0) tests that the word begins with its key, so the five keys must
                // come in kIndexKeys order.
                const auto n = words[i + 1].rfind(prefix, 0) == 0
                                   ? SmallInteger(std::string_view(words[i + 1]).substr(prefix.size()))
                                   : std::nullopt;
                ok = n.has_value();
                if (ok) *numbers[i] = *n;
            }
            if (!ok) continue;
        }
        names.insert(v.name);
        cvs.push_back(std::move(v));
    }
    // Sorted so a parsed list equals a sorted list of the same values, whatever order the text
    // had.
    SortCvs(cvs);
    return cvs;
}

std::string StandardCvName(std::string_view cv) {
    // Built once. The loops fill 35 to 46 as output locations F1 to F12 and 67 to 94 as
    // speed-table steps 1 to 28. An unknown CV, an indexed name included, gets an empty name.
    static const std::map<std::string, std::string, std::less<>> names = [] {
        std::map<std::string, std::string, std::less<>> m = {
            {"1", "Primary Address"},
            {"2", "Vstart"},
            {"3", "Acceleration Rate"},
            {"4", "Deceleration Rate"},
            {"5", "Vhigh"},
            {"6", "Vmid"},
            {"7", "Manufacturer Version"},
            {"8", "Manufacturer ID"},
            {"9", "Total PWM Period"},
            {"10", "EMF Feedback Cutout"},
            {"11", "Packet Time-Out Value"},
            {"12", "Power Source Conversion"},
            {"13", "Alternate Mode Function Status F1-F8"},
            {"14", "Alternate Mode Function Status FL, F9-F12"},
            {"15", "Decoder Lock"},
            {"16", "Decoder Lock"},
            {"17", "Extended Address (high byte)"},
            {"18", "Extended Address (low byte)"},
            {"19", "Consist Address"},
            {"20", "Extended Consist Address"},
            {"21", "Consist Function Group 1"},
            {"22", "Consist Function Group 2"},
            {"23", "Acceleration Adjustment"},
            {"24", "Deceleration Adjustment"},
            {"25", "Speed Table Selection"},
            {"27", "Automatic Stopping Configuration"},
            {"28", "Bi-Directional Communication Configuration"},
            {"29", "Configuration Data"},
            {"30", "Error Information"},
            {"31", "Index High Byte"},
            {"32", "Index Low Byte"},
            {"33", "Output Location FL(f)"},
            {"34", "Output Location FL(r)"},
            {"65", "Kick Start"},
            {"66", "Forward Trim"},
            {"95", "Reverse Trim"},
            {"105", "User Identifier #1"},
            {"106", "User Identifier #2"},
        };
        for (int f = 1; f <= 12; ++f) m[std::to_string(34 + f)] = "Output Location F" + std::to_string(f);
        for (int step = 1; step <= 28; ++step)
            m[std::to_string(66 + step)] = "Speed Table, step " + std::to_string(step);
        return m;
    }();
    const auto it = names.find(cv);
    return it == names.end() ? std::string() : it->second;
}

// Only CVvalue and indexedCVvalue children count. The checks run as name, value, index numbers,
// duplicate and limit, so a repeated name with a bad value is reported for its value. Values past
// kMaxCvs are only counted.
CvList ReadJmriCvs(const XmlElement& values, std::vector<std::string>& notes) {
    CvList cvs;
    std::set<std::string, std::less<>> names;
    Notes refused(notes);
    std::size_t beyond = 0;
    for (const XmlElement& e : values.children) {
        const bool indexed = e.name == "indexedCVvalue";
        if (!indexed && e.name != "CVvalue") continue;
        const std::string name = Trim(e.AttributeOr("name"));
        const std::string valueText = Trim(e.AttributeOr("value"));
        if (!ValidName(name, indexed)) {
            refused.Add("The CV name \"" + Shown(name) + "\" is no CV number; left out.");
            continue;
        }
        const auto value = ByteValue(valueText);
        if (!value) {
            refused.Add("CV " + name + ": the value \"" + Shown(valueText) +
                        "\" is no byte (0 to 255); left out.");
            continue;
        }
        CvValue v{name, *value, indexed};
        if (indexed) {
            int64_t* numbers[] = {&v.piCv, &v.piVal, &v.siCv, &v.siVal, &v.iCv};
            std::string bad;
            for (std::size_t i = 0; i < 5 && bad.empty(); ++i) {
                const auto n = SmallInteger(Trim(e.AttributeOr(kIndexKeys[i])));
                if (n)
                    *numbers[i] = *n;
                else
                    bad = kIndexKeys[i];
            }
            if (!bad.empty()) {
                refused.Add("CV " + name + ": the index attribute " + bad +
                            " is missing or no number; left out.");
                continue;
            }
        }
        // Plain and indexed CVs share one name set. The duplicate check comes before the limit, so
        // duplicates are still noted after the list is full.
        if (names.count(name)) {
            refused.Add("CV " + name + " is given twice; the first value is kept.");
            continue;
        }
        if (cvs.size() >= kMaxCvs) {
            ++beyond;
            continue;
        }
        names.insert(name);
        cvs.push_back(std::move(v));
    }
    if (beyond > 0)
        notes.push_back("Only the first " + std::to_string(kMaxCvs) + " decoder values are kept; " +
                        std::to_string(beyond) + " more left out.");
    SortCvs(cvs);
    return cvs;
}

void WriteJmriCvs(XmlWriter& w, const CvList& cvs) {
    // All plain CVs first, then all indexed ones, each group in list order.
    for (const CvValue& v : cvs) {
        if (v.indexed) continue;
        w.Start("CVvalue");
        w.Attribute("name", v.name);
        w.Attribute("value", std::to_string(v.value));
        w.End();
    }
    for (const CvValue& v : cvs) {
        if (!v.indexed) continue;
        w.Start("indexedCVvalue");
        w.Attribute("name", v.name);
        const int64_t numbers[] = {v.piCv, v.piVal, v.siCv, v.siVal, v.iCv};
        for (std::size_t i = 0; i < 5; ++i) w.Attribute(kIndexKeys[i], std::to_string(numbers[i]));
        w.Attribute("value", std::to_string(v.value));
        w.End();
    }
}

// Newest first: by date descending as text, and for the same date the higher id first. A closed
// companion gives nothing and no database is made.
std::vector<DecoderSnapshot> DecoderSnapshotsOf(const Companion& companion, std::string_view key) {
    std::vector<DecoderSnapshot> out;
    sqlite3* db = ReadDb(companion);
    if (!db) return out;
    CompanionQuery q(db, "SELECT id, date, source, cvs FROM decoder_snapshot WHERE article = ?1 "
                         "ORDER BY date DESC, id DESC");
    q.Bind(1, key);
    while (q.Next()) out.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3)});
    return out;
}

std::vector<DecoderSnapshot> DecoderSnapshotsOf(const Collection& c, const TDaten& a) {
    const auto key = OwnCompanionKey(c, a);
    return key ? DecoderSnapshotsOf(c.companion, *key) : std::vector<DecoderSnapshot>{};
}

std::vector<std::optional<DecoderSnapshot>> NewestSnapshots(const Collection& c,
                                                            const std::vector<const TDaten*>& articles) {
    std::vector<std::optional<DecoderSnapshot>> out(articles.size());
    if (!c.companion.Open()) return out;
    // Counts the holders of every inventory number in the whole collection once. An article whose
    // number is empty or shared then gets no snapshot, and every given article keeps its slot in
    // the result, null ones included.
    std::unordered_map<std::string_view, long> holders;
    for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster()) ++holders[a->Inventarnummer.view()];
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const TDaten* a = articles[i];
        if (!a || a->Inventarnummer.view().empty() || holders[a->Inventarnummer.view()] != 1) continue;
        auto snapshots = DecoderSnapshotsOf(c.companion, CompanionKey(*a));
        if (!snapshots.empty()) out[i] = std::move(snapshots.front());
    }
    return out;
}

bool KeepDecoderSnapshot(Companion& companion, std::string_view key, std::string_view date,
                         std::string_view source, const CvList& cvs) {
    // Adds a row only when it would differ from the newest snapshot. The sorted list is compared
    // with the parsed newest text, so the same values in another order are not stored again. Db()
    // makes the database when none exists, and while a command records, the insert joins its
    // changeset.
    if (cvs.empty() || key.empty()) return false;
    CvList sorted = cvs;
    SortCvs(sorted);
    const std::string text = CvText(sorted);
    const auto existing = DecoderSnapshotsOf(companion, key);
    if (!existing.empty() && ParseCvText(existing.front().cvs) == sorted) return false;
    CompanionQuery(companion.Db(),
                   "INSERT INTO decoder_snapshot(article, date, source, cvs) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, key)
        .Bind(2, date)
        .Bind(3, source)
        .Bind(4, text)
        .Run();
    return true;
}

bool SettingsDiffer(const Collection& c, const TDaten& a, const CvList& cvs) {
    // An empty list never differs; with no database or no snapshot any values differ. Otherwise
    // this is the same sorted comparison as KeepDecoderSnapshot.
    if (cvs.empty()) return false;
    if (!c.companion.Open()) return true;
    const auto snapshots = DecoderSnapshotsOf(c, a);
    if (snapshots.empty()) return true;
    CvList sorted = cvs;
    SortCvs(sorted);
    return ParseCvText(snapshots.front().cvs) != sorted;
}

void KeepImportedDecoderSettings(Collection& c, const RosterImportPlan& plan, RosterImportOutcome& o,
                                 std::string_view date) {
    // Lines are paired by index with the articles they produced, and a line without an article is
    // skipped. The entry's CV notes are passed on even when nothing is kept.
    for (std::size_t i = 0; i < plan.lines.size() && i < o.lineArticles.size(); ++i) {
        const RosterImportLine& line = plan.lines[i];
        TDaten* a = o.lineArticles[i];
        if (!a) continue;
        for (const std::string& n : line.entry.cvNotes) o.notes.push_back(n);
        if (line.entry.cvs.empty()) continue;
        const std::string who = "\"" + Cp1252ToUtf8(line.entry.id) + "\": ";
        if (c.companion.ReadOnly()) {
            o.notes.push_back(who + "the companion file was written by a newer program; its decoder settings "
                                    "are not kept.");
            continue;
        }
        const auto key = OwnCompanionKey(c, *a);
        if (!key) {
            o.notes.push_back(who +
                              "the article has no inventory number of its own; its decoder settings are "
                              "not kept.");
            continue;
        }
        const std::string source = line.entry.cvSource.empty() ? kJmriImportSource : line.entry.cvSource;
        if (!KeepDecoderSnapshot(c.companion, *key, date, source, line.entry.cvs)) continue;
        ++o.settingsKept;
        // A snapshot kept for an existing, unchanged article counts as settings-only.
        if (line.status == ImportStatus::Existing && line.reason == "unchanged") ++o.settingsOnly;
    }
}

void RemoveDecoderSnapshot(Companion& companion, std::string_view key, int64_t id) {
    if (!companion.Open()) return;
    // Matching id and article together means an id of another article deletes nothing.
    CompanionQuery(companion.Db(), "DELETE FROM decoder_snapshot WHERE id = ?1 AND article = ?2")
        .Bind(1, id)
        .Bind(2, key)
        .Run();
}

// Merges both lists by name and drops unchanged CVs. Example: before 3=5, after 3=8 and 4=2 give 3
// from 5 to 8 and 4 from none to 2. A CV only in before gets an empty after.
std::vector<CvChange> CvDifferences(const CvList& before, const CvList& after) {
    std::map<std::string, CvChange, std::less<>> by;
    for (const CvValue& v : before) by[v.name] = {v.name, v.value, std::nullopt};
    for (const CvValue& v : after) {
        CvChange& ch = by[v.name];
        ch.cv = v.name;
        ch.after = v.value;
    }
    std::vector<CvChange> out;
    for (auto& [name, ch] : by)
        if (ch.before != ch.after) out.push_back(std::move(ch));
    std::stable_sort(out.begin(), out.end(),
                     [](const CvChange& x, const CvChange& y) { return CvNameLess(x.cv, y.cv); });
    return out;
}

// One column per non-null article, dated by its newest snapshot; a column without a snapshot keeps
// an empty date. The rows are the union of every snapshot's CV names.
DecoderComparison CompareDecoderSettings(const Collection& c, const std::vector<const TDaten*>& articles) {
    DecoderComparison t;
    std::vector<CvList> lists;
    std::vector<const TDaten*> present;
    for (const TDaten* a : articles)
        if (a) present.push_back(a);
    const auto newest = NewestSnapshots(c, present);
    for (std::size_t n = 0; n < present.size(); ++n) {
        const TDaten* a = present[n];
        DecoderComparison::Column col;
        col.article = a;
        col.label = Cp1252ToUtf8(RosterIdFor(*a));
        const std::string item = Cp1252ToUtf8(Trim(a->Inventarnummer));
        // The item number is added unless the label already begins with "Item ".
        if (!item.empty() && col.label.rfind("Item ", 0) != 0) col.label += " (item " + item + ")";
        CvList cvs;
        if (newest[n]) {
            col.date = newest[n]->date;
            cvs = ParseCvText(newest[n]->cvs);
        }
        t.columns.push_back(std::move(col));
        lists.push_back(std::move(cvs));
    }
    std::map<std::string, std::vector<std::optional<int>>, std::less<>> rows;
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const CvValue& v : lists[i]) {
            auto& values = rows[v.name];
            // Each row is sized to the column count, so a CV missing from a snapshot stays empty
            // in that column.
            values.resize(lists.size());
            values[i] = v.value;
        }
    for (auto& [name, values] : rows) {
        DecoderComparison::Row r;
        r.cv = name;
        r.name = StandardCvName(name);
        // first holds the first dated column's value, which may itself be empty; undated columns
        // are skipped. Values 5, none (undated), 5 do not differ; 5 and none (dated) do.
        std::optional<std::optional<int>> first;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (t.columns[i].date.empty()) continue;
            if (!first)
                first = values[i];
            else if (*first != values[i])
                r.differs = true;
        }
        r.values = std::move(values);
        t.rows.push_back(std::move(r));
    }
    // The map ordered names as text ("10" before "9"), so the rows are sorted again in natural
    // order.
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [](const DecoderComparison::Row& x, const DecoderComparison::Row& y) {
                         return CvNameLess(x.cv, y.cv);
                     });
    return t;
}

std::string ComparisonCsv(const DecoderComparison& table) {
    // Starts with the UTF-8 byte order mark and ends every line with CRLF. Missing values are
    // empty cells, and the last column is "yes" or empty.
    std::string s = "\xEF\xBB\xBF";
    s += "CV,Name";
    for (const auto& col : table.columns) s += "," + CsvField(col.label);
    s += ",Differs\r\n";
    for (const auto& r : table.rows) {
        s += CsvField(r.cv) + "," + CsvField(r.name);
        for (const auto& v : r.values) s += "," + (v ? std::to_string(*v) : std::string());
        s += r.differs ? ",yes\r\n" : ",\r\n";
    }
    return s;
}

} // namespace kv
