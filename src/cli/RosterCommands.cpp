/*
 * Implements the roster subcommands. RunRoster parses the words after the subcommand, dispatches
 * to Export or Import, and maps each exception to an exit code. Both commands load the collection
 * through the caller's RosterLoader and pass the password options on unchanged. Export writes the
 * locomotive articles with ExportRoster. Import reads the roster file, plans which entries are
 * new, already present or skipped, and prints that plan. Unless --preview is given, it then
 * applies the plan to one category and saves.
 */
#include "cli/RosterCommands.h"

#include <iostream>
#include <map>
#include <stdexcept>
#include <vector>

#include "cli/PasswordSource.h"
#include "core/fileio/FileErrors.h"
#include "core/records/PictureNames.h"
#include "core/roster/RosterExport.h"
#include "core/roster/RosterImport.h"
#include "core/sort/CollectionSort.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

constexpr int kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitRead = 3, kExitPassword = 4;

const char* const kRosterUsage =
    "usage:\n"
    "  kvrolvenda-cli roster export COLLECTION DIR --format jmri|rocrail [--password P | --password-file F]\n"
    "  kvrolvenda-cli roster import COLLECTION SOURCE --format jmri|rocrail --category N [--out OUT]\n"
    "                               [--password P | --password-file F] [--preview]\n"
    "export writes the locomotives and railcars: jmri DIR/roster.xml and DIR/roster/ (analogue ones left "
    "out),\n"
    "rocrail DIR/locos.xml and DIR/images/. import reads JMRI's roster.xml or a Rocrail plan or loco list,\n"
    "prints what it finds (new / already in the collection / skipped) and, without --preview, adds the new\n"
    "ones to category N and updates the digital fields of those already there; the result is saved to OUT\n"
    "(the collection itself without --out).\n";

struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// options maps each option to its value, with "" for --preview; a repeated option keeps its last
// value. Get returns a pointer into the map, valid while the Args lives, or null when the option
// is absent.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    const std::string* Get(const std::string& k) const {
        auto it = options.find(k);
        return it == options.end() ? nullptr : &it->second;
    }
};

Args Parse(int argc, char** argv) {
    Args a;
    // argv[1] is "roster" and argv[2] the subcommand, so options start at index 3. Any other word
    // beginning with "--" is refused; everything else is positional.
    for (int i = 3; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--preview") {
            a.options[s] = "";
        } else if (s == "--format" || s == "--password" || s == "--password-file" || s == "--category" ||
                   s == "--out") {
            // The value is always the next word, even one beginning with "--", so "--password -"
            // takes its "-".
            if (i + 1 >= argc) throw UsageError(s + " needs a value");
            a.options[s] = argv[++i];
        } else if (s.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + s);
        } else {
            a.positional.push_back(s);
        }
    }
    // Export takes COLLECTION then DIR, and import takes COLLECTION then SOURCE.
    if (a.positional.size() != 2) throw UsageError("roster export and import take two files");
    return a;
}

RosterFormat FormatOf(const Args& a) {
    const std::string* f = a.Get("--format");
    if (!f) throw UsageError("--format jmri or --format rocrail is needed");
    if (*f == "jmri") return RosterFormat::Jmri;
    if (*f == "rocrail") return RosterFormat::Rocrail;
    throw UsageError("--format is jmri or rocrail");
}

// Copies an option's value into an optional to match the loader's signature; an absent option
// gives nullopt.
std::optional<std::string> Option(const Args& a, const char* name) {
    const std::string* p = a.Get(name);
    return p ? std::optional<std::string>(*p) : std::nullopt;
}

int Export(const Args& a, const RosterLoader& load) {
    const RosterFormat format = FormatOf(a);
    Collection c;
    const LoadResult r = load(a.positional[0], c, Option(a, "--password"), Option(a, "--password-file"));
    // Export only warns about a damaged collection and writes what was read; Import refuses it.
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    // Only the articles LocomotiveArticles selects are written, with pictures from the
    // collection's picture folder.
    const ExportSummary s = ExportRoster(c, LocomotiveArticles(c), PictureFolderFor(a.positional[0]),
                                         a.positional[1], format, Now());
    std::cout << ExportMessage(s) << "\n";
    return kExitOk;
}

