// THauptfenster: decoder settings. The newest CV values of the selected locomotives side by side
// (core/companion/DecoderSettings.h), with their export as CSV.
#include "core/roster/RosterExport.h"
#include "ui/decoder/DecoderCompareDialog.h"
#include "ui/mainwindow/THauptfenster.h"

namespace kv {

void THauptfenster::MenuExtrasDecoderVergleichClick() {
    if (!doc_->Loaded()) return;
    std::vector<ArticleView> chosen = articleGrid_->Selection().SelectedArticles();
    if (chosen.empty())
        if (ArticleView a = SelectedArticle()) chosen.push_back(a);
    const Collection& c = doc_->collection;
    std::vector<const TDaten*> locomotives;
    for (ArticleView a : chosen)
        if (IsLocomotive(c, *a)) locomotives.push_back(a);
    if (locomotives.empty()) {
        prompt_->Tell("Select the locomotives or railcars whose decoder settings are to be compared.",
                      MessageKind::Information);
        return;
    }
    DecoderCompareDialog dialog(c, locomotives, choose_, *prompt_, this);
    dialog.exec();
}

} // namespace kv
