// The document's side of encrypted collections: opening one with its passphrase, saving it sealed
// (the collection file's bytes and the companion in one file, never in the clear on disk), and the
// Encrypt command.
#include <system_error>

#include "core/document/Document.h"
#include "core/fileio/FileErrors.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// Shown after the Encrypt command has saved the collection encrypted; kPlainLeft is added only
// when the collection already had a named file, since that unencrypted file stays on disk.
constexpr const char* kEncrypted =
    "The collection is now encrypted. Its pictures are not: they stay as they are in the picture folder.";
constexpr const char* kPlainLeft =
    " The unencrypted file it was saved from is still there: delete it (and its "
    "backup copy and companion file) when nobody may read it.";

} // namespace

// Asks for a new passphrase and derives a key from it. Returns null when the dialog is cancelled,
// when the passphrase is empty, or when key derivation throws (the error is then shown here);
// callers treat null as "change nothing".
std::shared_ptr<EncryptionKey> Document::AskNewEncryptionKey(const fs::path& file) {
    std::optional<std::string> passphrase = dialogs_.AskPassphrase(PassphraseUse::New, file);
    if (!passphrase || passphrase->empty()) return nullptr;
    auto keys = std::make_shared<EncryptionKey>();
    try {
        keys->key = NewEncryptionKey(*passphrase);
    } catch (const std::exception& e) {
        ShowError(Utf8ToCp1252(std::string("The collection cannot be encrypted: ") + e.what()));
        return nullptr;
    }
    return keys;
}

