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

class EstateDialog;
class EstatePackDialog;
class TAddressLists;

inline constexpr const char* kMsgInventoryProtected =
    "This collection is protected by a password. The insurance inventory is not: anyone who gets the "
    "PDF file or the printout can read it. Write it anyway?";

struct InventoryHost {
    std::function<std::vector<ArticleView>()> viewRows;  // the list's rows, in order
    std::function<std::vector<ArticleView>()> selection; // the selected rows (several)
    std::function<std::vector<ArticleView>()> chosen;    // the selected rows, or the current article
    std::function<LocaleFormats()> locale;
    const TAddressLists* addresses = nullptr;
    std::function<void()> changed; // after a command changed the collection
    // Shows the estate details dialog (replaced in tests); false: cancelled.
    std::function<bool(EstateDialog&)> runEstateDialog;
    // Shows the estate pack dialog (replaced in tests); false: cancelled.
    std::function<bool(EstatePackDialog&)> runPackDialog;
};

class InventoryCommands {
public:
    InventoryCommands(Document& doc, Settings& settings, Prompter& prompter, FileChooser& chooser,
                      QWidget* parent, std::filesystem::path programFolder, InventoryHost host);

    // File > Insurance inventory. False when the protection question was declined.
    bool InsuranceInventory();
    // Edit > Estate details for the chosen articles. False when nothing was changed.
    bool EstateDetails();
    // File > Estate pack. False when nothing was written.
    bool EstatePack();
    // Where the estate pack goes at first: beside the collection, "<name> estate".
    static std::filesystem::path ProposedPackFolder(const std::filesystem::path& collectionFile);

    QString LanguageFile() const;

private:
    Document& doc_;
    Settings& settings_;
    Prompter& prompt_;
    FileChooser& choose_;
    QWidget* parent_;
    std::filesystem::path programFolder_;
    InventoryHost host_;
    std::string owner_; // as last entered, for the next document of the session (Windows-1252)
    std::filesystem::path lastPack_;
};

} // namespace kv
