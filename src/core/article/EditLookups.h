#pragma once
// The edit window's lookups: which lookup list feeds each box, the kind list chosen by the
// category's kind bits, the merged kinds of search and filter templates, learning a typed value,
// the manufacturer, dealer and railway boxes fed from the address book and the railway list with
// their long names, the start and result of the picture-file choice, and the rules of the online
// picture search that the window starts. Nothing here throws while the user types: a list number
// the loaded lists do not have simply offers and learns nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/article/ArticleForm.h"
#include "core/settings/Settings.h"

namespace kv {

class TAddressList;
class TAddressLists;
class THilfsDBLists;
struct TKategorie;

// The railway companies: list 1 ("European Railroads") or list 2 ("American Railroads").
int RailwayListNumber(Bahnen kontinent);

// The kind list of a category's kind bits: the first set bit in the order locomotives, railcars,
// coaches, freight cars, track, overhead line, electronics, special vehicles, road vehicles,
// lamps, signals decides; none of them: list 11.
int KindListNumber(int32_t katArt);
// Search and filter templates offer the kinds of lists 4 to 15 together.
inline constexpr int kFirstKindList = 4;
inline constexpr int kLastKindList = 15;

struct LookupContext {
    EditMode mode = EditMode::New;
    int gauge = 8;           // the collection's gauge number (0 to 8)
    int railwayList = 1;     // RailwayListNumber of the option in force
    int32_t katArt = 0;      // kind bits of the working record's category (0: none)
    bool pantograph = false; // the category has the flag `Pantographentyp`
};
LookupContext LookupContextFor(EditMode mode, int gauge, Bahnen kontinent, const TKategorie* category);

// The edits that drop down a lookup list, in no particular order.
const std::vector<std::string_view>& LookupEdits();
bool IsLookupEdit(std::string_view editName);
// The list of a lookup edit; none for another edit. The kind box in a template has no single
// list (LookupItems merges them). The number may lie beyond the loaded lists.
std::optional<int> LookupListNumber(std::string_view editName, const LookupContext& context);

// The names the drop-down of `editName` offers, in list order (the merged kinds sorted ignoring
// ASCII case). Empty when the edit has no list or the lists lack it.
std::vector<std::string> LookupItems(const THilfsDBLists& lists, std::string_view editName,
                                     const LookupContext& context);

// Leaving the drop-down with `text`: a text the edit's list does not hold (ignoring ASCII case)
// is appended with an empty short form and the list is sorted. Templates learn nothing: a search
// fragment must not become a value for good. True when an entry was added.
bool LearnLookupValue(THilfsDBLists& lists, std::string_view editName, const LookupContext& context,
                      std::string_view text);

// Parallel item lists of a pair of boxes (short texts and long texts, same positions).
struct PairedItems {
    std::vector<std::string> shortTexts;
    std::vector<std::string> longTexts;
};
// Manufacturers (address list 0): short codes and display names.
PairedItems ManufacturerItems(const TAddressLists& addresses);
// Dealers (address list 1): display names.
std::vector<std::string> DealerItems(const TAddressLists& addresses);
// Railway companies (list R): shown short forms and names.
PairedItems RailwayItems(const THilfsDBLists& lists, int railwayList);

// The display name of the manufacturer whose short code is `firma` (ignoring ASCII case); empty
// when there is none.
std::string ManufacturerLongName(const TAddressLists& addresses, std::string_view firma);
// The name of the railway entry whose short form is "<bahn>;<epoche>", else of the entry whose
// short form is `bahn`, else empty (so one company may carry a long name per epoch).
std::string RailwayLongName(const THilfsDBLists& lists, int railwayList, std::string_view bahn,
                            std::string_view epoche);

// A new manufacturer or dealer may not take a short code another address of its list already has:
// two addresses with one code cannot be told apart. `self` is the new address (skipped). The
// message to show, or none when the code is free or empty.
std::optional<std::string> DuplicateKuerzelMessage(const TAddressList& list, std::string_view kuerzel,
                                                   const void* self);
inline constexpr std::string_view kMsgDuplicateKuerzel =
    "An address with the short code \"%1\" already exists. Please choose another short code.";

// The picture-file dialog's types: every format the program reads is under "All pictures" (case
// does not count in the dialog), then one entry per format and "All files".
inline constexpr const char* kPictureFilter =
    "All pictures|*.jpg;*.jpeg;*.jif;*.png;*.gif;*.bmp;*.dib;*.rle;*.pcx;*.tga;*.ico;*.tif;*.tiff;*.webp|"
    "JPEG file|*.jpg;*.jpeg;*.jif|PNG file|*.png|GIF file|*.gif|Windows bitmap|*.bmp;*.dib;*.rle|PCX "
    "file|*.pcx|"
    "TGA file|*.tga|Icon|*.ico|TIFF file|*.tif;*.tiff|WebP file|*.webp|All files|*.*";

// Where the picture-file dialog starts for a field's text.
struct PictureDialogStart {
    std::filesystem::path folder;
    std::string fileName;
};
// Empty: the folder a picture was chosen from last (`lastFolder`, when it still is a folder),
// else the picture folder. An absolute path: its folder and file name. Otherwise the picture
// folder with the text as file name.
PictureDialogStart PictureDialogStartFor(std::string_view fieldText,
                                         const std::filesystem::path& pictureFolder,
                                         const std::filesystem::path& lastFolder = {});
// The text a picked file gives the field: the file name alone when the collection has a picture
// folder and the file lies directly in it (compared as canonical paths, exactly), else the full
// path.
std::string PictureFieldValue(const std::filesystem::path& picked,
                              const std::filesystem::path& pictureFolder);

// The online picture search started from the edit window.
enum class PictureSearchTarget { Automatic, Picture1, Picture2 };

// Whether the automatic search runs for a window now (the window sets search done itself).
struct AutoSearchInputs {
    bool searchDone = false;
    EditMode mode = EditMode::New;
    bool onlineNew = true;           // option `OnlineBildsucheNeu`
    bool onlineChange = false;       // option `OnlineBildsucheAendern`
    std::string bild1, bild2;        // the picture fields
    bool skipConnectionTest = false; // option `OnlineVerbindungNichtPruefen`
    bool connected = true;           // what the connection test reports
};
bool AutoPictureSearchDue(const AutoSearchInputs& in);

// The automatic search goes online only once the user has agreed: before the first search it
// would start, the edit window asks this, naming what is sent where (`serviceAddress`: the
// picture-search endpoint of the settings).
std::string OnlinePictureSearchQuestion(std::string_view serviceAddress);
// The answer is kept as the switches of the automatic search and is not asked again: Yes keeps
// them as they are, No switches the search off for new and for changed articles.
void TakeOnlinePictureSearchAnswer(Settings& settings, bool yes);

// One search gives one result: a found picture, or nothing found (also an OnFinished without a
// name and without an OnNotFound before it). The OnFinished after an OnNotFound is ignored.
class EditPictureSearch {
public:
    struct Result {
        bool found = false;
        std::string name;
    };
    void Start(PictureSearchTarget target) {
        target_ = target;
        running_ = true;
        notFoundSeen_ = false;
    }
    bool Running() const { return running_; }
    PictureSearchTarget Target() const { return target_; }
    std::optional<Result> NotFound();
    std::optional<Result> Finished(const std::string& name);
    // A start that failed: the search ends without a result.
    void Abandon() { running_ = false; }

private:
    PictureSearchTarget target_ = PictureSearchTarget::Automatic;
    bool running_ = false;
    bool notFoundSeen_ = false;
};

// Which picture field (1 or 2) a found picture goes into, or none: picture 1 and 2 take it
// whatever they hold; the automatic search fills the first empty field and drops it when both
// are set.
std::optional<int> PictureFieldForResult(PictureSearchTarget target, std::string_view bild1,
                                         std::string_view bild2);

// The caption while a search runs.
inline constexpr std::string_view kOnlineCaptionSuffix = " - Online";
std::string CaptionWithoutOnline(std::string_view caption);

} // namespace kv
