/*
 * Runs one picture search: it posts the article to the search service, parses the reply's picture
 * addresses and fetches them one at a time. The first download whose bytes sniff as a picture and
 * that the setup's decoder accepts is stored under a new name in the picture folder. A single
 * deadline set at Start bounds the reply and every download; Remaining shortens each request's own
 * deadline to what is left. pending_ holds the request in flight, which Cancel and the destructor
 * cancel, and Finish reports the result through the events.
 */
#include "core/online/PictureSearch.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "core/fileio/FileIo.h"
#include "core/online/OnlinePictureNames.h"
#include "core/online/PictureSearchProtocol.h"

namespace kv {

namespace {
void Raise(const std::function<void()>& event) {
    if (event) event();
}

} // namespace

PictureSearch::PictureSearch(HttpClient& http, PictureSearchSetup setup, PictureSearchEvents events)
    : http_(http), setup_(std::move(setup)), events_(std::move(events)) {}

PictureSearch::~PictureSearch() {
    if (pending_) http_.Cancel(pending_);
}

void PictureSearch::Start(std::string id, std::string item, ArticleView article) {
    // A search runs only once; later Start calls, even after it finished, are ignored.
    if (started_) return;
    started_ = running_ = true;
    id_ = std::move(id);
    article_ = article;
    // Set before Remaining is first used, just below.
    endsAt_ = Now() + setup_.limits.searchDeadline;
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = setup_.endpoint;
    r.userAgent = std::string(kProgramUserAgent);
    r.contentType = "application/x-www-form-urlencoded";
    r.body = PictureSearchBody(id_, item);
    r.idleTimeout = setup_.limits.idleTimeout;
    r.deadline = Remaining(setup_.limits.replyDeadline);
    r.maxBytes = setup_.limits.replyBytes;
    // A reply longer than replyBytes is cut and parsed with the cut noted, while an oversized
    // picture is not accepted.
    r.cutAtLimit = true;
    Raise(events_.OnStart);
    pending_ = http_.Send(std::move(r), [this](HttpReply reply) { OnReply(std::move(reply)); });
}

void PictureSearch::OnReply(HttpReply reply) {
    pending_ = 0;
    // A connection, TLS or server error ends the search without "not found".
    if (!reply.Ok()) {
        // A timeout counts as TimedOut only when the whole search's time is spent; a single
        // request timing out earlier reads as the service being unreachable.
        const bool late = reply.outcome == HttpReply::Outcome::TimedOut &&
                          Remaining(setup_.limits.searchDeadline).count() <= 0;
        result_.end = late ? PictureSearchEnd::TimedOut : PictureSearchEnd::ServiceUnreachable;
        result_.reason = FailureReason(reply);
        return Finish();
    }
    PictureSearchReply lines = ParsePictureSearchReply(reply.body, reply.cut);
    if (lines.empty) return NotFound(PictureSearchEnd::NothingFound);
    Raise(events_.OnDownloadStart);
    std::error_code ec;
    // Failures to create the folder are ignored here; the store then fails and reports NotStored.
    std::filesystem::create_directories(setup_.pictureFolder, ec); // errors show when storing
    if (lines.status != "OK" && events_.OnStatus) events_.OnStatus(lines.status);
    addresses_ = std::move(lines.addresses);
    TryNext();
}

void PictureSearch::TryNext() {
    // A server trickling its pictures must not hold the search beyond its time.
    if (Remaining(setup_.limits.searchDeadline).count() <= 0) return NotFound(PictureSearchEnd::TimedOut);
    // Addresses that are not web addresses are skipped without counting against addressesTried:
    // with a limit of 10, three "file:" addresses and twelve web ones lead to at most 10 fetches.
    while (next_ < addresses_.size() && tried_ < setup_.limits.addressesTried) {
        const std::string address = addresses_[next_++];
        if (!IsWebAddress(address)) continue; // file:, qrc: and the like are never fetched
        ++tried_;
        HttpRequest r;
        r.url = address;
        r.userAgent = std::string(kBrowserUserAgent);
        r.idleTimeout = setup_.limits.idleTimeout;
        r.deadline = Remaining(setup_.limits.downloadDeadline);
        r.maxBytes = setup_.limits.pictureBytes;
        r.cutAtLimit = false;
        pending_ = http_.Send(std::move(r),
                              [this, address](HttpReply reply) { OnPicture(address, std::move(reply)); });
        return;
    }
    // A picture that was accepted but could not be stored outranks a plain "no picture delivered".
    if (notStored_) return NotFound(PictureSearchEnd::NotStored);
    NotFound(tried_ > 0 ? PictureSearchEnd::NoPictureDelivered : PictureSearchEnd::NothingFound);
}

void PictureSearch::OnPicture(const std::string& address, HttpReply reply) {
    pending_ = 0;
    if (reply.Ok()) {
        const std::string extension = SniffPictureExtension(reply.body);
        // Without a decoder nothing is accepted, so every address is tried and the search ends
        // without a picture.
        if (!extension.empty() && setup_.decodes && setup_.decodes(reply.body, extension)) {
            localName_ = Store(address, reply.body, extension);
            if (!localName_.empty()) return Finish();
            notStored_ = true;
        }
    }
    TryNext();
}

std::string PictureSearch::Store(const std::string& address, const std::string& bytes,
                                 const std::string& extension) {
    const std::filesystem::path& folder = setup_.pictureFolder;
    const std::string wanted = WithPictureExtension(OnlinePictureName(id_, address), extension);
    // Through the one writer: only a complete file gets a name, and never one a file has already
    // (a name taken meanwhile makes it look again).
    try {
        // Asked again after a name proved taken; attempts numbered 5 and above get no name, so the
        // search stops looking for one.
        std::optional<std::string> name = WriteNewFileAtomically(folder, bytes, [&](int attempt) {
            return attempt < 5 ? FreePictureName(folder, wanted) : std::nullopt;
        });
        return name.value_or(std::string());
    } catch (const EWriteError&) {
        return {};
    }
}

void PictureSearch::Cancel() {
    if (!running_) return;
    if (pending_) http_.Cancel(pending_);
    pending_ = 0;
    result_.end = PictureSearchEnd::Cancelled;
    Finish();
}

// The clock can be supplied through the setup in place of the steady clock.
std::chrono::steady_clock::time_point PictureSearch::Now() const {
    return setup_.now ? setup_.now() : std::chrono::steady_clock::now();
}

// For example, with 100 of 120 seconds spent, a 30-second reply deadline is cut to 20 seconds;
// once the time is up the result is 0.
std::chrono::milliseconds PictureSearch::Remaining(std::chrono::milliseconds limit) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(endsAt_ - Now());
    if (left.count() <= 0) return std::chrono::milliseconds{0};
    return std::min(limit, left);
}

void PictureSearch::NotFound(PictureSearchEnd end) {
    result_.end = end;
    Raise(events_.OnNotFound);
    Finish();
}

void PictureSearch::Finish() {
    running_ = false;
    result_.addressesTried = tried_;
    result_.localName = localName_;
    // A stored picture always ends as Stored, whatever end was set before.
    if (!localName_.empty()) result_.end = PictureSearchEnd::Stored;
    if (events_.OnResult) events_.OnResult(result_);
    // The handler may destroy this search: nothing may touch it afterwards.
    if (!events_.OnFinished) return;
    // The handler and the values it is given are copied to locals first, so the call reads no
    // member of this search.
    const auto finished = events_.OnFinished;
    const std::string name = localName_;
    const ArticleView article = article_;
    finished(name, article);
}

} // namespace kv
