// THauptfenster: the maintenance dialog of the lookup lists and the address book (the same dialog,
// narrowed to the address lists).
#include <filesystem>
#include <optional>

#include "core/fileio/FileIo.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "core/text/Cp1252.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/subsidiary/THilfsDBPflegeformular.h"

namespace kv {

void THauptfenster::MenuExtrasHilfsDBClick() {
    EditSubsidiaryData(false);
}
void THauptfenster::MenuExtrasAdressenClick() {
    EditSubsidiaryData(true);
}

void THauptfenster::EditSubsidiaryData(bool addressesOnly) {
    THilfsDBPflegeformular dialog(addresses_, lookups_, *prompt_, shell_, *choose_, start_.programFolder,
                                  this);
    if (addressesOnly) dialog.ShowAddressesOnly();
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.HandBack(addresses_, lookups_);
    SaveSubsidiaryLists();
}

void THauptfenster::SaveSubsidiaryLists() {
    if (!subsidiaryUnreadable_ || !PathTaken(subsidiaryPath_)) {
        SaveSubsidiaryDatabaseTelling(subsidiaryPath_, addresses_, lookups_, *prompt_);
        return;
    }
    // Asked again at the next save when the user says No.
    const std::optional<std::filesystem::path> beside =
        SaveSubsidiaryBesideUnreadable(subsidiaryPath_, addresses_, lookups_, *prompt_);
    if (!beside) return;
    subsidiaryPath_ = *beside;
    subsidiaryUnreadable_ = false;
    // The next start reads the new file (the settings are written after the lists at the end).
    settings_.Hilfsdatenbanken = Utf8ToCp1252(beside->string());
}

} // namespace kv
