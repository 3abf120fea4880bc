/*
 * Asks the program web service for the latest release and beta versions and decides whether to
 * offer one. Start builds a SOAP POST around the hand-written envelope and sends it. OnReply
 * passes the body to the setup's readSoapResult, parses that result string as JSON, and picks an
 * offer with NewerVersion, which compares dotted versions part by part as digit strings. Each
 * reply ends in exactly one of OnError, OnNewVersion or OnUpToDate, as far as a handler is set.
 * The destructor cancels a request that is still out.
 */
#include "core/online/UpdateCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace kv {

namespace {
// Replaces the five XML-special characters so a value cannot break its element; every other byte,
// UTF-8 included, passes unchanged.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The parts' numbers, or nothing when a part has no leading digit.
std::optional<std::vector<std::string_view>> VersionNumbers(std::string_view v) {
    // An empty part, as in "4..1" or "4.", also fails, since it has no digit. The returned views
    // point into `v`.
    if (v.empty()) return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = v.find('.', start);
        std::string_view part =
            v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Only the leading digits count: "10rc2" gives "10".
        std::size_t n = 0;
        while (n < part.size() && part[n] >= '0' && part[n] <= '9') ++n;
        if (n == 0) return std::nullopt;
        std::string_view digits = part.substr(0, n);
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        parts.push_back(digits);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

int CompareNumbers(std::string_view a, std::string_view b) {
    // Without leading zeros, a longer digit string is the larger number: "10" against "9" gives 1.
    // No integer conversion takes place, so long digit runs cannot overflow.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
} // namespace

std::optional<TRecentProgramVersion> ParseRecentVersion(std::string_view json) {
    // Parsing with exceptions turned off: malformed text yields a discarded value instead of
    // throwing.
    const nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    TRecentProgramVersion r;
    // Each key maps to the member it fills; a missing key leaves the member empty.
    const std::pair<const char*, std::string TRecentProgramVersion::*> members[] = {
        {"Version", &TRecentProgramVersion::Version},
        {"Date", &TRecentProgramVersion::Date},
        {"Whatsnew", &TRecentProgramVersion::Whatsnew},
        {"Beta-Version", &TRecentProgramVersion::BetaVersion},
        {"Beta-Date", &TRecentProgramVersion::BetaDate},
        {"Beta-Whatsnew", &TRecentProgramVersion::BetaWhatsnew},
    };
    for (const auto& [key, field] : members) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // One member of the wrong type, such as "Version": 4, rejects the whole reply rather than
        // being skipped.
        if (!it->is_string()) return std::nullopt;
        r.*field = it->get<std::string>();
    }
    return r;
}

std::string GetRecentVersionEnvelope(std::string_view username, std::string_view password,
                                     std::string_view programm, std::string_view version) {
    std::string x;
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
         " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:ns1=\"urn:RegisterService\""
         " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";
    x += "<SOAP-ENV:Body><ns1:getRecentVersion>";
    const std::pair<const char*, std::string_view> params[] = {
        {"username", username}, {"password", password}, {"Programm", programm}, {"version", version}};
    // Each parameter becomes an element typed xsd:string, in the order of `params`.
    for (const auto& [name, value] : params)
        x += std::string("<") + name + " xsi:type=\"xsd:string\">" + XmlEscaped(value) + "</" + name + ">";
    x += "</ns1:getRecentVersion></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
    return x;
}

std::optional<int> CompareVersions(std::string_view a, std::string_view b) {
    const auto pa = VersionNumbers(a);
    const auto pb = VersionNumbers(b);
    if (!pa || !pb) return std::nullopt;
    // The shorter version is padded with "0" parts, so "4.1" against "4.1.0" gives 0, while
    // "4.0.10" against "4.0.9" gives 1 at the third part.
    const std::size_t n = std::max(pa->size(), pb->size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view x = i < pa->size() ? (*pa)[i] : std::string_view("0");
        const std::string_view y = i < pb->size() ? (*pb)[i] : std::string_view("0");
        // The first part that differs decides.
        if (int c = CompareNumbers(x, y)) return c;
    }
    return 0;
}

std::optional<UpdateOffer> NewerVersion(const TRecentProgramVersion& r, bool betasWanted,
                                        std::string_view running) {
    std::optional<UpdateOffer> best;
    // A candidate must beat `running` and any earlier best. A broken version is skipped, and a
    // beta equal to the release loses to it. With running 4.0, release 4.1 and beta 4.2, the beta
    // is offered with its BetaWhatsnew link.
    auto consider = [&](const std::string& version, const std::string& link) {
        const std::optional<int> c = CompareVersions(version, running);
        if (!c || *c <= 0) return;
        if (best) {
            const std::optional<int> d = CompareVersions(version, best->version);
            if (!d || *d <= 0) return;
        }
        best = UpdateOffer{version, link};
    };
    consider(r.Version, r.Whatsnew);
    if (betasWanted) consider(r.BetaVersion, r.BetaWhatsnew);
    return best;
}

std::string NewerVersionQuestion(std::string_view version) {
    std::string q(kNewerVersionQuestion);
    // Only the first "%s" is replaced; the question text holds exactly one.
    q.replace(q.find("%s"), 2, version);
    return q;
}

UpdateCheck::UpdateCheck(HttpClient& http, UpdateCheckSetup setup, UpdateCheckEvents events)
    : http_(http), setup_(std::move(setup)), events_(std::move(events)) {}

UpdateCheck::~UpdateCheck() {
    // The pending request's callback captures `this`, so it is cancelled here.
    if (pending_) http_.Cancel(pending_);
}

void UpdateCheck::Start() {
    // A second Start does nothing, even after the check has ended.
    if (started_) return;
    started_ = running_ = true;
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = setup_.endpoint;
    r.userAgent = std::string(kProgramUserAgent);
    r.contentType = "text/xml; charset=utf-8";
    r.headers.emplace_back("SOAPAction", "\"urn:RegisterService#getRecentVersion\"");
    // Who asks is left open by the service; nothing about the user is sent.
    r.body = GetRecentVersionEnvelope("", "", "KVRolvenda", kProgramVersion);
    r.idleTimeout = setup_.limits.idleTimeout;
    r.deadline = setup_.limits.replyDeadline;
    r.maxBytes = setup_.limits.replyBytes;
    r.cutAtLimit = false;
    if (events_.OnStart) events_.OnStart();
    // The reply callback captures `this`; the destructor's cancel covers an object destroyed
    // before the reply comes.
    pending_ = http_.Send(std::move(r), [this](HttpReply reply) { OnReply(reply); });
}

void UpdateCheck::OnReply(const HttpReply& reply) {
    // Cleared before any event: a handler sees Running() false, and a check destroyed in a handler
    // has no request left to cancel.
    pending_ = 0;
    running_ = false;
    std::optional<TRecentProgramVersion> record;
    // A failed reply, a missing readSoapResult, a SOAP fault and bad JSON all end in the same
    // connection error.
    if (reply.Ok() && setup_.readSoapResult)
        if (std::optional<std::string> result = setup_.readSoapResult(reply.body))
            record = ParseRecentVersion(*result);
    // Each handler may destroy this check: it is called last, from copies.
    if (!record) {
        if (const auto onError = events_.OnError) onError(std::string(kUpdateConnectionError));
        return;
    }
    // The beta choice is read only now, when the reply comes; an empty function means no betas.
    const bool betas = setup_.betasWanted && setup_.betasWanted();
    if (std::optional<UpdateOffer> offer = NewerVersion(*record, betas)) {
        if (const auto onNew = events_.OnNewVersion) onNew(*offer);
    } else if (const auto onUpToDate = events_.OnUpToDate) {
        onUpToDate(std::string(kUpToDate));
    }
}

} // namespace kv
