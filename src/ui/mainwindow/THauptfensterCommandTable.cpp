// THauptfenster: the table of its commands (one entry per command: object name, text, keys, place
// in the menus, handler, the rules that enable and check it), the toolbars and the grid's popup,
// and the one update that applies the rules.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/categories/CategoryAdoption.h"
#include "core/view/StatusTexts.h"
#include "ui/estate/InventoryCommands.h"
#include "ui/mainwindow/RosterCommands.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/online/MainWindowOnline.h"
#include "ui/platform/ManualOpener.h"
#include "ui/publish/PublishCommand.h"

namespace kv {

namespace {

// The recipient of the two help mails that the `mail` helper in CommandTable builds.
constexpr const char* kMailAddress = "support@kovantis.example";

using S = const CommandState&;
// The enable and check rules of the command table, each a plain function of the CommandState that
// UpdateCommands computes.
bool Loaded(S s) {
    return s.loaded;
}
bool Writable(S s) {
    return s.writable;
}
// For a command that must stay disabled whatever the state.
bool Never(S) {
    return false;
}
// Needs both a visible row and a writable collection. Most article commands use this rule.
bool RowsWritable(S s) {
    return s.rows && s.writable;
}
template <std::size_t I> bool PseudoChecked(S s) {
    return s.allArticlesView && s.pseudoMask == kPseudoCategories[I].mask;
}
// One instantiation per choice, so each radio item of the status line gets a function of its own.
// For example, `CountChecked<kStatusPieces>` is true only while `settings_.StatusCount` equals
// `kStatusPieces`.
template <int Count> bool CountChecked(S s) {
    return s.statusCount == Count;
}
template <int Price> bool PriceChecked(S s) {
    return s.statusPrice == Price;
}

// The tool buttons, toolbar by toolbar; the search box's toolbar and the categories' buttons are
// added later.
const std::vector<ToolButtonEntry>& ToolButtons() {
    // Built on the first call only. The returned reference stays valid for the rest of the
    // program. Buttons with the same first string share one toolbar, in this order.
    static const std::vector<ToolButtonEntry> buttons = {
        {"Datei", "SpeedNeueDatei", "Neue Datei", CommandId::FileNew, false},
        {"Datei", "SpeedLaden", "Datei öffnen", CommandId::FileOpen, false},
        {"Datei", "SpeedSpeichern", "Speichern", CommandId::FileSave, false},
        {"Datei", "SpeedKey", "Passwort", CommandId::FilePassword, false},
        // The tool button prints at once; it is enabled with the menu item.
        {"Datei", "SpeedDruck", "Drucken", CommandId::FilePrint, true},
        {"Datensatz", "SpeedNeu", "Neuer Artikel", CommandId::EditNewArticle, false},
        {"Datensatz", "SpeedAendern", "Artikel ändern", CommandId::EditChange, false},
        {"Datensatz", "SpeedLoeschen", "Artikel löschen", CommandId::EditDelete, false},
        {"Datensatz", "SpeedPreiseAendern", "Change prices", CommandId::EditChangePrices, false},
        {"Zwischenablage", "SpeedAusschneiden", "Ausschneiden", CommandId::EditCut, false},
        {"Zwischenablage", "SpeedKopieren", "Kopieren", CommandId::EditCopy, false},
        {"Zwischenablage", "SpeedEinfuegen", "Einfügen", CommandId::EditPaste, false},
        {"Zwischenablage", "SpeedUndo", "Undo", CommandId::EditUndo, false},
        {"Zwischenablage", "SpeedRedo", "Redo", CommandId::EditRedo, false},
        {"Kategorie", "SpeedAlles", "Alle Artikel", CommandId::CategoryAll, false},
        {"Pseudokategorien", "SpeedLoks", "Alle Loks", CommandId::CategoryLocomotives, false},
        {"Pseudokategorien", "SpeedWagen", "Alle Wagen", CommandId::CategoryWagons, false},
        {"Pseudokategorien", "SpeedFahrzeuge", "Alle Fahrzeuge", CommandId::CategoryVehicles, false},
        {"Pseudokategorien", "SpeedZubehoer", "Alle Zubehörarten", CommandId::CategoryAccessories, false},
        {"Extras", "SpeedSortieren", "Sortierung", CommandId::ViewSort, false},
        {"Extras", "SpeedSuchen", "Suchen", CommandId::ExtrasSearch, false},
        {"Extras", "SpeedSuchenWeiter", "Weitersuchen", CommandId::ExtrasSearchNext, false},
        {"Extras", "SpeedFilter", "Filter", CommandId::ExtrasFilter, false},
        {"Extras", "SpeedWartung", "Wartung", CommandId::ExtrasMaintenance, false},
        {"Extras", "SpeedInformation", "Informationen zur Kategorie", CommandId::ViewCategoryInfo, false},
        {"Extras", "SpeedGesamt", "Gesamtstatistik", CommandId::ViewTotals, false},
        {"Wunschmodell", "SpeedNurWunschmodelle", "Nur Wunschmodelle zeigen", CommandId::ViewOnlyWishModels,
         false},
        {"Wunschmodell", "SpeedKeineWunschmodelle", "Keine Wunschmodelle zeigen", CommandId::ViewNoWishModels,
         false},
    };
    return buttons;
}

// The grid's popup menu: the article commands under captions of their own (the language file
// names them too).
const std::vector<PopupEntry>& PopupItems() {
    // Each popup item runs the same command as the menu item of that id, with its own object name
    // and caption.
    static const std::vector<PopupEntry> items = {
        {"DatenPopUpOeffnen", "&Öffnen...", CommandId::ViewOpenArticle},
        {"DatenPopUpNeu", "&Neu...", CommandId::EditNewArticle},
        {"DatenPopUpAendern", "&Ändern...", CommandId::EditChange},
        {"DatenPopUpLoeschen", "&Löschen...", CommandId::EditDelete},
        {"DatenPopupAusschneiden", "A&usschneiden...", CommandId::EditCut},
        {"DatenPopUpKopieren", "&Kopieren", CommandId::EditCopy},
        {"DatenPopupEinfuegen", "Ein&fügen", CommandId::EditPaste},
        {"DatenPopUpAuswahlAendern", "Change selected ar&ticles...", CommandId::EditBulkChange},
        {"DatenPopUpPreiseAendern", "Change p&rices...", CommandId::EditChangePrices},
        {"DatenPopUpKategorie", "&Move to category...", CommandId::EditMoveToCategory},
        {"DatenPopUpLagerort", "Move to st&orage place...", CommandId::EditMoveToPlace},
    };
    return items;
}

} // namespace

// Each entry gives the command id, its menu, object name, text, key sequence, flags, enable rule,
// check rule, a further rule and the handler. A null enable rule or check rule leaves that side
// unset. An empty handler connects nothing here.
std::vector<CommandEntry> THauptfenster::CommandTable() {
    using C = CommandId;
    using M = MenuId;
    // Turns a member function pointer into a handler that calls it on this window.
    auto slot = [this](void (THauptfenster::*click)()) {
        return std::function<void()>([this, click] { (this->*click)(); });
    };
    // The pseudo category is set before the view switches, so the rebuild of the all-articles view
    // already applies its mask.
    auto pseudo = [this](std::size_t i) {
        return std::function<void()>([this, i] {
            viewState_.ChoosePseudoCategory(kPseudoCategories[i]);
            SelectView(kAllCategories);
        });
    };
    // `count` picks the setting to write: true writes the count shown in the status line, false
    // writes the sum shown. For example, `status(false, kStatusPurchase)` sets `StatusPrice`. The
    // texts are then redrawn, and the command update moves the radio check to the new choice.
    auto status = [this](bool count, int value) {
        return std::function<void()>([this, count, value] {
            (count ? settings_.StatusCount : settings_.StatusPrice) = value;
            UpdateStatusTexts();
            UpdateCommands();
        });
    };
    // Shared by the help topics and the manual. It opens `help/index.html` in the program folder.
    auto manual = [this] {
        OpenManual(this, *prompt_,
                   QString::fromStdString((start_.programFolder / "help" / "index.html").string()));
    };
    // The subject goes into the mailto link unchanged, so it must already be percent-encoded, as
    // the `%20` in the subjects below are. The `const char*` is captured by value, so it must
    // point to storage that outlives the handler, as string literals do.
    auto mail = [this](const char* subject) {
        return std::function<void()>([this, subject] {
            shell_.OpenUrl(std::string("mailto:") + kMailAddress + "?subject=" + subject);
        });
    };
    // Flags combine with `|`, as in `sep | check`.
    const unsigned sep = kSeparatorBefore;
    const unsigned check = kCheckable;
    // The entries of each menu appear in the order given here.
    return {
        // File
        {C::FileNew, M::File, "MenuDateiNeu", "&Neu", "Ctrl+N", 0, nullptr, nullptr, nullptr,
         slot(&THauptfenster::MenuDateiNeuClick)},
        {C::FileOpen, M::File, "MenuDateiOeffnen", "&Öffnen...", "Ctrl+O", 0, nullptr, nullptr, nullptr,
         slot(&THauptfenster::MenuDateiOeffnenClick)},
        {C::FileSave, M::File, "MenuDateiSpeichern", "&Speichern", "Ctrl+S", 0,
         [](S s) { return s.modified || s.unnamed; }, nullptr, nullptr,
         slot(&THauptfenster::MenuDateiSpeichernClick)},
        {C::FileSaveAs, M::File, "MenuDateiSpeichernunter", "Speichern &unter...", "", 0, Loaded, nullptr,
         nullptr, slot(&THauptfenster::MenuDateiSpeichernunterClick)},
        {C::FilePassword, M::File, "MenuDateiPasswort", "&Passwort...", "Ctrl+P", sep, Writable, nullptr,
         nullptr, slot(&THauptfenster::SpeedKeyClick)},
        {C::FileEncrypt, M::File, "MenuDateiVerschluesseln", "En&crypt...", "", 0, Loaded, nullptr, nullptr,
         [this] { doc_->EncryptCommand(); }},
        {C::FileImport, M::File, "MenuDateiImportieren", "&Importieren...", "", sep, Writable, nullptr,
         nullptr, slot(&THauptfenster::MenuDateiImportierenClick)},
        {C::FileImportRoster, M::File, "MenuDateiImportRoster", "Locomotives fro&m JMRI/Rocrail...", "", 0,
         Writable, nullptr, nullptr, [this] { roster_->Import(); }},
        {C::FileExport, M::File, "MenuDateiExportieren", "&Exportieren...", "", 0, Loaded, nullptr, nullptr,
         slot(&THauptfenster::MenuDateiExportierenClick)},
        {C::FileExportJmri, M::File, "MenuDateiExportJmri", "Locomotives for &JMRI...", "", 0, Loaded,
         nullptr, nullptr, [this] { roster_->Export(RosterFormat::Jmri); }},
        {C::FileExportRocrail, M::File, "MenuDateiExportRocrail", "Locomotives for &Rocrail...", "", 0,
         Loaded, nullptr, nullptr, [this] { roster_->Export(RosterFormat::Rocrail); }},
        {C::FilePublish, M::File, "MenuDateiWebkatalog", "Als &Webkatalog veröffentlichen...", "", 0, Loaded,
         nullptr, nullptr, [this] { publish_->Run(); }},
        // The print commands connect the item and its button themselves.
        {C::FilePrint,
         M::File,
         "MenuDateiDrucken",
         "&Drucken...",
         "Ctrl+D",
         sep,
         Loaded,
         nullptr,
         nullptr,
         {}},
        // Labels for the boxes, shelves and cupboards of the storage places (THauptfensterPlaces.cpp).
        {C::FileBoxLabels, M::File, "MenuDateiEtiketten", "&Labels for storage places...", "", 0, Loaded,
         nullptr, nullptr, slot(&THauptfenster::MenuDateiEtikettenClick)},
        // For the insurer and the family (THauptfensterInventory.cpp).
        {C::FileInsuranceInventory, M::File, "MenuDateiInventar", "Insurance inven&tory...", "", 0, Loaded,
         nullptr, nullptr, [this] { inventory_->InsuranceInventory(); }},
        {C::FileEstatePack, M::File, "MenuDateiNachlass", "Estate pac&k...", "", 0, Loaded, nullptr, nullptr,
         [this] { inventory_->EstatePack(); }},
        // Loans and the service log (THauptfensterLoans.cpp).
        {C::FileLoanSlip, M::File, "MenuDateiLeihschein", "L&oan slip...", "", 0, RowsWritable, nullptr,
         nullptr, slot(&THauptfenster::MenuDateiLeihscheinClick)},
        {C::FileServiceHistory, M::File, "MenuDateiWartungsheft", "Ser&vice history...", "", 0,
         [](S s) { return s.rows; }, nullptr, nullptr, slot(&THauptfenster::MenuDateiWartungsheftClick)},
        {C::FileExit, M::File, "MenuDateiBeenden", "&Beenden", "", sep, nullptr, nullptr, nullptr,
         [this] { close(); }},

        // Edit. Undo and redo name their step (UndoCommands sets the texts).
        {C::EditUndo, M::Edit, "MenuBearbeitenUndo", "Undo", "Ctrl+Z", 0, [](S s) { return s.canUndo; },
         nullptr, nullptr, [this] { undo_->Undo(); }},
        {C::EditRedo, M::Edit, "MenuBearbeitenRedo", "Redo", "Ctrl+Shift+Z;Ctrl+Y", 0,
         [](S s) { return s.canRedo; }, nullptr, nullptr, [this] { undo_->Redo(); }},
        // A new article needs a category; the all-articles view offers none to paste into.
        {C::EditNewArticle, M::Edit, "MenuBearbeitenNeu", "&Neuer Artikel...", "Ins", sep,
         [](S s) { return s.categoryView && s.writable; }, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenNeuClick)},
        {C::EditChange, M::Edit, "MenuBearbeitenAendern", "&Ändern...", "F12", 0, RowsWritable, nullptr,
         nullptr, slot(&THauptfenster::MenuBearbeitenAendernClick)},
        {C::EditPriceChange, M::Edit, "MenuBearbeitenPreisaendern", "Schnelle &Preisänderung", "F11", 0,
         RowsWritable, nullptr, nullptr, slot(&THauptfenster::MenuBearbeitenPreisaendernClick)},
        {C::EditDelete, M::Edit, "MenuBearbeitenLoeschen", "&Löschen...", "Del", 0, RowsWritable, nullptr,
         nullptr, slot(&THauptfenster::MenuBearbeitenLoeschenClick)},
        {C::EditCut, M::Edit, "MenuBearbeitenAusschneiden", "&Ausschneiden...", "Ctrl+X", sep, RowsWritable,
         nullptr, nullptr, slot(&THauptfenster::MenuBearbeitenAusschneidenClick)},
        {C::EditCopy, M::Edit, "MenuBearbeitenKopieren", "&Kopieren", "Ctrl+C", 0, RowsWritable, nullptr,
         nullptr, slot(&THauptfenster::MenuBearbeitenKopierenClick)},
        {C::EditPaste, M::Edit, "MenuBearbeitenEinfuegen", "&Einfügen", "Ctrl+V", 0,
         [](S s) { return s.categoryView && s.writable && s.clipboardArticle; }, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenEinfuegenClick)},
        // Many articles at once (THauptfensterSelection.cpp). Ctrl+A stays the all-articles view.
        {C::EditSelectAll, M::Edit, "MenuBearbeitenAllesAuswaehlen", "Select &all", "Ctrl+Shift+A", sep,
         [](S s) { return s.rows; }, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenAllesAuswaehlenClick)},
        {C::EditChangePrices, M::Edit, "MenuBearbeitenPreiseAendern", "Change p&rices...", "Shift+F11", 0,
         RowsWritable, nullptr, nullptr, slot(&THauptfenster::MenuBearbeitenPreiseAendernClick)},
        {C::EditBulkChange, M::Edit, "MenuBearbeitenAuswahlAendern", "Change selected ar&ticles...",
         "Shift+F12", 0, [](S s) { return s.rows && s.writable && s.selected > 1; }, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenAuswahlAendernClick)},
        {C::EditMoveToCategory, M::Edit, "MenuBearbeitenKategorie", "&Move to category...", "", 0,
         [](S s) { return s.rows && s.writable && s.selected > 1; }, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenKategorieClick)},
        {C::EditMoveToPlace, M::Edit, "MenuBearbeitenLagerort", "Move to st&orage place...", "", 0,
         RowsWritable, nullptr, nullptr, slot(&THauptfenster::MenuBearbeitenLagerortClick)},
        {C::EditEstate, M::Edit, "MenuBearbeitenNachlass", "E&state details...", "", 0, RowsWritable, nullptr,
         nullptr, [this] { inventory_->EstateDetails(); }},
        {C::EditLend, M::Edit, "MenuBearbeitenVerleihen", "Len&d...", "", sep, RowsWritable, nullptr, nullptr,
         slot(&THauptfenster::MenuBearbeitenVerleihenClick)},
        {C::EditReturned, M::Edit, "MenuBearbeitenZurueck", "Ret&urned", "", 0, RowsWritable, nullptr,
         nullptr, slot(&THauptfenster::MenuBearbeitenZurueckClick)},

        // Category: the fixed items; the categories follow the separator.
        {C::CategoryAll, M::Category, "MenuKategorieAlleartikel", "&Alle Artikel", "Ctrl+A", check, Loaded,
         [](S s) { return s.allArticlesView && s.pseudoMask == kNoPseudoMask; }, nullptr,
         [this] {
             // Clearing the mask first leaves the all-articles view unfiltered. It also makes this
             // item's check rule true, because the mask becomes `kNoPseudoMask`.
             viewState_.ClearPseudoCategory();
             SelectView(kAllCategories);
         }},
        {C::CategoryLocomotives, M::Category, "MenuKategorieAlleLoks", "Alle &Loks", "Ctrl+Alt+L", check,
         Loaded, PseudoChecked<0>, nullptr, pseudo(0)},
        {C::CategoryWagons, M::Category, "MenuKategorieAlleWagen", "Alle &Wagen", "Ctrl+Alt+W", check, Loaded,
         PseudoChecked<1>, nullptr, pseudo(1)},
        {C::CategoryVehicles, M::Category, "MenuKategorieAlleFahrzeuge", "Alle &Fahrzeuge", "Ctrl+Alt+F",
         check, Loaded, PseudoChecked<2>, nullptr, pseudo(2)},
        {C::CategoryAccessories, M::Category, "MenuKategorieAllesZubehoer", "Alle &Zubehörarten",
         "Ctrl+Alt+Z", check, Loaded, PseudoChecked<3>, nullptr, pseudo(3)},

        // View
        {C::ViewOpenArticle, M::View, "MenuAnsichtArtikelOeffnen", "Artikel öffnen... (&Detailansicht)", "F8",
         0, [](S s) { return s.rows; }, nullptr, nullptr,
         slot(&THauptfenster::MenuAnsichtArtikelOeffnenClick)},
        {C::ViewOnlyWishModels, M::View, "MenuAnsichtNurWunschmodelle", "Nur &Wunschmodelle", "", sep | check,
         Loaded, [](S s) { return s.onlyWishModels; }, nullptr,
         [this] {
             // The wish filter is toggled on the document. `kRefreshView` then rebuilds the
             // current view with the new filter rather than switching views.
             doc_->SetWishFilter(ToggledOnlyWishModels(doc_->collection.wishFilter));
             SelectView(kRefreshView);
         }},
        {C::ViewNoWishModels, M::View, "MenuAnsichtKeineWunschmodelle", "&Keine Wunschmodelle", "", check,
         Loaded, [](S s) { return s.noWishModels; }, nullptr,
         [this] {
             // Same as above, for the opposite wish filter.
             doc_->SetWishFilter(ToggledNoWishModels(doc_->collection.wishFilter));
             SelectView(kRefreshView);
         }},
        {C::ViewSort, M::View, "MenuAnsichtSortierung", "&Sortierung...", "Ctrl+T", sep, Loaded, nullptr,
         nullptr, slot(&THauptfenster::MenuAnsichtSortierungClick)},
        {C::ViewFields, M::View, "MenuAnsichtFelder", "&Angezeigte Felder...", "", 0, Loaded, nullptr,
         nullptr, slot(&THauptfenster::MenuAnsichtFelderClick)},
        {C::ViewCategoryInfo, M::View, "MenuAnsichtInformationen", "&Informationen zur Kategorie", "", sep,
         Loaded, nullptr, nullptr, [this] { OpenStatistics(true); }},
        {C::ViewTotals, M::View, "MenuAnsichtGesamt", "&Gesamtstatistik...", "Ctrl+G", 0, Loaded, nullptr,
         nullptr, [this] { OpenStatistics(false); }},

        // The status line's menu (a submenu of the view menu and the status bar's popup).
        {C::StatusPieces, M::StatusLine, "MenuStatusStueckzahl", "Stückzahl", "", kCountChoice, nullptr,
         CountChecked<kStatusPieces>, nullptr, status(true, kStatusPieces)},
        {C::StatusPositions, M::StatusLine, "MenuStatusPositionen", "Positionen", "", kCountChoice, nullptr,
         CountChecked<kStatusPositions>, nullptr, status(true, kStatusPositions)},
        {C::StatusCatalogue, M::StatusLine, "MenuStatusKatalogpreis", "Summe Katalogpreise", "",
         sep | kPriceChoice, nullptr, PriceChecked<kStatusCatalogue>, nullptr,
         status(false, kStatusCatalogue)},
        {C::StatusPurchase, M::StatusLine, "MenuStatusKaufpreis", "Summe Kaufpreise", "", kPriceChoice,
         nullptr, PriceChecked<kStatusPurchase>, nullptr, status(false, kStatusPurchase)},
        {C::StatusEstimate, M::StatusLine, "MenuStatusSchaetzpreis", "Summe Schätzpreise", "", kPriceChoice,
         nullptr, PriceChecked<kStatusEstimate>, nullptr, status(false, kStatusEstimate)},
        {C::StatusGainOnPurchase, M::StatusLine, "MenuStatusWertsteigerung3",
         "Wertsteigerung (anh. Katalogpreis) absolut", "", kPriceChoice, nullptr,
         PriceChecked<kStatusGainOnPurchase>, nullptr, status(false, kStatusGainOnPurchase)},
        {C::StatusEstimateGain, M::StatusLine, "MenuStatusWertsteigerung4",
         "Wertsteigerung (anh. Schätzpreise) absolut", "", kPriceChoice, nullptr,
         PriceChecked<kStatusEstimateGain>, nullptr, status(false, kStatusEstimateGain)},
        {C::StatusGainPercent, M::StatusLine, "MenuStatusWertsteigerung1",
         "Wertsteigerung (anh. Katalogpreise) %", "", kPriceChoice, nullptr, PriceChecked<kStatusGainPercent>,
         nullptr, status(false, kStatusGainPercent)},
        {C::StatusEstimateGainPercent, M::StatusLine, "MenuStatusWertsteigerung2",
         "Wertsteigerung (anh. Schätzpreise) %", "", kPriceChoice, nullptr,
         PriceChecked<kStatusEstimateGainPercent>, nullptr, status(false, kStatusEstimateGainPercent)},

        // Extras. The filter and maintenance buttons stay down while their view is on.
        {C::ExtrasSearch, M::Extras, "MenuExtrasSuchen", "Su&chen...", "Ctrl+F", 0, Loaded, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasSuchenClick)},
        {C::ExtrasSearchNext, M::Extras, "MenuExtrasWeitersuchen", "&Weitersuchen", "F3", 0,
         [](S s) { return s.loaded && s.searchCanContinue; }, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasWeitersuchenClick)},
        {C::ExtrasFilter, M::Extras, "MenuExtrasFilter", "&Filter...", "Ctrl+I", check, Loaded,
         [](S s) { return s.filterOn; }, nullptr, slot(&THauptfenster::SpeedFilterClick)},
        {C::ExtrasMaintenance, M::Extras, "MenuExtrasWartung", "W&artung überprüfen...", "Ctrl+W", check,
         Loaded, [](S s) { return s.maintenanceOn; }, nullptr, slot(&THauptfenster::MenuExtrasWartungClick)},
        {C::ExtrasAddressClashes, M::Extras, "MenuExtrasAddressClashes", "Di&gital address clashes", "",
         check, Loaded, [](S s) { return s.clashesOn; }, nullptr,
         slot(&THauptfenster::MenuExtrasAddressClashesClick)},
        // Storage places (THauptfensterPlaces.cpp): the tree, and the list of one place's articles or
        // of the articles missing at a stocktake.
        {C::ExtrasStoragePlaces, M::Extras, "MenuExtrasLagerorte", "St&orage places...", "", sep, Loaded,
         nullptr, nullptr, slot(&THauptfenster::MenuExtrasLagerorteClick)},
        {C::ExtrasPlaceView, M::Extras, "MenuExtrasLagerortAnsicht", "Articles &by storage place...", "",
         check, Loaded, [](S s) { return s.placeViewOn; }, nullptr,
         slot(&THauptfenster::MenuExtrasLagerortAnsichtClick)},
        {C::ExtrasMissing, M::Extras, "MenuExtrasFehlend", "Missing at stoc&ktake", "", check, Loaded,
         [](S s) { return s.missingOn; }, nullptr, slot(&THauptfenster::MenuExtrasFehlendClick)},
        // Loans and the service log (THauptfensterLoans.cpp): the lists of the articles lent out,
        // overdue or due for service, and the service rules of the categories.
        {C::ExtrasLentOut, M::Extras, "MenuExtrasVerliehen", "&Lent out", "", sep | check, Loaded,
         [](S s) { return s.lentOutOn; }, nullptr, slot(&THauptfenster::MenuExtrasVerliehenClick)},
        {C::ExtrasOverdue, M::Extras, "MenuExtrasUeberfaellig", "O&verdue", "", check, Loaded,
         [](S s) { return s.overdueOn; }, nullptr, slot(&THauptfenster::MenuExtrasUeberfaelligClick)},
        {C::ExtrasServiceDue, M::Extras, "MenuExtrasWartungFaellig", "D&ue for service", "", check, Loaded,
         [](S s) { return s.serviceDueOn; }, nullptr, slot(&THauptfenster::MenuExtrasWartungFaelligClick)},
        {C::ExtrasServiceIntervals, M::Extras, "MenuExtrasWartungsintervalle", "Service &intervals...", "", 0,
         Writable, nullptr, nullptr, slot(&THauptfenster::MenuExtrasWartungsintervalleClick)},
        // Decoder settings kept by the JMRI import (THauptfensterDecoder.cpp).
        {C::ExtrasDecoderCompare, M::Extras, "MenuExtrasDecoderVergleich", "Compare &decoder settings...", "",
         sep, [](S s) { return s.rows; }, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasDecoderVergleichClick)},
        {C::ExtrasOptions, M::Extras, "MenuExtrasOptionen", "&Einstellungen...", "", sep, nullptr, nullptr,
         nullptr, slot(&THauptfenster::MenuExtrasOptionenClick)},
        // The lookup lists and the address book belong to the program, not to the collection; they
        // are offered once a collection is open.
        {C::ExtrasLookups, M::Extras, "MenuExtrasHilfsDB", "&Hilfsdatenbanken bearbeiten...", "Ctrl+H", 0,
         Loaded, nullptr, nullptr, slot(&THauptfenster::MenuExtrasHilfsDBClick)},
        {C::ExtrasAddresses, M::Extras, "MenuExtrasAdressen", "A&dressen...", "", 0, Loaded, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasAdressenClick)},
        // A write-protected collection could never keep what the category commands change.
        {C::ExtrasCategories, M::Extras, "MenuExtrasKategorien", "&Kategorien definieren...", "Ctrl+K", 0,
         Writable, nullptr, nullptr, slot(&THauptfenster::MenuExtrasKategorienClick)},
        {C::ExtrasAdoptCategories, M::Extras, "MenuExtrasKategorienUebernahme",
         "&Neue Kategorien übernehmen...", "", 0, [](S s) { return s.adoptableCategories && s.writable; },
         nullptr, [](S s) { return s.adoptableCategories; },
         slot(&THauptfenster::MenuExtrasKategorienUebernahmeClick)},
        {C::ExtrasRestructure, M::Extras, "MenuExtrasDatenstruktur", "Datenstruktur überarbeiten", "", 0,
         [](S s) { return s.writable && s.standardCategories; }, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasDatenstrukturClick)},
        {C::ExtrasTip, M::Extras, "MenuExtrasTipp", "&Tipp des Tages...", "", sep, nullptr, nullptr, nullptr,
         slot(&THauptfenster::MenuExtrasTippClick)},

        // Online. While a picture search runs its command cancels it.
        {C::OnlineCheckUpdates, M::Online, "OnlineCheckUpdates", "Prüfe auf Updates", "", 0, nullptr, nullptr,
         nullptr, [this] { online_->OnlineCheckUpdatesClick(); }},
        {C::OnlinePictureSearch, M::Online, "MenuOnlineBildsuche", "Bild suchen", "", 0,
         [](S s) { return s.pictureSearching || (s.rows && s.writable && s.pictureSearchAvailable); },
         nullptr, nullptr, [this] { online_->MenuOnlineBildsucheClick(); }},
        {C::OnlineFaq, M::Online, "MenuOnlineFAQ", "Häufig gestellte Fragen", "", 0, nullptr, nullptr,
         nullptr, [this] { OpenHelpPage("faq-hilfemenu.htm"); }},

        // Help. The topics are not in the menu: the manual stands for them and has their key, F1.
        {C::HelpTopics, M::Help, "MenuHilfeHilfethemen", "&Hilfethemen", "", kOutsideMenu, nullptr, nullptr,
         nullptr, manual},
        {C::HelpManual, M::Help, "MenuHilfeHandbuch", "&Handbuch", "F1", 0, nullptr, nullptr, nullptr,
         manual},
        {C::HelpForum,
         M::Help,
         "MenuHilfeSupportforum",
         "&Supportforum",
         "",
         kHidden,
         Never,
         nullptr,
         nullptr,
         {}},
        {C::HelpFaq, M::Help, "MenuHilfeFaqOnline", "Häufig gestellte Fragen", "", 0, nullptr, nullptr,
         nullptr, [this] { OpenHelpPage("faq-hilfemenu.htm"); }},
        {C::HelpInternet, M::Help, "MenuHilfeInternet", "Internet-Serviceseite laden", "", 0, nullptr,
         nullptr, nullptr, [this] { OpenHelpPage(""); }},
        {C::HelpFeedback, M::Help, "MenuHilfeEmailFeedback", "&Frage und Feedback", "", sep, nullptr, nullptr,
         nullptr, mail("Feedback%20to%20KV%20Rolvenda%204.0.0")},
        {C::HelpImprovement, M::Help, "MenuHilfeEmailVerbesserung", "&Verbesserungsvorschlag", "", 0, nullptr,
         nullptr, nullptr, mail("Improvement%20recommendation%20to%20KV%20Rolvenda%204.0.0")},
        {C::HelpAbout, M::Help, "MenuHilfeUeber", "&Informationen...", "", sep, nullptr, nullptr, nullptr,
         slot(&THauptfenster::MenuHilfeUeberClick)},
    };
}

