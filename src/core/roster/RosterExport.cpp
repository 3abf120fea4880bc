/*
 * Picks the locomotives of a collection and exports them. IsLocomotive tests the article's
 * category flags. ExportRoster turns each article into an entry, counts and notes what it leaves
 * out, makes ids (and, for JMRI, file names) unique, and hands the list to WriteJmriRoster or
 * WriteRocrailLocos. ExportMessage turns the resulting summary into the text shown to the user.
 */
#include "core/roster/RosterExport.h"

#include <set>

#include "core/companion/DecoderSettings.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

bool IsLocomotiveCategory(const TKategorie& k) {
    return (k.KatArt & (kKatArtLok | kKatArtTriebwagen)) != 0;
}

// Kategorie is a 1-based index into the categories. Zero or a value past the end is not a
// locomotive, and CategoryAt is never called with it.
bool IsLocomotive(const Collection& c, const TDaten& a) {
    return a.Kategorie >= 1 && static_cast<std::size_t>(a.Kategorie) <= c.categories.size() &&
           IsLocomotiveCategory(c.CategoryAt(a.Kategorie));
}

std::vector<const TDaten*> LocomotiveArticles(const Collection& c) {
    std::vector<const TDaten*> r;
    for (const TDaten* a = c.articles.First(); a; a = a->GetNaechster())
        if (IsLocomotive(c, *a)) r.push_back(a);
    return r;
}

namespace {

// Makes `wanted` unique among `taken` (ignoring letter case): "X", "X (2)", "X (3)"...
std::string Unique(const std::string& wanted, std::set<std::string>& taken, const std::string& extra = {}) {
    std::string s = wanted;
    for (int n = 2; !taken.insert(AsciiLowerCase(s + extra)).second; ++n)
        s = wanted + " (" + std::to_string(n) + ")";
    return s;
}

} // namespace

ExportSummary ExportRoster(const Collection& c, const std::vector<const TDaten*>& articles,
                           const std::filesystem::path& pictureFolder, const std::filesystem::path& dir,
                           RosterFormat format, double now, const PngConverter& toPng) {
    ExportSummary s;
    std::vector<RosterEntry> entries;
    std::set<std::string> ids, files;
    // The decoder settings JMRI's locomotive files carry.
    const auto settings = format == RosterFormat::Jmri
                              ? NewestSnapshots(c, articles)
                              : std::vector<std::optional<DecoderSnapshot>>(articles.size());
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const TDaten* a = articles[i];
        if (!IsLocomotive(c, *a)) {
            ++s.notLocomotives;
            continue;
        }
        RosterEntry e = EntryFromArticle(*a, c.currency, pictureFolder);
        if (format == RosterFormat::Jmri && settings[i]) e.cvs = ParseCvText(settings[i]->cvs);
        // JMRI drops analogue vehicles. A digital address that is no number is dropped for JMRI
        // but kept for Rocrail, where ProtocolCode writes it as analogue.
        if (format == RosterFormat::Jmri && !e.address.digital) {
            ++s.analogueLeftOut;
            continue;
        }
        if (e.address.digital && !e.address.numeric) {
            // Named one by one, so that the box can be put right.
            const bool jmri = format == RosterFormat::Jmri;
            s.notes.push_back("\"" + Cp1252ToUtf8(e.id) + "\" (inventory number " +
                              Cp1252ToUtf8(Trim(a->Inventarnummer)) + "): the digital address \"" +
                              Cp1252ToUtf8(e.address.text) + "\" is no address number (1 to " +
                              std::to_string(kMaxDccAddress) + "); " +
                              (jmri ? "left out." : "written as analogue."));
            // The conditional picks which counter is incremented.
            ++(jmri ? s.noNumberLeftOut : s.noNumberAnalogue);
            if (jmri) continue;
        }
        // Ids are made unique only for entries that are kept, so a dropped article takes no name.
        e.id = Unique(e.id, ids);
        if (format == RosterFormat::Jmri) {
            // JMRI names the file after the id; a name already given gets a counter.
            const std::string stem = JmriFileStem(Cp1252ToUtf8(e.id));
            std::string name = stem;
            // The counter starts at 1 and is appended without a space, compared ignoring case: a
            // second "BR_01" becomes "BR_011".
            for (int n = 1; !files.insert(AsciiLowerCase(name)).second; ++n) name = stem + std::to_string(n);
            e.fileName = name + ".xml";
        }
        entries.push_back(std::move(e));
    }
    if (format == RosterFormat::Jmri)
        WriteJmriRoster(dir, entries, now, s);
    else
        WriteRocrailLocos(dir, entries, toPng, s);
    return s;
}

// Each count adds a sentence only when it is above zero. Every note follows on a line of its own.
std::string ExportMessage(const ExportSummary& s) {
    std::string m = std::to_string(s.written) + (s.written == 1 ? " locomotive" : " locomotives") +
                    " written to " + s.file.string() + ".";
    if (s.picturesCopied > 0) m += " " + std::to_string(s.picturesCopied) + " pictures copied.";
    if (s.analogueLeftOut > 0)
        m += " " + std::to_string(s.analogueLeftOut) +
             " analogue (without a digital address) left out: JMRI has no place for them.";
    if (s.noNumberLeftOut > 0)
        m += " " + std::to_string(s.noNumberLeftOut) + " left out because their address is no number.";
    if (s.noNumberAnalogue > 0)
        m += " " + std::to_string(s.noNumberAnalogue) +
             " written as analogue because their address is no number.";
    if (s.notLocomotives > 0)
        m += " " + std::to_string(s.notLocomotives) + " articles of other categories left out.";
    for (const std::string& n : s.notes) m += "\n" + n;
    return m;
}

} // namespace kv
