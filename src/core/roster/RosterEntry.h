#pragma once
// One locomotive as the layout-control programs' lists hold it, between an article and a file.
// Texts are Windows-1252 like the article's; the readers and writers convert at the file.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/companion/DecoderSettings.h"
#include "core/records/TDaten.h"
#include "core/roster/DigitalAddress.h"

namespace kv {

struct RosterEntry {
    std::string id;       // the other program's key, shown in its lists
    std::string fileName; // JMRI: the locomotive's own file under roster/
    std::string manufacturer, model, roadName, roadNumber;
    std::string catalogueNumber, numberPrefix, numberSuffix;
    std::string epoch, description, interfaceText, decoder;
    std::string articleId; // our inventory number, so that a later import finds the article
    std::optional<double> purchaseDate;
    std::optional<double> purchasePrice;
    std::string currency;
    std::string comment; // lines end in CR LF
    std::string engine;  // Rocrail traction type when known: steam, diesel, electric
    DigitalAddress address;
    std::filesystem::path picture;  // export: the article's picture 1; import: the file it names
    std::filesystem::path picture2; // import only: JMRI's icon when it is another file
    std::string pictureName;        // the name the file gives the picture (for messages)
    // import only: the references to pictures whose file is not there, as the file writes them
    // with the attribute that holds them: "imageFilePath \"preference:roster/x.jpg\"" (UTF-8)
    std::vector<std::string> missingPictures;
    bool carDecoder = false; // Rocrail: a function decoder of a car, no locomotive
    // JMRI: the decoder's CV values from the locomotive's own file (export: the newest snapshot),
    // the name of that file, and the values left out with the reason (UTF-8).
    CvList cvs;
    std::string cvSource;
    std::vector<std::string> cvNotes;
};

// The fields other programs carry, taken from an article. The picture is resolved in the
// collection's picture folder; `currency` is the collection's.
RosterEntry EntryFromArticle(const TDaten& a, const std::string& currency,
                             const std::filesystem::path& pictureFolder);

// A new article's fields from an entry (pictures apart): manufacturer, numbers, railway company,
// class, description, epoch, purchase date and price, the digital fields and the text.
void FillNewArticle(TDaten& a, const RosterEntry& e);

// The digital fields an entry brings for an existing article: the address (when it means another
// address than the box's text), the decoder and the interface. A field the entry leaves empty
// stays as it is. Returns what changed, e.g. "address 3 -> 4", empty when nothing would.
std::string DigitalChanges(const TDaten& a, const RosterEntry& e);
void ApplyDigitalFields(TDaten& a, const RosterEntry& e);

// A name for the other program's lists: railway company and running number, else manufacturer
// and article number, else "Item " and the inventory number.
std::string RosterIdFor(const TDaten& a);

// Line ends of the accompanying text as JMRI keeps them, and back.
std::string JoinLines(std::string_view text, std::string_view separator);
std::string SplitLines(std::string_view text, std::string_view separator);

} // namespace kv

namespace kv {

enum class RosterFormat { Jmri, Rocrail };

// A roster file that cannot be read or written; the text says why in plain English.
class RosterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a picture into a PNG file at `target` (Rocrail shows PNG and GIF only); false when it
// cannot. Without one, pictures are copied as they are.
using PngConverter =
    std::function<bool(const std::filesystem::path& source, const std::filesystem::path& target)>;

// What an export wrote and left out.
struct ExportSummary {
    std::filesystem::path file; // roster.xml or the loco list file
    int written = 0;
    int analogueLeftOut = 0;  // JMRI has no place for a vehicle without an address
    int noNumberLeftOut = 0;  // JMRI: the address box holds no number
    int noNumberAnalogue = 0; // Rocrail: the address box holds no number, written as analogue
    int notLocomotives = 0;   // articles of other categories in the view or selection
    int picturesCopied = 0;
    std::vector<std::string> notes; // addresses that are no number, pictures not found or not copied
};

} // namespace kv
