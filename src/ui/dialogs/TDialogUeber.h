#pragma once
// The about box: the program's name and version, its logo and its web address, which opens in
// the browser when clicked. It opens centred on the screen and stays on top; closing it stores
// where it was.
#include <QDialog>

#include "core/platform/Shell.h"
#include "core/settings/Settings.h"

class QLabel;

namespace kv {

class TDialogUeber : public QDialog {
    Q_OBJECT
public:
    TDialogUeber(Settings& settings, Shell& shell, const QString& languageFile, QWidget* parent = nullptr);

    // A click on the web address.
    void InternetadressenanzeigeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Settings& settings_;
    Shell& shell_;
    QLabel* link_ = nullptr;
};

} // namespace kv
