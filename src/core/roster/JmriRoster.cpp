/*
 * Exports locomotives to a JMRI roster and reads one back. Writing puts one locomotive-config file
 * per entry, with its CV values, into the roster subfolder. It then writes the roster.xml index
 * with the same locomotive elements but no values; an index already in the folder must carry the
 * note Header writes, or nothing is written. Reading accepts either an index or a single
 * locomotive file and turns each locomotive element into a RosterEntry. CV values come from the
 * element itself or, for an index, from the entry's own file. Text is Windows-1252 inside the
 * program and UTF-8 in the files, converted at each attribute and pair.
 */
#include "core/roster/JmriRoster.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "core/companion/DecoderSettings.h"
#include "core/roster/RosterFiles.h"
#include "core/roster/XmlTree.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// Multi-line comment and decoder texts are stored in one attribute each: they are joined with this
// marker when written and split at it when read.
constexpr std::string_view kLineBreak = "<?p?>";
// Pairs puts this in front of its keys, and EntryOf looks them up with the same literal
// "Catalogue." names, so both must change together.
constexpr const char* kPairPrefix = "Catalogue.";

std::string U(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// Gives the ISO date followed by the time of day, as "T14:05:09"; the buffer holds those nine
// characters and the terminator.
std::string Timestamp(double now) {
    int h = 0, m = 0, s = 0;
    DecodeTime(now, h, m, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", h, m, s);
    return IsoDate(now) + buf;
}

// Selectrix 2 is written as "selectrix" and so reads back as Selectrix 1. The final return is
// reached only for a value outside the listed enumerators.
const char* ProtocolName(const DigitalAddress& a) {
    switch (a.protocol) {
    case AddressProtocol::Dcc:
        return a.longForm ? "dcc_long" : "dcc_short";
    case AddressProtocol::Motorola:
        return "motorola";
    case AddressProtocol::Mfx:
        return "mfx";
    case AddressProtocol::M4:
        return "m4";
    case AddressProtocol::Selectrix:
    case AddressProtocol::Selectrix2:
        return "selectrix";
    }
    return "dcc";
}

// Empty values get no pair. std::map keeps the pairs sorted by key, which gives them a fixed order
// in the file. A price with currency "EUR" becomes the amount text, a space and "EUR".
std::map<std::string, std::string> Pairs(const RosterEntry& e) {
    std::map<std::string, std::string> p;
    auto put = [&p](const char* key, const std::string& v) {
        if (!v.empty()) p[std::string(kPairPrefix) + key] = U(v);
    };
    put("ArticleId", e.articleId);
    put("CatalogueNumber", e.catalogueNumber);
    put("NumberPrefix", e.numberPrefix);
    put("NumberSuffix", e.numberSuffix);
    put("Epoch", e.epoch);
    put("Description", e.description);
    put("Interface", e.interfaceText);
    if (e.purchaseDate) put("PurchaseDate", IsoDate(*e.purchaseDate));
    if (e.purchasePrice)
        put("PurchasePrice", AmountText(*e.purchasePrice) + (e.currency.empty() ? "" : " " + e.currency));
    return p;
}

// Writes one locomotive element and leaves the surrounding document to the caller. withValues adds
// the CV block, which goes into the locomotive's own file but not into the index.
void WriteLocomotive(XmlWriter& w, const RosterEntry& e, const std::string& picture, double now,
                     bool withValues) {
    w.Start("locomotive");
    w.Attribute("id", U(e.id));
    w.Attribute("fileName", e.fileName);
    w.Attribute("roadNumber", U(e.roadNumber));
    w.Attribute("roadName", U(e.roadName));
    w.Attribute("mfg", U(e.manufacturer));
    w.Attribute("owner", "");
    w.Attribute("model", U(e.model));
    // The number is written three times (dccAddress, dcclocoaddress and number) whatever the
    // protocol. AddressOf reads the number element first and falls back on the others.
    w.Attribute("dccAddress", std::to_string(e.address.number));
    w.Attribute("comment", U(JoinLines(e.comment, kLineBreak)));
    w.Attribute("maxSpeed", "100");
    // The "preference:roster/" form is the one JmriPicture accepts when the roster is read.
    if (!picture.empty()) w.Attribute("imageFilePath", "preference:roster/" + picture);
    w.Attribute("URL", "");
    w.Attribute("IsShuntingOn", "");
    w.TextElement("dateUpdated", Timestamp(now));
    w.Start("decoder");
    // Family and model name the generic decoder, and the real decoder text goes into the comment.
    // DecoderOf reads that comment first and treats the generic name as no decoder.
    w.Attribute("family", kJmriGenericDecoder);
    w.Attribute("model", kJmriGenericDecoder);
    w.Attribute("comment", U(JoinLines(e.decoder, kLineBreak)));
    w.End();
    w.Start("locoaddress");
    w.Start("dcclocoaddress");
    w.Attribute("number", std::to_string(e.address.number));
    // "yes" is written only for a long DCC address; every other protocol writes "no".
    w.Attribute("longaddress",
                e.address.protocol == AddressProtocol::Dcc && e.address.longForm ? "yes" : "no");
    w.End();
    w.TextElement("number", std::to_string(e.address.number));
    w.TextElement("protocol", ProtocolName(e.address));
    w.End();
    const auto pairs = Pairs(e);
    if (!pairs.empty()) {
        w.Start("attributepairs");
        for (const auto& [k, v] : pairs) {
            w.Start("keyvaluepair");
            w.TextElement("key", k);
            w.TextElement("value", v);
            w.End();
        }
        w.End();
    }
    if (withValues) {
        w.Start("values");
        w.Start("decoderDef");
        w.End();
        WriteJmriCvs(w, e.cvs);
        w.End();
    }
    w.End();
}

// Writes the stylesheet instruction, opens the root element with its schema attributes and adds
// the note that WrittenByUs searches for. The root stays open, and the caller must close it with
// End.
void Header(XmlWriter& w, const char* stylesheet, const char* root, const char* schema, double now) {
    w.ProcessingInstruction("xml-stylesheet",
                            std::string("href=\"/xml/XSLT/") + stylesheet + "\" type=\"text/xsl\"");
    w.Start(root);
    w.Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    w.Attribute("xsi:noNamespaceSchemaLocation", std::string("http://jmri.org/xml/schema/") + schema);
    w.Comment("Written by " + std::string(kRosterWriterName) + " on " + Timestamp(now));
}

// Whether an index file is one of our exports: our note stands in its head, before the list.
bool WrittenByUs(std::string_view index) {
    // The search includes the space after the writer's name. An index that has the note and no
    // "<roster>" at all still counts as ours.
    const std::size_t note = index.find("<!--Written by " + std::string(kRosterWriterName) + " ");
    const std::size_t list = index.find("<roster>");
    return note != std::string_view::npos && (list == std::string_view::npos || note < list);
}

// --- reading ------------------------------------------------------------------------------------

std::string Pair(const XmlElement& loco, std::string_view key) {
    // Looks through every attributepairs group and returns the first value whose trimmed key
    // matches, trimmed and converted to Windows-1252. A missing pair and an empty value both give
    // an empty string.
    for (const XmlElement* group : loco.Children("attributepairs"))
        for (const XmlElement* kv : group->Children("keyvaluepair")) {
            const XmlElement* k = kv->Child("key");
            const XmlElement* v = kv->Child("value");
            if (k && v && Trim(k->text) == key) return Utf8ToCp1252(Trim(v->text));
        }
    return {};
}

// The address comes from the first of these that is present: the number element under locoaddress
// with its protocol, then the dcclocoaddress attributes, then the locomotive's dccAddress
// attribute.
DigitalAddress AddressOf(const XmlElement& loco) {
    std::string numberText, protocol;
    std::optional<bool> longFlag;
    if (const XmlElement* la = loco.Child("locoaddress")) {
        if (const XmlElement* n = la->Child("number")) {
            numberText = Trim(n->text);
            if (const XmlElement* p = la->Child("protocol")) protocol = AsciiLowerCase(Trim(p->text));
        } else if (const XmlElement* d = la->Child("dcclocoaddress")) {
            numberText = Trim(d->AttributeOr("number"));
            longFlag = AsciiLowerCase(Trim(d->AttributeOr("longaddress"))) == "yes";
        }
    }
    if (numberText.empty()) numberText = Trim(loco.AttributeOr("dccAddress"));
    DigitalAddress a;
    if (numberText.empty()) return a; // no address at all
    // The number text is parsed without decoder text; the protocol and long form the parser sets
    // are replaced below by what the file states.
    a = ParseDigitalAddress(Utf8ToCp1252(numberText));
    // A box that holds no usable number keeps the parser's result, its text included.
    if (!a.numeric) return a;
    // Any other protocol text, "dcc_short" and "dcc_long" included, means DCC.
    if (protocol == "motorola")
        a.protocol = AddressProtocol::Motorola;
    else if (protocol == "mfx")
        a.protocol = AddressProtocol::Mfx;
    else if (protocol == "m4")
        a.protocol = AddressProtocol::M4;
    else if (protocol == "selectrix")
        a.protocol = AddressProtocol::Selectrix;
    else
        a.protocol = AddressProtocol::Dcc;
    a.longForm = false;
    // Numbers above 127 are long whatever the file says. "dcc_short" with 200 is long, longaddress
    // "yes" with 3 is long, and with no flag at all 3 stays short.
    if (a.protocol == AddressProtocol::Dcc) {
        if (protocol == "dcc_long")
            a.longForm = true;
        else if (protocol == "dcc_short")
            a.longForm = a.number > kMaxShortAddress;
        else if (longFlag)
            a.longForm = *longFlag || a.number > kMaxShortAddress;
        else
            a.longForm = a.number > kMaxShortAddress;
    }
    return a;
}

// The comment attribute, which WriteLocomotive fills with the decoder text, wins; otherwise family
// and model are combined. With family "Alpha", model "Alpha 21" gives "Alpha 21", model "X2" gives
// "Alpha X2", and the generic decoder name gives nothing.
std::string DecoderOf(const XmlElement& loco) {
    const XmlElement* d = loco.Child("decoder");
    if (!d) return {};
    const std::string comment = SplitLines(FromFile(d->AttributeOr("comment")), kLineBreak);
    if (!comment.empty()) return comment;
    const std::string family = FromFile(d->AttributeOr("family"));
    const std::string model = FromFile(d->AttributeOr("model"));
    if (model == kJmriGenericDecoder || (model.empty() && family == kJmriGenericDecoder)) return {};
    if (family.empty() || family == kJmriGenericDecoder || model.find(family) != std::string::npos)
        return model;
    return model.empty() ? family : family + " " + model;
}

// The locomotive files one index leads to: each read once, all of them together at most
// kOwnFilesBytes, so that an index naming a large file many times cannot keep the import busy.
constexpr std::size_t kOwnFilesBytes = 256u << 20;
// Shared by every entry of one ReadJmriRoster call: budget holds the bytes still allowed, and read
// holds the canonical paths already opened.
struct OwnFiles {
    std::size_t budget = kOwnFilesBytes;
    std::set<fs::path> read;
};

// The CV values of an index entry, from the locomotive's own file in the roster folder. A file
// that is missing, damaged, outside the folder, about another locomotive or named before gives
// none, with a note.
void ReadOwnFile(RosterEntry& e, const XmlElement& loco, const fs::path& rosterFolder, const fs::path& within,
                 OwnFiles& files) {
    const std::string name = Trim(loco.AttributeOr("fileName"));
    if (name.empty()) return;
    const std::string who = "\"" + loco.AttributeOr("id") + "\": ";
    const std::string shown = "\"roster/" + name + "\"";
    // A name with a separator or a drive colon, or "." or "..", is refused from its text alone,
    // before the file system is touched.
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") {
        e.cvNotes.push_back(who + "the file name " + shown +
                            " leaves the roster folder; no decoder values read.");
        return;
    }
    const fs::path file = rosterFolder / name;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        e.cvNotes.push_back(who + "its file " + shown + " is not there; no decoder values read.");
        return;
    }
    // The file must lie, as LiesInside judges it, inside both the roster folder and the folder of
    // the file that was chosen.
    if (!LiesInside(file, rosterFolder) || !LiesInside(file, within)) {
        e.cvNotes.push_back(who + "its file " + shown + " leaves the roster folder; no decoder values read.");
        return;
    }
    // Canonical paths make two names that reach one file through links count as one. The path is
    // recorded before the file is read, so a file that then fails to parse still counts as named.
    if (!files.read.insert(fs::canonical(file, ec)).second) {
        e.cvNotes.push_back(who + "its file " + shown +
                            " belongs to another entry of the roster as well; no decoder values read.");
        return;
    }
    if (files.budget == 0) {
        e.cvNotes.push_back(who +
                            "the locomotive files of the roster are too large together; no decoder "
                            "values read from " +
                            shown + ".");
        return;
    }
    XmlElement root;
    try {
        // The read is bounded by the smaller of the remaining budget and the reader's own limit.
        // The budget then shrinks by the bytes actually read, so each file leaves less for the
        // ones after it.
        const std::string bytes = ReadXmlFile(file.string(), std::min(files.budget, XmlLimits{}.maxBytes));
        files.budget -= bytes.size();
        root = ParseXml(bytes);
    } catch (const XmlError& err) {
        e.cvNotes.push_back(who + "its file " + shown + " cannot be read: " + err.what() +
                            " No decoder values read.");
        return;
    }
    const XmlElement* own = nullptr;
    // Only a locomotive-config file counts, and its locomotive must carry the same id attribute as
    // the index entry, compared as raw text.
    if (root.name == "locomotive-config")
        for (const XmlElement* l : root.Children("locomotive"))
            if (l->AttributeOr("id") == loco.AttributeOr("id")) {
                own = l;
                break;
            }
    if (!own) {
        e.cvNotes.push_back(who + "its file " + shown +
                            " holds no locomotive of that id; no decoder values read.");
        return;
    }
    // A matching locomotive without values gives no CVs and no note, and cvSource stays empty.
    if (const XmlElement* values = own->Child("values")) {
        std::vector<std::string> notes;
        e.cvs = ReadJmriCvs(*values, notes);
        for (std::string& n : notes) e.cvNotes.push_back(who + n);
        e.cvSource = name;
    }
}

