#pragma once
// The dialogs of runs nobody watches (the start check of the program): every file dialog and the
// password dialog are cancelled, the gauge dialog keeps what it was given.
#include "core/platform/DocumentDialogs.h"
#include "core/platform/FileChooser.h"

namespace kv {

class CancellingFileChooser : public FileChooser {
public:
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions&) override {
        return std::nullopt;
    }
};

class CancellingDocumentDialogs : public DocumentDialogs {
public:
    std::optional<OpenChoice> ChooseCollectionToOpen(const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<SaveChoice> ChooseSaveTarget(const std::filesystem::path&) override { return std::nullopt; }
    void ChooseGauge(GaugeChoice&) override {}
    PasswordResult AskPassword(PasswordUse, int16_t) override { return {}; }
};

} // namespace kv
