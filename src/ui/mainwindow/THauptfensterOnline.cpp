// THauptfenster: the menu "Online" with the picture search and the update check.
#include <QAction>
#include <QStatusBar>
#include <QToolButton>

#include "ui/mainwindow/THauptfenster.h"
#include "ui/online/MainWindowOnline.h"

namespace kv {

void THauptfenster::BuildOnlineCommands() {
    MainWindowOnlineHooks h;
    h.selectedArticle = [this] { return SelectedArticle(); };
    h.setPanel = [this](int panel, const QString& text) {
        status_->SetPanelText(panel, text);
        status_->SizePanels();
    };
    // The article selected before the rebuild is selected again after it.
    h.rebuildKeepingSelection = [this] {
        const ArticleView selected = SelectedArticle();
        SelectView(kRefreshView);
        SelectArticle(selected);
    };
    h.updateCommands = [this] { UpdateCommands(); };
    online_ = new MainWindowOnline(*doc_, settings_, addresses_, *prompt_, shell_, std::move(h), this);
    // The picture-search action is attached through online_, and what AttachCommand returns is
    // added to the status bar as a hint button.
    status_->AddHintButton(
        online_->AttachCommand(commands_->Action(CommandId::OnlinePictureSearch), status_->Bar()));
}

} // namespace kv