// Builds one entry from a locomotive element. fromIndex tells whether the element came from an
// index, whose CV values sit in each entry's own file.
RosterEntry EntryOf(const XmlElement& loco, const fs::path& rosterFolder, const fs::path& within,
                    const fs::path& source, bool fromIndex, OwnFiles& files) {
    RosterEntry e;
    e.id = FromFile(loco.AttributeOr("id"));
    e.fileName = loco.AttributeOr("fileName");
    e.manufacturer = FromFile(loco.AttributeOr("mfg"));
    e.model = FromFile(loco.AttributeOr("model"));
    e.roadName = FromFile(loco.AttributeOr("roadName"));
    e.roadNumber = FromFile(loco.AttributeOr("roadNumber"));
    e.comment = SplitLines(Utf8ToCp1252(loco.AttributeOr("comment")), kLineBreak);
    e.decoder = DecoderOf(loco);
    e.address = AddressOf(loco);
    // A PowerSystem pair beginning with "analog", in any letter case, clears the address, so a
    // dccAddress kept on an analogue vehicle is dropped.
    if (AsciiLowerCase(Pair(loco, "Catalogue.PowerSystem")).rfind("analog", 0) == 0)
        e.address = DigitalAddress{};
    e.articleId = Pair(loco, "Catalogue.ArticleId");
    e.catalogueNumber = Pair(loco, "Catalogue.CatalogueNumber");
    e.numberPrefix = Pair(loco, "Catalogue.NumberPrefix");
    e.numberSuffix = Pair(loco, "Catalogue.NumberSuffix");
    e.epoch = Pair(loco, "Catalogue.Epoch");
    e.description = Pair(loco, "Catalogue.Description");
    e.interfaceText = Pair(loco, "Catalogue.Interface");
    e.purchaseDate = LenientDate(Pair(loco, "Catalogue.PurchaseDate"));
    const std::string price = Pair(loco, "Catalogue.PurchasePrice");
    // An empty price pair leaves purchasePrice unset rather than handing empty text to
    // LenientAmount.
    if (!price.empty()) e.purchasePrice = LenientAmount(price);
    const std::string image = loco.AttributeOr("imageFilePath");
    const std::string icon = loco.AttributeOr("iconFilePath");
    // pictureName keeps the reference as it was written, even when no picture file is found.
    e.pictureName = Utf8ToCp1252(image);
    // JmriPicture throws when a reference leaves the roster folder. The message gets the entry's
    // id in front, and the error leaves ReadJmriRoster, ending the whole import.
    try {
        e.picture = JmriPicture(image, rosterFolder, within);
        e.picture2 = JmriPicture(icon, rosterFolder, within);
    } catch (const RosterError& err) {
        throw RosterError("\"" + loco.AttributeOr("id") + "\": " + err.what());
    }
    // A reference that was given but resolved to nothing is noted. The icon is noted only when it
    // differs from the image, so one missing file is not reported twice.
    if (!Trim(image).empty() && e.picture.empty())
        e.missingPictures.push_back("imageFilePath \"" + Trim(image) + "\"");
    if (!Trim(icon).empty() && e.picture2.empty() && Trim(icon) != Trim(image))
        e.missingPictures.push_back("iconFilePath \"" + Trim(icon) + "\"");
    // An icon that resolves to the same file as the picture is not kept a second time.
    if (!e.picture2.empty() && e.picture2 == e.picture) e.picture2.clear();
    if (const XmlElement* values = loco.Child("values")) {
        // A locomotive's own file: the values are here.
        std::vector<std::string> notes;
        e.cvs = ReadJmriCvs(*values, notes);
        for (std::string& n : notes) e.cvNotes.push_back("\"" + loco.AttributeOr("id") + "\": " + n);
        e.cvSource = source.filename().string();
    } else if (fromIndex) {
        // A single locomotive file without values has no other file to read, so only index entries
        // reach ReadOwnFile.
        ReadOwnFile(e, loco, rosterFolder, within, files);
    }
    return e;
}

} // namespace

