#pragma once
// The open and save dialogs, as core asks for them. Texts are Windows-1252 bytes.
#include <filesystem>
#include <optional>
#include <string>

namespace kv {

struct FileDialogOptions {
    std::string title;
    // The name shown in the dialog's name field at first ("*.rvh" or a full file name).
    std::string fileName;
    // Pairs of description and pattern separated by '|': "Hilfsdatenbanken (*.rvh)|*.rvh|...".
    // Patterns of one pair are separated by ';'.
    std::string filter;
    // The folder the dialog starts in; empty: the dialog's own choice.
    std::filesystem::path initialDir;
    // Added to a typed name without extension (save dialogs), e.g. "rvh".
    std::string defaultExtension;
    // Save dialogs: ask before replacing an existing file.
    bool overwritePrompt = true;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen existing file, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions& options) = 0;
    // The chosen target file, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions& options) = 0;
};

} // namespace kv
