/*
 * Runs real SingleEngine and ParallelEngine downloads against a local FixtureServer. It checks the
 * DownloadEnd each engine emits through the context's loginPoint signal, and the cookies and
 * User-Agent a shared DownloadClient adds to requests. init builds a fresh folder, server, client
 * with a test agent, list, and context with overwrite policy; it gives both engines the same
 * client and records every loginPoint in m_ends. cleanup frees the engines first, then what they
 * were built on. addRow appends a pdf row already in the Downloading state and returns its index,
 * and run drives one row through the chosen engine, waiting up to five seconds for it to end.
 */
#include "base/runtimesettings.h"
#include "download/autologin.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/naming.h"
#include "download/parallelengine.h"
#include "download/singleengine.h"
#include "net/downloadclient.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(FixtureServer::Reply)

namespace {
FixtureServer::Reply answer(const QByteArray &statusLine, const QByteArray &contentType, const QByteArray &body)
{
    // Keeps the body and content type from ok but replaces the status line, for answers that are
    // not 200.
    FixtureServer::Reply reply = FixtureServer::ok(body, contentType);
    reply.statusLine = statusLine;
    return reply;
}
}

// What both engines tell the login panel at the end of a download, and what
// their requests carry of the download client.
class LoginPointTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loginPointOfBothEngines_data();
    void loginPointOfBothEngines();
    void answerCookiesAndUserAgent();
    void clientGoneLeavesAPlainJar();

private:
    int addRow(const QString &url);
    bool run(int engine, int row);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<DownloadClient> m_client;
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadContext> m_context;
    std::unique_ptr<SingleEngine> m_single;
    std::unique_ptr<ParallelEngine> m_parallel;
    QList<DownloadEnd> m_ends;
};

void LoginPointTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FixtureServer>();
    m_client = std::make_unique<DownloadClient>(QStringLiteral("patentdl-test-agent/1.0"));
    m_list = std::make_unique<DownloadList>();
    m_context = std::make_unique<DownloadContext>();
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    m_single = std::make_unique<SingleEngine>(*m_list, *m_context);
    m_parallel = std::make_unique<ParallelEngine>(*m_list, *m_context);
    m_single->setDownloadClient(m_client.get());
    m_parallel->setDownloadClient(m_client.get());
    m_ends.clear();
    connect(m_context.get(), &DownloadContext::loginPoint, this,
            [this](const DownloadEnd &end) { m_ends.append(end); });
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
}

void LoginPointTest::cleanup()
{
    m_parallel.reset();
    m_single.reset();
    m_context.reset();
    m_list.reset();
    m_client.reset();
    m_server.reset();
    m_dir.reset();
}

int LoginPointTest::addRow(const QString &url)
{
    DownloadItem item;
    item.name = QStringLiteral("doc");
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = url;
    item.state = DownloadState::Downloading;
    m_list->append(item);
    return m_list->count() - 1;
}

bool LoginPointTest::run(int engine, int row)
{
    // Engine 1 is the single engine. The context is marked not busy first, and the spy is made
    // before the call so that a finished emitted during the call is caught. Success needs both a
    // true return and the finished signal.
    if (engine == 1) {
        m_context->setBusy(false);
        QSignalSpy finished(m_single.get(), &SingleEngine::finished);
        return m_single->Inet下载当前文件(row) && (!finished.isEmpty() || finished.wait(5000));
    }
    const DownloadItem &item = m_list->at(row);
    // Engine 2 gets slot 1, the row, its key and a path from 重命名保存路径 under the context's policy.
    // The download has ended once slot 1 no longer exists.
    const SaveTarget target = 重命名保存路径(item.folder, item.name, item.type, m_context->policy());
    m_parallel->多线程下载(1, row, item.key, target.path);
    return QTest::qWaitFor([&] { return !m_parallel->slotExists(1); }, 5000);
}

