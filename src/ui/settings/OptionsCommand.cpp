#include "ui/settings/OptionsCommand.h"

#include <QApplication>

#include "core/prices/PriceChange.h"
#include "core/prices/PriceCommands.h"
#include "core/settings/CurrencyTable.h"
#include "core/settings/SettingsPersistence.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/settings/TOptionen.h"

namespace kv {

OptionsCommand::OptionsCommand(Settings& settings, SettingsStore& store, CredentialStore& secrets,
                               Document& doc, Prompter& prompter, FileChooser& chooser, QWidget* parent,
                               OptionsHost host)
    : settings_(settings), store_(store), secrets_(secrets), doc_(doc), prompt_(prompter), chooser_(chooser),
      parent_(parent), host_(std::move(host)) {}

void OptionsCommand::Run() {
    const bool currencyEditable = doc_.Loaded() && doc_.Writable();
    TOptionen dialog(settings_, doc_.collection.currency,
                     LoadCurrencyTable(host_.programFolder / "waehrung.umr"), prompt_, chooser_, parent_);
    dialog.SetCurrencyEditable(currencyEditable);
    dialog.SetHelp(host_.help);
    // Where it was last, but wholly on a screen whatever was stored.
    PlaceWindow(dialog, {settings_.Positions.OptionenLinks, settings_.Positions.OptionenOben});
    const int result = dialog.exec();
    // The dialog's place is remembered however it was closed.
    settings_.Positions.OptionenLinks = dialog.x();
    settings_.Positions.OptionenOben = dialog.y();
    const WindowPositions positions = settings_.Positions;
    if (result != QDialog::Accepted) {
        // Only what was changed in the dialog is dropped; nothing else is reloaded.
        if (host_.refresh) host_.refresh();
        return;
    }
    const std::string oldSubsidiary = settings_.Hilfsdatenbanken;
    settings_ = dialog.Result();
    settings_.Positions = positions;
    const bool change = settings_.WaehrungAendern && currencyEditable;
    settings_.WaehrungAendern = false;
    if (SaveSettings(settings_, store_, secrets_) == StoreOutcome::CannotOpen) QApplication::beep();
    if (host_.settingsChanged) host_.settingsChanged();
    if (change) {
        CurrencyConversionCommand conversion(dialog.NewCurrency(), settings_.UmrAlt, settings_.UmrNeu,
                                             host_.progress);
        // The status bar gets its panels back however the conversion and its step end.
        ProgressScope shown(host_.progress, "");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        doc_.Run(conversion);
        QApplication::restoreOverrideCursor();
        if (host_.progressView) host_.progressView->ShowProgressText(kCurrencyReady);
    }
    if (settings_.Hilfsdatenbanken != oldSubsidiary && host_.subsidiaryPathChanged)
        host_.subsidiaryPathChanged(oldSubsidiary);
    if (host_.refresh) host_.refresh();
}

} // namespace kv
