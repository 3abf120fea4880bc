// THauptfenster: the maintenance dialog of the lookup lists and the address book.
#include <QAction>
#include <filesystem>
#include <system_error>

#include "core/data/FileIo.h"
#include "core/subsidiary/SubsidiaryDatabase.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/subsidiary/THilfsDBPflegeformular.h"

namespace kv {

void THauptfenster::ConnectLookupCommands() {
    connect(Command(QStringLiteral("MenuExtrasHilfsDB")), &QAction::triggered, this,
            Guard(&THauptfenster::MenuExtrasHilfsDBClick));
}

void THauptfenster::MenuExtrasHilfsDBClick() {
    THilfsDBPflegeformular dialog(addresses_, lookups_, *prompt_, shell_, *choose_, start_.programFolder, this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.HandBack(addresses_, lookups_);
    std::error_code ec;
    if (subsidiaryUnreadable_ && std::filesystem::exists(subsidiaryPath_, ec)) {
        // The file that could not be read is kept beside the new one rather than overwritten.
        std::filesystem::path keep = subsidiaryPath_;
        keep += ".unreadable";
        CopyFileInBlocks(subsidiaryPath_, keep); // through the atomic writer
    }
    subsidiaryUnreadable_ = false;
    SaveSubsidiaryDatabaseTelling(subsidiaryPath_, addresses_, lookups_, *prompt_);
}

} // namespace kv
