#pragma once
// The open collection and its document state, and the commands that decide which collection is
// open and how it is stored: New, Open, Save, Save As, the password command, the autosave, the
// question before changes are discarded and the structure standardisation. The commands talk to
// the user only through the Prompter and DocumentDialogs ports; the main window wires them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/companion/CompanionFile.h"
#include "core/crypto/EncryptedCollection.h"
#include "core/exchange/ExchangeFormat.h"
#include "core/fileformat/CollectionFile.h"
#include "core/history/History.h"
#include "core/platform/BackgroundWork.h"
#include "core/platform/DocumentDialogs.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/program/ProgramFolder.h"
#include "core/records/Collection.h"
#include "core/settings/Settings.h"

namespace kv {

class EditCommand;

// The settings the document commands follow.
struct DocumentOptions {
    bool askOnQuit = true;                                       // "Anfrage"
    bool autoSaveOnEnd = false;                                  // "AutoSaveEnd"
    bool backup = true;                                          // "Backup"
    GraphikKopieren pictureCopy = GraphikKopieren::Aufforderung; // "Graphik_Copy"
    std::string systemCurrency = "\x80";
    std::string shortDateFormat = "dd.mm.yyyy";
    std::string collectorCatalogueName;
    std::filesystem::path programFolder; // holds the templates "normally.fvv" and "normally-english.fvv"
    InterfaceLanguage language = InterfaceLanguage::German; // chooses the template of New
    std::filesystem::path defaultDataFolder;                // documents folder + "Kovantis/KV Rolvenda/"
};
// Takes the options the settings hold (at start-up and after the options dialog).
void ApplySettings(DocumentOptions& options, const Settings& settings);

// What the main window shows of the document and does around its commands.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void TitleChanged(const std::string& title) { (void)title; }
    virtual void ModifiedChanged(bool modified) { (void)modified; }
    virtual void ProtectionChanged(bool protectedByPassword) { (void)protectedByPassword; }
    // Another collection is open (or the open one was emptied): rebuild menus, list and totals.
    virtual void CollectionReplaced() {}
    // Before a collection is replaced (its articles are about to be freed): forget every article,
    // back to no pseudo-category, picture windows hidden.
    virtual void ResetView() {}
    // Open, before the file is chosen: back to no pseudo-category; the collection, its list, the
    // filter and the search stay as they are until another collection replaces it.
    virtual void ResetPseudoCategory() {}
    virtual void SelectFirstCategory() {}
    virtual void SelectAllArticles() {}
    virtual void DisableAutosave() {}
    // Re-sorts the articles by the collection's sort keys.
    virtual void Resort() {}
    // Adopts standard categories the collection lacks.
    virtual void AdoptNewCategories() {}
    // Text files: import into the open collection and export with a separator.
    virtual void ImportText(const std::filesystem::path& file) { (void)file; }
    virtual void ExportText(const std::filesystem::path& file, ExchangeFormat format) {
        (void)file;
        (void)format;
    }
    // A collection file was opened or saved under its name (for the list of recent collections).
    virtual void FileUsed(const std::filesystem::path& file) { (void)file; }

    // Undo and redo. The article selected in the list (null when none): a step notes it.
    virtual ArticleView HistorySelection() { return nullptr; }
    // A step is about to be undone or done again: articles may leave the chains, so forget every
    // article (current article, search position) as before a delete.
    virtual void BeforeHistoryStep() {}
    // After undo or redo: show the step's view with the article selected (null: none), rebuild
    // the list and the status bar.
    virtual void HistoryStepApplied(int32_t view, ArticleHandle selected) {
        (void)view;
        (void)selected;
    }
    // The history changed (a step recorded, undone, done again or forgotten): the undo and redo
    // commands take their names and enabled state from it.
    virtual void HistoryChanged() {}
    // The autosave came while a command was open and waited for its end: run it again once the
    // command's handler has returned (not from inside it).
    virtual void AutosaveDue() {}
    // A short note for the status bar (companion rows that belong to no article, after opening).
    virtual void Notice(const std::string& text) { (void)text; }
};

class Document {
    Collection data_; // the open collection (first: `collection` refers to it)

public:
    Document(Prompter& prompter, DocumentDialogs& dialogs, DocumentView& view, DocumentOptions options = {});
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The open collection, to read. It changes only through commands that record their undo step
    // (Run, a StepRecorder's Edit() inside core, the article commands, the document's own
    // commands) and through the view choices below.
    const Collection& collection = data_;

