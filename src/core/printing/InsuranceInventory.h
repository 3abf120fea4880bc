#pragma once
// The insurance inventory: what an insurer asks for after a fire or a burglary. A cover page
// (owner, date, number of articles, total replacement and estimated value, the oldest valuation
// used, the last stocktake of every storage place), the articles grouped by category or by
// storage place, each with its main picture and what identifies it (manufacturer, article number,
// running number, condition, original box, purchase, current value and where that value comes
// from), a subtotal after every group, and a closing page with the totals and a signature line.
// Every page says "Page n of m".
//
// The current value of an article is its newest valuation (NewestValuations.h), or the record's
// estimated value when it has none. Wish models (quantity 0) own nothing and are left out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/article/RgbImage.h"
#include "core/platform/PrintCanvas.h"
#include "core/platform/Progress.h"
#include "core/records/Collection.h"
#include "core/text/LocaleFormats.h"

namespace kv {

class CataloguePictureReader;

inline constexpr const char* kInventoryJobTitle = "KV Rolvenda - Insurance inventory";
// The longest side of a picture as the inventory embeds it: about 200 dpi for the 30 mm box it
// is printed in, small enough that 2,000 pictures make a file an insurer's mail accepts.
inline constexpr int kInventoryPictureSide = 240;

enum class InventoryGrouping { Category, Place };

struct InventoryLine {
    ArticleView article = nullptr;
    std::string picture;        // the main picture as the picture field holds it, or empty
    double value = 0;           // the current value of one piece
    bool valued = false;        // from a valuation (else the record's estimated value)
    std::string valuedOn;       // the valuation's date (ISO)
    std::string source;         // the valuation's source (UTF-8)
    double Replacement() const; // quantity x catalogue price
    double Current() const;     // quantity x current value
};

struct InventorySums {
    int64_t articles = 0;
    int64_t quantity = 0;
    double replacement = 0;
    double current = 0;
    void Add(const InventoryLine& line);
};

struct InventoryGroup {
    std::string title; // Windows-1252
    std::vector<InventoryLine> lines;
    InventorySums sums;
};

struct InventoryPlaceCheck {
    std::string path;    // Windows-1252
    std::string checked; // ISO date of the last stocktake, or empty
};

struct Inventory {
    std::vector<InventoryGroup> groups;
    InventorySums totals;
    std::string oldestValuation; // ISO date of the oldest valuation used, or empty
    std::size_t fromRecord = 0;  // lines valued by the record's estimated value
    std::vector<InventoryPlaceCheck> places;
};

// The lines of `articles` (the view's rows or the selection, in their order) whose current value
// (quantity x value) is at least `minimumValue`, grouped: by category in the categories' order,
// or by storage place in the tree's order, texts that name no place after them, sorted; articles
// without a category or a storage place come last.
Inventory BuildInventory(const Collection& c, std::span<const ArticleView> articles,
                         InventoryGrouping grouping, double minimumValue = 0);

struct InventoryPrintOptions {
    std::string owner;    // Windows-1252
    std::string today;    // in the short date format
    std::string fileName; // the collection's file, shown on the closing page
    LocaleFormats locale;
    std::string currency; // the collection's currency
    // The main pictures: read from the picture folder, scaled down to kInventoryPictureSide and
    // handed to `addPicture`, which registers them with the canvas and returns their number; each
    // is handed to `dropPicture` once it is drawn. Without a reader the inventory has no pictures.
    CataloguePictureReader* reader = nullptr;
    std::filesystem::path pictureFolder;
    std::function<int(const RgbImage&)> addPicture;
    std::function<void(int)> dropPicture;
};

// The pages the inventory takes on this canvas: cover, articles, closing pages.
int InventoryPageCount(PrintCanvas& canvas, const Inventory& inv);

// Prints the inventory. Returns the number of pages, 0 when it was cancelled. Throws EPrintError
// when the printer fails and EOperationCancelled when `progress` asks to stop.
int PrintInsuranceInventory(PrintCanvas& canvas, const Inventory& inv, const InventoryPrintOptions& options,
                            ProgressSink* progress = nullptr);

// An ISO date ("2026-12-14") in the short date format; a text that is no ISO date as it is.
std::string IsoDateText(const std::string& iso, const std::string& shortDateFormat);

} // namespace kv
