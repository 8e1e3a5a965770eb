/*
 * Runs the client network manager against a local FixtureServer and checks what each reply reports
 * and what the server saw. init gives every test function and data row a fresh server and manager.
 * cleanup drops the manager before the server. Most tests go through fetch, which starts a GET,
 * collects the body as it arrives, waits for finished, then copies error, status, reason, final
 * URL and the asked-for headers into an Outcome and deletes the reply. Cookie tests attach a
 * DownloadClient with setClient and reset it to nullptr at their end. The server's recorded
 * requests, connection count and hits show what went over the wire.
 */
#include "net/downloadclient.h"
#include "net/networkpolicy.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

// What the engines' network manager makes of a server's answers: status,
// reason, body, headers, redirects and their policies, interim answers,
// chunked and cut bodies, cookies.
class ClientNetworkTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void connectionsAreKeptAndLimitedPerServer();
    void redirectsFollowTheirPolicy_data();
    void redirectsFollowTheirPolicy();
    void cookiesGoOutAndComeBack();
    void anAddressKeepsItsCookies_data();
    void anAddressKeepsItsCookies();
    void answersSettingCookiesKeepRequestsSmall();
    void readBufferLimitHolds();
    void abortEndsOnceAndDropsTheConnection();

private:
    // Filled by fetch. If finished never comes within the wait, every field but body keeps its
    // default, so a timed-out fetch reads as error 0, status 0 and finishedSignals 0.
    struct Outcome
    {
        int error = 0;
        int status = 0;
        QByteArray reason;
        QByteArray body;
        QUrl url;
        QList<QByteArray> headers; // of the names asked for, in order
        // A count rather than a flag, so a second finished within fetch's grace wait shows as 2
        // and fails answers' check for exactly one.
        int finishedSignals = 0;
    };
    // Fetches the address with the engines' request; headerNames are read
    // back from the reply.
    Outcome fetch(QNetworkAccessManager &manager, const QNetworkRequest &request,
                  const QList<QByteArray> &headerNames = {});

    // Both are rebuilt in init, so no connection, cookie or hit count carries over from one row to
    // the next.
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<ClientNetworkManager> m_manager;
};

void ClientNetworkTest::init()
{
    m_server = std::make_unique<FixtureServer>();
    m_manager = std::make_unique<ClientNetworkManager>();
    UseSystemProxy(*m_manager);
}

void ClientNetworkTest::cleanup()
{
    // The manager goes first, while the server it may still be connected to exists.
    m_manager.reset();
    m_server.reset();
}

ClientNetworkTest::Outcome ClientNetworkTest::fetch(QNetworkAccessManager &manager, const QNetworkRequest &request,
                                                    const QList<QByteArray> &headerNames)
{
    Outcome outcome;
    QPointer<QNetworkReply> reply = manager.get(request);
    // Both lambdas capture locals by reference. This holds because the reply is deleted before
    // fetch returns, so neither can run after the frame is gone.
    connect(reply, &QNetworkReply::readyRead, this, [&] { outcome.body += reply->readAll(); });
    connect(reply, &QNetworkReply::finished, this, [&] { ++outcome.finishedSignals; });
    // On timeout this returns whatever body arrived, with every other field at its default.
    if (!QTest::qWaitFor([&] { return outcome.finishedSignals > 0; }, 5000))
        return outcome;
    // The pause lets a late readyRead or a second finished be counted before the reply's state is
    // read.
    QTest::qWait(20); // nothing more may come
    outcome.body += reply->readAll();
    outcome.error = int(reply->error());
    outcome.status = HttpStatus(*reply);
    outcome.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    outcome.url = reply->url();
    // rawHeader gives an empty array for an absent field, so headers always has one entry per name
    // asked for, in order.
    for (const QByteArray &name : headerNames)
        outcome.headers.append(reply->rawHeader(name));
    delete reply;
    return outcome;
}

