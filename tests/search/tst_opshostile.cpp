/*
 * Tests of the OPS client against a fixture server that misbehaves, with a second fixture on
 * another address to catch anything the client wrongly sends elsewhere. Each test sets replies,
 * makes a request through the get helper or post, waits for the callback, and checks the answer's
 * status and error text against the client's own text functions, then counts the requests each
 * server received. A status of 0 with an error text stands for a request that failed before any
 * usable HTTP answer; -1 is the helper's own mark for no callback within its wait.
 */
#include "base/eventwait.h"
#include "search/opsclient.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>

#include <limits>
#include <memory>

// The OPS client against a service that misbehaves: a token request sent
// elsewhere, answers without end, token lifetimes beyond reason, requests
// never answered. The
// service runs on 127.0.0.1, anything it points to on 127.0.0.2.
class OpsHostileTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tokenRequestFollowsNoRedirect_data();
    void tokenRequestFollowsNoRedirect();
    void answersAreBounded_data();
    void answersAreBounded();
    void postKeepsTheRulesOfGet_data();
    void postKeepsTheRulesOfGet();
    void absurdTokenLifetimeKeepsTheToken_data();
    void absurdTokenLifetimeKeepsTheToken();
    void unansweredRequestsFail_data();
    void unansweredRequestsFail();

private:
    OpsAnswer get(const QString &path);
    static FixtureServer::Reply tokenAnswer(const QByteArray &expiresIn);

    // m_ops plays the service; m_elsewhere stands where redirects point and must never receive a
    // request.
    std::unique_ptr<FixtureServer> m_ops;
    std::unique_ptr<FixtureServer> m_elsewhere;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<OpsClient> m_client;
};

namespace {
const QByteArray Secret = "s3cret-value";
}

void OpsHostileTest::init()
{
    m_ops = std::make_unique<FixtureServer>();
    m_elsewhere = std::make_unique<FixtureServer>(QHostAddress(QStringLiteral("127.0.0.2")));
    m_network = std::make_unique<QNetworkAccessManager>();
    // Built against m_ops's "/3.2" base; the other fixture's addresses lie outside it.
    m_client = std::make_unique<OpsClient>(m_network.get(), m_ops->url("/3.2"),
                                           OpsCredentials{QStringLiteral("key"), QString::fromLatin1(Secret)});
}

void OpsHostileTest::cleanup()
{
    // Torn down in reverse order of creation, so the client goes before the network manager it
    // points to.
    m_client.reset();
    m_network.reset();
    m_elsewhere.reset();
    m_ops.reset();
}

FixtureServer::Reply OpsHostileTest::tokenAnswer(const QByteArray &expiresIn)
{
    // expiresIn is placed raw into the JSON, so callers choose a quoted string, a bare number or
    // extra fields after it.
    return FixtureServer::ok("{\"token_type\":\"BearerToken\",\"access_token\":\"tok\",\"expires_in\":" + expiresIn
                                 + "}",
                             "application/json");
}

OpsAnswer OpsHostileTest::get(const QString &path)
{
    std::optional<OpsAnswer> answer;
    // The request is tied to this local object, which lives until the wait below ends.
    QObject context;
    m_client->get(&context, QUrl(m_ops->url(path.toLatin1())), {}, [&answer](const OpsAnswer &a) {
        answer = a;
        // Wakes the wait so it checks its condition at once instead of at its next event.
        WakeWaits();
    });
    WaitProcessingEvents([&answer] { return answer.has_value(); }, 10000);
    // After ten seconds without a callback the result has status -1 and "no answer", which no test
    // row expects, so a hung request fails the comparison.
    return answer.value_or(OpsAnswer{-1, QStringLiteral("no answer"), {}, {}});
}

void OpsHostileTest::tokenRequestFollowsNoRedirect_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("302 to another host") << 302;
    // A 307 would repeat the POST with its body and headers, which is why it is checked alongside
    // 302.
    QTest::newRow("307 (the body and its header would be sent again)") << 307;
}

void OpsHostileTest::tokenRequestFollowsNoRedirect()
{
    QFETCH(int, status);
    m_ops->setReply("/3.2/auth/accesstoken", FixtureServer::redirect(m_elsewhere->url("/steal").toLatin1(), status));
    m_elsewhere->setReply("/steal", tokenAnswer("\"1199\""));
    const OpsAnswer answer = get(QStringLiteral("/3.2/rest-services/x"));

    // The redirect ends the token request as a connection failure naming the other host, with
    // status 0.
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.networkError,
             OpsClient::connectionFailedText(OpsClient::redirectedTokenText(QStringLiteral("127.0.0.2"))));
    // The other host received nothing, and without a token the requested resource was never asked
    // for either.
    QCOMPARE(m_elsewhere->requests().size(), 0);
    QCOMPARE(m_ops->hits("/3.2/rest-services/x"), 0);
}