// Keeps ASCII letters, digits and "_", and puts "_" for every other character. A UTF-8 sequence
// counts once, because its lead byte becomes "_" and its continuation bytes (10xxxxxx) are
// skipped: "Köf 2" gives "K_f_2".
std::string JmriFileStem(std::string_view utf8Id) {
    std::string s;
    for (char c : utf8Id) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        // One "_" per character, not per byte: a UTF-8 sequence's follow-up bytes add nothing.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        s += ok ? c : '_';
    }
    return s;
}

// Throws RosterError, with nothing written, for an empty list, an index that cannot be read or one
// written by another program. These checks all come before any folder is made.
void WriteJmriRoster(const fs::path& dir, std::vector<RosterEntry>& entries, double now,
                     ExportSummary& summary) {
    if (entries.empty()) throw RosterError("There is no locomotive with a digital address to export.");
    const fs::path index = dir / "roster.xml";
    std::error_code ec;
    if (fs::exists(index, ec)) {
        // The index is read whole (a large roster included) up to the reader's bound; one that
        // cannot be read is reported as such, never taken for another program's.
        std::string old;
        try {
            old = ReadXmlFile(index.string());
        } catch (const XmlError& e) {
            throw RosterError("The roster \"" + index.string() + "\" already in the folder cannot be read: " +
                              e.what() + " Nothing was written.");
        }
        if (!WrittenByUs(old))
            throw RosterError(
                "The folder \"" + dir.string() +
                "\" already holds a roster of another program (roster.xml); choose an empty folder.");
    }
    const fs::path rosterFolder = dir / "roster";
    fs::create_directories(rosterFolder, ec);
    if (ec) throw RosterError("The folder \"" + rosterFolder.string() + "\" cannot be made: " + ec.message());
    // pictures holds the copied picture name for each entry at the same index, so the index
    // written afterwards names the same pictures as the own files.
    std::vector<std::string> pictures(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        RosterEntry& e = entries[i];
        // The stem of the locomotive file name, "Kof_2" for "Kof_2.xml", is handed to
        // CopyExportPicture.
        const std::string stem = fs::path(e.fileName).stem().string();
        pictures[i] = CopyExportPicture(e, rosterFolder, stem, summary);
        XmlWriter w;
        Header(w, "locomotive.xsl", "locomotive-config", "locomotive-config.xsd", now);
        WriteLocomotive(w, e, pictures[i], now, true);
        // Closes the locomotive-config root left open by Header.
        w.End();
        WriteRosterFile(rosterFolder / e.fileName, w.Result());
    }
    XmlWriter w;
    Header(w, "roster2array.xsl", "roster-config", "roster.xsd", now);
    w.Start("roster");
    for (std::size_t i = 0; i < entries.size(); ++i) WriteLocomotive(w, entries[i], pictures[i], now, false);
    w.End();
    w.End();
    WriteRosterFile(index, w.Result());
    // summary.file and summary.written are set only after the index has been written.
    summary.file = index;
    summary.written = static_cast<int>(entries.size());
}