// Each row gives the reply for /case and what fetch must report. /target always answers "the
// target" as application/pdf, which answers sets up.
void ClientNetworkTest::answers_data()
{
    QTest::addColumn<FixtureServer::Reply>("reply");
    QTest::addColumn<QList<QByteArray>>("headerNames");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<QByteArray>>("headers");
    const int None = QNetworkReply::NoError;
    // Its 3000 bytes plus "end" make 3003, which is why the length rows expect Content-Length
    // "3003".
    const QByteArray body = QByteArray(3000, 'b') + "end";

    QTest::newRow("200 with a length") << FixtureServer::ok(body, "application/pdf")
                                       << QList<QByteArray>{"Content-Type", "Content-Length"} << None << 200
                                       << QByteArray("OK") << body << "/case"
                                       << QList<QByteArray>{"application/pdf", "3003"};
    FixtureServer::Reply untilClose = FixtureServer::ok(body);
    // With no length, the body can only end when the server closes, so the row expects a
    // Connection value of close.
    untilClose.sendLength = false;
    QTest::newRow("no length: until the connection closes")
        << untilClose << QList<QByteArray>{"Connection"} << None << 200 << QByteArray("OK") << body << "/case"
        << QList<QByteArray>{"close"};
    // Chunk sizes 4 and 5 give "Wikipedia" (9 bytes). The ";x=y" extension and the trailer must
    // not reach the body.
    FixtureServer::Reply chunked = FixtureServer::ok("4;x=y\r\nWiki\r\n5\r\npedia\r\n0\r\nTrailer: t\r\n\r\n");
    chunked.sendLength = false;
    chunked.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
    QTest::newRow("chunked, with an extension and a trailer")
        << chunked << QList<QByteArray>{"Transfer-Encoding"} << None << 200 << QByteArray("OK")
        << QByteArray("Wikipedia") << "/case" << QList<QByteArray>{"chunked"};
    FixtureServer::Reply pieces = FixtureServer::ok(body);
    pieces.chunkBytes = 700;
    QTest::newRow("body in pieces") << pieces << QList<QByteArray>{} << None << 200 << QByteArray("OK") << body
                                    << "/case" << QList<QByteArray>{};
    FixtureServer::Reply doubled = FixtureServer::ok(body);
    // The expected values show how repeats are read back: X-Part values are joined by ", ",
    // Set-Cookie values by a line feed.
    doubled.headers = {{"X-Part", "a"}, {"Set-Cookie", "a=1; Path=/"}, {"X-Part", "b"}, {"Set-Cookie", "b=2; Path=/"}};
    QTest::newRow("repeated header fields joined")
        << doubled << QList<QByteArray>{"X-Part", "Set-Cookie"} << None << 200 << QByteArray("OK") << body << "/case"
        << QList<QByteArray>{"a, b", "a=1; Path=/\nb=2; Path=/"};
    FixtureServer::Reply interim = FixtureServer::ok(body);
    // The status line carries a complete 100 Continue before the real one. Status and reason must
    // therefore come from the second answer: 200 and "Fine", not 100 or "OK".
    interim.statusLine = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 Fine";
    QTest::newRow("an interim 100 before the answer") << interim << QList<QByteArray>{} << None << 200
                                                      << QByteArray("Fine") << body << "/case" << QList<QByteArray>{};
    FixtureServer::Reply missing = FixtureServer::ok("<html>gone</html>", "text/html");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    // A 404 sets ContentNotFoundError, yet its body is still delivered.
    QTest::newRow("404 with a body") << missing << QList<QByteArray>{"Content-Type"}
                                     << int(QNetworkReply::ContentNotFoundError) << 404 << QByteArray("Not Found")
                                     << QByteArray("<html>gone</html>") << "/case" << QList<QByteArray>{"text/html"};
    FixtureServer::Reply empty = FixtureServer::ok({});
    empty.statusLine = "HTTP/1.1 204 No Content";
    QTest::newRow("204 without a body") << empty << QList<QByteArray>{} << None << 204 << QByteArray("No Content")
                                        << QByteArray() << "/case" << QList<QByteArray>{};
    FixtureServer::Reply unavailable = FixtureServer::ok("busy");
    unavailable.statusLine = "HTTP/1.1 503 Service Unavailable";
    unavailable.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("7")));
    // The 503 gives ServiceUnavailableError, but its body and its Retry-After value still come
    // through.
    QTest::newRow("503 with Retry-After")
        << unavailable << QList<QByteArray>{"Retry-After"} << int(QNetworkReply::ServiceUnavailableError) << 503
        << QByteArray("Service Unavailable") << QByteArray("busy") << "/case" << QList<QByteArray>{"7"};
    FixtureServer::Reply cut = FixtureServer::ok(body);
    // Only the first 1000 of 3003 bytes are sent. The row expects exactly those bytes and
    // RemoteHostClosedError, while status 200 and Content-Length 3003 still come from the headers.
    cut.closeAfter = 1000;
    QTest::newRow("body cut short") << cut << QList<QByteArray>{"Content-Length"}
                                    << int(QNetworkReply::RemoteHostClosedError) << 200 << QByteArray("OK")
                                    << body.left(1000) << "/case" << QList<QByteArray>{"3003"};
    // The redirect's own 145 bytes must be dropped. Body, content type and path all come from
    // /target.
    QTest::newRow("redirect with a body of its own") <<
        [] {
            FixtureServer::Reply hop = FixtureServer::redirect("/target");
            hop.body = QByteArray(145, 'r');
            return hop;
        }() << QList<QByteArray>{"Content-Type"} << None
                                                     << 200 << QByteArray("OK") << QByteArray("the target") << "/target"
                                                     << QList<QByteArray>{"application/pdf"};
    QTest::newRow("redirect without a body")
        << FixtureServer::redirect("/target", 301) << QList<QByteArray>{} << None << 200 << QByteArray("OK")
        << QByteArray("the target") << "/target" << QList<QByteArray>{};
    // /case sending to itself ends in TooManyRedirectsError. The reply then reports the last 302,
    // its Location and no body.
    QTest::newRow("redirect to itself, too many")
        << FixtureServer::redirect("/case") << QList<QByteArray>{"Location"}
        << int(QNetworkReply::TooManyRedirectsError) << 302 << QByteArray("Found") << QByteArray() << "/case"
        << QList<QByteArray>{"/case"};
    FixtureServer::Reply unfollowed = FixtureServer::ok("see other");
    unfollowed.statusLine = "HTTP/1.1 300 Multiple Choices";
    // A 300 is not followed, so its own body and path stay.
    QTest::newRow("300 is no redirect") << unfollowed << QList<QByteArray>{} << None << 300
                                        << QByteArray("Multiple Choices") << QByteArray("see other") << "/case"
                                        << QList<QByteArray>{};
}

