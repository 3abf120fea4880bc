/*
 * Connects the main window to the online picture search and the update check.
 * MenuOnlineBildsucheClick starts a search for the selected article only when the collection is
 * loaded, writable, named and has a picture folder. It records the article, the folder and the
 * document generation, and OnlinePictureSearch then reports back through events. SearchFinished
 * clears the running state; for a stored picture, EnterWhenIdle waits until no command or modal
 * window is open, and EnterPicture then re-checks the recorded state before running a
 * FoundPictureCommand. Panel 3 follows the search and panel 0 tells its outcome, while the update
 * commands go straight to UpdateChecker.
 */
#include "ui/online/MainWindowOnline.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <system_error>

#include "core/online/FoundPictureCommand.h"
#include "ui/online/OnlinePictureSearch.h"
#include "ui/online/UpdateChecker.h"
#include "ui/platform/QtText.h"

namespace kv {

// pictures_ is parented to this object and updates_ to the window, so Qt's parent ownership
// deletes both; the window also parents this object.
MainWindowOnline::MainWindowOnline(Document& doc, const Settings& settings, const TAddressLists& addresses,
                                   Prompter& prompter, Shell& shell, MainWindowOnlineHooks hooks,
                                   QWidget* window)
    : QObject(window), doc_(doc), settings_(settings), addresses_(addresses), prompter_(prompter),
      hooks_(std::move(hooks)), pictures_(new OnlinePictureSearch(this)),
      updates_(new UpdateChecker(settings, prompter, shell, window)) {}

MainWindowOnline::~MainWindowOnline() = default;

bool MainWindowOnline::Searching() const {
    return pictures_->Running();
}

bool MainWindowOnline::PictureSearchAvailable() const {
    return doc_.Loaded() && doc_.Writable() && !Searching();
}

QToolButton* MainWindowOnline::AttachCommand(QAction* command, QWidget* parent) {
    command_ = command;
    cancelButton_ = new QToolButton(parent);
    cancelButton_->setObjectName(QStringLiteral("PictureSearchCancel"));
    cancelButton_->setText(QString::fromLatin1(kCancelPictureSearch));
    cancelButton_->setToolTip(QString::fromLatin1(kCancelPictureSearch));
    // A button, not a word in the status bar: its own frame and a stop sign beside the text.
    cancelButton_->setIcon(QIcon::fromTheme(QStringLiteral("process-stop"),
                                            cancelButton_->style()->standardIcon(QStyle::SP_BrowserStop)));
    cancelButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cancelButton_->setAutoRaise(false);
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    // The icon is two pixels smaller than a line of the button's font, e.g. 14 by 14 px for a line
    // height of 16 px.
    const int icon = cancelButton_->fontMetrics().height() - 2;
    cancelButton_->setIconSize(QSize(icon, icon));
    cancelButton_->hide();
    connect(cancelButton_, &QToolButton::clicked, this, &MainWindowOnline::CancelPictureSearch);
    return cancelButton_;
}

// commandText_ also serves as the flag: non-empty means the action's own text has been saved and
// replaced, so repeated calls with the same value leave the text alone.
void MainWindowOnline::ShowSearching(bool searching) {
    if (command_) {
        if (searching && commandText_.isEmpty()) {
            commandText_ = command_->text();
            command_->setText(QString::fromLatin1(kCancelPictureSearch));
        } else if (!searching && !commandText_.isEmpty()) {
            command_->setText(commandText_);
            commandText_.clear();
        }
    }
    if (cancelButton_) cancelButton_->setVisible(searching);
}

void MainWindowOnline::CancelPictureSearch() {
    if (Searching()) pictures_->Cancel();
}

void MainWindowOnline::MenuOnlineBildsucheClick() {
    // The same menu command toggles: while a search runs, choosing it cancels that search.
    if (Searching()) return CancelPictureSearch();
    if (!PictureSearchAvailable()) return;
    // Without a selectedArticle hook, or with no article selected, nothing happens.
    const ArticleView a = hooks_.selectedArticle ? hooks_.selectedArticle() : nullptr;
    if (!a) return;
    // Downloaded pictures live in the collection's picture folder, which a collection without
    // a file does not have yet.
    if (!doc_.Named() || doc_.PictureFolder().empty()) {
        prompter_.Tell(kSaveBeforePictureSearch, MessageKind::Information);
        return;
    }
    // Panel 3 reads "searching" until OnStart switches it to "loading".
    hooks_.setPanel(3, QString::fromLatin1(kOnlineSearching));
    PictureSearchEvents ev;
    ev.OnStart = [this] { hooks_.setPanel(3, QString::fromLatin1(kOnlineLoading)); };
    // Only the latest result is kept; SearchFinished or EnterPicture turns it into the status
    // line.
    ev.OnResult = [this](const PictureSearchResult& r) { result_ = r; };
    ev.OnFinished = [this](const std::string& name, ArticleView) { SearchFinished(name); };
    // The remembered article, folder and generation let EnterPicture later tell whether the
    // collection, its folder or the article changed while the search ran.
    searched_ = RememberArticle(a);
    const PictureSearchTexts texts = SearchTextsFor(*a, addresses_);
    searchedLabel_ = std::string(a->Firma) + (texts.item.empty() ? "" : " " + texts.item);
    // Cleared so that a previous search's result cannot show up in this search's status.
    result_ = {};
    searchedFolder_ = doc_.PictureFolder();
    searchedGeneration_ = doc_.Generation();
    // Start throws EProxyPortError before anything starts, so the remembered article is reset and
    // the searching state is never shown.
    try {
        pictures_->Start(settings_, searchedFolder_, texts, a, std::move(ev));
    } catch (const EProxyPortError& e) {
        searched_ = {};
        hooks_.setPanel(3, doc_.collection.password.empty() ? QString()
                                                            : QStringLiteral("protected by password"));
        prompter_.Tell(e.what(), MessageKind::Error);
        return;
    }
    hooks_.setPanel(3, QString::fromLatin1(kOnlineLoading));
    ShowSearching(true);
    if (hooks_.updateCommands) hooks_.updateCommands();
}

void MainWindowOnline::SearchFinished(const std::string& localName) {
    // Panel 3 shows its other marker again when the collection has one.
    hooks_.setPanel(3, doc_.collection.password.empty() ? QString::fromLatin1(kOnlineOffline)
                                                        : QStringLiteral("protected by password"));
    // Copied before clearing, so searched_ is free for a new search while this picture still waits
    // to be entered.
    const SearchedArticle searched = searched_;
    searched_ = {};
    ShowSearching(false);
    if (hooks_.updateCommands) hooks_.updateCommands();
    // An empty name means no picture was stored, e.g. after a cancel; panel 0 then explains the
    // end from result_.
    if (localName.empty()) {
        hooks_.setPanel(0, ToQt(PictureSearchStatusText(result_, searchedLabel_)));
        return;
    }
    EnterWhenIdle(localName, searched);
}

void MainWindowOnline::EnterWhenIdle(const std::string& localName, const SearchedArticle& searched) {
    // Retries every 500 ms for as long as a command or a modal dialog stays open; the lambda
    // copies the name and the article so they outlive this call.
    if (doc_.CommandOpen() || QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, [this, localName, searched] { EnterWhenIdle(localName, searched); });
        return;
    }
    hooks_.setPanel(0, ToQt(EnterPicture(localName, searched)));
}

