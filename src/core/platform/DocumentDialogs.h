#pragma once
// The dialogs the document commands need: choosing a collection to open or a place to save it,
// the gauge and currency dialog of a new collection, and the password dialog.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct OpenChoice {
    std::filesystem::path file;
    bool readOnly = false; // the dialog's box for opening read-only
};

// The entries of the save dialog's type list.
enum class SaveFormat {
    Current = 1,
    Version170 = 2,
    TextTab = 3,
    TextComma = 4,
    TextSemicolon = 5,
    TextCsv = 6,
    Encrypted = 7 // an encrypted collection (".fvdx")
};

struct SaveChoice {
    std::filesystem::path file;
    SaveFormat format = SaveFormat::Current;
    bool onlySelection = false; // a text export of the selected articles only (when offered)
};

// What the gauge and currency dialog starts with and gives back.
enum class CurrencyChoice { Windows, EuroSymbol, EuroIso };
// The euro choice that gives the same as the system's currency symbol (Windows-1252: "\x80" is
// the euro sign), or Windows when the system's symbol is another one.
inline CurrencyChoice SameEuroChoice(std::string_view systemCurrency) {
    if (systemCurrency == "\x80") return CurrencyChoice::EuroSymbol;
    if (systemCurrency == "EUR") return CurrencyChoice::EuroIso;
    return CurrencyChoice::Windows;
}
struct GaugeChoice {
    std::string gauge = "H0/00";
    bool mittelleiter = true; // `Puko`
    bool sammlerkatalog = false;
    CurrencyChoice currency = CurrencyChoice::EuroSymbol;
    std::string collectorCatalogueName; // shown in the catalogue box's caption when not empty
};

enum class PasswordUse { Command, Opening };
enum class PasswordAnswer { OK, Cancel, Delete, ReadOnly };
struct PasswordResult {
    PasswordAnswer answer = PasswordAnswer::Cancel;
    std::string password; // Windows-1252
};

// The passphrase of an encrypted collection: asked when one is opened, chosen when a collection is
// encrypted or its passphrase changed (then typed twice, with a hint on its strength).
enum class PassphraseUse { Opening, New };

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    virtual std::optional<OpenChoice> ChooseCollectionToOpen(const std::filesystem::path& initialFolder) = 0;
    virtual std::optional<SaveChoice> ChooseSaveTarget(const std::filesystem::path& initialFolder) = 0;
    virtual void ChooseGauge(GaugeChoice& choice) = 0;
    // For opening, `mode` is the file's protection mode (255 offers "read only").
    virtual PasswordResult AskPassword(PasswordUse use, int16_t mode) = 0;
    // The passphrase (UTF-8) for `file`; nothing when the dialog was cancelled.
    virtual std::optional<std::string> AskPassphrase(PassphraseUse use, const std::filesystem::path& file) {
        (void)use;
        (void)file;
        return std::nullopt;
    }
    // The short pauses before saving on close and on the autosave tick.
    virtual void Pause(int milliseconds) { (void)milliseconds; }
    // The next save dialog is the export dialog, starting with this entry of its type list chosen;
    // the next open dialog is the import dialog, starting with its text entry (no read-only box).
    virtual void PresetSaveFormat(SaveFormat format) { (void)format; }
    virtual void PresetOpenText() {}
    // The next save dialog proposes this file name (Windows-1252) in its name box.
    virtual void PresetSaveName(const std::string& name) { (void)name; }
    // The next save dialog offers "only the selection" (`selected` articles; below 2 it does not).
    virtual void OfferSelection(std::size_t selected) { (void)selected; }
};

} // namespace kv
