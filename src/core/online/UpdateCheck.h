#pragma once
// The update check: asks the program web service (SOAP operation getRecentVersion) for the
// current versions and tells whether a newer one than this program exists. The envelope is
// written here by hand; reading the SOAP reply is handed in (the ui reads XML with Qt).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/online/OnlineService.h"
#include "core/platform/HttpClient.h"

namespace kv {

// The service's reply: six texts; a missing member is empty.
struct TRecentProgramVersion {
    std::string Version;      // "Version"
    std::string Date;         // "Date"
    std::string Whatsnew;     // "Whatsnew": address of the release's page
    std::string BetaVersion;  // "Beta-Version"
    std::string BetaDate;     // "Beta-Date"
    std::string BetaWhatsnew; // "Beta-Whatsnew"
    bool operator==(const TRecentProgramVersion&) const = default;
};

inline constexpr std::string_view kUpToDate = "This software is up-to-date";
inline constexpr std::string_view kUpdateConnectionError =
    "Unable to connect with service. Please check your internet connection!";
inline constexpr std::string_view kUpdateServerUnreachable = "Unable to connect with update server";
inline constexpr std::string_view kNewerVersionQuestion =
    "A newer program version (%s) found. Do you want to download it?";
inline constexpr std::string_view kBrowserFailed = "Could not start the browser. Sorry!";

// The JSON text (UTF-8) as the record; nothing when it is not a JSON object or a member is
// present but not a string. Texts keep their UTF-8 bytes.
std::optional<TRecentProgramVersion> ParseRecentVersion(std::string_view json);

// The SOAP 1.1 request of getRecentVersion in the namespace "urn:RegisterService", with the
// parameters username, password, Programm and version in this order, values escaped for XML.
std::string GetRecentVersionEnvelope(std::string_view username, std::string_view password,
                                     std::string_view programm, std::string_view version);

// Compares dotted version numbers part by part as whole numbers ("4.0.10" > "4.0.9"; "4.1"
// equals "4.1.0"). Text after the digits of a part does not count. Nothing when either text is
// not a version (empty, or a part without leading digits).
std::optional<int> CompareVersions(std::string_view a, std::string_view b);

struct UpdateOffer {
    std::string version;
    std::string link;
};

// The version to offer: the release, or with `betasWanted` the newer of release and beta, when
// it is newer than `running`. An empty, broken, equal or older version is no offer.
std::optional<UpdateOffer> NewerVersion(const TRecentProgramVersion& r, bool betasWanted,
                                        std::string_view running = kProgramVersion);

// "A newer program version (<version>) found. Do you want to download it?"
std::string NewerVersionQuestion(std::string_view version);

struct UpdateCheckEvents {
    std::function<void()> OnStart;
    std::function<void(const UpdateOffer& offer)> OnNewVersion;
    std::function<void(const std::string& message)> OnUpToDate;
    std::function<void(const std::string& message)> OnError;
};

struct UpdateCheckSetup {
    std::string endpoint; // the full address of the program web service
    OnlineLimits limits;
    // Read when the reply has come: whether beta versions are offered too.
    std::function<bool()> betasWanted;
    // The result string of the SOAP reply, or nothing for a fault or a reply that is no SOAP.
    std::function<std::optional<std::string>(const std::string& xml)> readSoapResult;
};

// One check. Every event runs on the caller's thread from the HTTP client's answer; the last
// one may destroy the check.
class UpdateCheck {
public:
    UpdateCheck(HttpClient& http, UpdateCheckSetup setup, UpdateCheckEvents events);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    void Start();
    bool Running() const { return running_; }

private:
    void OnReply(const HttpReply& reply);

    HttpClient& http_;
    UpdateCheckSetup setup_;
    UpdateCheckEvents events_;
    HttpClient::RequestId pending_ = 0;
    bool running_ = false;
    bool started_ = false;
};

} // namespace kv