// "preference:roster/img/a.jpg" loses its 11-character "preference:" and 7-character "roster/" and
// becomes rosterFolder/img/a.jpg; a plain relative "a.jpg" is looked up in the roster folder
// directly. A reference that leaves the folder throws. One that is empty, names the folder itself
// or names no existing file gives an empty path.
fs::path JmriPicture(const std::string& reference, const fs::path& rosterFolder, const fs::path& within) {
    std::string ref = Trim(reference);
    if (ref.empty()) return {};
    const std::string leaving = "The picture reference \"" + ref + "\" leaves the roster folder.";
    if (ref.rfind("preference:", 0) == 0) {
        ref = ref.substr(11);
        if (ref.rfind("roster/", 0) != 0 && ref.rfind("roster\\", 0) != 0) throw RosterError(leaving);
        ref = ref.substr(7);
    } else if (ref.find(':') != std::string::npos || ref[0] == '/' || ref[0] == '\\') {
        throw RosterError(leaving); // another prefix, a drive letter or an absolute path
    }
    fs::path p = rosterFolder;
    std::size_t start = 0;
    // Splits at both "/" and "\"; running until start passes the size lets an empty last part
    // after a trailing separator be handled like the others. ".." anywhere throws, while empty
    // parts and "." are skipped.
    while (start <= ref.size()) {
        std::size_t end = ref.find_first_of("/\\", start);
        if (end == std::string::npos) end = ref.size();
        const std::string part = ref.substr(start, end - start);
        if (part == "..") throw RosterError(leaving);
        if (!part.empty() && part != ".") p /= part;
        start = end + 1;
    }
    std::error_code ec;
    if (p == rosterFolder || !fs::exists(p, ec)) return {};
    // Links followed, it must lie in the roster folder, and so must that folder in the folder of the
    // file that was chosen (a roster/ that is a link to elsewhere leads out).
    if (!LiesInside(p, rosterFolder) || !LiesInside(p, within)) throw RosterError(leaving);
    // The name without links: the copy opens exactly this file and no link put on its way since.
    const fs::path real = fs::canonical(p, ec);
    // If canonical fails, an empty path is returned rather than the unresolved one.
    return ec ? fs::path() : real;
}

