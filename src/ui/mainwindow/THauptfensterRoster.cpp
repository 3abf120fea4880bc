// THauptfenster: locomotive lists for and from layout-control programs (JMRI, Rocrail) and the
// list of digital address clashes, with the edit window's warning.
#include <QAction>
#include <QLabel>
#include <QTableView>

#include "core/roster/AddressClashes.h"
#include "core/roster/RosterExport.h"
#include "core/view/ViewState.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/RosterCommands.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtText.h"

namespace kv {

void THauptfenster::BuildRosterCommands() {
    RosterHost h;
    h.viewArticles = [this] {
        std::vector<const TDaten*> rows;
        for (int r = 0; r < model_->rowCount(); ++r)
            if (const TDaten* a = model_->ArticleAt(r)) rows.push_back(a);
        return rows;
    };
    h.currentCategory = [this] {
        const Collection& c = doc_->collection;
        return IsCategoryView(c, c.currentCategory) ? c.currentCategory : 0;
    };
    h.sortSpin = [this] { return SortSpin(); };
    h.imported = [this](std::span<const ArticleView> added) {
        SelectView(kRefreshView);
        if (!added.empty()) SelectArticle(added.back());
        UpdateCommands();
    };
    h.chooser = choose_;
    roster_ = std::make_unique<RosterCommands>(*doc_, *prompt_, this, std::move(h));
}

void THauptfenster::MenuExtrasAddressClashesClick() {
    if (!doc_->Loaded()) return;
    if (filter_.ClashesOn()) {
        filter_.Clear();
        SelectView(kRefreshView);
        return;
    }
    filter_.SetAddressClashes();
    // Shown in a category of other vehicles the list would stay empty: the clashes are listed
    // over all articles then.
    const Collection& c = doc_->collection;
    if (IsCategoryView(c, c.currentCategory) && !IsLocomotiveCategory(c.CategoryAt(c.currentCategory)))
        SelectAllArticles();
    else
        SelectView(kRefreshView);
}

std::function<void(int32_t, const std::string&, const std::string&, const TDaten*)>
THauptfenster::AddressClashHook() {
    return [this](int32_t category, const std::string& address, const std::string& decoder,
                  const TDaten* self) {
        const std::string warning = AddressClashWarning(doc_->collection, category, address, decoder, self);
        status_->SetPanelText(0, ToQt(warning));
    };
}

} // namespace kv
