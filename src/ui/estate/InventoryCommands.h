#pragma once
// The commands for the day the collection has to be accounted for: File > Insurance inventory
// (a PDF or printout for the insurer), Edit > Estate details (what becomes of the selected
// articles) and File > Estate pack (a folder for the family). A collection protected by a
// password is asked about first: neither document is protected.
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/document/Document.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

inline constexpr const char* kMsgInventoryProtected =
    "This collection is protected by a password. The insurance inventory is not: anyone who gets the "
    "PDF file or the printout can read it. Write it anyway?";

struct InventoryHost {
    std::function<std::vector<ArticleView>()> viewRows;  // the list's rows, in order
    std::function<std::vector<ArticleView>()> selection; // the selected rows
    std::function<LocaleFormats()> locale;
};

class InventoryCommands {
public:
    InventoryCommands(Document& doc, Settings& settings, Prompter& prompter, FileChooser& chooser,
                      QWidget* parent, std::filesystem::path programFolder, InventoryHost host);

    // File > Insurance inventory. False when the protection question was declined.
    bool InsuranceInventory();

    QString LanguageFile() const;

private:
    Document& doc_;
    Settings& settings_;
    Prompter& prompt_;
    FileChooser& choose_;
    QWidget* parent_;
    std::filesystem::path programFolder_;
    InventoryHost host_;
    std::string owner_; // as last entered, for the next document of the session
};

} // namespace kv
