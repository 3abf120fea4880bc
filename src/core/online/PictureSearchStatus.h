#pragma once
// How a picture search ended, and the one line the status bar shows for it: what was stored,
// that nothing was found, or why the picture service could not be asked.
#include <cstddef>
#include <string>

#include "core/platform/HttpClient.h"

namespace kv {

enum class PictureSearchEnd {
    Stored,             // a picture was stored in the picture folder
    NothingFound,       // the service knows no picture of the article
    NoPictureDelivered, // the service named addresses, but none gave a picture
    ServiceUnreachable, // the service gave no answer; `reason` says why
    TimedOut,           // the whole search ran out of time
    NotStored,          // a picture came but could not be written into the picture folder
    Cancelled,          // the user stopped it
};

struct PictureSearchResult {
    PictureSearchEnd end = PictureSearchEnd::NothingFound;
    std::string reason;             // for ServiceUnreachable
    std::size_t addressesTried = 0; // picture addresses fetched
    std::string localName;          // for Stored: the file's name in the picture folder
};

// Why a request failed, in a few words ("certificate not trusted", "connection refused").
std::string FailureReason(const HttpReply& reply);

// The status bar's line for a search for `article` (the article's manufacturer and number,
// "GR 10231"): "Picture stored for GR 10231", "No picture found", "Picture service not
// reachable: certificate not trusted"...
std::string PictureSearchStatusText(const PictureSearchResult& result, const std::string& article);

// What the main window says when a stored picture does not go into an article.
inline constexpr const char* kPictureNotEnteredBothSet =
    "; both picture fields are in use, so it was not entered";
inline constexpr const char* kPictureDroppedArticleGone =
    "Picture not kept: the article is no longer in the collection";
inline constexpr const char* kPictureDroppedCollectionMoved =
    "Picture not kept: the collection was saved under another name meanwhile";
inline constexpr const char* kPictureDroppedCollectionReplaced =
    "Picture not kept: another collection was opened meanwhile";

} // namespace kv