    // The view shown (a category number or kAllCategories; the refresh codes keep the view) and
    // the wish-model state: where the list stands, not a change of the collection.
    void ShowView(int32_t code);
    void SetWishFilter(WishFilter filter) { data_.wishFilter = filter; }
    // Sorts the articles by the collection's sort keys (`onKey` is called as the sort goes on):
    // inside the step of the command that set the keys or left the sort pending. Outside a command
    // it does nothing: the order of the articles is stored, and changes only in a step (a command
    // that leaves a sort pending has it made when its step is committed).
    void SortArticles(const std::function<void()>& onKey = {});
    // The collection to build for a test: a change made here is no step of the history. Program
    // code changes the collection through Run or a StepRecorder only.
    Collection& ForTesting() { return data_; }
    // A copy of the template's categories, for the standardisation and for adopting categories.
    std::vector<TKategorie> standardCategories;
    // The same categories' names in the other language's template, by position (empty when that
    // template is missing): a collection made in the other language has them already.
    std::vector<std::string> standardCategoryOtherNames;
    DocumentOptions options;
    ProgressSink* progress = nullptr;
    // Where collection files are read and written; none: at once, reporting to `progress`.
    BackgroundWork* background = nullptr;
    bool startupComplete = false;

    // --- state ----------------------------------------------------------------------------------
    const std::filesystem::path& FileName() const { return fileName_; }
    std::string BaseName() const; // without folder and extension
    std::filesystem::path Folder() const;
    const std::filesystem::path& PictureFolder() const { return pictureFolder_; }
    // Where the open, save and export dialogs start: the open collection's folder, or the
    // default data folder while no collection with a file name is open.
    std::filesystem::path DialogFolder() const;
    bool Named() const { return named_; }
    bool Modified() const { return modified_; }
    bool Writable() const { return writable_; }
    bool Loaded() const { return loaded_; }
    // The collection is an encrypted one (".fvdx"): every save seals it with the key kept here.
    bool Encrypted() const { return encryption_ != nullptr; }
    // Counts the collections held so far: a new, opened or discarded collection gets the next
    // number, so work that outlives its collection can tell that it was replaced meanwhile.
    std::uint64_t Generation() const { return generation_; }
    // "KV Rolvenda", followed by " - " and the base name when there is a file name.
    std::string Title() const;

    void SetFileName(const std::filesystem::path& name);
    // true: a change outside the history (it cannot be undone; the saved state cannot be reached
    // by undo any more); false: the present state is the saved one.
    void SetModified(bool flag);
    void SetPassword(const std::string& password);

    // --- undo and redo --------------------------------------------------------------------------
    // The history of the open collection: empty after New and Open, gone with the collection.
    const History& Steps() const { return history_; }
    ArticleView SelectedArticle() { return view_.HistorySelection(); }
    // Takes a step whose change is made: the collection is changed. On a write-protected
    // collection nothing is recorded (false), and articles only the step holds are freed.
    bool Record(std::unique_ptr<HistoryStep> step);
    bool CanUndo() const { return writable_ && history_.CanUndo(); }
    bool CanRedo() const { return writable_ && history_.CanRedo(); }
    // The menu's names: "Undo delete of GR 10231 Tenderlok"; "Undo" alone when there is none.
    std::string UndoText() const;
    std::string RedoText() const;
    void Undo();
    void Redo();

    // --- the open command -----------------------------------------------------------------------
    // Runs one change (core/document/EditCommand.h): true when it changed the collection and its
    // step is recorded. Throws what the command throws, after everything is put back; throws
    // std::logic_error when another command is open.
    bool Run(EditCommand& command);
    // The same for a command of a series that counts as one step (the widths of one column drag):
    // while the series' step is still the newest (nothing recorded, undone or redone since, the
    // same collection open) the change joins it, and undo takes back the whole series at once;
    // otherwise it starts a step of its own, which the next commands of the series join.
    class StepSeries {
    public:
        // The next command starts a step of its own.
        void End() { active_ = false; }

    private:
        friend class Document;
        bool active_ = false;
        std::uint64_t changes_ = 0;
        std::uint64_t generation_ = 0;
    };
    bool Run(EditCommand& command, StepSeries& series);
    // True while a command records its step, from its StepRecorder's start to its commit or end
    // (the dialogs it shows stand meanwhile): the autosave waits for its end, and no other command
    // may start inside it.
    bool CommandOpen() const { return commandOpen_; }

