// One picture search against a scripted HTTP client: the request, the order of the events, the
// addresses tried, and what lands in the picture folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/online/FakeHttp.h"
#include "core/online/PictureSearch.h"
#include "core/online/PictureSearchStatus.h"
#include "core/support/TempDir.h"

using namespace kv;
using kv::test::FakeHttp;
namespace fs = std::filesystem;

namespace {
// The fake client answers only addresses that have a scripted reply; every search request goes to
// this one.
const std::string kEndpoint = "https://svc.example/getpicurls.php";
// kPng and kBrokenPng share the same eight leading bytes, so only the decode check set in Start,
// which accepts bytes containing "good", tells them apart.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "good picture";
const std::string kBrokenPng = std::string("\x89PNG\r\n\x1A\n", 8) + "broken";

// Reads in binary so the stored bytes compare exactly with the scripted reply.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds one search and everything it touches: the callbacks set in Start write into events,
// stored, handedBack and result, which the tests then check.
struct SearchRun {
    test::TempDir dir;
    FakeHttp http;
    std::vector<std::string> events;
    std::string stored;
    ArticleView handedBack = nullptr;
    PictureSearchResult result;
    std::unique_ptr<PictureSearch> search;

    // The folder is not created here. The first test still expects the search to store into it,
    // and the last test puts a plain file at this path so that writing fails.
    fs::path Folder() const { return dir.path() / "Loks"; }

