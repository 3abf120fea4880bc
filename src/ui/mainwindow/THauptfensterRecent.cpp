// The main window's recent collections and file drops: both open through the document's
// may-discard question.
#include <QMenu>

#include "core/program/RecentFiles.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/program/FileDrops.h"
#include "ui/program/RecentFilesMenu.h"

namespace kv {

void THauptfenster::BuildRecentCommands() {
    recent_ = std::make_unique<RecentCollections>(*doc_, *prompt_, store_);
    recent_->Load();
    recentMenu_ = new RecentFilesMenu(commands_->Menu(MenuId::File), commands_->Action(CommandId::FileExit),
                                      *recent_, this);
    // Set only after the menu exists, because the callback dereferences recentMenu_.
    recent_->changed = [this] { recentMenu_->Refresh(); };
    recentMenu_->guard = [this](const std::function<void()>& command) { RunCommand(*prompt_, command); };
    drops_ = new FileDrops(this, [this](const std::filesystem::path& file) {
        // A file dropped while the session is busy is ignored.
        if (!session_->Idle()) return;
        // The open runs through RunCommand with the prompter, and the command states are refreshed
        // after it.
        RunCommand(*prompt_, [&] { doc_->OpenWithoutDialog(file); });
        UpdateCommands();
    });
}

// Before BuildRecentCommands has run, recent_ is null and the used file is not recorded.
void THauptfenster::FileUsed(const std::filesystem::path& file) {
    if (recent_) recent_->Note(file);
}

} // namespace kv
