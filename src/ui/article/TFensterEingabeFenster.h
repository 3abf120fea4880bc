#pragma once
// The article edit window: one window for entering a new article, changing one, confirming a
// delete or cut, and filling in a search or filter template.
//
// How a caller uses it (PrepareEditWindow/RunEditWindow in EditWindowRun.h do all of it):
//   1. Construct it with an EditWindowContext (settings, regional formats, collection switches,
//      currency, prompter); SetCategories(collection.categories) fills `Kategoriewahl`.
//   2. SetMode(mode, cut) -- confirm mode also names the kind (true = cut, false = delete);
//      setWindowTitle(caption); SetHelpContext(1002/1003/1004); SetCategoryNumber(n) (1-based);
//      for templates SetExtraCaptions(...). In new mode ClearDefaultsApplied() before each article.
//   3. LoadArticle(record): the window works on its own copy (with its own text block). Skip it
//      when showing the window again after a category switch, so that what was typed survives.
//   4. exec() (modal).
//   5. Read IsAccepted(), IsNextRequested(), IsCategoryChanged() and CategoryNumber(). While
//      IsCategoryChanged() the caller moves its article to CategoryNumber() and calls exec() again.
//   6. When accepted: target.Assign(TakeArticle()) (a template comes without a text block), then
//      ReleaseArticle(). Search and filter templates also read SearchOptionsResult(): AND/OR,
//      exact only, match case, all categories, note text and the seven ignore flags (grey boxes).
//
// Lookup drop-downs and picture fields plug in through EditWindowHooks and the controls' names.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/article/ArticleForm.h"
#include "core/article/EditLayout.h"
#include "core/article/QuantityBox.h"
#include "core/online/PictureSearch.h"
#include "core/online/PictureSearchTarget.h"
#include "core/records/Collection.h"
#include "core/records/TDaten.h"
#include "core/records/TKategorie.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"
#include "ui/article/EditWindowControls.h"
#include "ui/article/LoanServicePage.h"
#include "ui/article/PictureStrip.h"
#include "ui/article/ValuationPage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

namespace kv {

class DecoderPage;

class EditWindowLookups;
class FileChooser;
class Prompter;
class Shell;
class TAddressLists;
class THilfsDBLists;

struct EditWindowContext {
    Settings* settings = nullptr; // defaults, collector catalogue, units, railway list, position
    LocaleFormats locale;         // separators and the short date format in force
    CollectionSwitches switches;  // centre conductor and collector catalogue of the collection
    std::string currency;         // the collection's currency symbol
    int gaugeIndex = 8;           // the collection's gauge (lookup lists of the spare parts)
    Prompter* prompter = nullptr; // warnings and errors; message boxes when null
    TAddressLists* addresses = nullptr;
    THilfsDBLists* lookups = nullptr;
    // The picture-file choice and the address dialog's mail and web buttons; Qt's own when null.
    FileChooser* chooser = nullptr;
    Shell* shell = nullptr;
    std::filesystem::path pictureFolder; // the collection's; empty for an unnamed collection
    // The open collection: a downloaded picture another article names is never removed.
    const Collection* collection = nullptr;
};

// Where other parts of the program plug into the window. Every hook is optional.
struct EditWindowHooks {
    std::function<void()> clearStatus; // the first panel of the main window's status bar
    // The digital address was typed: category, address and decoder boxes (Windows-1252) and the
    // article the window was loaded from (to leave out of the address check).
    std::function<void(int32_t, const std::string&, const std::string&, const TDaten*)> addressTyped;
    std::function<void(int context)> help;        // the manual at a help context
    std::function<bool(TDaten& record)> editText; // the accompanying text; true when it was changed
    std::function<void()> showing;                // each showing: fill the lookup boxes, long names
    std::function<bool()> leaveManufacturer;      // leaving the manufacturer box (also by OK)
    // The date dialog: the chosen date for a box holding `text`; TDateform when not set.
    std::function<std::optional<double>(const std::string& text)> pickDate;
    // Starts an online picture search reporting through `events` on the window's thread; false
    // when it did not start. Not set: the picture search buttons do nothing.
    std::function<bool(const PictureSearchTexts& texts, PictureSearchEvents events)> startPictureSearch;
    // The window changed a setting the user chose (the answer about the automatic picture
    // search, the folder pictures were chosen from): it is to be stored now.
    std::function<void()> settingsChanged;
};

struct SearchIgnore {
    bool kinematik = true, lieferbar = true, originalverpackung = true, alterung = true,
         rauchgenerator = true, ib = true, sb = true;
};

struct SearchOptions {
    bool allMustMatch = true;  // `IstUND`; false = `IstODER`
    bool exactOnly = false;    // `IstGleich`
    bool matchCase = false;    // `IstGross`
    bool allCategories = true; // `Kategoriefrei` (search only)
    std::string noteText;      // `SuchBegleittext`
    SearchIgnore ignore;       // the yes/no boxes left grey
};

class TFensterEingabeFenster : public QDialog {
    Q_OBJECT
public:
    // exec() result of a category switch.
    static constexpr int kCategorySwitch = 2;