void OpsHostileTest::answersAreBounded_data()
{
    QTest::addColumn<bool>("declared");
    QTest::newRow("declared length over the bound") << true;
    QTest::newRow("no length, the body runs past the bound") << false;
}

void OpsHostileTest::answersAreBounded()
{
    QFETCH(bool, declared);
    m_ops->setReply("/3.2/auth/accesstoken", tokenAnswer("\"1199\""));
    // The body is 4 MiB longer than AnswerBytes; sendLength decides whether a Content-Length
    // header announces that size up front or the client must notice while reading.
    FixtureServer::Reply huge = FixtureServer::ok(QByteArray(OpsClient::AnswerBytes + 4 * 1024 * 1024, '<'),
                                                  "application/xml");
    huge.sendLength = declared;
    m_ops->setReply("/3.2/rest-services/huge", huge);
    const OpsAnswer answer = get(QStringLiteral("/3.2/rest-services/huge"));
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.networkError, OpsClient::answerTooLargeText(OpsClient::AnswerBytes));
    // No part of an oversized body is passed on.
    QVERIFY(answer.body.isEmpty());

    // The token answer has a bound of its own, far smaller.
    m_client->invalidateToken();
    // Padding of TokenAnswerBytes alone pushes the token answer past its bound, and the failure is
    // reported as a connection failure around the too-large text.
    m_ops->setReply("/3.2/auth/accesstoken",
                    tokenAnswer("\"1199\", \"padding\":\"" + QByteArray(OpsClient::TokenAnswerBytes, 'x') + "\""));
    QCOMPARE(get(QStringLiteral("/3.2/rest-services/huge")).networkError,
             OpsClient::connectionFailedText(OpsClient::answerTooLargeText(OpsClient::TokenAnswerBytes)));
}

void OpsHostileTest::postKeepsTheRulesOfGet_data()
{
    QTest::addColumn<QString>("reply"); // "ok", "redirect", "huge"
    QTest::addColumn<bool>("outsideBase");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("networkError");
    QTest::newRow("answered: the form goes with the token") << "ok" << false << 200 << QString();
    QTest::newRow("redirected to another host: not followed, no token there")
        << "redirect" << false << 307 << QString();
    // The 4096 passed to post below is the bound here; the 16 KiB answer exceeds it.
    QTest::newRow("an answer past its bound fails") << "huge" << false << 0 << OpsClient::answerTooLargeText(4096);
    QTest::newRow("an address outside the base: refused, nothing sent")
        << "ok" << true << 0 << OpsClient::connectionFailedText(QStringLiteral("%1"));
}

