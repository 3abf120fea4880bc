#pragma once
// Decoder settings: the CV values of a locomotive's decoder as JMRI's roster keeps them, held as
// dated snapshots in the companion's `decoder_snapshot` table. A snapshot's `cvs` is one
// "name=value" line per CV, sorted by CV number naturally (1, 2, 10, 17.3, 18); an indexed CV
// carries its index attributes after the value ("257.16=12 piCv=31 piVal=16 siCv=32 siVal=0
// iCv=257"), so that it can be written back as it was read.
//
// The roster import adds a snapshot when a locomotive's values differ from its newest one; the
// export writes the newest one back. Values come from files of other programs: every name and
// value is checked, a locomotive keeps at most kMaxCvs of them, and what is refused is said.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

class Companion;
struct XmlElement;
class XmlWriter;
struct RosterImportPlan;
struct RosterImportOutcome;

inline constexpr std::size_t kMaxCvs = 10000;
inline constexpr const char* kJmriImportSource = "JMRI import";

struct CvValue {
    std::string name; // digits, or numbers joined by dots ("17.3"); at most 20 characters
    int value = 0;    // 0 to 255
    bool indexed = false;
    // Indexed CVs only: the index CVs with the values that select the page, and the CV read.
    int64_t piCv = 0, piVal = 0, siCv = 0, siVal = 0, iCv = 0;
    bool operator==(const CvValue&) const = default;
};
using CvList = std::vector<CvValue>;

// Natural order of CV names: number by number, "2" before "10", "17" before "17.3".
bool CvNameLess(std::string_view a, std::string_view b);
void SortCvs(CvList& cvs);

// The `cvs` text of a snapshot and back. Reading skips lines that are no CV (a damaged file).
std::string CvText(const CvList& cvs);
CvList ParseCvText(std::string_view text);

// The common name of a standard CV ("Primary Address" for 1), empty for others.
std::string StandardCvName(std::string_view cv);

// The CV values of a JMRI `<values>` element: `<CVvalue>` and `<indexedCVvalue>`, sorted. A
// name or value that is not valid, a name given twice, and values beyond kMaxCvs are left out,
// each with a note in `notes` (UTF-8; a long run of them is summed up).
CvList ReadJmriCvs(const XmlElement& values, std::vector<std::string>& notes);
// Writes them as JMRI's `<values>` holds them: first every `<CVvalue>`, then `<indexedCVvalue>`.
void WriteJmriCvs(XmlWriter& w, const CvList& cvs);

struct DecoderSnapshot {
    int64_t id = 0;
    std::string date;   // ISO, "2026-12-14"
    std::string source; // the file the values came from, or kJmriImportSource
    std::string cvs;
};

// The article's snapshots, newest first (by date, then by the order they were added). Empty when
// the article has no number of its own.
std::vector<DecoderSnapshot> DecoderSnapshotsOf(const Collection& c, const TDaten& a);
std::vector<DecoderSnapshot> DecoderSnapshotsOf(const Companion& companion, std::string_view key);

// The newest snapshot of each of many articles (an export, a comparison), nothing for an article
// without one or without a number of its own; the numbers are counted once for all.
std::vector<std::optional<DecoderSnapshot>> NewestSnapshots(const Collection& c,
                                                            const std::vector<const TDaten*>& articles);

// Adds a snapshot for the number `key` unless its newest one holds the same values (or the list
// is empty). True when one was added. Only inside a command.
bool KeepDecoderSnapshot(Companion& companion, std::string_view key, std::string_view date,
                         std::string_view source, const CvList& cvs);
// The values differ from the article's newest snapshot (there are values, and no snapshot or
// another one).
bool SettingsDiffer(const Collection& c, const TDaten& a, const CvList& cvs);
// After a roster import was applied (inside its command): each imported locomotive's values become
// a snapshot dated `date` when they differ from its newest one. Counts them in `o.settingsKept`
// (existing articles whose record did not change in `o.settingsOnly`) and adds the notes of
// values left out and of articles without a number of their own to `o.notes`.
void KeepImportedDecoderSettings(Collection& c, const RosterImportPlan& plan, RosterImportOutcome& o,
                                 std::string_view date);
// Removes one snapshot of the number `key`. Only inside a command.
void RemoveDecoderSnapshot(Companion& companion, std::string_view key, int64_t id);

// A CV whose value differs between two snapshots; nullopt where one of them lacks it.
struct CvChange {
    std::string cv;
    std::optional<int> before, after;
};
std::vector<CvChange> CvDifferences(const CvList& before, const CvList& after);

// The newest snapshot of each article side by side: one row per CV any of them has.
struct DecoderComparison {
    struct Column {
        const TDaten* article = nullptr;
        std::string label; // "DB 218 123-4 (item 12)", UTF-8
        std::string date;  // of the newest snapshot; empty when the article has none
    };
    struct Row {
        std::string cv, name;                   // name: StandardCvName
        std::vector<std::optional<int>> values; // one per column
        bool differs = false;                   // the articles with a snapshot do not all have the same value
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
};
DecoderComparison CompareDecoderSettings(const Collection& c, const std::vector<const TDaten*>& articles);
// The comparison as CSV (UTF-8 with a byte order mark, comma separated, quoted where needed): CV,
// name, one column per article, and "differs" ("yes" or empty).
std::string ComparisonCsv(const DecoderComparison& table);

} // namespace kv