    // --- commands -------------------------------------------------------------------------------
    // Whether the open collection may be replaced (or the program end, with `closing`).
    bool MayDiscard(bool closing = false);
    void New();
    // Loads the template for the standard categories at start-up, without any dialog.
    void BuildStandardCategories();
    void Open();
    // Open with a file chosen elsewhere (a recent collection, a dropped file): the may-discard
    // question, then the same import or open the open dialog's choice starts.
    void OpenWithoutDialog(const std::filesystem::path& file);
    // Opens a collection file with every question of opening; false when nothing was opened. The
    // file is read before the open collection goes: one that cannot be read (or whose reading is
    // cancelled) leaves it open. The questions come before and after the reading, never during it.
    // A large file is read in the background: then true is returned at once, and `opened` (when
    // given) is told the outcome once the collection is open or the open failed; it is told in
    // every case, before the return when the file was read at once.
    bool OpenFile(const std::filesystem::path& file, bool readOnly = false,
                  std::function<void(bool)> opened = {});
    // A file is being read or written in the background: no command may start until it ends.
    bool Working() const { return Work().Busy(); }
    // The last OpenFile failed because the file is no readable collection (not for a password).
    bool LastOpenUnreadable() const { return openUnreadable_; }
    // Save: writes a named collection, asks for a name otherwise. True when nothing is left unsaved.
    // A large collection is written in the background: then true is returned at once and `saved`
    // (when given) is told the outcome once the file is written or the save failed (or was
    // cancelled: the file on disk stays as it was); it is told in every case.
    bool Save(std::function<void(bool)> saved = {});
    bool SaveAs(std::function<void(bool)> saved = {});
    // Save As with the dialog's answer given: a text format exports, a collection format saves.
    bool SaveAsChosen(const SaveChoice& choice, std::function<void(bool)> saved = {});
    void PasswordCommand();
    // File > Encrypt...: a plain collection is saved as an encrypted one (a new passphrase, then
    // where to save it); an encrypted one gets a new passphrase and is saved again under it.
    void EncryptCommand();
    void AutosaveTick();
    // `ask`: the menu command asks first; after opening an old file the question was already asked.
    void Standardise(bool ask);

