/*
 * Wraps PictureSearch and gives each search a fresh QtHttpClient that uses the proxy from the
 * settings. Start reads the proxy first, so a bad setting throws before the previous search is
 * stopped. Stop and the destructor destroy the search before handing its client to deleteLater.
 */
#include "ui/online/OnlinePictureSearch.h"

#include "ui/article/PictureLoader.h"
#include "ui/platform/QtHttpClient.h"

namespace kv {

OnlinePictureSearch::OnlinePictureSearch(QObject* parent) : QObject(parent) {}

OnlinePictureSearch::~OnlinePictureSearch() {
    Stop();
}

bool OnlinePictureSearch::Running() const {
    return search_ && search_->Running();
}

void OnlinePictureSearch::Stop() {
    // The search goes first because it was built on the client; deleteLater leaves the client's
    // deletion to the event loop.
    search_.reset();
    if (http_) http_->deleteLater();
    http_ = nullptr;
}

void OnlinePictureSearch::Cancel() {
    if (search_) search_->Cancel();
}

void OnlinePictureSearch::Start(const Settings& settings, const std::filesystem::path& pictureFolder,
                                const PictureSearchTexts& texts, ArticleView article,
                                PictureSearchEvents events) {
    const ProxySetup proxy = ProxyFromSettings(settings); // throws before anything starts
    Stop();
    http_ = new QtHttpClient(this);
    http_->SetProxy(proxy);
    PictureSearchSetup setup;
    setup.endpoint = ServiceAddress(settings, kPictureSearchPath);
    setup.pictureFolder = pictureFolder;
    setup.limits = limits;
    // A downloaded file counts as a picture only if it decodes; an exception from the decoder
    // counts as not decoding.
    setup.decodes = [](const std::string& bytes, const std::string& extension) {
        try {
            return !DecodePicture(bytes, extension).isNull();
        } catch (const std::exception&) {
            return false;
        }
    };
    search_ = std::make_unique<PictureSearch>(*http_, std::move(setup), std::move(events));
    search_->Start(texts.id, texts.item, article);
}

} // namespace kv