int Import(const Args& a, const RosterLoader& load) {
    // --format and --category are checked before anything is loaded, so a missing option fails
    // without reading a file. The upper bound of the category is known only after loading.
    const RosterFormat format = FormatOf(a);
    const std::string* cat = a.Get("--category");
    if (!cat) throw UsageError("--category N is needed (the category of new articles)");
    int category = 0;
    try {
        category = std::stoi(*cat);
    } catch (const std::exception&) {
        throw UsageError("--category takes a number");
    }
    Collection c;
    const LoadResult r = load(a.positional[0], c, Option(a, "--password"), Option(a, "--password-file"));
    // A collection read only partly is refused, since saving it would write back only what was
    // read.
    if (r.damaged) {
        std::cerr << "The collection could not be read completely; nothing is imported.\n";
        return kExitRefused;
    }
    if (c.protectionMode == kWriteProtection) {
        std::cerr << "The collection is write-protected; nothing is imported.\n";
        return kExitRefused;
    }
    // The number is 1-based: with 5 categories, 1 to 5 pass, while 0 or 6 is a usage error.
    if (category < 1 || static_cast<std::size_t>(category) > c.categories.size())
        throw UsageError("--category is 1 .. " + std::to_string(c.categories.size()));
    // The plan is printed before anything changes, one tab-separated line per entry (status, id,
    // reason), each converted to UTF-8. --preview stops after it with exit 0.
    const RosterImportPlan plan = PlanRosterImport(c, ReadRoster(a.positional[1], format));
    for (const RosterImportLine& l : plan.lines)
        std::cout << StatusText(l.status) << "\t" << Cp1252ToUtf8(l.entry.id) << "\t"
                  << Cp1252ToUtf8(l.reason) << "\n";
    if (a.Get("--preview")) return kExitOk;
    // OUT defaults to the collection itself, and new pictures go to OUT's picture folder.
    const fs::path out = a.Get("--out") ? fs::path(*a.Get("--out")) : fs::path(a.positional[0]);
    const RosterImportOutcome o = ApplyRosterImport(c, plan, category, PictureFolderFor(out), Now());
    // When nothing was added or updated and OUT is the input path, the file is left as it is. Any
    // other OUT is always written, so it exists afterwards. Paths are compared as text, so
    // "./a.fvd" and "a.fvd" count as different and the file is saved.
    if (o.added + o.updated > 0 || out != fs::path(a.positional[0])) {
        // Sorted by the collection's own keys before every save.
        SortCollection(c);
        SaveCollection(out, c);
    }
    std::cerr << ImportMessage(o) << "\n";
    return kExitOk;
}

} // namespace

// sub is read first, but Parse runs before the dispatch, so argument errors are reported before an
// unknown subcommand is. Handlers go from specific to general, and the last one turns every other
// exception into exit 3. Write errors, like a refused roster, give exit 1.
int RunRoster(int argc, char** argv, const RosterLoader& load) {
    const std::string sub = argc > 2 ? argv[2] : "";
    try {
        const Args a = Parse(argc, argv);
        if (sub == "export") return Export(a, load);
        if (sub == "import") return Import(a, load);
        throw UsageError("roster export or roster import");
    } catch (const UsageError& e) {
        std::cerr << "kvrolvenda-cli: " << e.what() << "\n" << kRosterUsage;
        return kExitUsage;
    } catch (const RosterError& e) {
        std::cerr << e.what() << "\n";
        return kExitRefused;
    } catch (const cli::EPasswordSourceError& e) {
        std::cerr << e.what() << "\n";
        return kExitPassword;
    } catch (const EWrongPassword& e) {
        std::cerr << e.what() << "\n";
        return kExitPassword;
    } catch (const EWriteError& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << "\n";
        return kExitRefused;
    } catch (const std::exception& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << "\n";
        return kExitRead;
    }
}

} // namespace kv