void LoginPointTest::loginPointOfBothEngines_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<FixtureServer::Reply>("reply");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("wanted");

    const FixtureServer::Reply pdf = FixtureServer::ok("%PDF-1.4\nbody", "application/pdf");
    const FixtureServer::Reply html = FixtureServer::ok("<html><body>sign in</body></html>",
                                                        "text/html; charset=utf-8");
    const FixtureServer::Reply unauthorized = answer("HTTP/1.1 401 Unauthorized", "text/plain", "no");
    const FixtureServer::Reply notFoundPage = answer("HTTP/1.1 404 Not Found", "text/html", "<html>gone</html>");
    const FixtureServer::Reply serverError = answer("HTTP/1.1 500 Oops", "text/plain", "oops");
    // Every case runs on both engines; the name prefix keeps the row names unique.
    for (int engine : {1, 2}) {
        const QByteArray name = engine == 1 ? "single: " : "parallel: ";
        QTest::newRow(name + "a file") << engine << pdf << "pdf" << 0 << false << false;
        // An HTML body on a pdf row reports the type htm and wants a login. A 401 wants one
        // without being a page, a 404 HTML answer is a refused page that wants one, and a 500
        // plain-text answer wants none.
        QTest::newRow(name + "a web page") << engine << html << "htm" << 0 << false << true;
        QTest::newRow(name + "401") << engine << unauthorized << "pdf" << 401 << false << true;
        QTest::newRow(name + "404 page") << engine << notFoundPage << "pdf" << 404 << true << true;
        QTest::newRow(name + "500 text") << engine << serverError << "pdf" << 500 << false << false;
    }
}

void LoginPointTest::loginPointOfBothEngines()
{
    QFETCH(int, engine);
    QFETCH(FixtureServer::Reply, reply);
    QFETCH(QString, type);
    QFETCH(int, status);
    QFETCH(bool, page);
    QFETCH(bool, wanted);
    m_server->setReply("/doc", reply);
    const int row = addRow(m_server->url("/doc"));
    QVERIFY(run(engine, row));
    // Exactly one end per download.
    QCOMPARE(m_ends.size(), 1);
    const DownloadEnd &end = m_ends.first();
    QCOMPARE(end.row, row);
    QCOMPARE(int(end.engine), engine);
    QCOMPARE(end.type, type);
    QCOMPARE(end.refusal.status, status);
    QCOMPARE(end.refusal.page, page);
    QCOMPARE(WantsAutoLogin(end), wanted);
}

void LoginPointTest::answerCookiesAndUserAgent()
{
    FixtureServer::Reply first = FixtureServer::ok("%PDF-1.4\na", "application/pdf");
    first.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("token=t1; Path=/")));
    m_server->setReply("/a", first);
    m_server->setReply("/b", FixtureServer::ok("%PDF-1.4\nb", "application/pdf"));
    QSignalSpy announced(m_client->cookieJar(), &SharedCookieJar::answerCookies);

    QVERIFY(run(1, addRow(m_server->url("/a"))));
    QCOMPARE(announced.size(), 1);
    const auto cookies = announced.first().first().value<QList<QNetworkCookie>>();
    QCOMPARE(cookies.size(), 1);
    QCOMPARE(cookies.first().name(), QByteArray("token"));
    // With no Domain attribute, the cookie takes the request's host, 127.0.0.1.
    QCOMPARE(cookies.first().domain(), QStringLiteral("127.0.0.1"));

    // The other engine sends what the first one received.
    QVERIFY(run(2, addRow(m_server->url("/b"))));
    const QList<QByteArray> requests = m_server->requests();
    QCOMPARE(requests.size(), 2);
    // The second request, made by the parallel engine, carries the cookie the single engine
    // received, because both engines share one client jar.
    QVERIFY2(requests.at(1).contains("\r\nCookie: token=t1"), requests.at(1).constData());
    for (const QByteArray &request : requests)
        QVERIFY2(request.contains("\r\nUser-Agent: patentdl-test-agent/1.0\r\n"), request.constData());

    // A cookie taken from elsewhere is not announced again.
    m_client->cookieJar()->takeCookie(QNetworkCookie("other", "1"));
    QCOMPARE(announced.size(), 1);
}

void LoginPointTest::clientGoneLeavesAPlainJar()
{
    m_client->cookieJar()->takeCookie([] {
        QNetworkCookie cookie("kept", "1");
        cookie.setDomain(QStringLiteral("127.0.0.1"));
        cookie.setPath(QStringLiteral("/"));
        return cookie;
    }());
    // After the client is destroyed, the next request goes out without the cookie put in its jar,
    // and the row still ends as Done.
    m_client.reset();
    m_server->setReply("/c", FixtureServer::ok("%PDF-1.4\nc", "application/pdf"));
    QVERIFY(run(1, addRow(m_server->url("/c"))));
    QVERIFY(!m_server->requests().first().contains("kept=1"));
    QCOMPARE(m_list->at(0).state, DownloadState::Done);
}

PATENTDL_TEST_MAIN(LoginPointTest)
#include "tst_loginpoint.moc"
