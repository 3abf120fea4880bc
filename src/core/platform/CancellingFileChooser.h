#pragma once
// A FileChooser for runs nobody watches: every dialog is cancelled.
#include "core/platform/FileChooser.h"

namespace kv {

class CancellingFileChooser : public FileChooser {
public:
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions&) override { return std::nullopt; }
};

} // namespace kv