void ClientNetworkTest::answers()
{
    QFETCH(FixtureServer::Reply, reply);
    QFETCH(QList<QByteArray>, headerNames);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, body);
    QFETCH(QString, path);
    QFETCH(QList<QByteArray>, headers);
    m_server->setReply("/case", reply);
    m_server->setReply("/target", FixtureServer::ok("the target", "application/pdf"));
    const QNetworkRequest request = DownloadRequest(QUrl(m_server->url("/case")), QString(), false);

    const Outcome outcome = fetch(*m_manager, request, headerNames);
    // Exactly one finished signal, even for the error and redirect rows.
    QCOMPARE(outcome.finishedSignals, 1);
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(outcome.body, body);
    // Only the path is compared, since it alone tells whether a redirect was followed.
    QCOMPARE(outcome.url.path(), path);
    QCOMPARE(outcome.headers, headers);
}

void ClientNetworkTest::connectionsAreKeptAndLimitedPerServer()
{
    m_server->setReply("/file", FixtureServer::ok("data"));
    const QNetworkRequest request = DownloadRequest(QUrl(m_server->url("/file")), QString(), false);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(fetch(*m_manager, request).body, QByteArray("data"));
    // Five fetches one after another all go over one kept connection.
    QCOMPARE(m_server->connections(), 1);

    // Ten at once: six connections, the others wait for one of them.
    FixtureServer::Reply slow = FixtureServer::ok("slow");
    // The delay keeps each answer open, so the ten requests below overlap.
    slow.delayMs = 50;
    m_server->setReply("/slow", slow);
    QList<QNetworkReply *> replies;
    for (int i = 0; i < 10; ++i)
        replies.append(m_manager->get(DownloadRequest(QUrl(m_server->url("/slow")), QString(), false)));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(replies.begin(), replies.end(),
                               [](QNetworkReply *reply) { return reply->isFinished(); });
        },
        5000));
    for (QNetworkReply *reply : replies) {
        QCOMPARE(reply->readAll(), QByteArray("slow"));
        delete reply;
    }
    // The connection kept from the five fetches plus five new ones make six, yet all ten requests
    // reach the server.
    QCOMPARE(m_server->connections(), 6);
    QCOMPARE(m_server->hits("/slow"), 10);
}

