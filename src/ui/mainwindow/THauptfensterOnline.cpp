// THauptfenster: the menu "Online" with the picture search and the update check.
#include <QAction>
#include <QStatusBar>

#include "ui/mainwindow/THauptfenster.h"
#include "ui/online/MainWindowOnline.h"

namespace kv {

void THauptfenster::BuildOnlineCommands() {
    MainWindowOnlineHooks h;
    h.selectedArticle = [this] { return SelectedArticle(); };
    h.setPanel = [this](int panel, const QString& text) {
        panels_[panel]->setText(text);
        SizeStatusPanels();
    };
    h.rebuildKeepingSelection = [this] {
        const ArticleHandle selected = SelectedArticle();
        SelectView(kRefreshView);
        SelectArticle(selected);
    };
    h.updateCommands = [this] { UpdateArticleCommands(); };
    online_ = new MainWindowOnline(*doc_, settings_, addresses_, *prompt_, shell_, std::move(h), this);
    online_->AttachCommand(Command("MenuOnlineBildsuche"), statusBar());
    connect(Command("MenuOnlineBildsuche"), &QAction::triggered, online_,
            Guard([this] { online_->MenuOnlineBildsucheClick(); }));
    connect(Command("OnlineCheckUpdates"), &QAction::triggered, online_,
            Guard([this] { online_->OnlineCheckUpdatesClick(); }));
}

} // namespace kv
