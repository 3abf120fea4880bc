#pragma once
// The main window's commands as a typed table. Each command has one entry: the object name of its
// menu item (language files and tests find the item by it), its text, keys and place in the menus,
// the handler, and the rules that enable, check and show it as a function of a small state. The
// board builds the menus, the toolbars and the grid's popup from the table; a tool button and a
// popup item are actions of their own that trigger the menu item and follow it in one update.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/platform/Prompter.h"
#include "core/view/ViewState.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace kv {

enum class CommandId : int {
    // File
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FilePassword,
    FileEncrypt,
    FileImport,
    FileImportRoster,
    FileExport,
    FileExportJmri,
    FileExportRocrail,
    FilePublish,
    FilePrint,
    FileBoxLabels,
    FileInsuranceInventory,
    FileEstatePack,
    FileLoanSlip,
    FileServiceHistory,
    FileExit,
    // Edit
    EditUndo,
    EditRedo,
    EditNewArticle,
    EditChange,
    EditPriceChange,
    EditDelete,
    EditCut,
    EditCopy,
    EditPaste,
    EditSelectAll,
    EditChangePrices,
    EditBulkChange,
    EditMoveToCategory,
    EditMoveToPlace,
    EditEstate,
    EditLend,
    EditReturned,
    // Category: the fixed items; the collection's categories follow them.
    CategoryAll,
    CategoryLocomotives,
    CategoryWagons,
    CategoryVehicles,
    CategoryAccessories,
    // View
    ViewOpenArticle,
    ViewOnlyWishModels,
    ViewNoWishModels,
    ViewSort,
    ViewFields,
    ViewCategoryInfo,
    ViewTotals,
    // What the status line's count and sum panels show.
    StatusPieces,
    StatusPositions,
    StatusCatalogue,
    StatusPurchase,
    StatusEstimate,
    StatusGainOnPurchase,
    StatusEstimateGain,
    StatusGainPercent,
    StatusEstimateGainPercent,
    // Extras
    ExtrasSearch,
    ExtrasSearchNext,
    ExtrasFilter,
    ExtrasMaintenance,
    ExtrasAddressClashes,
    ExtrasStoragePlaces,
    ExtrasPlaceView,
    ExtrasMissing,
    ExtrasLentOut,
    ExtrasOverdue,
    ExtrasServiceDue,
    ExtrasServiceIntervals,
    ExtrasDecoderCompare,
    ExtrasOptions,
    ExtrasLookups,
    ExtrasAddresses,
    ExtrasCategories,
    ExtrasAdoptCategories,
    ExtrasRestructure,
    ExtrasTip,
    // Online
    OnlineCheckUpdates,
    OnlinePictureSearch,
    OnlineFaq,
    // Help
    HelpTopics,
    HelpManual,
    HelpForum,
    HelpFaq,
    HelpInternet,
    HelpFeedback,
    HelpImprovement,
    HelpAbout,
    Count
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::Count);

// Where a command's menu item goes. The status line's choices form a menu of their own, which is
// both a submenu of the view menu and the status bar's popup. The tools menu lists the programs
// the settings name; it has no commands of the table.
enum class MenuId { File, Edit, Category, View, StatusLine, Extras, Tools, Online, Help, Count };

// What the rules look at.
struct CommandState {
    bool loaded = false;            // a collection is open
    bool writable = false;          // ... and may be changed
    bool modified = false;          // ... and has changes not saved
    bool unnamed = false;           // ... and has no file yet (saving asks for one)
    bool canUndo = false;           // its history has a step to undo (never when write-protected)
    bool canRedo = false;           // ... or to redo
    bool shown = false;             // a view of it is in the grid
    bool rows = false;              // the grid shows an article (one is always selected then)
    int selected = 0;               // rows selected in the grid
    bool categoryView = false;      // the view is one category (new and pasted articles go there)
    bool clipboardArticle = false;  // the clipboard holds an article
    bool searchCanContinue = false; // a search by example has more to find
    bool filterOn = false;
    bool maintenanceOn = false;
    bool clashesOn = false;
    bool placeViewOn = false;         // the list shows a storage place's articles
    bool missingOn = false;           // ... or those missing at a stocktake
    bool lentOutOn = false;           // ... or the articles lent out
    bool overdueOn = false;           // ... or those overdue
    bool serviceDueOn = false;        // ... or those due for service
    bool standardCategories = false;  // the template gave standard categories
    bool adoptableCategories = false; // ... some of which the collection lacks
    bool pictureSearching = false;    // an online picture search runs
    bool pictureSearchAvailable = false;
    bool allArticlesView = false;
    int32_t pseudoMask = kNoPseudoMask;
    bool onlyWishModels = false;
    bool noWishModels = false;
    int statusCount = 0;  // what the count panel shows
    int statusPrice = 0;  // what the sum panel shows
    bool working = false; // a file is read or written in the background: every command waits
};
using CommandRule = bool (*)(const CommandState&);

