#pragma once
// The main window's text export and import: the protection warning, writing the current view, and
// the import with its two mapping dialogs.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/document/Document.h"
#include "core/exchange/TextExport.h"
#include "core/platform/ImportDialogs.h"
#include "core/platform/Prompter.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

class TKategoriefenster;

// The import's questions answered by the windows; the category window lives for one import.
class QtImportDialogs : public ImportDialogs {
public:
    explicit QtImportDialogs(QWidget* parent);
    ~QtImportDialogs() override;
    int ChooseElement(const std::string& columnName, const std::vector<std::string>& firstValues) override;
    CategoryAnswer ChooseCategory(const CategoryQuestion& question) override;
    std::optional<DateOrder> ChooseDateOrder(const DateOrderQuestion& question) override;

private:
    QWidget* parent_;
    std::unique_ptr<TKategoriefenster> categories_;
};

struct TextExchangeHost {
    std::function<bool(const TDaten&)> isRow;        // the current view's rows
    std::function<std::string(int)> extraCaption;    // caption of extra field 1..11 in the view
    std::function<LocaleFormats()> locale;           // numbers and the short date format in force
    std::function<void()> imported;                  // rebuild menus and list
    std::function<std::function<void()>()> sortSpin; // the sort's onKey (may be empty)
};

class TextExchangeCommands {
public:
    TextExchangeCommands(Document& doc, Prompter& prompter, QWidget* parent, TextExchangeHost host);

    void Export(const std::filesystem::path& file, ExchangeFormat format);
    void Import(const std::filesystem::path& file);

private:
    Document& doc_;
    Prompter& prompt_;
    QWidget* parent_;
    TextExchangeHost host_;
};

} // namespace kv
