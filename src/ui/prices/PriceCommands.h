#pragma once
// The quick price change of the main window: the price window steps through the list as shown.
#include <functional>
#include <vector>

#include "core/document/Document.h"
#include "core/platform/Prompter.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

struct PriceHost {
    std::function<ArticleView()> selected;          // the grid's article, or null
    std::function<std::vector<ArticleView>()> rows; // the grid's rows, in their order
    std::function<void(ArticleView)> rebuildAndSelect;
    std::function<std::string()> currencySymbol;
    std::function<LocaleFormats()> locale;
};

class PriceCommands {
public:
    PriceCommands(Document& doc, Prompter& prompter, QWidget* parent, PriceHost host);
    // "Schnelle Preisänderung" (F11).
    void Run();

private:
    Document& doc_;
    Prompter& prompt_;
    QWidget* parent_;
    PriceHost host_;
};

} // namespace kv