    // http.Run delivers every scripted reply, and each reply may start the next request, so the
    // search has finished by the time Start returns. addressesTried caps how many picture
    // addresses get a download.
    void Start(ArticleHandle article = nullptr, std::size_t addressesTried = 10) {
        PictureSearchSetup setup;
        setup.endpoint = kEndpoint;
        setup.pictureFolder = Folder();
        setup.limits.addressesTried = addressesTried;
        // The decode check ignores its second argument and accepts any bytes that contain "good".
        setup.decodes = [](const std::string& bytes, const std::string&) {
            return bytes.find("good") != std::string::npos;
        };
        PictureSearchEvents ev;
        ev.OnStart = [this] { events.push_back("start"); };
        ev.OnDownloadStart = [this] { events.push_back("download"); };
        ev.OnNotFound = [this] { events.push_back("notfound"); };
        ev.OnStatus = [this](const std::string& s) { events.push_back("status " + s); };
        // Kept for TellsHowItEnded, which turns it into a status text.
        ev.OnResult = [this](const PictureSearchResult& how) { result = how; };
        ev.OnFinished = [this](const std::string& name, ArticleView a) {
            events.push_back("finished");
            stored = name;
            handedBack = a;
        };
        // http is declared before search, so the search is destroyed first and can still cancel
        // its request through the client, as DestroyingARunningSearchCancelsItsRequestSilently
        // expects.
        search = std::make_unique<PictureSearch>(http, std::move(setup), std::move(ev));
        search->Start("M\xE4rklin", "BR 123", article);
        http.Run();
    }
    // The error_code overload turns a missing folder into an empty list instead of an exception.
    // Sorting makes the comparison independent of directory order.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Folder(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
} // namespace

// Reply lines may end in CRLF. The first address has no scripted reply, so its download fails and
// the second address is tried, which makes three requests in all.
TEST(PictureSearch, SendsTheFormAndStoresTheSecondPictureWhenTheFirstFails) {
    SearchRun r;
    r.http.replies[kEndpoint] =
        FakeHttp::Ok("OK\r\nhttps://p.example/a/1.jpg\r\nhttps://p.example/b/2.png\r\n");
    r.http.replies["https://p.example/b/2.png"] = FakeHttp::Ok(kPng);
    TDaten article;
    r.Start(&article);

    ASSERT_EQ(r.http.sent.size(), 3u);
    const HttpRequest& q = r.http.sent[0];
    EXPECT_EQ(q.method, HttpRequest::Method::Post);
    EXPECT_EQ(q.url, kEndpoint);
    EXPECT_EQ(q.userAgent, "KV Rolvenda/4.0.0");
    EXPECT_EQ(q.contentType, "application/x-www-form-urlencoded");
    // The id's ä travels as the single byte %E4 and a space as '+'. Digits are percent-encoded
    // too, so 123 becomes %31%32%33 and the version 4000 becomes %34%30%30%30. Every pair, the
    // last included, ends with '&'.
    EXPECT_EQ(q.body, "id=M%E4rklin&item=BR+%31%32%33&version=%34%30%30%30&program=RV&");
    // The search reply is requested with cutAtLimit set; the picture downloads checked below are
    // requested without it.
    EXPECT_TRUE(q.cutAtLimit);
    EXPECT_EQ(r.http.sent[1].url, "https://p.example/a/1.jpg");
    EXPECT_EQ(r.http.sent[2].method, HttpRequest::Method::Get);
    EXPECT_EQ(r.http.sent[2].userAgent, "Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko");
    EXPECT_FALSE(r.http.sent[2].cutAtLimit);

    // "download" comes once, before the first picture request, not once per address. An OK status
    // adds no status event.
    EXPECT_EQ(r.events, (std::vector<std::string>{"start", "download", "finished"}));
    // The name is inet_, then the id with ä written as ae, an underscore, and the base name and
    // extension of the address that delivered: .../b/2.png gives _2.png.
    EXPECT_EQ(r.stored, "inet_Maerklin_2.png");
    EXPECT_EQ(r.handedBack, &article);
    EXPECT_EQ(Read(r.Folder() / "inet_Maerklin_2.png"), kPng);
    EXPECT_EQ(r.FilesInFolder(), std::vector<std::string>{"inet_Maerklin_2.png"}); // no temporary file left
    EXPECT_FALSE(r.search->Running());
}

// Each case gets a fresh run. 1.jpg is always scripted good, so it is reached only when the reply
// lists it.
TEST(PictureSearch, OutcomesOfTheReply) {
    const struct {
        const char* what;
        HttpReply reply;
        std::vector<std::string> events;
    } cases[] = {
        {"empty reply", FakeHttp::Ok(""), {"start", "notfound", "finished"}},
        // Connection and server problems end without "not found".
        {"connection failed", FakeHttp::Fail(), {"start", "finished"}},
        {"timed out", FakeHttp::Fail(HttpReply::Outcome::TimedOut), {"start", "finished"}},
        // A status other than OK is reported and the addresses are still tried.
        {"status",
         FakeHttp::Ok("LIMIT\nhttps://p.example/1.jpg\n"),
         {"start", "download", "status LIMIT", "finished"}},
        {"no address works",
         FakeHttp::Ok("OK\nhttps://p.example/missing.jpg\n"),
         {"start", "download", "notfound", "finished"}},
    };
    for (const auto& c : cases) {
        SearchRun r;
        r.http.replies[kEndpoint] = c.reply;
        r.http.replies["https://p.example/1.jpg"] = FakeHttp::Ok(kPng);
        r.Start();
        // In the status case the status event follows the download event, and the listed picture
        // is stored, so that case has no notfound.
        EXPECT_EQ(r.events, c.events) << c.what;
    }
}

// Addresses that are not web addresses (file:, qrc:, relative) are dropped without a request.
// Every web address is fetched in order until one is kept.
TEST(PictureSearch, OnlyWebAddressesAndOnlyPicturesAreKept) {
    SearchRun r;
    r.http.replies[kEndpoint] =
        FakeHttp::Ok("OK\nfile:///etc/passwd\nqrc:/x.png\n/relative.png\nhttps://p.example/page.html\n"
                     "https://p.example/broken.png\nhttps://p.example/big.jpg\nhttps://p.example/ok.png\n");
    // Its body contains "good", so the decode check would accept it. It is still not kept, so
    // keeping a download takes more than that check's yes.
    r.http.replies["https://p.example/page.html"] = FakeHttp::Ok("<html>good</html>");
    r.http.replies["https://p.example/broken.png"] = FakeHttp::Ok(kBrokenPng);
    // A download over the size limit fails as TooLarge, and the next address is tried.
    r.http.replies["https://p.example/big.jpg"] = FakeHttp::Fail(HttpReply::Outcome::TooLarge);
    r.http.replies["https://p.example/ok.png"] = FakeHttp::Ok(kPng);
    r.Start();
    std::vector<std::string> fetched;
    // Index 0 is the search request itself; the rest are downloads.
    for (std::size_t i = 1; i < r.http.sent.size(); ++i) fetched.push_back(r.http.sent[i].url);
    EXPECT_EQ(fetched,
              (std::vector<std::string>{"https://p.example/page.html", "https://p.example/broken.png",
                                        "https://p.example/big.jpg", "https://p.example/ok.png"}));
    EXPECT_EQ(r.stored, "inet_Maerklin_ok.png");
    EXPECT_EQ(r.FilesInFolder(), std::vector<std::string>{"inet_Maerklin_ok.png"});
}

// Only the fifth address, 4.jpg, would deliver a picture. With a cap of 3, the search gives up
// after 0, 1 and 2, none of them scripted, and finishes with an empty name.
TEST(PictureSearch, TriesAtMostTheAllowedNumberOfAddresses) {
    SearchRun r;
    std::string reply = "OK\n";
    for (int i = 0; i < 5; ++i) reply += "https://p.example/" + std::to_string(i) + ".jpg\n";
    r.http.replies[kEndpoint] = FakeHttp::Ok(reply);
    r.http.replies["https://p.example/4.jpg"] = FakeHttp::Ok(kPng);
    r.Start(nullptr, 3);
    EXPECT_EQ(r.http.sent.size(), 4u); // the search and three addresses
    EXPECT_EQ(r.events.back(), "finished");
    EXPECT_EQ(r.stored, "");
}

// A file already holding the wanted name is left alone; the new picture gets _1 inserted before
// the extension.
TEST(PictureSearch, NeverReplacesAPictureOfTheFolder) {
    SearchRun r;
    fs::create_directories(r.Folder());
    std::ofstream(r.Folder() / "inet_Maerklin_2.png") << "mine";
    r.http.replies[kEndpoint] = FakeHttp::Ok("OK\nhttps://p.example/2.png\n");
    r.http.replies["https://p.example/2.png"] = FakeHttp::Ok(kPng);
    r.Start();
    EXPECT_EQ(r.stored, "inet_Maerklin_2_1.png");
    EXPECT_EQ(Read(r.Folder() / "inet_Maerklin_2.png"), "mine");
    EXPECT_EQ(Read(r.Folder() / "inet_Maerklin_2_1.png"), kPng);
}

// The search is destroyed while its request is still waiting, so the folder "/nonexistent" is
// never used.
TEST(PictureSearch, DestroyingARunningSearchCancelsItsRequestSilently) {
    FakeHttp http;
    bool finished = false;
    PictureSearchEvents ev;
    ev.OnFinished = [&](const std::string&, ArticleView) { finished = true; };
    {
        PictureSearch s(http, PictureSearchSetup{kEndpoint, "/nonexistent", {}, {}, {}}, ev);
        s.Start("R", "1", nullptr);
        EXPECT_TRUE(s.Running());
    }
    // Destruction cancelled the one open request. Running the client afterwards delivers nothing
    // to the destroyed search, and OnFinished never fires.
    EXPECT_EQ(http.cancelled.size(), 1u);
    http.Run();
    EXPECT_FALSE(finished);
}

// Worked numbers: the search request has its own 30 s deadline. The first download, sent at 0 s,
// gets the whole 120 s. Each failure then costs 50 s, so the next downloads get 120 − 50 = 70 s
// and 120 − 100 = 20 s. At 150 s nothing is left, so the search ends TimedOut with an empty name
// after four requests.
TEST(PictureSearch, TheWholeSearchEndsWithinItsDeadline) {
    // Every address trickles for 50 s before it fails; ten of them would take over 8 minutes.
    using namespace std::chrono_literals;
    test::TempDir dir;
    FakeHttp http;
    // A fixed clock handed to the search through setup.now and moved by hand in the loop below.
    auto now = std::chrono::steady_clock::time_point{};
    std::string reply = "OK\n";
    for (int i = 0; i < 10; ++i) reply += "https://p.example/" + std::to_string(i) + ".jpg\n";
    http.replies[kEndpoint] = FakeHttp::Ok(reply);
    PictureSearchSetup setup{kEndpoint, dir.path(), {}, {}, {}};
    setup.now = [&] { return now; };
    bool finished = false;
    PictureSearchEvents ev;
    ev.OnFinished = [&](const std::string& name, ArticleView) { finished = name.empty(); };
    PictureSearchResult how;
    ev.OnResult = [&](const PictureSearchResult& r) { how = r; };
    PictureSearch s(http, setup, ev);
    s.Start("R", "1", nullptr);
    while (http.Waiting() > 0) {
        // Time advances only once the search reply is in and downloads are being made, so the
        // search request itself costs nothing.
        if (http.sent.size() > 1) now += 50s; // the download that is waiting took its time
        http.RunOne();
    }
    std::vector<std::int64_t> deadlines;
    for (const HttpRequest& q : http.sent)
        deadlines.push_back(std::chrono::duration_cast<std::chrono::seconds>(q.deadline).count());
    // The reply, then downloads bounded by what is left of the two minutes.
    EXPECT_EQ(deadlines, (std::vector<std::int64_t>{30, 120, 70, 20}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(how.end, PictureSearchEnd::TimedOut);
    EXPECT_FALSE(s.Running());
}

// With one download waiting, Cancel cancels it (request id 2, after the search request), finishes
// once with an empty name and reports Cancelled.
TEST(PictureSearch, CancelEndsTheSearchAtOnce) {
    test::TempDir dir;
    FakeHttp http;
    http.replies[kEndpoint] = FakeHttp::Ok("OK\nhttps://p.example/1.png\n");
    http.replies["https://p.example/1.png"] = FakeHttp::Ok(kPng);
    int finished = 0;
    PictureSearchEvents ev;
    // An ending with a stored picture would add 100, so the sum tells empty endings apart from
    // stored ones.
    ev.OnFinished = [&](const std::string& name, ArticleView) { finished += name.empty() ? 1 : 100; };
    PictureSearchResult how;
    ev.OnResult = [&](const PictureSearchResult& r) { how = r; };
    PictureSearch s(http, PictureSearchSetup{kEndpoint, dir.path(), {}, {}, {}}, ev);
    s.Start("R", "1", nullptr);
    http.RunOne(); // the reply came; the picture is on its way
    ASSERT_EQ(http.Waiting(), 1u);
    s.Cancel();
    EXPECT_EQ(http.cancelled, std::vector<HttpClient::RequestId>{2});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(how.end, PictureSearchEnd::Cancelled);
    EXPECT_FALSE(s.Running());
    // A second Cancel, and any later reply to the cancelled request, must not call OnFinished
    // again.
    s.Cancel(); // nothing more
    http.Run();
    EXPECT_EQ(finished, 1);
}

TEST(PictureSearch, TellsHowItEnded) {
    // Starts from a generic failure and sets the failure kind and HTTP status that the status text
    // reports.
    auto failed = [](HttpReply::Failure f, int status = 0) {
        HttpReply r = FakeHttp::Fail();
        r.failure = f;
        r.status = status;
        return r;
    };
    // a.png has no scripted reply and page.html is no picture, so both addresses fail and the text
    // counts 2.
    const std::string two = "OK\nhttps://p.example/a.png\nhttps://p.example/page.html\n";
    const struct {
        const char* what;
        HttpReply reply;
        PictureSearchEnd end;
        std::string text;
    } cases[] = {
        {"empty reply", FakeHttp::Ok(""), PictureSearchEnd::NothingFound, "No picture found"},
        {"no web address", FakeHttp::Ok("OK\nfile:///etc/passwd\n"), PictureSearchEnd::NothingFound,
         "No picture found"},
        {"server down", failed(HttpReply::Failure::ConnectionRefused), PictureSearchEnd::ServiceUnreachable,
         "Picture service not reachable: connection refused"},
        {"certificate", failed(HttpReply::Failure::CertificateRefused), PictureSearchEnd::ServiceUnreachable,
         "Picture service not reachable: certificate not trusted"},
        {"server error", failed(HttpReply::Failure::HttpStatus, 503), PictureSearchEnd::ServiceUnreachable,
         "Picture service not reachable: the server answered 503"},
        {"timeout", FakeHttp::Fail(HttpReply::Outcome::TimedOut), PictureSearchEnd::ServiceUnreachable,
         "Picture service not reachable: no answer in time"},
        {"not pictures", FakeHttp::Ok(two), PictureSearchEnd::NoPictureDelivered,
         "No picture found: none of the 2 addresses found gives a picture"},
        {"stored", FakeHttp::Ok("OK\nhttps://p.example/1.png\n"), PictureSearchEnd::Stored,
         "Picture stored for GR 10231"},
    };
    for (const auto& c : cases) {
        SearchRun r;
        r.http.replies[kEndpoint] = c.reply;
        r.http.replies["https://p.example/1.png"] = FakeHttp::Ok(kPng);
        r.http.replies["https://p.example/page.html"] = FakeHttp::Ok("<html></html>");
        r.Start();
        EXPECT_EQ(r.result.end, c.end) << c.what;
        // Only the Stored text uses the article label passed here.
        EXPECT_EQ(PictureSearchStatusText(r.result, "GR 10231"), c.text) << c.what;
    }

    // A picture that cannot be written: the picture folder is a file.
    SearchRun blocked;
    // A regular file takes the picture folder's path, so the picture downloads fine but cannot be
    // written. That ends NotStored rather than NoPictureDelivered.
    std::ofstream(blocked.Folder()) << "not a folder";
    blocked.http.replies[kEndpoint] = FakeHttp::Ok("OK\nhttps://p.example/1.png\n");
    blocked.http.replies["https://p.example/1.png"] = FakeHttp::Ok(kPng);
    blocked.Start();
    EXPECT_EQ(blocked.result.end, PictureSearchEnd::NotStored);
    EXPECT_EQ(PictureSearchStatusText(blocked.result, "GR 1"),
              "Picture found but not stored: the picture folder cannot be written");
}
