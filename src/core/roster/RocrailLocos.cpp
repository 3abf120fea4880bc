/*
 * Converts roster entries to and from Rocrail's <lc> elements. WriteRocrailLocos refuses any
 * existing locos.xml that lacks our plan title, copies each entry's picture into images/, then
 * writes plan > lclist > lc through WriteLoco, with the Windows-1252 texts turned into UTF-8 by U.
 * ReadRocrailLocos parses a plan or modplan and walks every lc of every lclist, decoding the
 * address with AddressOf and finding the picture by file name with PictureOf. The catalogue*
 * attributes WriteLoco adds are read back before Rocrail's own ones, so article fields Rocrail has
 * no place for survive a round trip.
 */
#include "core/roster/RocrailLocos.h"

#include <system_error>

#include "core/roster/JmriRoster.h"
#include "core/roster/RosterFiles.h"
#include "core/roster/XmlTree.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// Rocrail's own reader takes no line breaks inside attribute values.
constexpr std::string_view kRemarkLineBreak = " / ";

// The entries hold Windows-1252 text and the file is UTF-8, so entry texts pass through here
// before they become attributes.
std::string U(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// An analogue address and a digital one that is no number both give "A", so an address box holding
// text goes out as analogue. DCC splits into long "L" and short "N" by longForm, and mfx and M4
// share "F". The "P" after the switch is reached only for a protocol value the switch does not
// list.
const char* ProtocolCode(const DigitalAddress& a) {
    if (!a.digital || !a.numeric) return "A";
    switch (a.protocol) {
    case AddressProtocol::Dcc:
        return a.longForm ? "L" : "N";
    case AddressProtocol::Motorola:
        return "M";
    case AddressProtocol::Mfx:
    case AddressProtocol::M4:
        return "F";
    case AddressProtocol::Selectrix:
        return "S";
    case AddressProtocol::Selectrix2:
        return "X";
    }
    return "P";
}

// Trims both parts and puts a single space between them only when both are non-empty, e.g. "Roco"
// and " BR 218 " give "Roco BR 218", and "Roco" and "" give "Roco".
std::string Joined(std::string_view a, std::string_view b) {
    std::string r = Trim(a);
    if (!r.empty() && !Trim(b).empty()) r += ' ';
    return r + Trim(b);
}

void WriteLoco(XmlWriter& w, const RosterEntry& e, const std::string& image) {
    w.Start("lc");
    w.Attribute("id", U(e.id));
    // Only a digital, numeric address writes its number; every other vehicle gets addr "0" and,
    // through ProtocolCode, prot "A".
    const bool digital = e.address.digital && e.address.numeric;
    w.Attribute("addr", digital ? std::to_string(e.address.number) : "0");
    w.Attribute("prot", ProtocolCode(e.address));
    // Speed steps are written only for a digital address: 14 for Motorola, 128 for every other
    // protocol.
    if (digital) w.Attribute("spcnt", e.address.protocol == AddressProtocol::Motorola ? "14" : "128");
    w.Attribute("roadname", U(e.roadName));
    w.Attribute("number", U(e.roadNumber));
    w.Attribute("manuid", U(e.manufacturer));
    w.Attribute("catnr", U(e.catalogueNumber));
    // When the article has no description, manufacturer and model stand in for it. The true,
    // possibly empty, description goes to cataloguedesc, so reading can tell the two apart.
    w.Attribute("desc", U(e.description.empty() ? Joined(e.manufacturer, e.model) : e.description));
    // Rocrail counts eras from 0, so epoch IV (main 4) is written as era "3". An epoch ParseEpoch
    // cannot read writes no era.
    if (const auto ep = ParseEpoch(e.epoch)) w.Attribute("era", std::to_string(ep->main - 1));
    w.Attribute("purchased", e.purchaseDate ? IsoDate(*e.purchaseDate) : "");
    // The amount text is followed by a space and the currency, but only when the collection has
    // one. No price writes an empty value.
    w.Attribute("value", e.purchasePrice
                             ? AmountText(*e.purchasePrice) + (e.currency.empty() ? "" : " " + U(e.currency))
                             : "");
    // Decoder text and remark may span lines; each line end becomes " / ".
    w.Attribute("dectype", U(JoinLines(e.decoder, kRemarkLineBreak)));
    w.Attribute("remark", U(JoinLines(e.comment, kRemarkLineBreak)));
    // The image is the name CopyExportPicture returned for the copy under images/, and it is
    // written without conversion.
    w.Attribute("image", image);
    if (!e.engine.empty()) w.Attribute("engine", e.engine);
    // Our own fields: Rocrail keeps attributes it does not know and writes them back.
    w.Attribute("catalogueid", U(e.articleId));
    if (!e.model.empty()) w.Attribute("cataloguetype", U(e.model));
    if (!e.epoch.empty()) w.Attribute("catalogueepoch", U(e.epoch));
    if (!e.interfaceText.empty()) w.Attribute("catalogueinterface", U(e.interfaceText));
    if (!e.numberPrefix.empty()) w.Attribute("catalogueprefix", U(e.numberPrefix));
    if (!e.numberSuffix.empty()) w.Attribute("cataloguesuffix", U(e.numberSuffix));
    w.Attribute("cataloguedesc", U(e.description)); // "desc" is made up when the article has none
    w.End();
}

// A missing prot counts as "P" and falls through to DCC. carDecoder is set from "C" before the
// analogue test, so it holds even when an empty default address is returned for "A" or for an addr
// that is no number.
DigitalAddress AddressOf(const XmlElement& lc, bool& carDecoder) {
    const std::string prot = AsciiUpperCase(Trim(lc.AttributeOr("prot", "P")));
    // The file's UTF-8 is turned back into Windows-1252 because ParseDigitalAddress reads article
    // text.
    DigitalAddress a = ParseDigitalAddress(Utf8ToCp1252(Trim(lc.AttributeOr("addr", "0"))));
    carDecoder = prot == "C";
    if (prot == "A" || !a.numeric) return DigitalAddress{};
    if (prot == "M")
        a.protocol = AddressProtocol::Motorola;
    else if (prot == "F")
        a.protocol = AddressProtocol::Mfx;
    else if (prot == "S")
        a.protocol = AddressProtocol::Selectrix;
    else if (prot == "X")
        a.protocol = AddressProtocol::Selectrix2;
    else
        a.protocol = AddressProtocol::Dcc; // N, L, P and codes of older versions
    // Only DCC can be long: prot "L" makes it long, and so does a number above kMaxShortAddress,
    // even when prot says "N". Other protocols are never long.
    a.longForm = a.protocol == AddressProtocol::Dcc && (prot == "L" || a.number > kMaxShortAddress);
    return a;
}

// Only the part after the last "/" or "\" is used, e.g. "C:\pics\br01.png" gives "br01.png". An
// empty name, "." or ".." finds nothing. A file is accepted only if it is a regular file inside
// `folder`. An empty path means the picture was not found, and the caller then records it as
// missing.
fs::path PictureOf(const std::string& image, const fs::path& folder) {
    // Rocrail itself keeps only the file name and looks in its picture folder.
    std::string name = Trim(image);
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    // The images folder is tried first, so a picture there wins over one of the same name beside
    // the file.
    for (const fs::path& dir : {folder / "images", folder}) {
        std::error_code ec;
        const fs::path p = dir / name;
        // Without links in the name: the copy opens exactly this file.
        if (fs::is_regular_file(p, ec) && LiesInside(p, folder)) return fs::canonical(p, ec);
    }
    return {};
}

} // namespace

