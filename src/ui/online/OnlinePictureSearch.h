#pragma once
// Online picture searches for a window. The window keeps one of these; each Start begins a
// search with its own HTTP client (the proxy of the settings) and reports through the events,
// on the window's thread. Destroying the object, or Stop, ends a running search without
// further events. The main window's "Bild suchen" and the edit window's picture buttons use it:
//
//     search_ = new OnlinePictureSearch(this);
//     PictureSearchEvents ev;
//     ev.OnNotFound = [this] { ... };
//     ev.OnFinished = [this](const std::string& name, ArticleView) { ... };
//     search_->Start(settings, pictureFolder, {id, item}, nullptr, ev); // may throw EProxyPortError
#include <QObject>
#include <filesystem>
#include <memory>

#include "core/online/OnlineService.h"
#include "core/online/PictureSearch.h"
#include "core/online/PictureSearchTarget.h"
#include "core/settings/Settings.h"

namespace kv {

class QtHttpClient;

class OnlinePictureSearch : public QObject {
    Q_OBJECT
public:
    explicit OnlinePictureSearch(QObject* parent = nullptr);
    ~OnlinePictureSearch() override;

    // Starts a search (a running one is stopped first). The endpoint comes from the setting
    // "Online_Service_Host"; the picture is stored in `pictureFolder`. Throws EProxyPortError
    // when the proxy port is not a whole number; nothing starts then.
    void Start(const Settings& settings, const std::filesystem::path& pictureFolder,
               const PictureSearchTexts& texts, ArticleView article, PictureSearchEvents events);
    bool Running() const;
    // Ends the running search without further events.
    void Stop();
    // Ends the running search; its OnFinished runs at once, with no name.
    void Cancel();

    // Timeouts and caps of the next search.
    OnlineLimits limits;

private:
    std::unique_ptr<PictureSearch> search_;
    QtHttpClient* http_ = nullptr;
};

} // namespace kv
