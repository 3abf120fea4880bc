#pragma once
// The tip of the day: a tool window with the tip's number, its text, "no more tips" and the
// buttons for the next tip and OK. It reads the tips file when it is created and shows the tip
// after the one shown last; the index lives in the settings object, and closing turns the
// start-up setting "Tipps" off when "no more tips" is checked.
#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/Settings.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace kv {

class TTippform : public QDialog {
    Q_OBJECT
public:
    TTippform(Settings& settings, const std::filesystem::path& tipsFile, const QString& languageFile,
              QWidget* owner = nullptr);

    // Shows the tip after the one shown last ("Nächster Tipp").
    void NaechsterClick();
    int TipCount() const { return static_cast<int>(tips_.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Settings& settings_;
    std::vector<std::string> tips_;
    QLabel* nummer_ = nullptr;
    QPlainTextEdit* tipp_ = nullptr;
    QCheckBox* noMore_ = nullptr;
};

} // namespace kv
