#pragma once
// The document dialogs on Qt: the open dialog with its read-only box, the save dialog with its
// formats, the gauge and currency dialog and the password dialog.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "core/platform/CredentialStore.h"
#include "core/platform/DocumentDialogs.h"

namespace kv {

class QtDocumentDialogs : public DocumentDialogs {
public:
    explicit QtDocumentDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<OpenChoice> ChooseCollectionToOpen(const std::filesystem::path& initialFolder) override;
    std::optional<SaveChoice> ChooseSaveTarget(const std::filesystem::path& initialFolder) override;
    void ChooseGauge(GaugeChoice& choice) override;
    PasswordResult AskPassword(PasswordUse use, int16_t mode) override;
    std::optional<std::string> AskPassphrase(PassphraseUse use, const std::filesystem::path& file) override;
    // Where the passphrase of an encrypted collection is remembered when the user asks so.
    void SetCredentialStore(CredentialStore* secrets) { secrets_ = secrets; }
    void Pause(int milliseconds) override;
    void PresetSaveFormat(SaveFormat format) override { presetSave_ = format; }
    void OfferSelection(std::size_t selected) override { offeredSelection_ = selected; }
    void PresetOpenText() override { presetOpenText_ = true; }
    void PresetSaveName(const std::string& name) override { presetName_ = name; }

private:
    QPointer<QWidget> parent_;
    std::optional<SaveFormat> presetSave_;
    std::size_t offeredSelection_ = 0;
    bool presetOpenText_ = false;
    std::string presetName_; // Windows-1252
    CredentialStore* secrets_ = nullptr;
};

} // namespace kv