// Throws RosterError, naming the file, when it cannot be read or its root is neither kind. An
// index takes its entries from every roster element and looks for own files in the sibling roster
// folder; a single locomotive file's own folder serves as the roster folder.
std::vector<RosterEntry> ReadJmriRoster(const fs::path& source) {
    XmlElement root;
    try {
        root = ParseXml(ReadXmlFile(source.string()));
    } catch (const XmlError& e) {
        throw RosterError("\"" + source.string() + "\" cannot be read: " + e.what());
    }
    std::vector<const XmlElement*> locos;
    fs::path rosterFolder;
    if (root.name == "roster-config") {
        rosterFolder = source.parent_path() / "roster";
        for (const XmlElement* r : root.Children("roster"))
            for (const XmlElement* l : r->Children("locomotive")) locos.push_back(l);
    } else if (root.name == "locomotive-config") {
        rosterFolder = source.parent_path();
        for (const XmlElement* l : root.Children("locomotive")) locos.push_back(l);
    } else {
        throw RosterError("\"" + source.string() + "\" is no JMRI roster (its root element is \"" +
                          root.name + "\").");
    }
    // A file given without a folder part gets ".", so relative lookups resolve against the current
    // directory.
    if (rosterFolder.empty()) rosterFolder = ".";
    const fs::path within = source.parent_path().empty() ? fs::path(".") : source.parent_path();
    std::vector<RosterEntry> entries;
    // One OwnFiles serves the whole call, so the byte budget and the repeated-file check span all
    // entries.
    OwnFiles files;
    for (const XmlElement* l : locos)
        entries.push_back(EntryOf(*l, rosterFolder, within, source, root.name == "roster-config", files));
    return entries;
}

} // namespace kv
