/*
 * Turns HTTP reply outcomes and search endings into short status texts. FailureReason looks at the
 * outcome first, and at the failure kind only when the outcome is Failed. PictureSearchStatusText
 * picks one sentence for each ending, filling in the article, the count of addresses tried or the
 * reason.
 */
#include "core/online/PictureSearchStatus.h"

namespace kv {

std::string FailureReason(const HttpReply& reply) {
    // Ok gives an empty text. TimedOut, TooLarge and RefusedScheme are described by the outcome
    // alone, so their `failure` is never read.
    switch (reply.outcome) {
    case HttpReply::Outcome::Ok:
        return {};
    case HttpReply::Outcome::TimedOut:
        return "no answer in time";
    case HttpReply::Outcome::TooLarge:
        return "the answer is too large";
    case HttpReply::Outcome::RefusedScheme:
        return "not a web address";
    case HttpReply::Outcome::Failed:
        break;
    }
    // Reached only for Failed; Other, and any value not listed, falls through to "network error".
    switch (reply.failure) {
    case HttpReply::Failure::ConnectionRefused:
        return "connection refused";
    case HttpReply::Failure::HostNotFound:
        return "host not found";
    case HttpReply::Failure::CertificateRefused:
        return "certificate not trusted";
    case HttpReply::Failure::SecureConnectionFailed:
        return "secure connection failed";
    case HttpReply::Failure::ConnectionClosed:
        return "connection closed by the server";
    case HttpReply::Failure::HttpStatus:
        // The HTTP status code goes into the text: 404 gives "the server answered 404".
        return "the server answered " + std::to_string(reply.status);
    case HttpReply::Failure::Other:
        break;
    }
    return "network error";
}

std::string PictureSearchStatusText(const PictureSearchResult& result, const std::string& article) {
    switch (result.end) {
    case PictureSearchEnd::Stored:
        return "Picture stored for " + article;
    case PictureSearchEnd::NothingFound:
        return "No picture found";
    case PictureSearchEnd::NoPictureDelivered:
        // One address takes the singular wording; an addressesTried of 3 gives "none of the 3
        // addresses found gives a picture".
        if (result.addressesTried == 1) return "No picture found: the address found gives no picture";
        return "No picture found: none of the " + std::to_string(result.addressesTried) +
               " addresses found gives a picture";
    case PictureSearchEnd::ServiceUnreachable:
        // An empty reason falls back to the same words FailureReason uses for an unknown failure.
        return "Picture service not reachable: " +
               (result.reason.empty() ? std::string("network error") : result.reason);
    case PictureSearchEnd::TimedOut:
        return "Picture search stopped: it took too long";
    case PictureSearchEnd::NotStored:
        return "Picture found but not stored: the picture folder cannot be written";
    case PictureSearchEnd::Cancelled:
        return "Picture search cancelled";
    }
    // Reached only for a value outside the listed members; the empty text then shows nothing.
    return {};
}

} // namespace kv
