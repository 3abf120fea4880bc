/*
 * Runs the quick price change. One price dialog walks the grid's rows from the selected article
 * and collects the prices typed. All of them are applied in a single document command at the end.
 */
#include "ui/prices/PriceCommands.h"

#include <utility>
#include <vector>

#include "core/prices/PriceChange.h"
#include "core/prices/PriceCommands.h"
#include "core/text/NumberFormat.h"
#include "ui/prices/TPreisfenster.h"

namespace kv {

PriceCommands::PriceCommands(Document& doc, Prompter& prompter, QWidget* parent, PriceHost host)
    : doc_(doc), prompt_(prompter), parent_(parent), host_(std::move(host)) {}

void PriceCommands::Run() {
    // Nothing happens without a loaded, writable document or a selected article.
    if (!doc_.Loaded() || !doc_.Writable()) return;
    PriceWalk walk(host_.rows(), host_.selected());
    ArticleView a = walk.Current();
    if (!a) return;
    TPreisfenster dialog(prompt_, parent_);
    const LocaleFormats loc = host_.locale();
    ArticleView last = a;
    // The prices typed, by article; the whole run is one step, made after the last dialog.
    std::vector<std::pair<ArticleId, double>> typed;
    while (a) {
        last = a;
        dialog.ShowArticle(*a, FormatNumber(a->Preis, 2, loc), host_.currencySymbol());
        if (!walk.HasNext()) dialog.DisableNext();
        const int outcome = dialog.exec();
        // Cancel ends the walk, but prices typed for earlier articles are still applied below.
        if (outcome == TPreisfenster::Cancelled) break;
        if (dialog.NewPrice() && *dialog.NewPrice() != a->Preis) {
            const ArticleId id = a->id;
            // Only the latest price typed for each article is kept.
            std::erase_if(typed, [id](const auto& t) { return t.first == id; });
            typed.emplace_back(id, *dialog.NewPrice());
        }
        // OK keeps this article's price and ends the walk; Next moves on.
        if (outcome != TPreisfenster::NextArticle) break;
        a = walk.Next();
        // The grid follows the dialog, so the article being edited is the one selected.
        if (a) host_.rebuildAndSelect(a);
    }
    // A changed price may move the article: the command sorts again.
    QuickPriceCommand change(std::move(typed), last->id);
    // Runs even when nothing was typed; last is the article shown last, which is selected again
    // once the rows are rebuilt.
    doc_.Run(change);
    host_.rebuildAndSelect(last);
}

} // namespace kv
