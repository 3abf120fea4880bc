#pragma once
// The main window's online commands: "Bild suchen" for the selected article (status panel 3
// follows the search; a found picture becomes the article's first free picture) and the update
// check, automatic at start-up and from "Prüfe auf Updates".
#include <QObject>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/document/Document.h"
#include "core/online/PictureSearchStatus.h"
#include "core/online/PictureSearchTarget.h"
#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"
#include "core/settings/Settings.h"
#include "core/subsidiary/TAddressLists.h"

class QAction;
class QToolButton;
class QWidget;

namespace kv {

class OnlinePictureSearch;
class UpdateChecker;

inline constexpr const char* kOnlineSearching = "Online - searching image";
inline constexpr const char* kOnlineLoading = "Online - loading image";
inline constexpr const char* kOnlineOffline = "Offline";
inline constexpr const char* kCancelPictureSearch = "Cancel picture search";
inline constexpr const char* kSaveBeforePictureSearch =
    "Please save the collection first: found pictures are stored in its picture folder.";

// What the commands need of the main window.
struct MainWindowOnlineHooks {
    std::function<ArticleView()> selectedArticle;
    std::function<void(int panel, const QString& text)> setPanel;
    // Panel 0 tells how a picture search ended.
    // Rebuilds the list and selects the article that was selected before.
    std::function<void()> rebuildKeepingSelection;
    // After a search started or ended: the commands' enabled states.
    std::function<void()> updateCommands;
};

class MainWindowOnline : public QObject {
    Q_OBJECT
public:
    MainWindowOnline(Document& doc, const Settings& settings, const TAddressLists& addresses,
                     Prompter& prompter, Shell& shell, MainWindowOnlineHooks hooks, QWidget* window);
    ~MainWindowOnline() override;

    // Starts a search for the selected article, or cancels the one that runs.
    void MenuOnlineBildsucheClick();
    // While a search runs, `command` reads "Cancel picture search" and the button returned (a
    // child of `parent`, for the status bar, hidden until then) shows; both cancel the search.
    QToolButton* AttachCommand(QAction* command, QWidget* parent);
    void OnlineCheckUpdatesClick();
    void CheckForUpdatesAtStart();
    // Whether "Bild suchen" can start now: a writable collection and no search running.
    bool PictureSearchAvailable() const;
    // Ends the running search; the status bar tells so.
    void CancelPictureSearch();
    bool Searching() const;

    OnlinePictureSearch& Pictures() { return *pictures_; }
    UpdateChecker& Updates() { return *updates_; }

private:
    void SearchFinished(const std::string& localName);
    // A found picture that arrives while a command stands (the edit window open, a question asked)
    // waits for its end: no change of the collection starts inside another.
    void EnterWhenIdle(const std::string& localName, const SearchedArticle& searched);
    // What happens to a stored picture; returns the status line.
    std::string EnterPicture(const std::string& localName, const SearchedArticle& searched);
    // The command's text and the status bar's cancel button follow whether a search runs.
    void ShowSearching(bool searching);

    Document& doc_;
    const Settings& settings_;
    const TAddressLists& addresses_;
    Prompter& prompter_;
    MainWindowOnlineHooks hooks_;
    OnlinePictureSearch* pictures_ = nullptr;
    UpdateChecker* updates_ = nullptr;
    QAction* command_ = nullptr;
    QString commandText_; // the command's own text, while it reads "Cancel picture search"
    QToolButton* cancelButton_ = nullptr;
    // The article of the running search and the picture folder of its collection.
    SearchedArticle searched_;
    std::string searchedLabel_; // "GR 10231"
    PictureSearchResult result_;
    std::filesystem::path searchedFolder_;
    std::uint64_t searchedGeneration_ = 0;
};

} // namespace kv
