/*
 * Matches entries read from a JMRI or Rocrail roster against the collection's locomotives, then
 * applies the result. PlanRosterImport changes nothing: it indexes the locomotive articles by
 * three keys, tries the matching rules in order for each entry, and records one line with a
 * status, the matched article and a reason. ApplyRosterImport walks those lines in the same order.
 * It updates matched articles, appends new ones with their pictures copied through TakePicture,
 * and counts everything in a RosterImportOutcome. The handles in a plan are articles of the
 * collection it was planned against, and they are dereferenced when the plan is applied.
 */
#include "core/roster/RosterImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>

#include "core/companion/DecoderSettings.h"
#include "core/fileio/AtomicFile.h"
#include "core/fileio/FileCopy.h"
#include "core/fileio/FolderTree.h"
#include "core/fileio/RegularFile.h"
#include "core/records/InventoryNumbers.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/roster/RosterExport.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

int RosterImportPlan::Count(ImportStatus s) const {
    int n = 0;
    // Each comparison adds as 0 or 1.
    for (const RosterImportLine& l : lines) n += l.status == s;
    return n;
}

std::vector<RosterEntry> ReadRoster(const fs::path& source, RosterFormat format) {
    return format == RosterFormat::Jmri ? ReadJmriRoster(source) : ReadRocrailLocos(source);
}

namespace {

// Index key: trimmed and ASCII lower-cased, so "BR 01 " and "br 01" meet.
std::string Key(std::string_view s) {
    return AsciiLowerCase(Trim(s));
}

bool Same(std::string_view a, std::string_view b) {
    return EqualsIgnoringCase(Trim(a), Trim(b));
}

} // namespace

RosterImportPlan PlanRosterImport(const Collection& c, std::vector<RosterEntry> entries) {
    // One pass over the locomotives builds the three indexes.
    std::multimap<std::string, ArticleHandle> byItem, byRunning, byAddress;
    // Only locomotive and railcar articles are indexed. Empty fields are left out, so blank values
    // never match each other. The multimaps keep every article under a key, so a rule that fits
    // several articles can be detected.
    for (ArticleHandle a = c.articles.First(); a; a = a->GetNaechster()) {
        if (!IsLocomotive(c, *a)) continue;
        if (!Trim(a->Inventarnummer).empty()) byItem.emplace(Key(a->Inventarnummer), a);
        if (!Trim(a->Bahngesell).empty() && !Trim(a->Betriebsnr).empty())
            byRunning.emplace(Key(a->Bahngesell) + '\n' + Key(a->Betriebsnr), a);
        const std::string clash = AddressClashKey(ParseDigitalAddress(a->Digitaladresse, a->Decoder));
        if (!clash.empty() && !Trim(a->Firma).empty()) byAddress.emplace(clash + '\n' + Key(a->Firma), a);
    }
    auto all = [](const std::multimap<std::string, ArticleHandle>& m, const std::string& k) {
        std::vector<ArticleHandle> r;
        for (auto [i, e] = m.equal_range(k); i != e; ++i) r.push_back(i->second);
        return r;
    };
    RosterImportPlan plan;
    // Each article may be claimed by one entry only. A later entry that lands on the same article
    // is skipped, and its reason quotes the first entry's id.
    std::map<ArticleHandle, std::string> taken; // article -> id of the entry that took it
    for (RosterEntry& e : entries) {
        RosterImportLine line;
        if (e.carDecoder) {
            line.status = ImportStatus::Skipped;
            line.reason = "a function decoder of a car, no locomotive";
        } else {
            std::vector<ArticleHandle> found;
            const char* rule = "";
            // The inventory number alone is not enough: manufacturer and catalogue number must
            // agree as well, otherwise the next rule is tried.
            if (!e.articleId.empty()) {
                for (ArticleHandle a : all(byItem, Key(e.articleId)))
                    if (Same(a->Firma, e.manufacturer) && Same(a->Nummer, e.catalogueNumber))
                        found.push_back(a);
                rule = "inventory number";
            }
            // Each later rule runs only when the earlier ones found nothing. `rule` always names
            // the last rule tried, and that is the rule the skip reason quotes.
            if (found.empty() && !e.roadName.empty() && !e.roadNumber.empty()) {
                found = all(byRunning, Key(e.roadName) + '\n' + Key(e.roadNumber));
                rule = "railway company and running number";
            }
            const std::string clash = AddressClashKey(e.address);
            if (found.empty() && !clash.empty() && !e.manufacturer.empty()) {
                found = all(byAddress, clash + '\n' + Key(e.manufacturer));
                rule = "address and manufacturer";
            }
            // Example: two locomotives with the same company and running number give "the railway
            // company and running number fit 2 articles".
            if (found.size() > 1) {
                line.status = ImportStatus::Skipped;
                line.reason =
                    "the " + std::string(rule) + " fit " + std::to_string(found.size()) + " articles";
            } else if (found.size() == 1 && taken.count(found[0])) {
                line.status = ImportStatus::Skipped;
                line.reason = "the same article as \"" + taken[found[0]] + "\"";
            } else if (found.size() == 1) {
                line.status = ImportStatus::Existing;
                line.match = found[0];
                taken[found[0]] = e.id;
                // The reason lists the digital fields that would change. The text "unchanged" is
                // what ApplyRosterImport checks before it leaves the article alone.
                line.reason = DigitalChanges(*found[0], e);
                if (line.reason.empty()) line.reason = "unchanged";
                line.newSettings = SettingsDiffer(c, *found[0], e.cvs);
            }
        }
        // Lines that no rule matched stay New. They bring new settings whenever the entry carries
        // any CV values.
        if (line.status == ImportStatus::New) line.newSettings = !e.cvs.empty();
        // The entries were taken by value, so each one is moved into its line.
        line.entry = std::move(e);
        plan.lines.push_back(std::move(line));
    }
    return plan;
}

