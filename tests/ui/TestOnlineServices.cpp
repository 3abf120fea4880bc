// The online services over real HTTP(S) against servers on 127.0.0.1 only: the Qt adapter's
// limits and checks, a picture search end to end, and the update check with its offer.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/support/Fakes.h"
#include "ui/OnlineTestServer.h"
#include "ui/dialogs/TWaitwindow.h"
#include "ui/online/OnlinePictureSearch.h"
#include "ui/online/SoapResult.h"
#include "ui/online/UpdateChecker.h"
#include "ui/platform/QtHttpClient.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

namespace {
// Wraps a JSON text as the return element of a getRecentVersionResponse envelope. The JSON is
// HTML-escaped first, so its quotes become entities inside the XML; a reader that unescapes the
// element gets the JSON back unchanged, e.g. {"Version":"4.0.0"} travels as
// {&quot;Version&quot;:&quot;4.0.0&quot;}.
QByteArray SoapReply(const QByteArray& json) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:ns1=\"urn:RegisterService\"><SOAP-ENV:Body><ns1:getRecentVersionResponse>"
           "<return>" +
           QString::fromUtf8(json).toHtmlEscaped().toUtf8() +
           "</return>"
           "</ns1:getRecentVersionResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// One request through the adapter, waited for.
HttpReply Fetch(QtHttpClient& http, HttpRequest r) {
    // The callback fills got by reference, and qWaitFor runs the event loop so the adapter's reply
    // can arrive. If no answer comes within 10 s, qFatal aborts the whole run instead of returning
    // with got still empty.
    std::optional<HttpReply> got;
    http.Send(std::move(r), [&](HttpReply reply) { got = std::move(reply); });
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 10000)) qFatal("no answer");
    return *got;
}
} // namespace

// Each test slot starts its own LocalHttpServer, so answers and the recorded requests in seen
// never carry over from one test to the next.
class TestOnlineServices : public QObject {
    Q_OBJECT

private slots:
    // Trust in the test certificate is switched on once for every test; certificatesAreVerified
    // turns it off only for its own request.
    void initTestCase() { TrustTestCertificate(true); }

    void adapterFetchesHttpsAndKeepsItsLimits() {
        LocalHttpServer server(true);
        // Each answer is read here as status, content type, body, whether the server holds the
        // request without ever replying, and extra header lines (see /to-file below).
        server.answers["/text"] = {200, "text/plain", "hello", false, {}};
        // 200000 bytes lies far above the 1000-byte cap set below, so both the cut and the refusal
        // are exercised.
        server.answers["/big"] = {200, "text/plain", QByteArray(200000, 'x'), false, {}};
        server.answers["/hang"] = {200, "text/plain", "", true, {}};
        QtHttpClient http;

        HttpRequest r;
        r.method = HttpRequest::Method::Post;
        r.url = server.Url("/text");
        r.userAgent = "KV Rolvenda/4.0.0";
        r.contentType = "application/x-www-form-urlencoded";
        r.body = "id=R&";
        HttpReply got = Fetch(http, r);
        QVERIFY(got.Ok());
        QCOMPARE(got.body, std::string("hello"));
        // seen records every request the server received, newest last; header names are looked up
        // in lower case.
        QCOMPARE(server.seen.back().method, QByteArray("POST"));
        QCOMPARE(server.seen.back().headers.value("user-agent"), QByteArray("KV Rolvenda/4.0.0"));
        QCOMPARE(server.seen.back().body, QByteArray("id=R&"));

        // An oversized reply is cut at the cap, or fails when it may not be cut.
        r = {};
        // r = {} cleared the POST method, body and user agent, so this is a plain request with
        // default settings.
        r.url = server.Url("/big");
        r.maxBytes = 1000;
        // With cutAtLimit the reply still counts as Ok, but it is marked cut and holds exactly
        // maxBytes (1000) bytes.
        r.cutAtLimit = true;
        got = Fetch(http, r);
        QVERIFY(got.Ok());
        QVERIFY(got.cut);
        QCOMPARE(got.body.size(), std::size_t(1000));
        // The same request with only cutAtLimit switched off must end as TooLarge instead of being
        // cut.
        r.cutAtLimit = false;
        QCOMPARE(Fetch(http, r).outcome, HttpReply::Outcome::TooLarge);

        // A server that never answers ends in a timeout.
        r = {};
        r.url = server.Url("/hang");
        // The idle timeout of 300 ms ends the hanging request; the 5000 ms bound shows it fired
        // well before Fetch's own 10 s limit.
        r.idleTimeout = std::chrono::milliseconds(300);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Fetch(http, r).outcome, HttpReply::Outcome::TimedOut);
        QVERIFY(clock.elapsed() < 5000);
        // With the idle timeout raised to 30 s, only the 300 ms overall deadline can end this
        // request.
        r.idleTimeout = std::chrono::milliseconds(30000);
        r.deadline = std::chrono::milliseconds(300);
        QCOMPARE(Fetch(http, r).outcome, HttpReply::Outcome::TimedOut);

