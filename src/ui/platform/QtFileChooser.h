#pragma once
// The FileChooser port on QFileDialog.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/platform/FileChooser.h"

namespace kv {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::filesystem::path> ChooseOpen(const FileDialogOptions& options) override;
    std::optional<std::filesystem::path> ChooseSave(const FileDialogOptions& options) override;

    // "Hilfsdatenbanken (*.rvh)|*.rvh|Alle Dateien (*.*)|*.*" becomes the dialog's
    // "Hilfsdatenbanken (*.rvh);;Alle Dateien (*.*)": the patterns always come from the pattern
    // part, whatever the description shows in its parentheses.
    static QString QtFilter(const std::string& filter);

private:
    std::optional<std::filesystem::path> Run(const FileDialogOptions& options, bool save);
    QPointer<QWidget> parent_;
};

} // namespace kv
