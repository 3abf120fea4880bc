#pragma once
// One online picture search: asks the picture-search endpoint for the addresses of pictures of
// an article, downloads the first one that arrives whole and decodes as a picture into the
// picture folder, and reports through events. Every event runs on the caller's thread, from
// the HTTP client's answers; the last one, OnFinished, may destroy the search.
//
//     PictureSearchEvents ev;
//     ev.OnFinished = [](const std::string& name, ArticleView a) { ... };
//     search = std::make_unique<PictureSearch>(http, setup, ev);
//     search->Start(id, item, article);
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/online/OnlineService.h"
#include "core/online/PictureSearchStatus.h"
#include "core/platform/HttpClient.h"
#include "core/records/TDaten.h"

namespace kv {

struct PictureSearchEvents {
    std::function<void()> OnStart;
    std::function<void()> OnDownloadStart;
    std::function<void()> OnNotFound;
    std::function<void(const std::string& status)> OnStatus;
    // How the search ended; raised just before OnFinished.
    std::function<void(const PictureSearchResult& result)> OnResult;
    // The stored name (in the picture folder, without folder), empty when nothing was stored,
    // and the article the search was started for, unchanged.
    std::function<void(const std::string& localName, ArticleView article)> OnFinished;
};

struct PictureSearchSetup {
    std::string endpoint; // the full address of the picture-search endpoint
    std::filesystem::path pictureFolder;
    OnlineLimits limits;
    // Whether the bytes make a picture, read as a file with this extension (".jpg"...).
    std::function<bool(const std::string& bytes, const std::string& extension)> decodes;
    // The clock that bounds the whole search (limits.searchDeadline); the steady clock when empty.
    std::function<std::chrono::steady_clock::time_point()> now;
};

class PictureSearch {
public:
    PictureSearch(HttpClient& http, PictureSearchSetup setup, PictureSearchEvents events);
    ~PictureSearch();
    PictureSearch(const PictureSearch&) = delete;
    PictureSearch& operator=(const PictureSearch&) = delete;

    // `id`: the manufacturer's name; `item`: the article number. Raises OnStart and sends the
    // request. A search runs once.
    void Start(std::string id, std::string item, ArticleView article);
    bool Running() const { return running_; }
    // Stops a running search: its request is cancelled and OnFinished follows at once, with no
    // name. Nothing happens when no search runs.
    void Cancel();

private:
    void OnReply(HttpReply reply);
    void TryNext();
    void OnPicture(const std::string& address, HttpReply reply);
    // Stores a downloaded picture under a free name; the name, or empty when it failed.
    std::string Store(const std::string& address, const std::string& bytes, const std::string& extension);
    // Raises OnNotFound and ends with `end`.
    void NotFound(PictureSearchEnd end);
    void Finish();
    // What is left of the whole search's time, never more than `limit`; zero when it is over.
    std::chrono::milliseconds Remaining(std::chrono::milliseconds limit) const;
    std::chrono::steady_clock::time_point Now() const;

    HttpClient& http_;
    PictureSearchSetup setup_;
    PictureSearchEvents events_;
    std::string id_;
    ArticleView article_ = nullptr;
    std::vector<std::string> addresses_;
    std::size_t next_ = 0;  // the next address to look at
    std::size_t tried_ = 0; // addresses fetched so far
    std::string localName_;
    PictureSearchResult result_;
    bool notStored_ = false; // a picture came that could not be written
    HttpClient::RequestId pending_ = 0;
    std::chrono::steady_clock::time_point endsAt_{};
    bool running_ = false;
    bool started_ = false;
};

} // namespace kv
