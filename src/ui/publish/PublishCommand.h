#pragma once
// File > Publish as web catalogue: asks for the folder and what may be shown, warns first when
// the collection is protected by a password, and writes the catalogue: a large one in the
// background (the status bar shows its progress and offers Cancel), the result told afterwards.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/document/Document.h"
#include "core/platform/BackgroundWork.h"
#include "core/platform/Prompter.h"
#include "core/publish/WebCatalogue.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

struct PublishChoice {
    std::filesystem::path folder;
    CataloguePrivacy privacy;
    // Where the catalogue goes on the web (Windows-1252; kept in the settings for the QR codes of
    // the storage places' labels); nothing: the address is left as it was.
    std::optional<std::string> address;
};

class PublishCommand {
public:
    // `choose` shows the dialog (replaced in tests); nothing means cancelled.
    using Chooser = std::function<std::optional<PublishChoice>(const std::filesystem::path& proposed)>;
    PublishCommand(Document& doc, Settings& settings, Prompter& prompter, QWidget* parent,
                   std::filesystem::path programFolder, std::function<LocaleFormats()> locale,
                   ProgressSink* progress = nullptr, BackgroundWork* work = nullptr, Chooser choose = {});

    // Runs the command: the questions at once, then the writing through the background work (none
    // given: at once). False when nothing is written (a question or the dialog was declined).
    // `published` (when given) is told whether a catalogue was written once the writing has ended
    // (also after a failure or a Cancel), after the message about it; when the writing ran at
    // once, before the return.
    bool Run(std::function<void(bool)> published = {});
    // The folder proposed for a collection file: beside it, "<name> web".
    static std::filesystem::path ProposedFolder(const std::filesystem::path& collectionFile);

private:
    Document& doc_;
    Settings& settings_;
    Prompter& prompt_;
    QWidget* parent_;
    std::filesystem::path programFolder_;
    std::function<LocaleFormats()> locale_;
    ProgressSink* progress_;
    BackgroundWork* work_;
    Chooser choose_;
    std::filesystem::path lastFolder_;
};

} // namespace kv
