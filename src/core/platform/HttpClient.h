#pragma once
// How core talks HTTP: one request at a time per call, answered later on the caller's thread.
// Core builds the requests and reads the replies; an adapter (Qt Network) moves the bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url; // only http: and https: addresses are fetched
    std::string userAgent;
    std::string contentType; // for a POST
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // No byte for this long ends the request, and so does the whole request taking longer than
    // the deadline.
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds deadline{120000};
    // At most this many bytes of the reply body are read. Past it the transfer stops: with
    // `cutAtLimit` the reply is delivered with the first bytes (and `cut` set), otherwise it fails.
    std::size_t maxBytes = 64 * 1024;
    bool cutAtLimit = false;
};

struct HttpReply {
    enum class Outcome {
        Ok,            // a 2xx status and the whole body (or its first maxBytes with `cut`)
        Failed,        // connection, TLS, protocol or HTTP status error
        TimedOut,      // idle timeout or deadline
        TooLarge,      // the body passed maxBytes without `cutAtLimit`
        RefusedScheme, // not an http: or https: address
    };
    // What failed, for an outcome Failed.
    enum class Failure {
        Other,
        ConnectionRefused,
        HostNotFound,
        CertificateRefused,     // the server's certificate was not trusted
        SecureConnectionFailed, // TLS failed otherwise
        ConnectionClosed,       // the server closed the connection before answering
        HttpStatus,             // the server answered with an error status
    };
    Outcome outcome = Outcome::Failed;
    Failure failure = Failure::Other;
    int status = 0; // the HTTP status when one came
    std::string body;
    bool cut = false;
    std::string error; // a readable reason, for logs and tests
    bool Ok() const { return outcome == Outcome::Ok; }
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Done = std::function<void(HttpReply)>;
    virtual ~HttpClient() = default;
    // Starts a request. `done` runs exactly once, later, on the caller's thread (never inside
    // Send), unless the request is cancelled first. It may start new requests or destroy the
    // object that owns the client.
    virtual RequestId Send(HttpRequest request, Done done) = 0;
    // Stops a request; its `done` never runs. Unknown or finished ids are ignored.
    virtual void Cancel(RequestId id) = 0;
};

} // namespace kv
