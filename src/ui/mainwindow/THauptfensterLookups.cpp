// THauptfenster: the maintenance dialog of the lookup lists and the address book (the same dialog,
// narrowed to the address lists).
#include <QAction>
#include <filesystem>
#include <system_error>

#include "core/subsidiary/SubsidiaryDatabase.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/subsidiary/THilfsDBPflegeformular.h"

namespace kv {

void THauptfenster::ConnectLookupCommands() {
    connect(Command(QStringLiteral("MenuExtrasHilfsDB")), &QAction::triggered, this,
            &THauptfenster::MenuExtrasHilfsDBClick);
    connect(Command(QStringLiteral("MenuExtrasAdressen")), &QAction::triggered, this,
            &THauptfenster::MenuExtrasAdressenClick);
}

void THauptfenster::MenuExtrasHilfsDBClick() { EditSubsidiaryData(false); }
void THauptfenster::MenuExtrasAdressenClick() { EditSubsidiaryData(true); }

void THauptfenster::EditSubsidiaryData(bool addressesOnly) {
    THilfsDBPflegeformular dialog(addresses_, lookups_, *prompt_, shell_, *choose_, start_.programFolder, this);
    if (addressesOnly) dialog.ShowAddressesOnly();
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.HandBack(addresses_, lookups_);
    std::error_code ec;
    if (subsidiaryUnreadable_ && std::filesystem::exists(subsidiaryPath_, ec)) {
        // The file that could not be read is kept beside the new one rather than overwritten.
        std::filesystem::path keep = subsidiaryPath_;
        keep += ".unreadable";
        std::filesystem::copy_file(subsidiaryPath_, keep, std::filesystem::copy_options::overwrite_existing, ec);
    }
    subsidiaryUnreadable_ = false;
    SaveSubsidiaryDatabaseTelling(subsidiaryPath_, addresses_, lookups_, *prompt_);
}

} // namespace kv