namespace {

// Copies a picture into the picture folder under its own name, or the name with a number when
// another file has it; returns the name the article keeps, empty when the copy failed. The source
// is the name the roster was checked with (without links): it is opened following no link, so a
// link put on its way since the roster was read is refused, and the copy never replaces a file or
// writes through a link in the picture folder.
std::string TakePicture(const fs::path& source, const fs::path& folder, RosterImportOutcome& o) {
    // Records the reason as a note and yields the empty name the caller stores.
    auto failed = [&](const std::string& why) {
        o.notes.push_back("Picture " + source.string() + " not copied: " + why);
        return std::string();
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string stem = source.stem().string(), ext = source.extension().string();
    // Name n is the source's own file name for 1, and otherwise the stem plus "_n" plus the
    // extension: "br01.jpg", then "br01_2.jpg".
    auto nameAt = [&](int n) {
        return n == 1 ? source.filename().string() : stem + "_" + std::to_string(n) + ext;
    };
    constexpr int kNames = 1000;
    // Looks for a name that already is the same file. The search stops at the first free name,
    // because the copy below commits to the lowest free name anyway; at most 1000 names are tried.
    for (int n = 1; n <= kNames; ++n) {
        // Already in the picture folder (the roster's pictures are the collection's).
        if (SameFile(source, folder / nameAt(n))) {
            ++o.picturesCopied;
            return Utf8ToCp1252(nameAt(n));
        }
        // symlink_status makes a dangling link count as an occupied name.
        if (!fs::exists(fs::symlink_status(folder / nameAt(n), ec))) break;
    }
    // O_NONBLOCK keeps the open from waiting when the source is a FIFO. The fstat check below then
    // refuses anything that is not a regular file.
    const UniqueFd in = OpenWithoutLinks(source, O_RDONLY | O_NONBLOCK);
    struct stat st {};
    if (!in.Valid())
        return failed(errno == ELOOP ? "a symbolic link stands on its way" : std::strerror(errno));
    if (::fstat(in.Get(), &st) != 0) return failed(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failed("it is " + FileKindOf(st.st_mode) + ", not a file");
    // The data go into the AtomicFile first. CommitNew below gives it a name, and NameTaken tells
    // a taken name apart from other failures.
    AtomicFile out(folder / source.filename(), AtomicFile::Existing::Keep);
    if (!out.Open()) return failed(out.Message());
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        // An interrupted read is retried, and a read of 0 bytes is the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(std::strerror(errno));
        if (n == 0) break;
        if (!out.Write(std::string_view(buffer, static_cast<std::size_t>(n)))) return failed(out.Message());
    }
    // Tries the same names in order, since a name found free above may be taken by now; then the
    // next number is tried.
    for (int n = 1; n <= kNames; ++n) {
        if (out.CommitNew(nameAt(n))) {
            ++o.picturesCopied;
            // The article stores its picture name in Windows-1252.
            return Utf8ToCp1252(nameAt(n));
        }
        if (!out.NameTaken()) return failed(out.Message());
    }
    return failed("every name is taken");
}

} // namespace

RosterImportOutcome ApplyRosterImport(Collection& c, const RosterImportPlan& plan, int32_t category,
                                      const fs::path& pictureFolder, double now) {
    RosterImportOutcome o;
    for (const RosterImportLine& l : plan.lines) {
        // One entry per plan line, in the same order. New lines replace their null below with the
        // appended article.
        o.lineArticles.push_back(l.status == ImportStatus::Skipped ? nullptr : l.match);
        if (l.status == ImportStatus::Skipped) {
            ++o.skipped;
        } else if (l.status == ImportStatus::Existing) {
            // Relies on the exact reason text that PlanRosterImport sets when DigitalChanges
            // reports nothing.
            if (l.reason == "unchanged") {
                ++o.unchanged;
                continue;
            }
            // Only the digital fields change, and the change time is set on the article.
            ApplyDigitalFields(*l.match, l.entry);
            l.match->Geaendert = now;
            ++o.updated;
        } else {
            TDaten& a = *c.AppendArticle();
            a.Kategorie = category;
            // Each new article takes the next inventory number, in plan order.
            a.Inventarnummer = std::to_string(TakeNextItemNumber(c));
            FillNewArticle(a, l.entry);
            a.Angelegt = now;
            a.Geaendert = now;
            // Without a picture folder, no picture is copied.
            if (!pictureFolder.empty()) {
                if (!l.entry.picture.empty()) a.Bild1 = TakePicture(l.entry.picture, pictureFolder, o);
                if (!l.entry.picture2.empty()) a.Bild2 = TakePicture(l.entry.picture2, pictureFolder, o);
            }
            // Pictures the reader could not find are reported together with the new inventory
            // number, so the user can find the article.
            for (const std::string& missing : l.entry.missingPictures)
                o.notes.push_back("\"" + Cp1252ToUtf8(l.entry.id) + "\" (new inventory number " +
                                  a.Inventarnummer + "): picture not found (" + missing +
                                  "); imported without it.");
            o.addedArticles.push_back(&a);
            o.lineArticles.back() = &a;
            ++o.added;
        }
    }
    // Appended articles stand at the end, so the collection is flagged for sorting.
    if (o.added > 0) c.sortPending = true;
    return o;
}

std::string StatusText(ImportStatus s) {
    switch (s) {
    case ImportStatus::New:
        return "new";
    case ImportStatus::Existing:
        return "already in the collection";
    case ImportStatus::Skipped:
        return "skipped";
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::string ImportMessage(const RosterImportOutcome& o) {
    // Every Existing line counts once, as either updated or unchanged, so the middle figure is the
    // sum of the two.
    std::string m = std::to_string(o.added) + " new, " + std::to_string(o.updated + o.unchanged) +
                    " already in the collection (" + std::to_string(o.updated) + " updated), " +
                    std::to_string(o.skipped) + " skipped.";
    if (o.picturesCopied > 0) m += " " + std::to_string(o.picturesCopied) + " pictures copied.";
    if (o.settingsKept > 0)
        m += " New decoder settings kept for " + std::to_string(o.settingsKept) +
             (o.settingsKept == 1 ? " locomotive." : " locomotives.");
    // Each note goes on a line of its own below the summary.
    for (const std::string& n : o.notes) m += "\n" + n;
    return m;
}

} // namespace kv