void ClientNetworkTest::redirectsFollowTheirPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("otherServer");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no less safe, to another server") << int(QNetworkRequest::NoLessSafeRedirectPolicy) << true
                                                     << int(QNetworkReply::NoError) << QByteArray("elsewhere");
    QTest::newRow("same origin, to another server") << int(QNetworkRequest::SameOriginRedirectPolicy) << true
                                                    << int(QNetworkReply::InsecureRedirectError) << QByteArray();
    QTest::newRow("same origin, same server")
        << int(QNetworkRequest::SameOriginRedirectPolicy) << false << int(QNetworkReply::NoError) << QByteArray("here");
    // Under the manual policy the redirect itself is the answer: no error and no body.
    QTest::newRow("manual: the redirect itself")
        << int(QNetworkRequest::ManualRedirectPolicy) << true << int(QNetworkReply::NoError) << QByteArray();
}

void ClientNetworkTest::redirectsFollowTheirPolicy()
{
    QFETCH(int, policy);
    QFETCH(bool, otherServer);
    QFETCH(int, error);
    QFETCH(QByteArray, body);
    // A second server on another loopback address is another origin, yet still local.
    FixtureServer other(QHostAddress(QStringLiteral("127.0.0.2")));
    other.setReply("/file", FixtureServer::ok("elsewhere"));
    m_server->setReply("/file", FixtureServer::ok("here"));
    const QString target = otherServer ? other.url("/file") : m_server->url("/file");
    m_server->setReply("/hop", FixtureServer::redirect(target.toLatin1()));
    QNetworkRequest request = DownloadRequest(QUrl(m_server->url("/hop")), QString(), false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
    const Outcome outcome = fetch(*m_manager, request);
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.body, body);
    // The path moves to /file only when the redirect was followed and a body came. The refused row
    // and the manual row stay at /hop.
    QCOMPARE(outcome.url.path(),
             error == QNetworkReply::NoError && !body.isEmpty() ? QStringLiteral("/file") : QStringLiteral("/hop"));
    QCOMPARE(outcome.url.host(), body == "elsewhere" ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1"));
}

void ClientNetworkTest::cookiesGoOutAndComeBack()
{
    DownloadClient client(QStringLiteral("TestAgent/1"));
    m_manager->setClient(&client);
    QNetworkCookie given("given", "1");
    given.setDomain(QStringLiteral("127.0.0.1"));
    given.setPath(QStringLiteral("/"));
    client.cookieJar()->takeCookie(given);
    FixtureServer::Reply hop = FixtureServer::redirect("/file");
    hop.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("fromredirect=2; Path=/")));
    m_server->setReply("/hop", hop);
    m_server->setReply("/file", FixtureServer::ok("data"));

    QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(m_server->url("/hop")), QString(), false)).body,
             QByteArray("data"));
    const QList<QByteArray> requests = m_server->requests();
    // The redirect answer and the target: two requests, checked first and last.
    QCOMPARE(requests.size(), 2);
    QVERIFY2(requests.first().contains("\r\nCookie: given=1\r\n"), requests.first());
    QVERIFY2(requests.first().contains("\r\nUser-Agent: TestAgent/1\r\n"), requests.first());
    // The Host header must include the server's port.
    QVERIFY2(requests.first().contains("\r\nHost: 127.0.0.1:" + QByteArray::number(m_server->port()) + "\r\n"),
             requests.first());
    // The redirect's cookie goes with the next request.
    QVERIFY2(requests.last().contains("fromredirect=2"), requests.last());
    m_manager->setClient(nullptr);
}