        // Missing page; other schemes are never fetched.
        r = {};
        r.url = server.Url("/missing");
        // A 404 ends as Failed, and the HTTP status is still handed back.
        got = Fetch(http, r);
        QCOMPARE(got.outcome, HttpReply::Outcome::Failed);
        QCOMPARE(got.status, 404);
        // Refused schemes must not reach the server at all, so the count of seen requests has to
        // stay at this snapshot.
        const std::size_t before = server.seen.size();
        for (const char* refused : {"file:///etc/hostname", "qrc:/x.png", "ftp://127.0.0.1/x"}) {
            r.url = refused;
            QCOMPARE(Fetch(http, r).outcome, HttpReply::Outcome::RefusedScheme);
        }
        QCOMPARE(server.seen.size(), before);
        // A redirect may not lead to another scheme either.
        server.answers["/to-file"] = {302, "text/plain", "", false, "Location: file:///etc/hostname\r\n"};
        // The 302 points at a file: address. The reply is not Ok and has no body, and PendingCount
        // of zero shows the adapter is no longer holding the request.
        r.url = server.Url("/to-file");
        got = Fetch(http, r);
        QVERIFY(!got.Ok());
        QVERIFY(got.body.empty());
        QCOMPARE(http.PendingCount(), std::size_t(0));
    }

    void certificatesAreVerified() {
        LocalHttpServer server(true);
        server.answers["/text"] = {200, "text/plain", "hello", false, {}};
        // Trust is withdrawn before the client is built, so this client cannot rely on the test
        // certificate.
        TrustTestCertificate(false);
        QtHttpClient http;
        HttpRequest r;
        r.url = server.Url("/text");
        const HttpReply got = Fetch(http, r);
        // Trust is restored before the QCOMPARE, because a failing compare leaves the slot early,
        // and the later tests would otherwise run without the certificate.
        TrustTestCertificate(true);
        QCOMPARE(got.outcome, HttpReply::Outcome::Failed);
    }

    // The listing names four addresses after "OK": a file: URL, a missing /gone/1.jpg, /page.png
    // served as HTML, and the real PNG with an encoded space and a query. Only the last one may
    // end up stored.
    void pictureSearchStoresTheSecondPictureUnderItsOwnName() {
        LocalHttpServer server(true);
        const QByteArray png = PngBytes(4, 3, Qt::red);
        server.answers["/secure/webservices/products/kvrolvenda/getpicurls.php"] = {
            200,
            "text/plain",
            QByteArray("OK\r\nfile:///etc/hostname\r\n") + server.Base().toUtf8() + "/gone/1.jpg\r\n" +
                server.Base().toUtf8() + "/page.png\r\n" + server.Base().toUtf8() +
                "/pics/br%20123.png?x=1\r\n",
            false,
            {}};
        server.answers["/page.png"] = {200, "text/html", "<html>no picture</html>", false, {}};
        server.answers["/pics/br%20123.png?x=1"] = {200, "image/png", png, false, {}};
        QTemporaryDir tmp;
        // The Loks folder does not exist yet; after the search it holds the stored picture.
        const fs::path folder = fs::path(tmp.path().toStdString()) / "Loks";

        Settings s;
        // Pointing OnlineServiceHost at the local server sends both the listing request and the
        // picture downloads there.
        s.OnlineServiceHost = server.Base().toStdString();
        OnlinePictureSearch search;
        std::vector<std::string> events;
        std::optional<std::string> stored;
        PictureSearchEvents ev;
        ev.OnStart = [&] { events.push_back("start"); };
        ev.OnDownloadStart = [&] { events.push_back("download"); };
        ev.OnNotFound = [&] { events.push_back("notfound"); };
        // The stored file name arrives through OnFinished; the ArticleView argument is not used
        // here.
        ev.OnFinished = [&](const std::string& name, ArticleView) { stored = name; };
        // The maker is given as the Latin-1 byte for ä. The expected body shows it sent as %E4,
        // the space in "BR 123" as +, and the digits percent-encoded.
        search.Start(s, folder, {"M\xE4rklin", "BR 123"}, nullptr, ev);
        // Running is already true when Start returns, so the search finishes later through the
        // event loop.
        QVERIFY(search.Running());
        QVERIFY(QTest::qWaitFor([&] { return stored.has_value(); }, 10000));

        // The maker's ä is written as ae, and the picture's name is lowercased with % turned into
        // _. The query is dropped, so br%20123.png?x=1 becomes inet_Maerklin_br_20123.png.
        QCOMPARE(*stored, std::string("inet_Maerklin_br_20123.png"));
        // notfound never fires because a picture was found in the end; download is reported once.
        QCOMPARE(events, (std::vector<std::string>{"start", "download"}));
        QCOMPARE(server.seen.front().body,
                 QByteArray("id=M%E4rklin&item=BR+%31%32%33&version=%34%30%30%30&program=RV&"));
        QCOMPARE(server.seen.front().headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        // The last request is the picture download, which uses a browser user agent; the first is
        // the listing POST.
        QCOMPARE(server.seen.back().headers.value("user-agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko"));
        // Four requests were made: the listing, /gone/1.jpg, /page.png and the picture.
        QCOMPARE(server.seen.size(), std::size_t(4)); // never the file: address
        QStringList files =
            QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{"inet_Maerklin_br_20123.png"}); // the HTML page was not kept
        QFile f(QString::fromStdString((folder / *stored).string()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), png);
    }

    // A listing request that never answers ends through OnFinished with an empty name. It does not
    // call OnNotFound, and the search is no longer running.
    void hangingSearchEndsAsNothingStored() {
        LocalHttpServer server(true);
        server.answers["/secure/webservices/products/kvrolvenda/getpicurls.php"] = {
            200, "text/plain", "", true, {}};
        Settings s;
        s.OnlineServiceHost = server.Base().toStdString();
        OnlinePictureSearch search;
        // The shortened idle timeout lets the search give up well within the 5 s wait below.
        search.limits.idleTimeout = std::chrono::milliseconds(300);
        std::optional<std::string> stored;
        bool notFound = false;
        PictureSearchEvents ev;
        ev.OnNotFound = [&] { notFound = true; };
        ev.OnFinished = [&](const std::string& name, ArticleView) { stored = name; };
        QTemporaryDir tmp;
        search.Start(s, tmp.path().toStdString(), {"R", "1"}, nullptr, ev);
        QVERIFY(QTest::qWaitFor([&] { return stored.has_value(); }, 5000));
        QCOMPARE(*stored, std::string());
        QVERIFY(!notFound);
        QVERIFY(!search.Running());

        // A proxy port that is not a number makes Start throw EProxyPortError at once, and no
        // search is left running.
        s.OnlineProxyServer = "proxy.invalid";
        s.OnlineProxyPort = "eighty";
        QVERIFY_THROWS_EXCEPTION(EProxyPortError,
                                 search.Start(s, tmp.path().toStdString(), {"R", "1"}, nullptr, ev));
        QVERIFY(!search.Running());
    }

    // Only a well-formed envelope yields the text of its return element. An empty text, a foreign
    // root, a SOAP fault, an entity declared in a DTD and an envelope cut off inside the result
    // all give no value.
    void soapResultIsReadFromTheResponseElement() {
        QCOMPARE(ReadSoapResult(SoapReply("{\"Version\":\"4.1.0\"}").toStdString()),
                 std::optional<std::string>("{\"Version\":\"4.1.0\"}"));
        const char* broken[] = {
            "",
            "<a/>",
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
            "<SOAP-ENV:Fault><faultstring>no</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></"
            "SOAP-ENV:Envelope>",
            "<!DOCTYPE x [<!ENTITY a \"b\">]><SOAP-ENV:Envelope "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<SOAP-ENV:Body><r><return>&a;</return></r></SOAP-ENV:Body></SOAP-ENV:Envelope>",
            // an envelope cut off inside its result
            ("<SOAP-ENV:Envelope "
             "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><r><return>"),
        };
        // QVERIFY2 prints the offending input when one of them is accepted.
        for (const char* b : broken) QVERIFY2(!ReadSoapResult(b), b);
    }

    void updateCheckOffersANewerVersion() {
        LocalHttpServer server(true);
        const char* path = "/webservices/programmservices";
        Settings s;
        s.OnlineServiceHost = server.Base().toStdString();
        // The beta channel is switched off, so only the Version field is compared with the running
        // version.
        s.OnlineAutoCheckUpdatesBeta = false;
        ScriptedPrompter prompter;
        RecordingShell shell;
        QWidget window;
        UpdateChecker checker(s, prompter, shell, &window);

        // Newer: asked, and Yes opens the page.
        server.answers[path] = {200,
                                "text/xml",
                                SoapReply("{\"Version\":\"4.1.0\",\"Whatsnew\":\"https://k.example/4.1\"}"),
                                false,
                                {}};
        // The scripted prompter answers Yes to the first question it is shown.
        prompter.answers = {Answer::Yes};
        std::vector<std::string> status;
        checker.CheckAutomatically([&](const std::string& t) { status.push_back(t); });
        QVERIFY(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 10000));
        QCOMPARE(prompter.shown.back(),
                 std::string("A newer program version (4.1.0) found. Do you want to download it?"));
        // Answering Yes passes the Whatsnew link to the shell, which records it.
        QCOMPARE(shell.urls, std::vector<std::string>{"https://k.example/4.1"});
        // The request is a SOAP call: text/xml in UTF-8 with a getRecentVersion element in the
        // body.
        QCOMPARE(server.seen.back().headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(server.seen.back().body.contains("<ns1:getRecentVersion>"));

        // Equal: the status text only.
        server.answers[path] = {200, "text/xml", SoapReply("{\"Version\":\"4.0.0\"}"), false, {}};
        checker.CheckAutomatically([&](const std::string& t) { status.push_back(t); });
        // status reaching exactly 1 shows that the newer-version check above produced no status
        // text, only the question.
        QVERIFY(QTest::qWaitFor([&] { return status.size() == 1; }, 10000));
        QCOMPARE(status.back(), std::string("This software is up-to-date"));

        // Broken: the automatic check says so in the status text.
        server.answers[path] = {200, "text/xml", SoapReply("{\"Version\":4.1}"), false, {}};
        // A version given as a JSON number rather than a string counts as a broken answer. The
        // automatic check reports it only in the status text, and the prompter count stays at 1.
        checker.CheckAutomatically([&](const std::string& t) { status.push_back(t); });
        QVERIFY(QTest::qWaitFor([&] { return status.size() == 2; }, 10000));
        QCOMPARE(status.back(), std::string("Unable to connect with update server"));
        QCOMPARE(prompter.shown.size(), std::size_t(1));

        // A link that is no web address never reaches the shell.
        server.answers[path] = {
            200, "text/xml", SoapReply("{\"Version\":\"5.0\",\"Whatsnew\":\"file:///bin/sh\"}"), false, {}};
        prompter.answers = {Answer::Yes};
        // 5.0 is newer, so the question is asked and answered Yes. The file: link is refused,
        // which adds a second message: three prompts in all, while shell.urls still holds only the
        // first link.
        checker.CheckAutomatically({});
        QVERIFY(QTest::qWaitFor([&] { return prompter.shown.size() == 3; }, 10000));
        QCOMPARE(prompter.shown.back(), std::string("Could not start the browser. Sorry!"));
        QCOMPARE(shell.urls.size(), std::size_t(1));
    }

    void manualCheckShowsTheWaitWindowUntilTheAnswer() {
        LocalHttpServer server(true);
        const char* path = "/webservices/programmservices";
        Settings s;
        s.OnlineServiceHost = server.Base().toStdString();
        ScriptedPrompter prompter;
        RecordingShell shell;
        QWidget window;
        UpdateChecker checker(s, prompter, shell, &window);
        // With a 500 ms idle timeout, the hanging answer fails within the 5 s wait below.
        checker.limits.idleTimeout = std::chrono::milliseconds(500);

        server.answers[path] = {200, "text/xml", "", true, {}}; // hangs
        checker.CheckManually();
        // The wait window is already visible when CheckManually returns, before any answer has
        // come.
        QVERIFY(checker.WaitWindow() && checker.WaitWindow()->isVisible());
        const int before = checker.WaitWindow()->Position();
        QTest::qWait(300);
        // After 300 ms of event loop the bar's position has changed, so it moves while the check
        // is pending.
        QVERIFY(checker.WaitWindow() && checker.WaitWindow()->Position() != before); // the bar moves
        QVERIFY(QTest::qWaitFor([&] { return !prompter.shown.empty(); }, 5000));
        // Once the request fails, the wait window is gone. A manual check reports the failure
        // through the prompter, where the automatic check used the status text.
        QVERIFY(!checker.WaitWindow());
        QCOMPARE(prompter.shown.back(),
                 std::string("Unable to connect with service. Please check your internet connection!"));

        server.answers[path] = {
            200, "text/xml", SoapReply("{\"Version\":\"4.0.0\",\"Beta-Version\":\"\"}"), false, {}};
        checker.CheckManually();
        QVERIFY(QTest::qWaitFor([&] { return prompter.shown.size() == 2; }, 10000));
        QCOMPARE(prompter.shown.back(), std::string("This software is up-to-date"));
    }
};

QTEST_MAIN(TestOnlineServices)
#include "TestOnlineServices.moc"
