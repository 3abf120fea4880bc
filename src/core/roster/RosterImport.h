#pragma once
// Importing locomotives from the lists of layout-control programs: a plan that says for every
// entry whether it is new, already in the collection or skipped (and why), shown before anything
// changes, and its application.
#include <filesystem>
#include <string>
#include <vector>

#include "core/records/Collection.h"
#include "core/roster/RosterEntry.h"

namespace kv {

enum class ImportStatus { New, Existing, Skipped };

struct RosterImportLine {
    RosterEntry entry;
    ImportStatus status = ImportStatus::New;
    ArticleHandle match = nullptr; // Existing: the article
    std::string reason;            // Existing: what changes ("unchanged" when nothing); Skipped: why
    bool newSettings = false;      // the entry brings decoder values the article's newest snapshot lacks
};

struct RosterImportPlan {
    std::vector<RosterImportLine> lines;
    int Count(ImportStatus s) const;
};

struct RosterImportOutcome {
    int added = 0, updated = 0, unchanged = 0, skipped = 0, picturesCopied = 0;
    std::vector<ArticleHandle> addedArticles;
    std::vector<ArticleHandle> lineArticles; // the article of each line of the plan, null when skipped
    int settingsKept = 0;                    // decoder snapshots added
    int settingsOnly = 0;                    // of them for existing articles otherwise unchanged
    std::vector<std::string> notes;          // pictures that were not found or could not be copied
};

// Reads a JMRI roster.xml (or locomotive file) or a Rocrail plan or loco list. Throws RosterError.
std::vector<RosterEntry> ReadRoster(const std::filesystem::path& source, RosterFormat format);

// Finds each entry's article among the locomotives and railcars: our identity (inventory number
// with the same manufacturer and article number), else the same railway company and running
// number, else the same address and manufacturer. A rule that names several articles, or an
// article an earlier entry took, skips the entry.
RosterImportPlan PlanRosterImport(const Collection& c, std::vector<RosterEntry> entries);

// New entries become articles of `category` with the next inventory numbers, their pictures
// copied into `pictureFolder` (none without one); existing ones take the digital fields only.
// The caller marks the collection changed when something was added or updated.
RosterImportOutcome ApplyRosterImport(Collection& c, const RosterImportPlan& plan, int32_t category,
                                      const std::filesystem::path& pictureFolder, double now);

std::string StatusText(ImportStatus s); // "new", "already in the collection", "skipped"
// "3 new, 2 already in the collection (1 updated), 1 skipped." (UTF-8)
std::string ImportMessage(const RosterImportOutcome& o);

} // namespace kv
