/*
 * Shared helpers of the online services: which addresses may be fetched, whether a service host is
 * set, the full service address, and the proxy read from the settings, with a bad port raised as
 * EProxyPortError.
 */
#include "core/online/OnlineService.h"

#include <charconv>

namespace kv {

namespace {
// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
} // namespace

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A host must follow, and no byte may be a control character or a blank.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // The whole address is checked, scheme included, not only the part after it.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

// A host made only of blanks and slashes, such as " / ", counts as none.
bool ServiceHostConfigured(const Settings& s) {
    for (char c : s.OnlineServiceHost)
        if (c != ' ' && c != '/') return true;
    return false;
}

std::string ServiceAddress(const Settings& s, std::string_view path) {
    std::string host = s.OnlineServiceHost.empty() ? std::string(kDefaultServiceHost) : s.OnlineServiceHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(path);
}

ProxySetup ProxyFromSettings(const Settings& s) {
    ProxySetup p;
    // Without a proxy server the port is never read, so a bad port there raises nothing.
    if (s.OnlineProxyServer.empty()) return p;
    const std::string& text = s.OnlineProxyPort;
    unsigned value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be digits: "8080 ", "-1", "" and "70000" all raise EProxyPortError.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value > 65535)
        throw EProxyPortError("'" + text + "' is not a valid integer value");
    p.use = true;
    p.host = s.OnlineProxyServer;
    p.port = static_cast<std::uint16_t>(value);
    p.user = s.OnlineProxyUser;
    p.password = s.OnlineProxyPasswort;
    return p;
}

} // namespace kv
