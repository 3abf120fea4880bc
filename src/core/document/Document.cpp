/*
 * Keeps one open collection together with its file name, its modified and writable state, its
 * encryption key and its undo history, and drives the user interface through the Prompter,
 * DocumentDialogs and DocumentView callbacks. Opening reads into a separate Collection through
 * background work and replaces the open one only when reading succeeded. Saving writes the
 * companion file and then the collection, either in the background or at once. Edits pass through
 * StepRecorder into the history, and OpenCommand/CloseCommand bracket a change so autosave waits
 * for it to finish.
 */
#include "core/document/Document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "core/companion/ArticlePictures.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/LoanServiceViews.h"
#include "core/document/EditCommand.h"
#include "core/fileformat/OldFormatImport.h"
#include "core/fileio/FileCopy.h"
#include "core/fileio/FileErrors.h"
#include "core/history/CollectionStep.h"
#include "core/records/InventoryNumbers.h"
#include "core/records/PictureNames.h"
#include "core/sort/CollectionSort.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/view/ViewState.h"

namespace fs = std::filesystem;

namespace kv {

// Only these five settings reach the document; every other option keeps its current value.
void ApplySettings(DocumentOptions& options, const Settings& settings) {
    options.askOnQuit = settings.AnfrageProgrammEnde;
    options.autoSaveOnEnd = settings.AutoSaveEnd;
    options.backup = settings.Sicherungsdatei;
    options.pictureCopy = settings.GraphikCopy;
    options.collectorCatalogueName = settings.Sammlerkatalog;
}

namespace {

constexpr const char* kAskQuit = "Do you really want to quit?";
constexpr const char* kAskSaveChanges = "The data has changed. Do you want to save?";
constexpr const char* kAskUpgrade =
    "The data are saved in an old file format. Should they be saved in the current KV Rolvenda file format "
    "(recommended)?";
constexpr const char* kAskSavePlain = "The collection is encrypted. Saved in this format it is NOT "
                                      "encrypted: anyone who gets the file can read "
                                      "it. Save it unencrypted anyway?";
constexpr const char* kAskOldFormat =
    "CAUTION! If you save in an older file format, some data can be lost. Save anyway?";
constexpr const char* kStandardiseBody =
    "This gives the standard categories their standard fields and list columns again (column order and "
    "widths you set for them are lost) and the list its standard order (the sort keys are cleared). The "
    "extra fields are not affected. Edit > Undo takes it back.\n"
    "NOTE: This can take a few seconds or minutes.\n\nDo you want to go on?";
constexpr const char* kAskStandardiseOld = "You have opened a file from an older KV Rolvenda version. It is "
                                           "recommended to standardise the structure of its data.\n";
constexpr const char* kStandardised =
    "The standardization is finished. Now you can work normally with this file and redefine the structure of "
    "fields shown on editing new articles by selecting the menu \"Extras/Define categories\".";

// Paths become Windows-1252 text for titles, messages and suggested names.
std::string PathText(const fs::path& p) {
    return Utf8ToCp1252(p.string());
}

} // namespace

// A gauge's position in this list is the gauge index stored by ApplyGaugeChoice.
const std::vector<std::string>& OfferedGauges() {
    static const std::vector<std::string> kGauges = {"2m (LGB)", "1", "0", "H0/00",       "TT",
                                                     "N",        "Z", "S", "Other gauges"};
    return kGauges;
}

bool PasswordOkEnabled(const std::string& password, const std::string& confirmation,
                       bool confirmationVisible) {
    // OK needs a password, and when the confirmation field is shown it also needs a confirmation.
    // For example, "abc" with an empty, visible confirmation stays disabled, while the same with
    // the field hidden is enabled.
    return !password.empty() && (!confirmation.empty() || !confirmationVisible);
}

std::optional<std::string> PasswordOkCheck(const std::string& password, const std::string& confirmation,
                                           bool confirmationVisible) {
    // A mismatch is checked only when confirmation is visible; the returned text is the message to
    // show, and nullopt accepts.
    if (confirmationVisible && confirmation != password)
        return std::string("The two passwords are not the same, please retry!");
    return std::nullopt;
}

Document::Document(Prompter& prompter, DocumentDialogs& dialogs, DocumentView& view, DocumentOptions opts)
    : options(std::move(opts)), prompter_(prompter), dialogs_(dialogs), view_(view) {}

// --- state ---------------------------------------------------------------------------------------

std::string Document::BaseName() const {
    return PathText(fileName_.stem());
}
fs::path Document::Folder() const {
    // Appending an empty element leaves a trailing separator, so "C:/data/x.fvd" gives "C:/data/".
    return fileName_.parent_path() / "";
}

std::string Document::Title() const {
    std::string t = "KV Rolvenda";
    // An unnamed collection shows the bare program name; otherwise the stem is appended, for
    // example "KV Rolvenda - Trains".
    if (!fileName_.empty()) t += " - " + BaseName();
    return t;
}

void Document::ShowView(int32_t code) {
    ApplyViewCode(data_, code);
}

void Document::SortArticles(const std::function<void()>& onKey) {
    // Sorting outside an open command is silently ignored.
    if (!commandOpen_) return;
    SortCollection(data_, onKey);
}

void Document::SetFileName(const fs::path& name) {
    fileName_ = name;
    // named_ follows the name here, but a damaged load clears it afterwards while keeping
    // fileName_. Clearing the name keeps the old picture folder.
    named_ = !name.empty();
    if (!name.empty()) pictureFolder_ = PictureFolderFor(name);
    view_.TitleChanged(Title());
}

void Document::SetModified(bool flag) {
    // A read-only document never changes its modified flag or its history's clean mark.
    if (!writable_) return;
    // Setting the flag forgets the clean mark, so undoing back to that point still counts as
    // modified; clearing it marks the current history position as clean.
    if (flag)
        history_.ForgetClean();
    else
        history_.MarkClean();
    modified_ = flag;
    view_.ModifiedChanged(flag);
}

// --- undo and redo -------------------------------------------------------------------------------

bool Document::Record(std::unique_ptr<HistoryStep> step) {
    if (!step) return false;
    // A read-only document records nothing: the step releases what it holds in the collection, and
    // false tells the caller no step was kept.
    if (!writable_) {
        step->Release(data_);
        return false;
    }
    history_.Push(data_, std::move(step));
    modified_ = true;
    view_.ModifiedChanged(true);
    view_.HistoryChanged();
    return true;
}

std::string Document::UndoText() const {
    // For example "Undo setting of the password"; with nothing to undo, just "Undo".
    return CanUndo() ? "Undo " + history_.NextUndo()->name : std::string("Undo");
}

std::string Document::RedoText() const {
    return CanRedo() ? "Redo " + history_.NextRedo()->name : std::string("Redo");
}

void Document::Undo() {
    if (!CanUndo()) return;
    // The view is told before the history changes the collection under it.
    view_.BeforeHistoryStep();
    HistoryStepApplied(history_.Undo(data_), true);
}

void Document::Redo() {
    if (!CanRedo()) return;
    view_.BeforeHistoryStep();
    HistoryStepApplied(history_.Redo(data_), false);
}

bool Document::Run(EditCommand& command) {
    // The recorder collects the command's changes. Commit stores them under the command's name,
    // with the selected article found by its link in the collection, and returns whether a step
    // was kept.
    StepRecorder step(*this);
    command.Watch(step);
    command.Apply(step.Edit(), step);
    return step.Commit(command.Name(), data_.articles.FindLinked(command.Selected()));
}

bool Document::Run(EditCommand& command, StepSeries& series) {
    // A series step joins the newest history step only when the series is active, it belongs to
    // the same collection generation, no other change came since its last commit, something can be
    // undone and nothing can be redone. Otherwise it starts a new step.
    const bool join = series.active_ && series.generation_ == generation_ &&
                      series.changes_ == history_.Changes() && history_.CanUndo() && !history_.CanRedo();
    StepRecorder step(*this);
    command.Watch(step);
    command.Apply(step.Edit(), step);
    const bool changed = join ? step.CommitJoined()
                              : step.Commit(command.Name(), data_.articles.FindLinked(command.Selected()));
    // After any kept change the series remembers the change count and generation that the next
    // join must match.
    if (changed) {
        series.active_ = true;
        series.changes_ = history_.Changes();
        series.generation_ = generation_;
    }
    return changed;
}

bool Document::JoinNewest(std::unique_ptr<HistoryStep> step) {
    if (!step) return false;
    if (!writable_) {
        step->Release(data_);
        return false;
    }
    history_.JoinNewest(data_, std::move(step));
    modified_ = true;
    view_.ModifiedChanged(true);
    view_.HistoryChanged();
    return true;
}

void Document::OpenCommand() {
    // Changes cannot nest; a second OpenCommand before CloseCommand throws.
    if (commandOpen_) throw std::logic_error("Another change of the collection is still under way.");
    commandOpen_ = true;
}

void Document::CloseCommand() {
    commandOpen_ = false;
    // An autosave that came due while the command was open is passed to the view only now.
    if (autosaveDue_) {
        autosaveDue_ = false;
        view_.AutosaveDue();
    }
}

void Document::HistoryStepApplied(const HistoryStep* step, bool undone) {
    // Whether the collection counts as modified is decided by the history's clean mark, not by the
    // direction of the step.
    modified_ = !history_.IsClean();
    view_.ModifiedChanged(modified_);
    view_.ProtectionChanged(!data_.password.empty());
    // By id: the article selected then may be gone, and another may live where it was.
    const ArticleHandle selected =
        data_.articles.FindLinked(undone ? step->selectedBefore : step->selectedAfter);
    // Undo restores the view saved before the step, and redo restores the view saved after it.
    view_.HistoryStepApplied(undone ? step->view : step->viewAfter, selected);
    view_.HistoryChanged();
}

void Document::SetPassword(const std::string& password) {
    data_.SetPassword(password);
    view_.ProtectionChanged(!password.empty());
}

void Document::ShowError(const std::string& text, Buttons buttons) {
    prompter_.Tell(text, MessageKind::Error, buttons);
}

// --- discarding ----------------------------------------------------------------------------------

bool Document::MayDiscard(bool closing) {
    // Without changes the only question is the quit question, asked only when closing with
    // askOnQuit set.
    if (!modified_) {
        if (closing && options.askOnQuit)
            return prompter_.Ask(kAskQuit, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
        return true;
    }
    // With autosave on end, the changes are saved without a save question, after the quit question
    // when one applies. Otherwise No discards the changes, Cancel keeps the document open, and Yes
    // saves.
    if (options.autoSaveOnEnd) {
        if (closing && options.askOnQuit &&
            prompter_.Ask(kAskQuit, MessageKind::Question, Buttons::YesNo) != Answer::Yes)
            return false;
    } else {
        Answer a = prompter_.Ask(kAskSaveChanges, MessageKind::Warning, Buttons::YesNoCancel);
        if (a == Answer::No) return true;
        if (a != Answer::Yes) return false;
    }
    // Autosave is switched off so it cannot start a second save during this one.
    view_.DisableAutosave();
    dialogs_.Pause(100);
    // A failed or cancelled save must not let the changes go. The caller goes on with the answer at
    // once, so this save is written before the return.
    saveNow_ = true;
    bool saved = false;
    try {
        // Discarding is allowed only when Save succeeded and left no unsaved changes.
        saved = Save() && !modified_;
    } catch (...) {
        // The forced-immediate flag is reset on every exit, exceptions included.
        saveNow_ = false;
        throw;
    }
    saveNow_ = false;
    return saved;
}

void Document::ReplaceCollection(Collection&& next, std::shared_ptr<EncryptionKey> encryption) {
    view_.ResetView();
    // The steps go with the collection: the articles they hold are freed with it.
    history_.Clear();
    data_ = std::move(next);
    encryption_ = std::move(encryption);
    damagedCompanion_.clear();
    companionOnDisk_.clear();
    // A new generation stops any StepSeries of the previous collection from joining the new
    // history.
    ++generation_;
    view_.HistoryChanged();
}

void Document::Discard() {
    // Leaves an empty collection without an encryption key, and marks that none is loaded.
    ReplaceCollection(Collection());
    loaded_ = false;
}

// --- new -----------------------------------------------------------------------------------------

bool Document::LoadTemplate() {
    // The template is read into a separate collection. On failure the error is shown and the open
    // collection stays; the load result is not used.
    const fs::path tmpl = TemplateFile(options.programFolder, options.language);
    Collection fresh;
    try {
        LoadOptions lo;
        lo.systemCurrency = options.systemCurrency;
        LoadResult r = LoadCollection(tmpl, fresh, lo);
        (void)r;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    ReplaceCollection(std::move(fresh));
    // Whatever the template held, the new collection gets version 250 and category 0.
    data_.version = kVersion250;
    data_.currentCategory = 0;
    SetFileName({}); // a template is new and unnamed
    return true;
}

void Document::BuildStandardCategories() {
    if (!LoadTemplate()) return;
    // The template's categories become the standard ones. The other language's names are kept only
    // when its category count matches, so that name i belongs to standard category i.
    standardCategories = data_.categories;
    standardCategoryOtherNames.clear();
    if (std::optional<fs::path> other = OtherLanguageTemplate(options.programFolder, options.language)) {
        Collection translated;
        try {
            LoadCollection(*other, translated);
            if (translated.categories.size() == standardCategories.size())
                for (const TKategorie& k : translated.categories)
                    standardCategoryOtherNames.push_back(k.Name);
        } catch (const std::exception&) {
            // Without it only the names of the own language count as standard.
        }
    }
    // Startup counts as complete even without the other template. The template then gives way to
    // an empty collection.
    startupComplete = true;
    Discard();
    view_.CollectionReplaced();
}

void Document::ApplyGaugeChoice(const GaugeChoice& g) {
    data_.MittelleiterAktiv = g.mittelleiter;
    data_.SammlerkatalogAktiv = g.sammlerkatalog;
    data_.gauge = g.gauge;
    const auto& gauges = OfferedGauges();
    auto it = std::find(gauges.begin(), gauges.end(), g.gauge);
    // A gauge from the offered list gets its list position; any other gauge gets GaugeIndexOf's
    // index.
    data_.gaugeIndex = it == gauges.end() ? GaugeIndexOf(g.gauge) : static_cast<int>(it - gauges.begin());
    // The currency changes only for the two euro choices; any other choice keeps it.
    if (g.currency == CurrencyChoice::EuroIso) data_.currency = "EUR";
    if (g.currency == CurrencyChoice::EuroSymbol) data_.currency = "\x80";
}

void Document::New() {
    // The order matters: writable is set before SetModified so the flag can be cleared. If the
    // template fails, the view shows the empty collection.
    if (!MayDiscard()) return;
    Discard();
    writable_ = true;
    SetModified(false);
    SetPassword("");
    if (!LoadTemplate()) {
        view_.CollectionReplaced();
        return;
    }
    // Before startup completes, the template's currency stays; afterwards the first four
    // characters of the system currency are used.
    if (startupComplete) data_.currency = options.systemCurrency.substr(0, 4);
    // The password is cleared again, now on the collection the template put in place.
    SetPassword("");
    loaded_ = true;
    if (startupComplete) {
        view_.SelectAllArticles();
        GaugeChoice g;
        g.collectorCatalogueName = options.collectorCatalogueName;
        dialogs_.ChooseGauge(g);
        ApplyGaugeChoice(g);
        view_.SelectFirstCategory();
    }
    data_.RecomputeExtraCaptions();
    view_.CollectionReplaced();
}

// --- open ----------------------------------------------------------------------------------------

void Document::Open() {
    if (!MayDiscard()) return;
    // A cancelled dialog or a text import keeps the open collection as it is shown; loading
    // another one resets the view when it replaces the collection.
    view_.ResetPseudoCategory();
    // A cancelled dialog returns with the open collection unchanged.
    std::optional<OpenChoice> choice = dialogs_.ChooseCollectionToOpen(DialogFolder());
    if (!choice) return;
    OpenChosen(choice->file, choice->readOnly);
}

void Document::OpenWithoutDialog(const fs::path& file) {
    openUnreadable_ = false;
    if (!MayDiscard()) return;
    view_.ResetPseudoCategory();
    OpenChosen(file, false);
}

void Document::OpenChosen(const fs::path& file, bool readOnly) {
    // The extension is compared ignoring case, so "LIST.CSV" goes to the view's text import
    // instead of being opened.
    if (EqualsIgnoringCase(file.extension().string(), ".txt") ||
        EqualsIgnoringCase(file.extension().string(), ".csv")) {
        view_.ImportText(file);
        return;
    }
    OpenFile(file, readOnly);
}

bool Document::ImportOld(const fs::path& file) {
    // The old data becomes a new collection from the template, named like the old file.
    if (!LoadTemplate()) return false;
    // The imported collection uses the system currency, cut to four characters, and the user's
    // gauge choice.
    data_.currency = options.systemCurrency.substr(0, 4);
    GaugeChoice g;
    g.collectorCatalogueName = options.collectorCatalogueName;
    dialogs_.ChooseGauge(g);
    ApplyGaugeChoice(g);
    SetFileName(file);
    LoadOptions lo;
    lo.systemCurrency = options.systemCurrency;
    lo.shortDateFormat = options.shortDateFormat;
    try {
        ImportOldFormat(file, data_, lo);
        // The highest item number is recomputed from the imported articles.
        RecomputeHighestItemNumber(data_);
    } catch (const EFileFormatError& e) {
        // Only an unknown signature throws the import away; other errors keep what was imported so
        // far. Every outcome here returns true, and only a template failure returns false.
        if (std::string(e.what()) == kMsgUnknownSignature) {
            // A foreign text file: nothing of the import is kept.
            SetFileName({});
            LoadTemplate();
            data_.articles.Clear();
        }
        ShowError(e.what(), Buttons::Abort);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    return true;
}

bool Document::OpenFailed() {
    // With a collection open, nothing changes; without one, the view shows that none is open.
    if (!loaded_) {
        SetFileName({});
        view_.CollectionReplaced();
    }
    return false;
}

bool Document::OpenFile(const fs::path& file, bool readOnly, std::function<void(bool)> opened) {
    openUnreadable_ = false;
    fs::path target = file;
    // For a backup, a Yes makes the original's name the target. The backup is still what is read,
    // but the collection takes the original name, so a later save goes there.
    if (IsBackupName(file)) {
        fs::path source = BackupSourceName(file);
        if (prompter_.Ask(BackupRecoveryQuestion(source), MessageKind::Warning, Buttons::YesNo) ==
            Answer::Yes)
            target = source;
    }

    // An encrypted collection is opened through its own path, which receives the chosen target.
    if (IsEncryptedCollectionFile(file)) return OpenEncrypted(file, target, readOnly, std::move(opened));

    if (ReadFileSignature(file) == FileSignature::OldFormat) {
        Discard();
        // Old-format files are imported at once, not in the background. Writable stays on during
        // the import, and the read-only choice is applied only afterwards.
        writable_ = true;
        SetModified(false);
        SetPassword("");
        bool ok = ImportOld(file);
        loaded_ = ok;
        writable_ = !readOnly;
        if (ok && data_.version < 250 &&
            prompter_.Ask(std::string(kAskStandardiseOld) + kStandardiseBody, MessageKind::Question,
                          Buttons::YesNo) == Answer::Yes)
            Standardise(false);
        view_.CollectionReplaced();
        if (ok && named_) view_.FileUsed(fileName_);
        if (opened) opened(ok);
        return ok;
    }

    // The file is read first: the open collection is replaced only by one that could be read, so
    // a file that fails leaves the window as it was. The password is asked before the reading.
    std::optional<std::string> password;
    // A password is asked only when the file declares protection. A cancelled dialog leaves it
    // empty, and the loader's callback then returns nothing for any mode.
    if (std::optional<int16_t> mode = ReadProtectionMode(file); mode && *mode != kNoProtection) {
        PasswordResult r = dialogs_.AskPassword(PasswordUse::Opening, *mode);
        if (r.answer == PasswordAnswer::OK) password = r.password;
    }
    LoadOptions lo;
    lo.systemCurrency = options.systemCurrency;
    lo.shortDateFormat = options.shortDateFormat;
    lo.askPassword = [password](int16_t) { return password; };
    // The results live in shared objects because the work and finish callbacks may run after this
    // function has returned.
    auto loaded = std::make_shared<Collection>();
    auto result = std::make_shared<LoadResult>();
    auto companion = std::make_shared<CompanionLoad>();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    // Stays true while the file is read in the background.
    auto outcome = std::make_shared<bool>(true);
    Work().Run(
        ec ? 0 : size,
        [file, loaded, result, companion, lo](ProgressSink& sink) mutable {
            lo.progress = &sink;
            *result = LoadCollection(file, *loaded, lo);
            // A template has no companion; the companion of a backup copy is the backup's.
            if (!result->isTemplate) {
                *companion = LoadCompanionFile(file, loaded->password);
                loaded->companion = std::move(companion->companion);
            }
        },
        [this, file, target, readOnly, loaded, result, companion, opened = std::move(opened),
         outcome](std::exception_ptr error) {
            *outcome = FinishOpen(target, readOnly, error, std::move(*loaded), *result, *companion);
            if (*outcome) CompanionOpened(file, *companion);
            if (opened) opened(*outcome);
        });
    // If Run has finished before returning, outcome holds FinishOpen's result; otherwise true is
    // returned and the callback reports the real outcome.
    return *outcome;
}

bool Document::FinishOpen(const fs::path& target, bool readOnly, std::exception_ptr error,
                          Collection&& loaded, const LoadResult& result, const CompanionLoad& companion,
                          std::shared_ptr<EncryptionKey> encryption) {
    // Cancelling and wrong passwords leave openUnreadable_ false; damaged or unreadable contents
    // set it. In every case the open collection stays.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const EOperationCancelled&) {
            return OpenFailed(); // nothing to tell: the user stopped it
        } catch (const EWrongPassword& e) {
            ShowError(e.what());
            return OpenFailed();
        } catch (const EWrongSealPassword&) {
            ShowError(kMsgWrongPassphrase);
            return OpenFailed();
        } catch (const ESealError& e) {
            openUnreadable_ = true;
            const std::string text = e.what();
            ShowError(
                Utf8ToCp1252(text.starts_with(kMsgEncryptedDamaged) ? text : kMsgEncryptedDamaged + text));
            return OpenFailed();
        } catch (const EFileFormatError& e) {
            openUnreadable_ = true;
            ShowError(e.what(), Buttons::Abort);
            return OpenFailed();
        } catch (const std::exception& e) {
            openUnreadable_ = true;
            ShowError(e.what());
            return OpenFailed();
        }
    }
    // Writable is switched on first so that SetModified can clear the flag; the read-only choice
    // is applied further down.
    writable_ = true;
    SetModified(false);
    ReplaceCollection(std::move(loaded), std::move(encryption));
    loaded_ = true;
    // A template opens unnamed, so saving it asks for a file.
    SetFileName(result.isTemplate ? fs::path() : target);
    view_.ProtectionChanged(!data_.password.empty());
    if (result.damaged) {
        // Saving must not silently replace the original with what was left of it.
        named_ = false;
        prompter_.Tell(result.damageMessage +
                           "\nThe collection is opened without its file name: saving asks where to save it, "
                           "and the damaged file stays as it is.",
                       MessageKind::Warning);
    }
    if (!companion.message.empty()) prompter_.Tell(Utf8ToCp1252(companion.message), MessageKind::Warning);
    // A companion of a newer program must not lose what this one does not know.
    writable_ = !readOnly && !data_.companion.ReadOnly();
    // Collections older than version 250 are offered standardisation, which is recorded as an
    // undoable step.
    if (data_.version < 250 && prompter_.Ask(std::string(kAskStandardiseOld) + kStandardiseBody,
                                             MessageKind::Question, Buttons::YesNo) == Answer::Yes)
        Standardise(false);
    data_.RecomputeExtraCaptions();
    if (result.categoriesRepaired > 0)
        prompter_.Tell(CategoriesRepairedMessage(result.categoriesRepaired), MessageKind::Information);
    view_.CollectionReplaced();
    if (named_) view_.FileUsed(fileName_);
    // What the status bar names once: rows of no article, loans overdue.
    std::string notice;
    // For example "<unowned rows text>; <overdue text>"; with neither, no notice is shown.
    if (const UnownedRows unowned = FindUnownedRows(data_); unowned.rows > 0)
        notice = UnownedRowsText(unowned.rows);
    if (const std::string overdue = OverdueNotice(data_, TodayIso()); !overdue.empty())
        notice += (notice.empty() ? "" : "; ") + overdue;
    if (!notice.empty()) view_.Notice(notice);
    return true;
}

BackgroundWork& Document::Work() const {
    // Without a background runner, the shared immediate runner is used, with the current progress
    // sink.
    if (background) return *background;
    immediate_.SetProgress(progress);
    return immediate_;
}

// --- save ----------------------------------------------------------------------------------------

bool Document::WriteTo(const fs::path& file, std::function<void(bool)> written, bool now) {
    SaveOptions so;
    so.backup = options.backup;
    // The upgrade question is needed only while preparing. It is cleared before the options are
    // copied into the work, so the work holds no reference to this document through it.
    so.askUpgrade = [this] {
        return prompter_.Ask(kAskUpgrade, MessageKind::Question, Buttons::YesNo) == Answer::Yes;
    };
    PrepareSave(data_, so);
    so.askUpgrade = nullptr;
    // A forced save, such as the one in MayDiscard, always runs at once.
    now = now || saveNow_;
    if (encryption_) return WriteEncrypted(file, so, now, std::move(written));
    // Some 550 bytes an article.
    const std::uint64_t bytes = now ? 0 : 4096 + 550 * static_cast<std::uint64_t>(data_.articles.Count());
    // The companion goes first: a save stopped between the two files leaves the new companion
    // beside the old collection, whose articles find their rows or list them as belonging to none.
    auto companion = std::make_shared<CompanionSave>(PlanCompanionSave(file, so.backup));
    auto outcome = std::make_shared<bool>(true);
    // Any error makes the outcome false. Cancelling is silent, a write error is shown as a
    // warning, other errors only fail, and the companion's saved state is taken over only on
    // success.
    auto finish = [this, outcome, companion, written = std::move(written)](std::exception_ptr error) {
        *outcome = true;
        if (!error) CompanionSaved(*companion);
        if (error) {
            *outcome = false;
            try {
                std::rethrow_exception(error);
            } catch (const EOperationCancelled&) {
                // The file on disk is as it was; the collection stays unsaved.
            } catch (const EWriteError& e) {
                prompter_.Tell(e.what(), MessageKind::Warning, Buttons::Abort);
            }
        }
        if (written) written(*outcome);
    };
    const Collection& c = data_;
    // The collection is captured by reference, so it must stay unchanged until the work has
    // finished; the password is taken by value.
    auto work = [file, &c, so, companion, password = data_.password](ProgressSink& sink) mutable {
        so.progress = &sink;
        WritePlannedCompanion(*companion, file, password, so.backup);
        WritePreparedCollection(file, c, so);
    };
    if (now) {
        ImmediateWork(progress).Run(0, std::move(work), std::move(finish));
    } else {
        Work().Run(bytes, std::move(work), std::move(finish));
    }
    return *outcome;
}

bool Document::Save(std::function<void(bool)> saved) {
    // A new collection has no file yet: saving it asks for one, changed or not.
    if (!named_ && loaded_) return SaveAs(std::move(saved));
    if (!modified_) {
        if (saved) saved(true);
        return true;
    }
    // A failed write keeps the changes marked, and a successful one clears the mark and reports
    // the file as used.
    return WriteTo(fileName_, [this, file = fileName_, saved = std::move(saved)](bool ok) {
        SetModified(!ok);
        if (ok) view_.FileUsed(file);
        if (saved) saved(ok);
    });
}

fs::path Document::DialogFolder() const {
    std::error_code ec;
    // The current file's folder is offered only while a collection is loaded and that folder
    // exists; otherwise the default data folder.
    if (loaded_ && !fileName_.empty() && fs::is_directory(fileName_.parent_path(), ec))
        return fileName_.parent_path();
    return options.defaultDataFolder;
}

std::string Document::SuggestedSaveName() const {
    if (named_ && !fileName_.empty()) return PathText(fileName_.filename());
    // A new collection, or one saved elsewhere after damage: a name no file has yet.
    const std::string base = fileName_.empty() ? std::string(kNewCollectionName) : PathText(fileName_.stem());
    const std::string ext = encryption_ ? std::string(kEncryptedCollectionExtension) : std::string(".fvd");
    const fs::path folder = DialogFolder();
    std::error_code ec;
    // Tries "<base><ext>", then "<base> 2<ext>", up to 999, and returns the first that does not
    // exist in the dialog folder; if all exist, "<base><ext>".
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base + ext : base + " " + std::to_string(n) + ext;
        if (!fs::exists(folder / Cp1252ToUtf8(name), ec)) return name;
    }
    return base + ext;
}

bool Document::SaveAs(std::function<void(bool)> saved) {
    dialogs_.PresetSaveName(SuggestedSaveName());
    if (encryption_) dialogs_.PresetSaveFormat(SaveFormat::Encrypted);
    std::optional<SaveChoice> choice = dialogs_.ChooseSaveTarget(DialogFolder());
    if (!choice) {
        if (saved) saved(false);
        return false;
    }
    return SaveAsChosen(*choice, std::move(saved));
}

bool Document::SaveAsChosen(const SaveChoice& choice, std::function<void(bool)> saved) {
    auto answer = [&saved](bool ok) {
        if (saved) saved(ok);
        return ok;
    };
    // Text export is left to the view, and the result is whether the collection is unmodified
    // afterwards.
    if (std::optional<ExchangeFormat> text = ExchangeFormatOf(choice.format)) {
        view_.ExportText(choice.file, *text);
        return answer(!modified_);
    }
    fs::path oldPictureFolder = pictureFolder_;
    fs::path target = choice.file;
    // What the collection is saved as: encrypted under this key (null: a plain collection file).
    std::shared_ptr<EncryptionKey> encryption;
    // Leaving an encrypted collection for any other format needs an explicit Yes.
    if (choice.format != SaveFormat::Encrypted && encryption_ &&
        prompter_.Ask(kAskSavePlain, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return answer(false);
    switch (choice.format) {
    case SaveFormat::Encrypted:
        // The encrypted extension is appended when it is missing. The current key is reused;
        // without one a new key is asked, and cancelling that stops the save.
        if (!HasEncryptedCollectionExtension(target)) target += std::string(kEncryptedCollectionExtension);
        encryption = encryption_ ? encryption_ : AskNewEncryptionKey(target);
        if (!encryption) return answer(false);
        data_.version = kVersion250;
        break;
    case SaveFormat::TextTab:
    case SaveFormat::TextComma:
    case SaveFormat::TextSemicolon:
    case SaveFormat::TextCsv:
        break;
    case SaveFormat::Version170:
        if (prompter_.Ask(kAskOldFormat, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
            return answer(false);
        data_.version = kVersion170;
        break;
    case SaveFormat::Current:
        data_.version = kVersion250;
        break;
    }

    // Only a collection with pictures to copy is asked about them; the question names them.
    const fs::path newPictureFolder = PictureFolderFor(target);
    const std::vector<fs::path> toCopy = PicturesToCopy(oldPictureFolder, newPictureFolder);
    // Pictures are copied when there are any and the setting says always, or when it says ask and
    // the answer is Yes.
    bool copy = !toCopy.empty() && (options.pictureCopy == GraphikKopieren::Immer ||
                                    (options.pictureCopy == GraphikKopieren::Aufforderung &&
                                     prompter_.Ask(CopyPicturesQuestion(toCopy, newPictureFolder),
                                                   MessageKind::Question, Buttons::YesNo) == Answer::Yes));
    if (!copy && !oldPictureFolder.empty()) {
        // The new collection still finds the pictures where they are.
        for (ArticleHandle a = data_.articles.First(); a; a = a->Naechster) {
            // Names are made absolute against the old folder, so they no longer depend on where
            // the collection is saved.
            a->Bild1 = AbsolutePictureName(a->Bild1, oldPictureFolder);
            a->Bild2 = AbsolutePictureName(a->Bild2, oldPictureFolder);
        }
        for (const CompanionPictureFile& p : CompanionPictureFiles(data_.companion))
            if (const std::string name = AbsolutePictureName(p.file, oldPictureFolder); name != p.file)
                RenameCompanionPictureFile(data_.companion, p.row, name);
    }
    // Setting the name also moves pictureFolder_ to the target's picture folder, which is where
    // the pictures are copied.
    SetFileName(target);
    encryption_ = std::move(encryption);
    loaded_ = true;
    if (copy) CopyPictures(oldPictureFolder, pictureFolder_);
    // The history's picture names follow the same move, so undone steps point at valid pictures.
    RebaseHistoryPictures(oldPictureFolder, pictureFolder_, copy);
    return WriteTo(fileName_, [this, file = fileName_, saved = std::move(saved)](bool ok) {
        SetModified(!ok); // a failed save leaves the changes marked as unsaved
        if (ok) view_.FileUsed(file);
        if (saved) saved(ok);
    });
}

void Document::AutosaveTick() {
    if (commandOpen_) {
        // Half a command must never reach the file, nor be marked as saved.
        autosaveDue_ = true;
        return;
    }
    // Autosave writes only changed collections, through the normal save path.
    if (!modified_) return;
    dialogs_.Pause(100);
    Save();
}

void Document::PasswordCommand() {
    PasswordResult r = dialogs_.AskPassword(PasswordUse::Command, 0);
    // The recorder starts before the change; a cancelled dialog commits nothing, so no step is
    // kept.
    StepRecorder step(*this);
    if (r.answer == PasswordAnswer::OK) {
        SetPassword(r.password);
        step.Commit("setting of the password");
    } else if (r.answer == PasswordAnswer::Delete) {
        SetPassword("");
        step.Commit("removal of the password");
    }
}

// --- standardisation -----------------------------------------------------------------------------

void Document::Standardise(bool ask) {
    // Only asks when requested; opening an old file asks its own question first and passes false.
    if (ask && prompter_.Ask(kStandardiseBody, MessageKind::Warning, Buttons::YesNo) != Answer::Yes) return;
    StepRecorder step(*this);
    for (std::size_t i = 0; i < standardCategories.size(); ++i) {
        const TKategorie& standard = standardCategories[i];
        const std::string* otherName =
            i < standardCategoryOtherNames.size() ? &standardCategoryOtherNames[i] : nullptr;
        for (TKategorie& k : data_.categories) {
            // A category matches when it has the standard's name, or the other language's name for
            // the same index.
            const bool translated = k.Name != standard.Name && otherName && k.Name == *otherName;
            if (k.Name != standard.Name && !translated) continue;
            int32_t number = k.KatNummer;
            auto extra = k.Zusatz;
            auto captions = k.ZusatzB;
            // A category of the other language's template keeps the names it has.
            const std::string name = k.Name, shortName = k.Kurz;
            // The standard definition replaces the category, but its number, extra fields and
            // their captions survive; a translated category also keeps its names.
            k.Assign(standard);
            k.KatNummer = number;
            k.Zusatz = extra;
            k.ZusatzB = captions;
            if (translated) {
                k.Name = name;
                k.Kurz = shortName;
            }
        }
    }
    // Marks and extra captions are recomputed from the new definitions, and all three sort keys
    // are cleared before resorting.
    data_.RecomputeMarks();
    data_.RecomputeExtraCaptions();
    view_.SelectFirstCategory();
    data_.sortKeys = {kNoSortKey, kNoSortKey, kNoSortKey};
    view_.Resort();
    step.Commit("standardisation");
    // The adoption is a step of its own.
    if (standardCategories.size() > data_.categories.size()) view_.AdoptNewCategories();
    prompter_.Tell(kStandardised, MessageKind::Plain);
    // The progress display is started again with empty text once standardisation is done.
    if (progress) progress->Start("");
}

} // namespace kv
