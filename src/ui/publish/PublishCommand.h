#pragma once
// File > Publish as web catalogue: asks for the folder and what may be shown, warns first when
// the collection is protected by a password, and writes the catalogue.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/document/Document.h"
#include "core/platform/Prompter.h"
#include "core/publish/WebCatalogue.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

struct PublishChoice {
    std::filesystem::path folder;
    CataloguePrivacy privacy;
};

class PublishCommand {
public:
    // `choose` shows the dialog (replaced in tests); nothing means cancelled.
    using Chooser = std::function<std::optional<PublishChoice>(const std::filesystem::path& proposed)>;
    PublishCommand(Document& doc, const Settings& settings, Prompter& prompter, QWidget* parent,
                   std::filesystem::path programFolder, std::function<LocaleFormats()> locale,
                   ProgressSink* progress = nullptr, Chooser choose = {});

    // Runs the command; returns whether a catalogue was written.
    bool Run();
    // The folder proposed for a collection file: beside it, "<name> web".
    static std::filesystem::path ProposedFolder(const std::filesystem::path& collectionFile);

private:
    Document& doc_;
    const Settings& settings_;
    Prompter& prompt_;
    QWidget* parent_;
    std::filesystem::path programFolder_;
    std::function<LocaleFormats()> locale_;
    ProgressSink* progress_;
    Chooser choose_;
    std::filesystem::path lastFolder_;
};

} // namespace kv