// Every check comes before anything is written. An empty list throws. An existing locos.xml that
// cannot be read throws. One that is read but does not parse, or whose title differs from ours, is
// refused, so only a file this program wrote is replaced. Pictures are copied before the XML is
// built, and images[i] belongs to entries[i].
void WriteRocrailLocos(const fs::path& dir, std::vector<RosterEntry>& entries, const PngConverter& toPng,
                       ExportSummary& summary) {
    if (entries.empty()) throw RosterError("There is no locomotive to export.");
    const fs::path file = dir / kRocrailLocoFile;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::string bytes;
        try {
            bytes = ReadXmlFile(file.string());
        } catch (const XmlError& e) {
            throw RosterError("The loco list \"" + file.string() +
                              "\" already in the folder cannot be read: " + e.what() +
                              " Nothing was written.");
        }
        bool ours = false;
        try {
            // A parse error leaves `ours` false, so a damaged file is treated as another program's
            // and is not overwritten.
            ours = ParseXml(bytes).AttributeOr("title") == kRocrailPlanTitle;
        } catch (const XmlError&) {
        }
        if (!ours)
            throw RosterError("The folder \"" + dir.string() +
                              "\" already holds a loco list of another program (" + kRocrailLocoFile +
                              "); choose an empty folder.");
    }
    fs::create_directories(dir, ec);
    std::vector<std::string> images(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        images[i] =
            CopyExportPicture(entries[i], dir / "images", JmriFileStem(U(entries[i].id)), summary, toPng);
    XmlWriter w;
    w.Start("plan");
    w.Attribute("title", kRocrailPlanTitle);
    w.Start("lclist");
    for (std::size_t i = 0; i < entries.size(); ++i) WriteLoco(w, entries[i], images[i]);
    w.End();
    w.End();
    WriteRosterFile(file, w.Result());
    // The summary names the file and the count only after WriteRosterFile has returned.
    summary.file = file;
    summary.written = static_cast<int>(entries.size());
}

