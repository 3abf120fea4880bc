#pragma once
// The estate pack: a folder for the family of a collector who is gone. It holds
//   start-here.html      the page to open first: the contacts the collector chose, how the
//                        collection is organised (its categories), where the storage places are,
//                        and the lists below
//   recipients/N.html    one list per recipient: what each person is meant to get
//   ways/KEY.html        one list per intended way (family, club, swap meet, auction, dealer)
//                        with the resale ranges and their total
//   estate.pdf           the same on paper
//   catalogue/           the whole collection as the web catalogue shows it, with pictures, each
//                        item's sheet carrying its estate details
// Everything works from the file system (file://): the lists are plain pages without scripts,
// the catalogue brings its own; nothing is fetched from elsewhere. Money values are in; dealers
// and purchase prices only when asked for.
//
// The folder is written as the web catalogue's is (CatalogueFolder): staged beside the target and
// swapped in whole; an existing folder that holds other files is never used.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/companion/Estate.h"
#include "core/platform/PrintCanvas.h"
#include "core/platform/Progress.h"
#include "core/publish/CataloguePictures.h"
#include "core/records/Collection.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

namespace kv {

class TAddress;
class TLocale;

inline constexpr const char* kMsgEstateProtected =
    "This collection is protected by a password. The estate pack is not: anyone who can open its folder "
    "can read it. Write it anyway?";
inline constexpr const char* kEstatePackJobTitle = "KV Rolvenda - Estate pack";
inline constexpr const char* kEstateStartPage = "start-here.html";
inline constexpr const char* kEstatePdf = "estate.pdf";

// A person the family may ask (UTF-8 texts, empty when unknown).
struct EstateContact {
    std::string name;
    std::string phone;
    std::string email;
    std::string address;
};
// The contact of an address of the address book.
EstateContact ContactOf(const TAddress& a);

struct EstatePackOptions {
    std::string title; // the collection's name (UTF-8)
    std::string owner; // UTF-8
    std::string today; // in the short date format
    std::string currency;
    LocaleFormats locale;
    std::vector<EstateContact> contacts;
    bool dealers = false;
    bool purchasePrices = false;
    const TLocale* language = nullptr; // for the catalogue's captions
};

// One article in a list.
struct EstateItem {
    ArticleView article = nullptr;
    std::size_t index = 0; // in the catalogue's order
    EstateDetails details;
    bool complete = false; // box and papers
};
struct EstateList {
    std::string key;   // the recipient's name or the way's key (UTF-8); "" for none
    std::string title; // UTF-8
    std::string file;  // relative name in the pack
    std::vector<EstateItem> items;
    ResaleTotal total;
};
struct EstateSummary {
    std::vector<EstateContact> contacts;
    std::vector<std::pair<std::string, std::size_t>> categories; // name (UTF-8), articles
    std::vector<std::pair<std::string, std::size_t>> places;     // path (UTF-8), articles right in it
    std::vector<EstateList> recipients;
    std::vector<EstateList> ways;
    ResaleTotal all;
    std::size_t articles = 0;
};
// The lists of the articles given (in the catalogue's order) by recipient and by way.
EstateSummary BuildEstateSummary(const Collection& c, const std::vector<const TDaten*>& articles,
                                 const EstatePackOptions& o);

// The estate details as lines for an item's sheet (Windows-1252, each ending in a line feed).
std::string EstateSheetLines(const EstateDetails& d, const TDaten& a, const std::string& currency,
                             const LocaleFormats& loc);

// The pages of the pack (UTF-8 HTML), for tests and the writer below.
std::string EstateStartPage(const EstateSummary& s, const EstatePackOptions& o, bool withPdf);
std::string EstateListPage(const EstateList& list, const EstatePackOptions& o,
                           const std::vector<uint8_t>& shown, bool byWay);

// The paper copy: the start page's content, then every list.
int PrintEstatePack(PrintCanvas& canvas, const EstateSummary& s, const EstatePackOptions& o);

struct EstatePackResult {
    std::filesystem::path folder;
    std::size_t articles = 0;
    std::size_t pictures = 0;
    std::size_t recipients = 0;
    std::size_t ways = 0;
    std::vector<std::string> messages;
};

// Writes the pack into `target`. `pdf` makes the PDF file's bytes from the summary (the windows
// print it through Qt); null or an empty result leaves it out. Throws EPublishError when the
// folder cannot be written and EOperationCancelled when `progress` asks to stop; the folder is
// then as it was.
EstatePackResult WriteEstatePack(const Collection& c, const std::filesystem::path& pictureFolder,
                                 const std::filesystem::path& target, const Settings& s,
                                 const EstatePackOptions& o, CataloguePictureReader& pictures,
                                 ProgressSink& progress,
                                 const std::function<std::string(const EstateSummary&)>& pdf = {});

} // namespace kv