    // Copies every picture of the collection (the record's two and the companion's further ones)
    // into `newFolder` (Save As). A picture that cannot be copied keeps pointing at its old place;
    // at the end one message says how many were copied and which were not.
    void CopyPictures(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);
    // The picture files CopyPictures would copy, each once, in the order of the articles (their
    // record's pictures), then the companion's further pictures.
    std::vector<std::filesystem::path> PicturesToCopy(const std::filesystem::path& oldFolder,
                                                      const std::filesystem::path& newFolder) const;
    // The file name the save dialog suggests: the collection's own, or for a new collection
    // "Collection.fvd" ("Collection 2.fvd"... when that is taken) in the dialog's folder.
    std::string SuggestedSaveName() const;
    // One file with the Abort/Retry/Ignore question naming it; true when it was copied.
    bool CopyPictureFile(const std::filesystem::path& source, const std::filesystem::path& target);

private:
    friend class StepRecorder;
    // A StepRecorder starts and ends the command; a second one while one is open is refused
    // (std::logic_error) and changes nothing.
    void OpenCommand();
    void CloseCommand();
    // A recorder's step that joins the newest step (Run with a StepSeries).
    bool JoinNewest(std::unique_ptr<HistoryStep> step);
    // Save As moved the picture folder: picture names the history's steps bring back keep naming
    // the pictures in the old folder (or their copies in the new one when they were copied).
    void RebaseHistoryPictures(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder,
                               bool copied);
    bool commandOpen_ = false;
    bool autosaveDue_ = false;
    enum class PictureCopyOutcome { Copied, Skipped, Abort };
    // One file of CopyPictures. A failed copy asks Abort/Retry/Ignore naming the file (Ignore then
    // offers to skip every further failure without asking: `ignoreAll`); a missing source asks
    // nothing (it is listed at the end).
    PictureCopyOutcome CopyCollectionPicture(const std::filesystem::path& source,
                                             const std::filesystem::path& target, bool& ignoreAll);
    // Writes the collection to `file` and tells `written` whether it was written (a failure is
    // told to the user first). `now`: on this thread, before the return.
    bool WriteTo(const std::filesystem::path& file, std::function<void(bool)> written, bool now = false);
    void Discard();
    // Every replacement of the collection goes through here: the view lets go of the old
    // articles before they are freed.
    void ReplaceCollection(Collection&& next, std::shared_ptr<EncryptionKey> encryption = {});
    void HistoryStepApplied(const HistoryStep* step, bool undone);
    History history_;
    std::uint64_t generation_ = 0;
    BackgroundWork& Work() const;
    // The part of OpenFile after the file was read (or failed to be read).
    bool FinishOpen(const std::filesystem::path& target, bool readOnly, std::exception_ptr error,
                    Collection&& loaded, const LoadResult& result, const CompanionLoad& companion,
                    std::shared_ptr<EncryptionKey> encryption = {});
    // OpenFile for an encrypted collection: the passphrase, then the file unsealed and read.
    bool OpenEncrypted(const std::filesystem::path& file, const std::filesystem::path& target, bool readOnly,
                       std::function<void(bool)> opened);
    // WriteTo for an encrypted collection: the collection and its companion sealed into one file.
    bool WriteEncrypted(const std::filesystem::path& file, const SaveOptions& so, bool now,
                        std::function<void(bool)> written);
    // A key for a new passphrase, asked for `file` (null when cancelled or the derivation failed).
    std::shared_ptr<EncryptionKey> AskNewEncryptionKey(const std::filesystem::path& file);
    // The key of the open encrypted collection (null: the collection is a plain one).
    std::shared_ptr<EncryptionKey> encryption_;
    // The companion file that could not be read when the collection was opened: moved aside
    // before a companion is written in its place (empty: none).
    std::filesystem::path damagedCompanion_;
    // The companion file that holds what the companion in memory held at its Changes() count
    // `companionOnDiskChanges_` (read at opening or written by a save; empty: none does).
    std::filesystem::path companionOnDisk_;
    int64_t companionOnDiskChanges_ = 0;
    std::string companionOnDiskPassword_; // the collection's password it is sealed for
    // After opening: what reading the companion found.
    void CompanionOpened(const std::filesystem::path& file, const CompanionLoad& load);
    // What a save does with the companion beside `file`, decided on the window's thread; the
    // writing (WritePlannedCompanion) runs where the collection is written; CompanionSaved notes
    // the outcome afterwards.
    CompanionSave PlanCompanionSave(const std::filesystem::path& file, bool backup);
    void CompanionSaved(const CompanionSave& plan);
    mutable ImmediateWork immediate_;
    bool saveNow_ = false; // the save of MayDiscard: written before it answers
    bool LoadTemplate();
    bool ImportOld(const std::filesystem::path& file);
    void ApplyGaugeChoice(const GaugeChoice& g);
    void ShowError(const std::string& text, Buttons buttons = Buttons::OK);
    // A text file starts the import into the open collection; anything else is opened.
    void OpenChosen(const std::filesystem::path& file, bool readOnly);
    // After a file failed to open: what is shown stays; false.
    bool OpenFailed();

    Prompter& prompter_;
    DocumentDialogs& dialogs_;
    DocumentView& view_;
    std::filesystem::path fileName_;
    std::filesystem::path pictureFolder_;
    bool named_ = false;
    bool modified_ = false;
    bool writable_ = true;
    bool loaded_ = false;
    bool openUnreadable_ = false;
};

// The base name suggested for a new collection.
inline constexpr const char* kNewCollectionName = "Collection";

// The question before Save As copies the pictures: it names the picture (the first of several,
// with their number) and the folder they go to.
std::string CopyPicturesQuestion(const std::vector<std::filesystem::path>& pictures,
                                 const std::filesystem::path& newFolder);

// The gauges the gauge dialog offers, in order; the position is the gauge index.
const std::vector<std::string>& OfferedGauges();

// Beside the password dialog's own text: what the format's password does and does not do.
inline constexpr const char* kPasswordIsNoEncryption =
    "This password only keeps the collection from being opened with KV Rolvenda without it. It is no "
    "encryption: other programs can read what the file holds. To protect the contents, encrypt the "
    "collection (File > Encrypt...) or keep it on an encrypted disk.";

// The password dialog's rules: when OK is enabled, and the message when it is pressed with two
// different texts (nothing when it may close).
bool PasswordOkEnabled(const std::string& password, const std::string& confirmation,
                       bool confirmationVisible);
std::optional<std::string> PasswordOkCheck(const std::string& password, const std::string& confirmation,
                                           bool confirmationVisible);

} // namespace kv
