#include "ui/publish/PublishCommand.h"

#include <QApplication>
#include <QDateTime>

#include "core/publish/CatalogueFolder.h"
#include "core/settings/TLocale.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "ui/publish/QtCataloguePictureReader.h"
#include "ui/publish/TWebkatalog.h"

namespace kv {

PublishCommand::PublishCommand(Document& doc, const Settings& settings, Prompter& prompter, QWidget* parent,
                               std::filesystem::path programFolder, std::function<LocaleFormats()> locale,
                               ProgressSink* progress, Chooser choose)
    : doc_(doc), settings_(settings), prompt_(prompter), parent_(parent),
      programFolder_(std::move(programFolder)), locale_(std::move(locale)), progress_(progress),
      choose_(std::move(choose)) {
    if (!choose_) {
        choose_ = [this](const std::filesystem::path& proposed) -> std::optional<PublishChoice> {
            TWebkatalog dialog(proposed, parent_,
                               QString::fromStdString((programFolder_ / "english.lng").string()));
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            return PublishChoice{dialog.Folder(), dialog.Privacy()};
        };
    }
}

std::filesystem::path PublishCommand::ProposedFolder(const std::filesystem::path& collectionFile) {
    if (collectionFile.empty()) return {};
    return collectionFile.parent_path() / (collectionFile.stem().string() + " web");
}

bool PublishCommand::Run() {
    if (!doc_.Loaded()) return false;
    const Collection& c = doc_.collection;
    if (c.protectionMode == kPasswordProtection &&
        prompt_.Ask(kMsgPublishProtected, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    const std::optional<PublishChoice> choice =
        choose_(lastFolder_.empty() ? ProposedFolder(doc_.FileName()) : lastFolder_);
    if (!choice || choice->folder.empty()) return false;
    lastFolder_ = choice->folder;

    PublishOptions o;
    o.privacy = choice->privacy;
    o.title =
        doc_.FileName().empty() ? std::string("Collection") : Utf8ToCp1252(doc_.FileName().stem().string());
    const LocaleFormats loc = locale_();
    o.publishedAt = FormatDate(Today(), loc.shortDateFormat);
    TLocale language;
    language.LocaleFile = programFolder_ / "english.lng";
    try {
        language.Load();
        language.SelectSection("Ansicht");
        o.language = &language;
    } catch (const std::exception&) { // the designed captions then
    }
    QtCataloguePictureReader pictures;
    NullProgress quiet;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PublishResult r;
    try {
        r = PublishCatalogue(doc_.collection, doc_.PictureFolder(), choice->folder, settings_, loc, o,
                             pictures, progress_ ? *progress_ : static_cast<ProgressSink&>(quiet));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        prompt_.Tell(Utf8ToCp1252(e.what()), MessageKind::Error);
        return false;
    }
    QApplication::restoreOverrideCursor();
    std::string text = "The web catalogue is in \"" + r.folder.string() +
                       "\": " + std::to_string(r.articles) + " items, " + std::to_string(r.pictures) +
                       " pictures. Open index.html in a browser.";
    if (!r.messages.empty()) text += "\n";
    for (const std::string& m : r.messages) text += "\n" + m;
    prompt_.Tell(Utf8ToCp1252(text), r.messages.empty() ? MessageKind::Information : MessageKind::Warning);
    return true;
}

} // namespace kv
