#pragma once
// What both online services share: where the maker's services live, which addresses may be
// fetched, the proxy from the settings, the program's identity and the limits of a request.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/settings/Settings.h"

namespace kv {

// The services' host when the setting "Online_Service_Host" is absent or empty: a reserved
// example domain, so that nothing is sent anywhere until a real host is configured.
inline constexpr std::string_view kDefaultServiceHost = "https://services.kovantis.example";
inline constexpr std::string_view kPictureSearchPath =
    "/secure/webservices/products/kvrolvenda/getpicurls.php";
inline constexpr std::string_view kProgramServicesPath = "/webservices/programmservices";
inline constexpr std::string_view kProgramVersion = "4.0.0";
inline constexpr std::string_view kProgramUserAgent = "KV Rolvenda/4.0.0";
inline constexpr std::string_view kBrowserUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko";

// True for http: and https: addresses with a host (scheme compared ignoring case). Everything
// else (file:, qrc:, data:, ftp:, relative names) is never fetched nor handed to the shell.
bool IsWebAddress(std::string_view address);

// True when "Online_Service_Host" names a host. The default's reserved domain never answers, so
// the quiet check at start-up is left out until a real host is set (asking by hand still tells).
bool ServiceHostConfigured(const Settings& s);

// The setting's host (or the default) without trailing slashes, followed by `path`.
std::string ServiceAddress(const Settings& s, std::string_view path);

struct ProxySetup {
    bool use = false;
    std::string host;
    std::uint16_t port = 0;
    std::string user;
    std::string password;
};

// Raised when the proxy port is not a whole number from 0 to 65535.
class EProxyPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No proxy when "Online_Proxy" is empty, whatever the port says; otherwise host, port (a whole
// number, else EProxyPortError "'<text>' is not a valid integer value"), user and password.
ProxySetup ProxyFromSettings(const Settings& s);

// Timeouts and size caps of the requests.
struct OnlineLimits {
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds replyDeadline{30000};     // search and update replies
    std::chrono::milliseconds downloadDeadline{120000}; // one picture
    std::size_t replyBytes = 64 * 1024;                 // search and update replies
    std::size_t pictureBytes = 20 * 1024 * 1024;        // one picture
    std::size_t addressesTried = 10;                    // picture addresses of one reply
    // One whole picture search, the reply and every download together: however slowly a server
    // trickles its bytes, the search ends after this long.
    std::chrono::milliseconds searchDeadline{120000};
};

} // namespace kv