    explicit TFensterEingabeFenster(EditWindowContext context, QWidget* parent = nullptr);
    ~TFensterEingabeFenster() override;

    void SetHooks(EditWindowHooks hooks) { hooks_ = std::move(hooks); }
    void SetCategories(std::span<const TKategorie> categories);
    void SetMode(EditMode mode, bool confirmCut = false);
    EditMode Mode() const { return mode_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int HelpContext() const { return helpContext_; }
    void SetCategoryNumber(int32_t number);
    int32_t CategoryNumber() const { return categoryNumber_; }
    // The labels of the eleven extra fields (templates; a category brings its own).
    void SetExtraCaptions(const std::array<std::string, kExtraFieldCount>& captions);
    void ClearDefaultsApplied() { defaultsApplied_ = false; }
    int RailwayListNumber() const { return railwayList_; }
    // The category chosen in the category box (null for a template).
    const TKategorie* CurrentCategory() const {
        return work_ && work_->Kategorie > 0 ? ChosenCategory() : nullptr;
    }
    // The lookup drop-downs, address boxes and picture fields.
    EditWindowLookups& Lookups() { return *lookups_; }

    void LoadArticle(const TDaten& record);
    // The article's pictures for the picture strip (after LoadArticle; without it the strip shows
    // the two picture fields).
    void LoadPictures(const PictureList& pictures);
    // After OK: the strip's list when it changed beyond the two picture fields (PictureStrip).
    std::optional<PictureList> TakePictures() const { return strip_->TakeList(); }
    PictureStrip& Pictures() { return *strip_; }
    // The page "Loans and service" (after the three data pages; not in template modes).
    LoanServicePage& LoanService() { return *loanService_; }
    // After LoadArticle: the article's valuations (ValuationsOf) for the page "Value".
    void LoadValuations(const ValuationList& valuations);
    // After OK: the page's list when it changed; nothing when it is the one loaded.
    std::optional<ValuationList> TakeValuations() const { return valuations_->TakeList(); }
    ValuationPage& Valuations() { return *valuations_; }
    // The decoder snapshots removed on the Decoder page (their companion rows).
    std::vector<int64_t> TakeRemovedSnapshots() const;
    // Copies the three data pages into the working record.
    void ReadControls();
    // The working record (after LoadArticle).
    TDaten* WorkingRecord() { return work_.get(); }
    // The working record to assign from; a template loses its text block here.
    TDaten& TakeArticle();
    void ReleaseArticle() { work_.reset(); }

    bool IsAccepted() const { return accepted_; }
    bool IsNextRequested() const { return next_; }
    bool IsCategoryChanged() const { return categoryChanged_; }
    SearchOptions SearchOptionsResult() const;
    // Many articles at once: a filter template's boxes (empty boxes and grey check boxes leave a
    // field as it is) without the options page. Call after SetMode(EditMode::Filter).
    void SetBulk();
    // The boxes as they stand (after OK: what the user filled in).
    ArticleForm Form() const { return CollectForm(); }

    // Controls by objectName (also for the lookups of other parts).
    QWidget* Control(const QString& name) const { return c_.Control(name); }
    QString ControlText(const QString& name) const { return c_.ControlText(name); }
    void SetControlText(const QString& name, const QString& text) { c_.SetControlText(name, text); }

    void done(int r) override;
    // Esc and the window's close box go the way of "Abbruch".
    void reject() override;
    // Something of the article was changed since the window showed it (boxes, category, text).
    bool HasChanges() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SizeWindow();
    QSize LargestPagesSize();
    const TKategorie* ChosenCategory() const;
    ArticleFormOptions FormOptions(const TKategorie* category) const;
    ArticleForm CollectForm() const;
    void ApplyForm(const ArticleForm& form, bool onlyFirstPage);
    void LayOut();
    void MirrorQuantity();
    void EnterQuantity();
    // False when the quantity is no integer (the message was shown).
    bool LeaveQuantity();
    void LeaveDate(QLineEdit* box);
    void LeaveMoney(QLineEdit* box);
    void PickDate(QLineEdit* box);
    void WishModelClicked(bool checked);
    void LieferbarClicked();
    void CategoryPicked(int index);
    void PageChanged(int index);
    void NextTabFocused();
    void PlaceNextTab(int index);
    void FocusFirstField(int page);
    void OkClicked();
    void NextClicked();
    void CancelClicked();
    // Asks whether changes may go (new and change mode only); true when there are none.
    bool MayDiscardChanges();
    void TextClicked();
    void Warn(const std::string& text, bool error = false);
    // The article may have companion values: its number (as typed) is its own, or the user
    // agreed to give it the next free number. Without a collection every number counts as own.
    bool EnsureOwnNumber();
    void ApplyShowingState();

    EditWindowContext ctx_;
    EditWindowHooks hooks_;
    std::vector<TKategorie> categories_;
    EditMode mode_ = EditMode::New;
    bool confirmCut_ = false;
    int32_t categoryNumber_ = 1;
    const TDaten* loadedFrom_ = nullptr; // the record LoadArticle copied (an article, or a new one)
    bool accepted_ = false;
    bool next_ = false;
    bool categoryChanged_ = false;
    bool defaultsApplied_ = false;
    int helpContext_ = 1000;
    int railwayList_ = 1;
    bool leaving_ = false;
    // The boxes as first shown for the loaded article, and whether the category or the text was
    // changed since: what "Abbruch" would throw away.
    std::optional<ArticleForm> shownForm_;
    bool touched_ = false;
    // The date or money box the user left by pressing OK, "Weiterer Artikel" or "Abbruch": OK
    // and "Weiterer Artikel" check it themselves, "Abbruch" discards it unchecked.
    QPointer<QWidget> leftForButton_;
    std::unique_ptr<TDaten> work_;
    QuantityBox quantity_;

    EditWindowControls c_;
    QScrollArea* scroll_ = nullptr;
    int lastPage_ = 0; // the data page shown last, read when it is left
    QString suchoptionenCaption_;
    QString okCaption_;
    EditWindowLookups* lookups_ = nullptr;
    PictureStrip* strip_ = nullptr;
    LoanServicePage* loanService_ = nullptr;
    ValuationPage* valuations_ = nullptr;
    // The page "Value" follows the record's fields; false when it has its own values.
    void ValuationsShown();
    bool ValuationsReady();
    void ShowValuationPage(bool show);
    // The tab of the last page with article fields (Tab runs through those).
    int LastDataTab() const;
    DecoderPage* decoder_ = nullptr; // its tab after the data pages, not in template modes
    void ShowDecoderPage(bool shown);
};

} // namespace kv