void ClientNetworkTest::anAddressKeepsItsCookies_data()
{
    // Each row decides, by the Domain in the answer from /set, whether x=1 comes back to
    // 127.0.0.1.
    QTest::addColumn<QByteArray>("setCookie"); // in 127.0.0.1's answer
    QTest::addColumn<bool>("backToFirst");     // sent again to 127.0.0.1

    QTest::newRow("Domain=.0.1") << QByteArray("x=1; Domain=.0.1; Path=/") << false;
    QTest::newRow("Domain=0.1") << QByteArray("x=1; Domain=0.1; Path=/") << false;
    QTest::newRow("Domain=.1") << QByteArray("x=1; Domain=.1; Path=/") << false;
    QTest::newRow("Domain=127.0.0.1") << QByteArray("x=1; Domain=127.0.0.1; Path=/") << true;
    QTest::newRow("no domain") << QByteArray("x=1; Path=/") << true;
}

// An address matches only itself: what 127.0.0.1 sets for a "domain" of
// addresses is refused, and never reaches 127.1.0.1. Both engines send
// through this manager and its jar.
void ClientNetworkTest::anAddressKeepsItsCookies()
{
    QFETCH(QByteArray, setCookie);
    QFETCH(bool, backToFirst);
    DownloadClient client(QStringLiteral("TestAgent/1"));
    m_manager->setClient(&client);
    FixtureServer other(QHostAddress(QStringLiteral("127.1.0.1")));
    other.setReply("/file", FixtureServer::ok("there"));
    FixtureServer::Reply setting = FixtureServer::ok("here");
    setting.headers.append(qMakePair(QByteArray("Set-Cookie"), setCookie));
    m_server->setReply("/set", setting);
    m_server->setReply("/file", FixtureServer::ok("here"));

    // The order matters: the cookie is set first, then the other address is visited, then this one
    // again. Each later request can only carry what the first answer left in the jar.
    QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(m_server->url("/set")), QString(), false)).body,
             QByteArray("here"));
    QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(other.url("/file")), QString(), false)).body, QByteArray("there"));
    QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(m_server->url("/file")), QString(), false)).body,
             QByteArray("here"));
    QCOMPARE(other.lastHeader("/file", "Cookie"), QByteArray());
    QCOMPARE(m_server->lastHeader("/file", "Cookie"), backToFirst ? QByteArray("x=1") : QByteArray());
    m_manager->setClient(nullptr);
}