// Every failed check goes through drop, which deletes the stored file and returns the reason; ec
// takes any removal error, so none of them throws.
std::string MainWindowOnline::EnterPicture(const std::string& localName, const SearchedArticle& searched) {
    std::error_code ec;
    // A picture no article takes is not left behind in the picture folder.
    auto drop = [&](const char* why) {
        std::filesystem::remove(searchedFolder_ / localName, ec);
        return std::string(why);
    };
    // Another collection may have been opened meanwhile (a reopened file may put a new article
    // at the old one's address, hence the generation), or the article deleted.
    if (!doc_.Loaded() || searchedGeneration_ != doc_.Generation())
        return drop(kPictureDroppedCollectionReplaced);
    if (searchedFolder_ != doc_.PictureFolder()) return drop(kPictureDroppedCollectionMoved);
    // A collection that has become read-only is treated the same as a deleted article.
    const ArticleView a = doc_.Writable() ? FindSearchedArticle(doc_.collection, searched) : nullptr;
    if (!a) return drop(kPictureDroppedArticleGone);
    // A file that is not there is not removed; the status tells that the picture was not stored.
    if (!std::filesystem::is_regular_file(doc_.PictureFolder() / localName, ec))
        return PictureSearchStatusText({PictureSearchEnd::NotStored, {}, 0, {}}, searchedLabel_);
    const std::string stored = PictureSearchStatusText(result_, searchedLabel_);
    // With both pictures set the file stays, for the user to use by hand.
    FoundPictureCommand enter(a->id, localName);
    // Entered() is false when the article already has both pictures; the file then stays, and its
    // name goes into the status line.
    doc_.Run(enter);
    if (!enter.Entered()) return stored + " as " + localName + kPictureNotEnteredBothSet;
    // The list is rebuilt only after the article actually changed.
    if (hooks_.rebuildKeepingSelection) hooks_.rebuildKeepingSelection();
    return stored;
}

void MainWindowOnline::OnlineCheckUpdatesClick() {
    updates_->CheckManually();
}

void MainWindowOnline::CheckForUpdatesAtStart() {
    // The start-up outcome goes to panel 0, with no message box.
    updates_->CheckAutomatically([this](const std::string& text) { hooks_.setPanel(0, ToQt(text)); });
}

} // namespace kv