enum CommandFlag : unsigned {
    kSeparatorBefore = 1u << 0,
    kCheckable = 1u << 1,
    kHidden = 1u << 2,      // never shown
    kOutsideMenu = 1u << 3, // an action of the window (its key works), not an item of the menu
    kCountChoice = 1u << 4, // one of the exclusive choices of the count panel
    kPriceChoice = 1u << 5, // one of the exclusive choices of the sum panel
};

struct CommandEntry {
    CommandId id;
    MenuId menu;
    const char* objectName;
    const char* text;              // UTF-8
    const char* keys;              // portable key text ("Ctrl+N", "F8", "Ins"; "Ctrl+Y;Ctrl+Z"), or empty
    unsigned flags;                // CommandFlag
    CommandRule enabled;           // null: always enabled
    CommandRule checked;           // null: the check is not a rule's
    CommandRule visible;           // null: shown unless kHidden
    std::function<void()> handler; // null: the command's family connects the item itself
};

// A tool button standing for a command; the buttons are listed toolbar by toolbar, in order.
struct ToolButtonEntry {
    const char* toolbar; // object name and title of the toolbar
    const char* objectName;
    const char* hint; // UTF-8
    CommandId command;
    bool ownHandler; // the button is connected by the command's family, not to the menu item
};

// An item of the grid's popup menu: the same command under a caption of its own.
struct PopupEntry {
    const char* objectName;
    const char* text; // UTF-8
    CommandId command;
};

class CommandBoard {
public:
    // `prompter` tells an error that escapes a handler (the command boundary).
    CommandBoard(QMainWindow& window, std::function<Prompter&()> prompter);

    // Makes the menus (on the menu bar, in the order of MenuId; the status line's menu is not put
    // anywhere), their items, the toolbars and the popup menu.
    void Build(const std::vector<CommandEntry>& table, const std::vector<ToolButtonEntry>& buttons,
               const std::vector<PopupEntry>& popup);
    // A toolbar docked at the top, listed with the others.
    QToolBar* AddToolBar(const QString& name, const QString& title);

    QAction* Action(CommandId id) const; // the menu item
    // The menu item, its tool buttons and popup items.
    const QList<QAction*>& Actions(CommandId id) const { return actions_[Index(id)]; }
    QMenu* Menu(MenuId id) const { return menus_[static_cast<std::size_t>(id)]; }
    QMenu* Popup() const { return popup_; }
    const QList<QToolBar*>& Toolbars() const { return toolbars_; }
    // The action with this object name among all the commands' actions, or null.
    QAction* Find(const QString& objectName) const;

    void SetEnabled(CommandId id, bool enabled);
    void SetChecked(CommandId id, bool checked);
    // Applies every rule of the table to every action of its command.
    void Update(const CommandState& state);

private:
    static std::size_t Index(CommandId id) { return static_cast<std::size_t>(id); }
    struct Rules {
        CommandRule enabled = nullptr;
        CommandRule checked = nullptr;
        CommandRule visible = nullptr;
    };

    QMainWindow& window_;
    std::function<Prompter&()> prompter_;
    std::array<QList<QAction*>, kCommandCount> actions_;
    std::array<Rules, kCommandCount> rules_;
    std::array<QMenu*, static_cast<std::size_t>(MenuId::Count)> menus_{};
    QList<QToolBar*> toolbars_;
    QMenu* popup_ = nullptr;
};

} // namespace kv
