#pragma once
// What the article detail view shows: the text of every value label, whether each label pair is
// shown for the article's category, the captions that depend on the category and the options,
// the thumbnail's turn and scaling, and how the view fits itself to a small screen. Pure data:
// the window applies it to its labels by objectName.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/article/EditLayout.h"
#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "core/text/MoneyFormat.h"

namespace kv {

class TAddressLists;
class THilfsDBLists;

// Shown for an increase in value that cannot be computed, and for condition grade 0.
inline constexpr std::string_view kNoValueText = "---";

// Caption of the view: railway company, class and description; `Art` when that is blank.
std::string DetailCaption(const TDaten& a, const TKategorie& k);
// The railway company's long name from the railway list the options choose (the entry for the
// company and the article's epoch first, then the company alone); the short form itself when the
// list knows neither.
std::string RailwayLongName(const TDaten& a, const THilfsDBLists& lookups, Bahnen kontinent);
// The display name of the manufacturer whose short code is `firma`, or `firma` itself.
std::string ManufacturerDisplayName(const std::string& firma, const TAddressLists& addresses);
// Prefix, number, suffix and " K" for kinematics.
std::string ArticleNumberText(const TDaten& a);

struct IncreaseText {
    std::string text;
    bool red = false; // a negative increase
};
// Increase of the catalogue value over the purchase price in per cent, "%.2n %".
IncreaseText IncreaseInValueText(double preis, double kaufpreis, const LocaleFormats& loc);

// Condition grades 0..10 by name ("---" for 0); other numbers as digits.
std::string ConditionText(int32_t zustand);
// A date in `pattern`; the no-date value and dates out of range show "?".
std::string DetailDateText(double date, std::string_view pattern);
// The short date format in force with hours and minutes, followed by " h".
std::string TimeStampText(double stamp, const LocaleFormats& loc);
// "Created: ... h  |  Last changed: ... h".
std::string TimeStampsLine(const TDaten& a, const LocaleFormats& loc);
std::string AvailabilityText(const TDaten& a, const TKategorie& k);
std::string CatalogueText(const TDaten& a);
std::string WeightText(const TDaten& a, const LocaleFormats& loc);
// A click on a manufacturer or dealer that the address book does not hold (Windows-1252).
std::string NoAddressMessage(std::string_view shownName);
std::string LightingText(const TDaten& a, const TKategorie& k);
// A count in decimal, empty below 1.
std::string CountOrEmpty(int32_t n);
inline std::string YesNo(bool b) {
    return b ? "Yes" : "No";
}

// The tender pair's caption and which field it shows.
struct TenderPair {
    std::string caption;
    bool pantograph = false;
};
TenderPair DetailTenderPair(const TKategorie& k);

// Everything a label pair needs beside the article.
struct DetailSources {
    const TKategorie& category;
    const Settings& settings;
    const LocaleFormats& locale;
    const MoneyFormat& money;
    CollectionSwitches switches;
    const TAddressLists* addresses = nullptr; // none: manufacturers stay short codes
    const THilfsDBLists* lookups = nullptr;   // none: railway companies stay short forms
};

// One value label (by objectName), its text, and whether its pair is shown.
struct DetailPair {
    std::string label;
    std::string text;
    bool visible = true;
};
// Every value label of the three pages, in page order. The extra fields' captions and the
// tender and collector captions are in DetailCaptions.
std::vector<DetailPair> DetailPairs(const TDaten& a, const DetailSources& s);
// Whether the pair of value label `label` is shown for the category; nothing for unknown labels.
std::optional<bool> DetailPairVisible(std::string_view label, const TKategorie& k,
                                      const CollectionSwitches& sw);

struct DetailCaptions {
    std::string tender;                               // "AnzTendertypT"
    std::string collector;                            // "AnzSammlernummerT"
    std::array<std::string, kExtraFieldCount> extras; // "AnzZusatz1T".. without a colon
};
DetailCaptions DetailCaptionsFor(const TKategorie& k, const Settings& s);

// The thumbnail's turn: after picture `last` (0 when none was shown since the article was
// filled) the other one is tried, then the one after it, until `tryShow` succeeds or both were
// tried. Returns the picture shown, or nothing.
std::optional<int> AdvanceThumbnail(int last, const std::function<bool(int)>& tryShow);

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};
// A picture drawn into a box: scaled down by the larger of the two ratios when it is larger
// than the box in either direction, never enlarged, sizes truncated, centred.
PictureRect FitPictureIntoBox(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

// How the view fits a screen that is too small for it.
struct DetailScreenFit {
    int memoSteps = 0;  // the memo shrinks and the buttons move up by 10 pixels this often
    bool widen = false; // moved to (1, 1), given the screen's width and height - 30, scrollable
};
// `memoHeight` bounds the steps: the memo never shrinks below 10 pixels.
DetailScreenFit FitDetailViewToScreen(int viewWidth, int viewHeight, int memoHeight, int screenWidth,
                                      int screenHeight, bool fittedBefore);

} // namespace kv