void OpsHostileTest::postKeepsTheRulesOfGet()
{
    QFETCH(QString, reply);
    QFETCH(bool, outsideBase);
    QFETCH(int, status);
    QFETCH(QString, networkError);
    const QByteArray path = "/3.2/rest-services/number-service/application/original/docdb";
    const QByteArray form = "JP.(2006-147056).A.20060526";
    m_ops->setReply("/3.2/auth/accesstoken", tokenAnswer("\"1199\""));
    if (reply == QLatin1String("ok"))
        m_ops->setReply(path, FixtureServer::ok("<ops:world-patent-data/>", "application/xml"));
    else if (reply == QLatin1String("redirect"))
        m_ops->setReply(path, FixtureServer::redirect(m_elsewhere->url(path).toLatin1(), 307));
    else
        m_ops->setReply(path, FixtureServer::ok(QByteArray(16 * 1024, '<'), "application/xml"));
    m_elsewhere->setReply(path, FixtureServer::ok("<stolen/>", "application/xml"));
    const QString address = outsideBase ? m_elsewhere->url(path) : m_ops->url(path);
    std::optional<OpsAnswer> answer;
    QObject context;
    m_client->post(
        &context, QUrl(address), {{"Accept", "application/xml"}}, "text/plain", form,
        [&answer](const OpsAnswer &a) {
            answer = a;
            WakeWaits();
        },
        4096);
    WaitProcessingEvents([&answer] { return answer.has_value(); }, 10000);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->status, status);
    // The redirect row gets status 307 and no error: the redirect is returned as the answer and
    // not followed.
    QCOMPARE(answer->networkError, outsideBase ? networkError.arg(address) : networkError);
    QCOMPARE(m_elsewhere->requests().size(), 0);
    if (outsideBase) {
        // An address outside the base is refused before any request, even for a token.
        QCOMPARE(m_ops->requests().size(), 0);
        return;
    }
    const QByteArray sent = m_ops->requests().last();
    QVERIFY(sent.startsWith("POST " + path + " HTTP/1.1"));
    // Exactly two requests: the token request, then this POST.
    QCOMPARE(m_ops->requests().size(), 2); // the token's and this one
    // Finds a header by case-insensitive name at the start of a line and returns its value,
    // skipping the name and the colon; empty if absent.
    const auto header = [&sent](const QByteArray &name) {
        for (const QByteArray &line : sent.split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return QByteArray();
    };
    QCOMPARE(header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(header("Content-Type"), QByteArray("text/plain"));
    QCOMPARE(header("Content-Length"), QByteArray::number(form.size()));
    QCOMPARE(header("Accept"), QByteArray("application/xml"));
}

void OpsHostileTest::absurdTokenLifetimeKeepsTheToken_data()
{
    QTest::addColumn<QByteArray>("expiresIn");
    QTest::addColumn<qint64>("lifetimeMs");
    QTest::newRow("the largest 64-bit number, as text")
        << QByteArray("\"9223372036854775807\"") << OpsClient::LongestTokenLifetimeS * 1000;
    QTest::newRow("1e300, as a number") << QByteArray("1e300") << OpsClient::LongestTokenLifetimeS * 1000;
    QTest::newRow("the usual 1199 seconds") << QByteArray("\"1199\"") << qint64(1199 * 1000);
}

void OpsHostileTest::absurdTokenLifetimeKeepsTheToken()
{
    QFETCH(QByteArray, expiresIn);
    QFETCH(qint64, lifetimeMs);
    m_ops->setReply("/3.2/auth/accesstoken", tokenAnswer(expiresIn));
    m_ops->setReply("/3.2/rest-services/x", FixtureServer::ok("<ok/>", "application/xml"));
    qint64 now = 1'000'000;
    // The client reads time from this lambda, so the test moves the clock by changing now.
    m_client->setNow([&now] { return now; });
    QCOMPARE(get(QStringLiteral("/3.2/rest-services/x")).status, 200);
    QCOMPARE(m_ops->lastHeader("/3.2/rest-services/x", "Authorization"), QByteArray("Bearer tok"));
    // The token holds until its (clamped) end and not a moment longer.
    now += lifetimeMs - 1;
    QCOMPARE(m_client->unexpiredToken(), QStringLiteral("tok"));
    now += 1;
    QCOMPARE(m_client->unexpiredToken(), QString());
}

namespace {
// A delay no test run would reach, so the fixture in effect never answers.
constexpr int Never = std::numeric_limits<int>::max();
constexpr int TimeoutMs = 2000;
}

void OpsHostileTest::unansweredRequestsFail_data()
{
    QTest::addColumn<int>("tokenDelayMs");
    QTest::addColumn<int>("answerDelayMs");
    QTest::addColumn<int>("status");
    QTest::newRow("the token request unanswered") << Never << 0 << 0;
    QTest::newRow("the search unanswered") << 0 << Never << 0;
    // Each delay is 1200 ms, 2400 in all, beyond the 2000 ms timeout, yet the request succeeds:
    // the timeout applies to each stage on its own, not to the token and the answer together.
    QTest::newRow("token and answer slow, each in time: the wait for the token is not the request's")
        << TimeoutMs * 6 / 10 << TimeoutMs * 6 / 10 << 200;
}

void OpsHostileTest::unansweredRequestsFail()
{
    QFETCH(int, tokenDelayMs);
    QFETCH(int, answerDelayMs);
    QFETCH(int, status);
    FixtureServer::Reply token = tokenAnswer("\"1199\"");
    token.delayMs = tokenDelayMs;
    m_ops->setReply("/3.2/auth/accesstoken", token);
    FixtureServer::Reply answer = FixtureServer::ok("<ok/>", "application/xml");
    answer.delayMs = answerDelayMs;
    m_ops->setReply("/3.2/rest-services/search", answer);
    m_client->setAnswerTimeoutMs(TimeoutMs);
    const OpsAnswer got = get(QStringLiteral("/3.2/rest-services/search"));
    QCOMPARE(got.status, status);
    // A timed-out request reports status 0 and the no-answer text for the configured timeout; a
    // successful one has no error text.
    QCOMPARE(got.networkError, status == 0 ? OpsClient::noAnswerText(TimeoutMs) : QString());
}

PATENTDL_TEST_MAIN(OpsHostileTest)
#include "tst_opshostile.moc"