// The board asks for the prompter each time it needs one, through the lambda, so it uses whatever
// `prompt_` points to at that moment. The menus and toolbars come from the command table, the tool
// buttons and the popup items together.
void THauptfenster::BuildMenusAndToolbars() {
    commands_ = std::make_unique<CommandBoard>(*this, [this]() -> Prompter& { return *prompt_; });
    commands_->Build(CommandTable(), ToolButtons(), PopupItems());
    kategorieMenu_ = commands_->Menu(MenuId::Category);
    // The separator closes the fixed items of the category menu; the categories' own items follow
    // it.
    kategorieMenu_->addSeparator()->setObjectName("N3");
    // Builds the view menu's tail: the status line submenu, then a toolbar submenu. Both the
    // toolbar menu and its action get the object name.
    QMenu* ansicht = commands_->Menu(MenuId::View);
    ansicht->addSeparator();
    ansicht->addMenu(commands_->Menu(MenuId::StatusLine));
    ansicht->addSeparator();
    toolbarMenu_ = ansicht->addMenu("S&ymbolleisten");
    toolbarMenu_->setObjectName("MenuAnsichtSymbolleisten");
    toolbarMenu_->menuAction()->setObjectName("MenuAnsichtSymbolleisten");
    toolsMenu_ = commands_->Menu(MenuId::Tools);
    // Once built, the tools menu is hidden from the menu bar.
    toolsMenu_->menuAction()->setVisible(false); // shown once the settings name tools
    // The categories' toolbar is found by the name it has in ToolButtons. `findChild` gives null
    // if no toolbar of that name exists.
    kategorieBar_ = findChild<QToolBar*>(QStringLiteral("Kategorie"));
    // Each toolbar's show and hide action takes the toolbar's object name and goes into the
    // toolbar submenu.
    for (QToolBar* bar : commands_->Toolbars()) {
        QAction* toggle = bar->toggleViewAction();
        toggle->setObjectName(bar->objectName());
        toolbarMenu_->addAction(toggle);
    }
}