// A server that sets 16 new cookies of 3.9 KB with every answer: its
// cookies stay within a domain's 50 and every request within 8 KB of them.
void ClientNetworkTest::answersSettingCookiesKeepRequestsSmall()
{
    DownloadClient client(QStringLiteral("TestAgent/1"));
    m_manager->setClient(&client);
    constexpr int Answers = 10;
    for (int i = 0; i < Answers; ++i) {
        FixtureServer::Reply setting = FixtureServer::ok("data");
        for (int j = 0; j < 16; ++j) {
            // Each name a<i>c<j> is new, and the value alone is 3900 bytes. Each answer therefore
            // adds 16 distinct cookies to the same domain, 160 in all.
            setting.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                             "a" + QByteArray::number(i) + "c" + QByteArray::number(j) + '='
                                                 + QByteArray(3900, 'v') + "; Path=/"));
        }
        m_server->setReply("/file" + QByteArray::number(i), setting);
    }
    for (int i = 0; i < Answers; ++i) {
        const QByteArray path = "/file" + QByteArray::number(i);
        QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(m_server->url(path)), QString(), false)).body,
                 QByteArray("data"));
        const QByteArray sent = m_server->lastHeader(path, "Cookie");
        // Whatever the jar holds, the Cookie header sent must stay within 8192 bytes.
        QVERIFY2(sent.size() <= 8192, QByteArray::number(sent.size()));
        // Two at most of these fit; from the third answer on the request
        // carries the first two that fit.
        QCOMPARE(sent.count("=v"), qMin(2, 16 * i));
    }
    // Of the 160 cookies set for this one address, the jar keeps 50.
    QCOMPARE(client.cookieJar()->cookies().size(), 50);
    m_manager->setClient(nullptr);
}

void ClientNetworkTest::readBufferLimitHolds()
{
    // 4 MiB of 'z' plus "tail": the end of the comparison catches a lost or reordered piece.
    const QByteArray body = QByteArray(4 * 1024 * 1024, 'z') + "tail";
    m_server->setReply("/big", FixtureServer::ok(body));
    QNetworkReply *reply = m_manager->get(DownloadRequest(QUrl(m_server->url("/big")), QString(), false));
    constexpr qint64 Limit = 64 * 1024;
    // Caps how much the reply buffers before the reader takes it.
    reply->setReadBufferSize(Limit);
    QByteArray received;
    qint64 mostWaiting = 0;
    // A slow reader: a piece every few milliseconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The peak of bytes waiting between reads. This is what the limit is checked against.
            mostWaiting = qMax(mostWaiting, reply->bytesAvailable());
            // Each read asks for 256 KiB, more than the limit, so everything waiting is taken and
            // mostWaiting reflects only what piled up between polls.
            received += reply->read(256 * 1024);
            return reply->isFinished() && reply->bytesAvailable() == 0;
        },
        20000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(received.size(), body.size());
    QVERIFY(received == body);
    // The manager may pass the limit by the rest of one read, never by the body.
    QVERIFY2(mostWaiting <= 2 * Limit, QByteArray::number(mostWaiting));
    delete reply;
}

void ClientNetworkTest::abortEndsOnceAndDropsTheConnection()
{
    FixtureServer::Reply stalling = FixtureServer::ok(QByteArray(10000, 's'));
    // The stall leaves the reply open and unfinished. The wait below needs the first 100 bytes to
    // have arrived.
    stalling.stallAfter = 100;
    m_server->setReply("/stall", stalling);
    m_server->setReply("/file", FixtureServer::ok("data"));
    QNetworkReply *reply = m_manager->get(DownloadRequest(QUrl(m_server->url("/stall")), QString(), false));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QSignalSpy errors(reply, &QNetworkReply::errorOccurred);
    QVERIFY(QTest::qWaitFor([&] { return reply->bytesAvailable() >= 100; }, 5000));
    reply->abort();
    // abort emits finished and errorOccurred before returning, so both are counted without
    // waiting.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    // A second abort on a finished reply must not emit finished again, even after a pause.
    reply->abort();
    QTest::qWait(20);
    QCOMPARE(finished.size(), 1);
    delete reply;
    // The next request does not use the broken-off connection.
    QCOMPARE(fetch(*m_manager, DownloadRequest(QUrl(m_server->url("/file")), QString(), false)).body,
             QByteArray("data"));
    // The aborted connection and one new one.
    QCOMPARE(m_server->connections(), 2);
}

PATENTDL_TEST_MAIN(ClientNetworkTest)
#include "tst_clientnetwork.moc"