// Read and parse errors become a RosterError that names the file. The root must be plan or
// modplan. Locomotives come in document order, every lclist in turn.
std::vector<RosterEntry> ReadRocrailLocos(const fs::path& source) {
    XmlElement root;
    try {
        root = ParseXml(ReadXmlFile(source.string()));
    } catch (const XmlError& e) {
        throw RosterError("\"" + source.string() + "\" cannot be read: " + e.what());
    }
    if (root.name != "plan" && root.name != "modplan")
        throw RosterError("\"" + source.string() +
                          "\" is no Rocrail plan or loco list (its root element is \"" + root.name + "\").");
    fs::path folder = source.parent_path();
    // A bare file name has no parent, so pictures are then looked for relative to the working
    // folder.
    if (folder.empty()) folder = ".";
    std::vector<RosterEntry> entries;
    for (const XmlElement* list : root.Children("lclist"))
        for (const XmlElement* lc : list->Children("lc")) {
            RosterEntry e;
            e.id = FromFile(lc->AttributeOr("id"));
            e.address = AddressOf(*lc, e.carDecoder);
            e.roadName = FromFile(lc->AttributeOr("roadname"));
            e.roadNumber = FromFile(lc->AttributeOr("number"));
            e.manufacturer = FromFile(lc->AttributeOr("manuid"));
            e.catalogueNumber = FromFile(lc->AttributeOr("catnr"));
            e.model = FromFile(lc->AttributeOr("cataloguetype"));
            const std::string desc = FromFile(lc->AttributeOr("desc"));
            // A cataloguedesc attribute, even an empty one, wins over desc. Otherwise reading back
            // our own export would take the manufacturer and model that stood in for an empty
            // description.
            e.description = lc->Attribute("cataloguedesc") ? FromFile(*lc->Attribute("cataloguedesc")) : desc;
            e.epoch = FromFile(lc->AttributeOr("catalogueepoch"));
            // Without our own epoch, an era of a single digit from 0 to 5 becomes the Roman epoch
            // one higher, e.g. era "3" gives the epoch for 4. Any other era text is ignored.
            if (e.epoch.empty() && lc->Attribute("era")) {
                const std::string era = Trim(*lc->Attribute("era"));
                if (era.size() == 1 && era[0] >= '0' && era[0] <= '5') e.epoch = RomanEpoch(era[0] - '0' + 1);
            }
            e.purchaseDate = LenientDate(lc->AttributeOr("purchased"));
            // A blank value leaves the price unset instead of handing an empty text to
            // LenientAmount.
            if (!Trim(lc->AttributeOr("value")).empty())
                e.purchasePrice = LenientAmount(lc->AttributeOr("value"));
            e.decoder = FromFile(lc->AttributeOr("dectype"));
            e.comment = FromFile(lc->AttributeOr("remark"));
            e.interfaceText = FromFile(lc->AttributeOr("catalogueinterface"));
            e.articleId = FromFile(lc->AttributeOr("catalogueid"));
            e.numberPrefix = FromFile(lc->AttributeOr("catalogueprefix"));
            e.numberSuffix = FromFile(lc->AttributeOr("cataloguesuffix"));
            e.pictureName = FromFile(lc->AttributeOr("image"));
            e.picture = PictureOf(lc->AttributeOr("image"), folder);
            // pictureName keeps the file's name even when no picture is found, and the missing
            // reference is noted with its trimmed text.
            if (e.picture.empty() && !Trim(lc->AttributeOr("image")).empty())
                e.missingPictures.push_back("image \"" + Trim(lc->AttributeOr("image")) + "\"");
            entries.push_back(std::move(e));
        }
    return entries;
}

} // namespace kv