// Looks in the command board first, then among the category items built at run time. It returns
// null when neither has an action of that object name.
QAction* THauptfenster::Command(const QString& objectName) const {
    if (QAction* a = commands_->Find(objectName)) return a;
    for (QAction* a : categoryItems_)
        if (a->objectName() == objectName) return a;
    return nullptr;
}

// Each flag builds on the one before. `writable` needs `loaded`. `shown` needs `loaded` and a
// current category other than `kNoView`. `rows` needs `shown` and at least one model row. For
// example, an open collection whose view has no rows gives `rows` false and `selected` 0, so every
// RowsWritable command is disabled.
CommandState THauptfenster::CurrentCommandState() const {
    const Collection& c = doc_->collection;
    CommandState s;
    s.loaded = doc_->Loaded();
    s.writable = s.loaded && doc_->Writable();
    s.modified = doc_->Modified();
    s.unnamed = s.loaded && !doc_->Named();
    s.canUndo = doc_->CanUndo();
    s.canRedo = doc_->CanRedo();
    s.shown = s.loaded && c.currentCategory != kNoView;
    s.rows = s.shown && model_->rowCount() > 0;
    s.selected = s.rows ? articleGrid_->Selection().Count() : 0;
    s.categoryView = s.shown && IsCategoryView(c, c.currentCategory);
    s.clipboardArticle = clipboardArticle_;
    s.searchCanContinue = search_.CanContinue();
    s.filterOn = filter_.FilterOn();
    s.maintenanceOn = filter_.MaintenanceOn();
    s.clashesOn = filter_.ClashesOn();
    s.placeViewOn = filter_.PlaceViewOn();
    s.missingOn = filter_.MissingOn();
    s.lentOutOn = filter_.ListViewOn(kLentOutView);
    s.overdueOn = filter_.ListViewOn(kOverdueView);
    s.serviceDueOn = filter_.ListViewOn(kServiceDueView);
    s.standardCategories = !doc_->standardCategories.empty();
    // Recomputed on every update with the same call the adopt command uses, so the item is enabled
    // exactly when that command would find candidates (its enable rule also asks for `writable`).
    s.adoptableCategories =
        s.loaded &&
        !AdoptionCandidates(doc_->standardCategories, c.categories, doc_->standardCategoryOtherNames).empty();
    // Before the online commands exist, `online_` is null and both picture flags stay false.
    s.pictureSearching = online_ && online_->Searching();
    s.pictureSearchAvailable = online_ && online_->PictureSearchAvailable();
    s.allArticlesView = s.loaded && IsAllArticlesView(c.currentCategory);
    s.pseudoMask = viewState_.pseudoMask;
    s.onlyWishModels = c.wishFilter == WishFilter::OnlyWishModels;
    s.noWishModels = c.wishFilter == WishFilter::NoWishModels;
    s.statusCount = settings_.StatusCount;
    s.statusPrice = settings_.StatusPrice;
    // True while the session reports work running; the category items below are disabled for that
    // time.
    s.working = session_ && session_->Working();
    return s;
}

// Called before the board or the model exists, it does nothing.
void THauptfenster::UpdateCommands() {
    if (!commands_ || !model_) return; // still being built
    const CommandState s = CurrentCommandState();
    commands_->Update(s);
    // The categories' items and buttons.
    for (QAction* a : categoryItems_) {
        // Each category item keeps its category number in `data()`. The item whose number equals
        // the current category is checked, and only in a category view.
        a->setEnabled(s.loaded && !s.working);
        a->setChecked(s.categoryView && a->data().toInt() == doc_->collection.currentCategory);
    }
}

} // namespace kv
