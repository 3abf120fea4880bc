/*
 * Publishes the open collection as a web catalogue. Run asks the protection questions and the
 * folder dialog at once. It then copies what the writing needs into a shared job and hands that to
 * the given BackgroundWork, or to an ImmediateWork when none was given. The done callback restores
 * the cursor, tells the result or the error and reports to `published`. lastFolder_ keeps the
 * folder chosen last and proposes it on the next run.
 */
#include "ui/publish/PublishCommand.h"

#include <QApplication>
#include <QDateTime>

#include "core/document/PlainOutput.h"
#include "core/publish/CatalogueFolder.h"
#include "core/settings/TLocale.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "ui/publish/QtCataloguePictureReader.h"
#include "ui/publish/TWebkatalog.h"

namespace kv {

PublishCommand::PublishCommand(Document& doc, Settings& settings, Prompter& prompter, QWidget* parent,
                               std::filesystem::path programFolder, std::function<LocaleFormats()> locale,
                               ProgressSink* progress, BackgroundWork* work, Chooser choose)
    : doc_(doc), settings_(settings), prompt_(prompter), parent_(parent),
      programFolder_(std::move(programFolder)), locale_(std::move(locale)), progress_(progress), work_(work),
      choose_(std::move(choose)) {
    // With no chooser given, the TWebkatalog dialog is used. It reads
    // settings_.WebCatalogueAddress each time it opens, so it shows the address stored by the
    // previous run.
    if (!choose_) {
        choose_ = [this](const std::filesystem::path& proposed) -> std::optional<PublishChoice> {
            TWebkatalog dialog(proposed, parent_,
                               QString::fromStdString((programFolder_ / "english.lng").string()),
                               settings_.WebCatalogueAddress);
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            return PublishChoice{dialog.Folder(), dialog.Privacy(), dialog.Address()};
        };
    }
}

std::filesystem::path PublishCommand::ProposedFolder(const std::filesystem::path& collectionFile) {
    if (collectionFile.empty()) return {};
    // E.g. "/data/coins.fvd" gives "/data/coins web"; an empty path gives an empty path.
    return collectionFile.parent_path() / (collectionFile.stem().string() + " web");
}

namespace {

// What the writing works with. It lives until the writing's end has been told; the worker reads
// only this and the collection, which no command changes meanwhile.
struct PublishJob {
    std::filesystem::path pictureFolder;
    std::filesystem::path target;
    Settings settings; // a copy: the window may store its own state in its settings meanwhile
    LocaleFormats locale;
    PublishOptions options;
    TLocale language;
    QtCataloguePictureReader pictures;
    PublishResult result;
};

} // namespace

bool PublishCommand::Run(std::function<void(bool)> published) {
    if (!doc_.Loaded()) return false;
    const Collection& c = doc_.collection;
    if (doc_.Encrypted()) {
        if (!MayWritePlainOutput(doc_, prompt_, "the web catalogue")) return false;
    } else if (c.protectionMode == kPasswordProtection &&
               prompt_.Ask(kMsgPublishProtected, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    // Within this command's lifetime, the folder chosen last wins over the one derived from the
    // file name.
    const std::optional<PublishChoice> choice =
        choose_(lastFolder_.empty() ? ProposedFolder(doc_.FileName()) : lastFolder_);
    // An empty folder counts as cancelled, just like a closed dialog.
    if (!choice || choice->folder.empty()) return false;
    lastFolder_ = choice->folder;
    // The address is stored before the writing starts, so it stays even when the writing later
    // fails or is cancelled, and the job's settings copy below carries it.
    if (choice->address) settings_.WebCatalogueAddress = *choice->address;

    // The job is shared because both the worker and done hold it. It lives until the last of them
    // is gone, which may be after Run has returned.
    auto job = std::make_shared<PublishJob>();
    job->pictureFolder = doc_.PictureFolder();
    job->target = choice->folder;
    job->settings = settings_;
    job->locale = locale_();
    PublishOptions& o = job->options;
    o.privacy = choice->privacy;
    o.title =
        doc_.FileName().empty() ? std::string("Collection") : Utf8ToCp1252(doc_.FileName().stem().string());
    o.publishedAt = FormatDate(Today(), job->locale.shortDateFormat);
    job->language.LocaleFile = programFolder_ / "english.lng";
    // When the language file fails to load, options.language stays unset and the error is dropped.
    try {
        job->language.Load();
        job->language.SelectSection("Ansicht");
        o.language = &job->language;
    } catch (const std::exception&) { // the designed captions then
    }

    // `now` lives only until Run returns. It is used when no background work was given, which the
    // header describes as running at once.
    ImmediateWork now(progress_);
    BackgroundWork& work = work_ ? *work_ : static_cast<BackgroundWork&>(now);
    // The window stays usable for Cancel while the catalogue is written.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The result goes into the job rather than a local, because done reads it when the writing has
    // ended.
    auto writing = [&c, job](ProgressSink& progress) {
        job->result = PublishCatalogue(c, job->pictureFolder, job->target, job->settings, job->locale,
                                       job->options, job->pictures, progress);
    };
    // `ok` is false for any error, a Cancel included, so `published` is told false after a Cancel
    // even though no message is shown for it.
    auto done = [this, job, published = std::move(published)](std::exception_ptr error) {
        QApplication::restoreOverrideCursor();
        const bool ok = !error;
        try {
            if (error) std::rethrow_exception(error);
            const PublishResult& r = job->result;
            std::string text = "The web catalogue is in \"" + r.folder.string() +
                               "\": " + std::to_string(r.articles) + " items, " + std::to_string(r.pictures) +
                               " pictures. Open index.html in a browser.";
            // A blank line separates the summary from the messages, each on its own line; any
            // message turns the notice into a warning.
            if (!r.messages.empty()) text += "\n";
            for (const std::string& m : r.messages) text += "\n" + m;
            prompt_.Tell(Utf8ToCp1252(text),
                         r.messages.empty() ? MessageKind::Information : MessageKind::Warning);
        } catch (const EOperationCancelled&) { // the user stopped it: the old catalogue stays
        } catch (const std::exception& e) {
            prompt_.Tell(Utf8ToCp1252(e.what()), MessageKind::Error);
        }
        if (published) published(ok);
    };
    try {
        work.Run(PublishWorkSize(c), std::move(writing), std::move(done));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    return true;
}

} // namespace kv
