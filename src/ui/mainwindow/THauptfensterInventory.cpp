// THauptfenster: the insurance inventory and the estate.
#include "ui/estate/InventoryCommands.h"
#include "ui/mainwindow/ArticleGrid.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

namespace kv {

// Builds the inventory commands with a host of callbacks into this window, so each command reads
// the current view, selection, addresses and locale when it runs, not when it is built.
void THauptfenster::BuildInventoryCommands() {
    InventoryHost host;
    host.viewRows = [this] {
        const std::span<const ArticleView> rows = model_->Rows();
        // The returned vector holds its own copy of the model's rows instead of pointing into the
        // model's storage.
        return std::vector<ArticleView>(rows.begin(), rows.end());
    };
    host.selection = [this] { return SeveralSelected(); };
    host.chosen = [this] {
        std::vector<ArticleView> articles = articleGrid_->Selection().SelectedArticles();
        // With no grid selection, the single selected article stands in, so the list is empty only
        // when nothing is selected at all.
        if (articles.empty())
            if (ArticleView a = SelectedArticle()) articles.push_back(a);
        return articles;
    };
    host.addresses = &addresses_;
    host.changed = [this] {
        // Each change rebuilds the view and then refreshes which commands are enabled.
        SelectView(kRefreshView);
        UpdateCommands();
    };
    host.locale = [this] { return locale_; };
    inventory_ = std::make_unique<InventoryCommands>(*doc_, settings_, *prompt_, *choose_, this,
                                                     start_.programFolder, std::move(host));
}

} // namespace kv