bool Document::OpenEncrypted(const fs::path& file, const fs::path& target, bool readOnly,
                             std::function<void(bool)> opened) {
    std::optional<std::string> passphrase = dialogs_.AskPassphrase(PassphraseUse::Opening, file);
    if (!passphrase) {
        OpenFailed();
        if (opened) opened(false);
        return false;
    }
    // Held by shared pointers so the background reader and the finishing function share the key,
    // the collection and the result after this function has returned.
    auto keys = std::make_shared<EncryptionKey>();
    auto loaded = std::make_shared<Collection>();
    auto result = std::make_shared<LoadResult>();
    // The collection inside may carry the format's password too: its protection mode shows once
    // the file is being unsealed; the password is then asked on this thread and the file read again.
    auto mode = std::make_shared<std::optional<int16_t>>();
    LoadOptions lo;
    lo.systemCurrency = options.systemCurrency;
    lo.shortDateFormat = options.shortDateFormat;
    std::error_code ec;
    // The file size is the progress total; it is 0 when the size cannot be read.
    const std::uintmax_t size = fs::file_size(file, ec);
    auto outcome = std::make_shared<bool>(true);
    // The key's lock is held while unsealing. The companion image comes out in the clear, so it is
    // wiped once it has been turned into the collection's companion.
    auto read = [file, passphrase = *passphrase, keys, loaded, result](LoadOptions lo) {
        std::string companion;
        std::lock_guard<std::mutex> hold(keys->lock);
        *result = LoadEncryptedCollection(file, passphrase, keys->key, *loaded, companion, lo);
        if (!companion.empty()) loaded->companion = Companion::FromImage(companion);
        sodium_memzero(companion.data(), companion.size());
    };
    Work().Run(
        ec ? 0 : size,
        [lo, mode, read](ProgressSink& sink) mutable {
            lo.progress = &sink;
            lo.askPassword = [mode](int16_t m) -> std::optional<std::string> {
                *mode = m;
                return std::nullopt;
            };
            read(lo);
        },
        [this, target, readOnly, keys, loaded, result, mode, lo, read, opened = std::move(opened),
         outcome](std::exception_ptr error) mutable {
            // Second attempt, on the window's thread, with the document's own progress. The
            // password is passed only when the user answered OK; otherwise nullopt. The collection
            // is reset first so that nothing from the failed attempt remains. An error from this
            // attempt replaces the first one.
            if (error && mode->has_value()) {
                error = nullptr;
                try {
                    PasswordResult r = dialogs_.AskPassword(PasswordUse::Opening, **mode);
                    std::optional<std::string> password;
                    if (r.answer == PasswordAnswer::OK) password = r.password;
                    lo.askPassword = [password](int16_t) { return password; };
                    lo.progress = progress;
                    *loaded = Collection();
                    read(lo);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            *outcome =
                FinishOpen(target, readOnly, error, std::move(*loaded), *result, CompanionLoad{}, keys);
            if (opened) opened(*outcome);
        });
    // Gives the value `outcome` holds right after Run returns; `opened` receives the result that
    // FinishOpen set.
    return *outcome;
}

bool Document::WriteEncrypted(const fs::path& file, const SaveOptions& so, bool now,
                              std::function<void(bool)> written) {
    // The companion's image is taken here, on the window's thread; an empty one means none.
    auto companion = std::make_shared<std::string>();
    try {
        // A companion that cannot be imaged stops the save before any work starts, so the file on
        // disk is not touched.
        if (data_.companion.HasValues()) *companion = data_.companion.Image();
    } catch (const ECompanionError& e) {
        prompter_.Tell(Utf8ToCp1252(std::string("The companion database cannot be saved: ") + e.what()),
                       MessageKind::Warning, Buttons::Abort);
        if (written) written(false);
        return false;
    }
    auto outcome = std::make_shared<bool>(true);
    // Only cancellation and EWriteError are caught when the error is rethrown; any other exception
    // type leaves this function.
    auto finish = [this, outcome, written = std::move(written)](std::exception_ptr error) {
        *outcome = !error;
        if (error) {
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
    // The collection is read by reference, so it has to stay alive and unchanged until the work
    // ends. The options are copied so the progress sink can be set, and the copied key pointer
    // keeps the key alive.
    auto work = [file, &c, so = so, companion, keys = encryption_](ProgressSink& sink) mutable {
        so.progress = &sink;
        // The collection file's bytes are sealed and written as the format's writer makes them.
        std::lock_guard<std::mutex> hold(keys->lock);
        WriteEncryptedCollection(
            file, *companion, [&c, &so](const ByteSink& out) { StreamPreparedCollection(c, so, out); },
            keys->key, so.backup);
        sodium_memzero(companion->data(), companion->size());
        *companion = std::string();
    };
    if (now) {
        ImmediateWork(progress).Run(0, std::move(work), std::move(finish));
    } else {
        // Some 550 bytes an article.
        Work().Run(4096 + 550 * static_cast<std::uint64_t>(data_.articles.Count()), std::move(work),
                   std::move(finish));
    }
    return *outcome;
}

void Document::EncryptCommand() {
    if (!loaded_) return;
    if (encryption_) {
        // A new passphrase: the file is sealed again under a key derived from it.
        std::shared_ptr<EncryptionKey> keys = AskNewEncryptionKey(fileName_);
        if (!keys) return;
        encryption_ = std::move(keys);
        // For a collection that has no file name yet, only the key is replaced; it is used at the
        // next save.
        if (!named_) return;
        WriteTo(fileName_, [this](bool ok) {
            if (ok) {
                SetModified(false);
                prompter_.Tell("The passphrase is changed; the collection is saved under it.",
                               MessageKind::Information);
            } else {
                // Marked modified, because the file on disk is still sealed under the old
                // passphrase.
                SetModified(true);
            }
        });
        return;
    }
    // Taken before SaveAsChosen, which can change the name and the named state.
    const bool hadFile = named_ && !fileName_.empty();
    const std::string base = fileName_.empty() ? std::string(kNewCollectionName) : BaseName();
    dialogs_.PresetSaveName(base + std::string(kEncryptedCollectionExtension));
    dialogs_.PresetSaveFormat(SaveFormat::Encrypted);
    std::optional<SaveChoice> choice = dialogs_.ChooseSaveTarget(DialogFolder());
    if (!choice) return;
    // Forced to Encrypted, whatever type the user picked in the dialog.
    choice->format = SaveFormat::Encrypted;
    SaveAsChosen(*choice, [this, hadFile](bool ok) {
        if (ok)
            prompter_.Tell(std::string(kEncrypted) + (hadFile ? kPlainLeft : ""), MessageKind::Information);
    });
}

} // namespace kv
