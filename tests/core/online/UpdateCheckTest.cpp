// The update check's reply, version comparison, offer and run; the proxy from the settings.
#include <gtest/gtest.h>

#include "core/online/FakeHttp.h"
#include "core/online/OnlineService.h"
#include "core/online/UpdateCheck.h"

using namespace kv;
using kv::test::FakeHttp;

// Unknown members such as "Other" are ignored even when they are not strings. The beta members use
// hyphenated keys.
TEST(UpdateReply, ReadsTheSixMembersAndFailsOnWrongTypes) {
    const auto full = ParseRecentVersion(
        R"({"Version":"4.1.0","Date":"2026-01-02","Whatsnew":"https://k.example/new",)"
        R"("Beta-Version":"4.2.0b","Beta-Date":"d","Beta-Whatsnew":"https://k.example/beta","Other":7})");
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (TRecentProgramVersion{"4.1.0", "2026-01-02", "https://k.example/new", "4.2.0b", "d",
                                            "https://k.example/beta"}));

    // Any member left out reads as an empty string.
    const auto partial = ParseRecentVersion(R"({"Version":"4.0.0"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Version, "4.0.0");
    EXPECT_EQ(partial->BetaVersion, ""); // missing counts as empty

    // Each of these gives no result: a member of the wrong type (number, null), a top level that
    // is not an object, empty text, cut-off JSON and plain text.
    for (const char* broken : {R"({"Version":4.1})", R"({"Whatsnew":null})", R"(["4.1.0"])", R"("4.1.0")", "",
                               "{\"Version\":\"4.1", "not json"})
        EXPECT_FALSE(ParseRecentVersion(broken)) << broken;
}

// Components compare as numbers, so 10 beats 9. Missing trailing components count as 0, leading
// zeros vanish, and letters after a component's digits are ignored, so 4.1.0b2 equals 4.1.0. A
// component too long for any integer still compares larger. Empty text, text with no digits and an
// empty component give no result.
TEST(UpdateVersions, CompareDottedNumbers) {
    const struct {
        const char* a;
        const char* b;
        std::optional<int> result;
    } cases[] = {
        {"4.0.1", "4.0.0", 1},
        {"4.0.0", "4.0.0", 0},
        {"3.9.9", "4.0.0", -1},
        {"4.0.10", "4.0.9", 1},
        {"4.1", "4.1.0", 0},
        {"4.0.0.1", "4.0", 1},
        {"04.00.00", "4.0.0", 0},
        {"4.1.0b2", "4.1.0", 0},
        {"99999999999999999999.0", "4.0", 1},
        {"", "4.0.0", std::nullopt},
        {"beta", "4.0.0", std::nullopt},
        {"4..0", "4.0.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

// Equal releases are not offered, so the cases treat the running version as 4.0.0. The beta counts
// only when betas are wanted, and when both are newer the higher one wins.
TEST(UpdateVersions, OffersOnlyANewerVersion) {
    const struct {
        const char* what;
        TRecentProgramVersion r;
        bool betas;
        std::optional<std::string> offered;
    } cases[] = {
        {"newer release", {"4.1.0", "", "https://r", "", "", ""}, false, "4.1.0"},
        {"equal release", {"4.0.0", "", "https://r", "", "", ""}, false, std::nullopt},
        {"older release", {"3.9.0", "", "https://r", "", "", ""}, false, std::nullopt},
        {"empty release", {"", "", "https://r", "", "", ""}, false, std::nullopt},
        {"beta not wanted", {"4.0.0", "", "", "4.5.0", "", "https://b"}, false, std::nullopt},
        {"beta wanted", {"4.0.0", "", "", "4.5.0", "", "https://b"}, true, "4.5.0"},
        {"empty beta wanted", {"4.0.0", "", "", "", "", ""}, true, std::nullopt},
        {"release newer than beta", {"4.6.0", "", "https://r", "4.5.0", "", "https://b"}, true, "4.6.0"},
    };
    for (const auto& c : cases) {
        const auto offer = NewerVersion(c.r, c.betas);
        EXPECT_EQ(offer ? std::optional<std::string>(offer->version) : std::nullopt, c.offered) << c.what;
        if (offer) {
            // The link is the Whatsnew that belongs to the offered version.
            EXPECT_EQ(offer->link, offer->version == c.r.Version ? c.r.Whatsnew : c.r.BetaWhatsnew) << c.what;
        }
    }
    EXPECT_EQ(NewerVersionQuestion("4.1.0"),
              "A newer program version (4.1.0) found. Do you want to download it?");
}

// User name and password are XML-escaped, and the four parameters must follow the operation
// element in this order.
TEST(UpdateRequest, EnvelopeCarriesTheFourParametersInOrder) {
    const std::string e = GetRecentVersionEnvelope("a<b", "p&q", "KVRolvenda", "4.0.0");
    EXPECT_NE(e.find("xmlns:ns1=\"urn:RegisterService\""), std::string::npos);
    const std::size_t op = e.find("<ns1:getRecentVersion>");
    const std::size_t u = e.find("<username xsi:type=\"xsd:string\">a&lt;b</username>");
    const std::size_t p = e.find("<password xsi:type=\"xsd:string\">p&amp;q</password>");
    const std::size_t g = e.find("<Programm xsi:type=\"xsd:string\">KVRolvenda</Programm>");
    const std::size_t v = e.find("<version xsi:type=\"xsd:string\">4.0.0</version>");
    ASSERT_NE(op, std::string::npos);
    ASSERT_NE(v, std::string::npos);
    EXPECT_TRUE(op < u && u < p && p < g && g < v);
}

// The check learns whether betas are wanted through a callback. The "beta read after the reply"
// case shows it asks only when the reply arrives.
TEST(UpdateCheckRun, EventsFollowTheReply) {
    const std::string endpoint = "https://svc.example/webservices/programmservices";
    const struct {
        const char* what;
        HttpReply reply;
        bool betas;
        std::string outcome;
    } cases[] = {
        {"newer", FakeHttp::Ok(R"({"Version":"4.0.1","Whatsnew":"https://r"})"), false, "new 4.0.1"},
        {"equal", FakeHttp::Ok(R"({"Version":"4.0.0","Beta-Version":"4.1.0"})"), false,
         "uptodate This software is up-to-date"},
        {"beta read after the reply", FakeHttp::Ok(R"({"Version":"4.0.0","Beta-Version":"4.1.0"})"), true,
         "new 4.1.0"},
        {"number", FakeHttp::Ok(R"({"Version":4})"), false,
         "error Unable to connect with service. Please check your internet connection!"},
        {"no soap", FakeHttp::Ok("FAULT"), false,
         "error Unable to connect with service. Please check your internet connection!"},
        {"no connection", FakeHttp::Fail(), false,
         "error Unable to connect with service. Please check your internet connection!"},
    };
    for (const auto& c : cases) {
        FakeHttp http;
        http.replies[endpoint] = c.reply;
        std::vector<std::string> seen;
        bool betas = false;
        UpdateCheckSetup setup;
        setup.endpoint = endpoint;
        setup.betasWanted = [&] { return betas; };
        // The fake service answers with the bare JSON; "FAULT" stands for a SOAP fault.
        setup.readSoapResult = [](const std::string& xml) -> std::optional<std::string> {
            // A fault gives no result; any other text passes through as the JSON result.
            if (xml == "FAULT") return std::nullopt;
            return xml;
        };
        UpdateCheckEvents ev;
        ev.OnStart = [&] { seen.push_back("start"); };
        ev.OnNewVersion = [&](const UpdateOffer& o) { seen.push_back("new " + o.version); };
        ev.OnUpToDate = [&](const std::string& m) { seen.push_back("uptodate " + m); };
        ev.OnError = [&](const std::string& m) { seen.push_back("error " + m); };
        UpdateCheck check(http, setup, ev);
        check.Start();
        // Set after Start and before Run, so only a read at reply time sees the case's value.
        betas = c.betas;
        http.Run();
        // A wrong JSON type, a SOAP fault and a failed connection all end in the same error
        // message.
        EXPECT_EQ(seen, (std::vector<std::string>{"start", c.outcome})) << c.what;
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(http.sent[0].contentType, "text/xml; charset=utf-8");
        EXPECT_NE(http.sent[0].body.find("<Programm xsi:type=\"xsd:string\">KVRolvenda</Programm>"),
                  std::string::npos);
    }
}

TEST(OnlineSettings, ProxyAndServiceAddress) {
    Settings s;
    s.OnlineProxyPort = "abc";
    // Without a server name no proxy is used, and the unreadable port does not throw.
    EXPECT_FALSE(ProxyFromSettings(s).use); // no host: no proxy, whatever the port says

    s.OnlineProxyServer = "proxy.local";
    s.OnlineProxyPort = "3128";
    s.OnlineProxyUser = "u";
    s.OnlineProxyPasswort = "pw";
    const ProxySetup p = ProxyFromSettings(s);
    EXPECT_TRUE(p.use);
    EXPECT_EQ(p.host, "proxy.local");
    EXPECT_EQ(p.port, 3128);
    EXPECT_EQ(p.password, "pw");

    // The port must be plain decimal digits within range. Empty text, letters, trailing
    // characters, a sign, a leading space and 70000 each throw EProxyPortError, which quotes the
    // text.
    for (const char* bad : {"abc", "", "80x", "-1", "70000", " 80"}) {
        s.OnlineProxyPort = bad;
        try {
            ProxyFromSettings(s);
            ADD_FAILURE() << bad;
        } catch (const EProxyPortError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
        }
    }

    // With no service host set, the built-in address is used. A host made only of spaces and
    // slashes counts as unset.
    EXPECT_EQ(ServiceAddress(s, kPictureSearchPath),
              "https://services.kovantis.example/secure/webservices/products/kvrolvenda/getpicurls.php");
    EXPECT_FALSE(ServiceHostConfigured(s));
    s.OnlineServiceHost = " / ";
    EXPECT_FALSE(ServiceHostConfigured(s));
    s.OnlineServiceHost = "http://127.0.0.1:8080/";
    EXPECT_TRUE(ServiceHostConfigured(s));
    // The configured host's trailing slash and the path are joined without a doubled slash.
    EXPECT_EQ(ServiceAddress(s, kProgramServicesPath), "http://127.0.0.1:8080/webservices/programmservices");

    // Only http and https addresses, in any letter case, with a non-empty host are accepted. Other
    // schemes, a missing host, scheme-relative or bare names, and a space anywhere are refused.
    for (const char* ok : {"https://a.example/x.jpg", "HTTP://a/b", "http://127.0.0.1:5/"})
        EXPECT_TRUE(IsWebAddress(ok)) << ok;
    for (const char* no : {"file:///etc/passwd", "qrc:/a.png", "ftp://a/b", "https://", "http:///x", "//a/b",
                           "a.jpg", "https://a.example/x y.jpg", "javascript:alert(1)", ""})
        EXPECT_FALSE(IsWebAddress(no)) << no;
}
