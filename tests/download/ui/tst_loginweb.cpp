/*
 * Drives the login panel and a real browser pane against local fixture servers. It checks that the
 * browser profile's user agent and cookies reach both download engines, and that cookies stay with
 * their own host. init() builds fresh servers, a download list and context, both engines wired to
 * BrowserDownloadClient(), a pane and a panel; cleanup() tears them down in reverse. Helpers add a
 * row pointing at a fixture URL, run it through the single or parallel engine, wait for the end
 * and read the saved file. login() submits the fixture form through the panel and waits for the
 * session cookie in the shared jar.
 */
#include "base/eventwait.h"
#include "base/runtimesettings.h"
#include "browser/webengine/browserprofile.h"
#include "browser/webengine/useragent.h"
#include "browser/webengine/webenginepane.h"
#include "support/webenginetestmain.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/loginpanel.h"
#include "download/naming.h"
#include "download/parallelengine.h"
#include "download/singleengine.h"
#include "net/downloadclient.h"
#include "browser/webengine/browserclient.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>

namespace {
// A PDF header followed by 500 filler bytes, so every download has a known body to compare byte
// for byte.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(500, 'p');
// The form uses GET, so the browser puts the credentials in the query string, and the fixture can
// match the exact path "/dologin?username=alice&password=s3cret".
const QByteArray LoginForm = "<html><head><title>Sign in</title></head><body>"
                             "<form action='/dologin' method='get'>"
                             "<input name='username'><input name='password' type='password'>"
                             "<input type='submit' value='Log in'></form></body></html>";

FixtureServer::Reply page(const QByteArray &html)
{
    return FixtureServer::ok(html, "text/html");
}

// The reply is taken by value, so appending the Set-Cookie header changes only the returned copy
// and not the caller's reply.
FixtureServer::Reply withCookie(FixtureServer::Reply reply, const QByteArray &setCookie)
{
    reply.headers.append(qMakePair(QByteArray("Set-Cookie"), setCookie));
    return reply;
}

// Matches by name only, over every cookie in the download client's jar, whatever its domain or
// path; used to tell when the browser has handed its cookies over.
bool jarHas(const QByteArray &name)
{
    for (const QNetworkCookie &cookie : BrowserDownloadClient()->cookieJar()->cookies()) {
        if (cookie.name() == name)
            return true;
    }
    return false;
}
}

// The login panel on the real browser, and the cookie store the browser
// profile shares with both engines.
class LoginWebTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void userAgentIsTheProfiles();
    void loginInThePanelAuthenticatesBothEngines();
    void cookieOfADownloadReachesThePane();
    void formWithSubmitFirstIsNotSent();
    void pageCannotCloseThePaneAndNewWindowsOpenInIt();

private:
    int addRow(const QString &url, const QString &name);
    bool runSingle(int row);
    bool runParallel(int row);
    QByteArray fileOf(int row) const;
    void login();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<FixtureServer> m_site;  // 127.0.0.1
    std::unique_ptr<FixtureServer> m_other; // 127.0.0.2
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadContext> m_context;
    std::unique_ptr<SingleEngine> m_single;
    std::unique_ptr<ParallelEngine> m_parallel;
    std::unique_ptr<WebEnginePane> m_pane;
    std::unique_ptr<LoginPanel> m_panel;
};

void LoginWebTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<FakePrompter>();
    m_site = std::make_unique<FixtureServer>();
    m_other = std::make_unique<FixtureServer>(QHostAddress(QStringLiteral("127.0.0.2")));
    m_list = std::make_unique<DownloadList>();
    m_context = std::make_unique<DownloadContext>();
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    // Runtime() is process-wide, so these values are set before the engines are built; 10 MB
    // leaves room for the small fixture bodies.
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
    m_single = std::make_unique<SingleEngine>(*m_list, *m_context);
    m_parallel = std::make_unique<ParallelEngine>(*m_list, *m_context);
    // Both engines share the browser's download client, whose user agent and cookie jar the tests
    // compare with the browser profile.
    m_single->setDownloadClient(BrowserDownloadClient());
    m_parallel->setDownloadClient(BrowserDownloadClient());
    m_pane = std::make_unique<WebEnginePane>();
    m_panel = std::make_unique<LoginPanel>();
    m_panel->setWaits(LoginPanel::LoadWaitMs, 0);
    m_panel->setPane(m_pane.get());
    // As in the window, the blank page has loaded long before a login.
    QVERIFY(QTest::qWaitFor([this] { return !m_pane->busy(); }, 10000));
}

// Reverse order of init(): the panel holds a pointer to the pane, and the engines hold references
// to the list and context, so each goes before what it refers to.
void LoginWebTest::cleanup()
{
    m_panel.reset();
    m_pane.reset();
    m_parallel.reset();
    m_single.reset();
    m_context.reset();
    m_list.reset();
    m_other.reset();
    m_site.reset();
    m_prompter.reset();
    m_dir.reset();
}

// The row is already marked Downloading, the folder ends in a slash, and the key is the URL; the
// index of the appended row is count minus one.
int LoginWebTest::addRow(const QString &url, const QString &name)
{
    DownloadItem item;
    item.name = name;
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = url;
    item.state = DownloadState::Downloading;
    m_list->append(item);
    return m_list->count() - 1;
}

bool LoginWebTest::runSingle(int row)
{
    m_context->setBusy(false); // the supervisor's part after a parallel download
    // The spy exists before the call, so a finished signal emitted during the call is still
    // caught; the result is false if the engine refuses the row or no finished arrives within 10
    // s.
    QSignalSpy finished(m_single.get(), &SingleEngine::finished);
    return m_single->Inet下载当前文件(row) && (!finished.isEmpty() || finished.wait(10000));
}

// Builds the save path the same way from the row's folder, name, type and the context's policy,
// starts slot 1 on it, and counts the run as ended once slot 1 is gone, waiting up to 10 s.
bool LoginWebTest::runParallel(int row)
{
    const DownloadItem &item = m_list->at(row);
    const SaveTarget target = 重命名保存路径(item.folder, item.name, item.type, m_context->policy());
    m_parallel->多线程下载(1, row, item.key, target.path);
    return QTest::qWaitFor([&] { return !m_parallel->slotExists(1); }, 10000);
}

QByteArray LoginWebTest::fileOf(int row) const
{
    QFile file(TargetPath(m_list->at(row)));
    // A file that cannot be opened yields an empty array, so a comparison with PdfBody fails
    // instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LoginWebTest::login()
{
    m_site->setReply("/login", page(LoginForm));
    m_site->setReply("/dologin?username=alice&password=s3cret",
                     withCookie(page("<html><head><title>Welcome</title></head><body>in</body></html>"),
                                "session=abc; Path=/; HttpOnly"));
    m_panel->setAddress(m_site->url("/login"));
    // The account has spaces around it and the password a trailing space, while the expected
    // request has "alice" and "s3cret": together with the hit count below this checks that the
    // panel trims both.
    m_panel->setAccount(QStringLiteral(" alice "));
    m_panel->setPassword(QStringLiteral("s3cret "));
    m_panel->loginToSite(true);
    // No prompter call means the panel showed no error during the login.
    QVERIFY(m_prompter->calls().isEmpty());
    QCOMPARE(m_site->hits("/dologin?username=alice&password=s3cret"), 1);
    // The cookie reaches the download client's jar asynchronously, so the check is retried for up
    // to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(jarHas("session"), 5000);
}

void LoginWebTest::userAgentIsTheProfiles()
{
    const QString profileAgent = BrowserProfile()->httpUserAgent();
    QCOMPARE(BrowserUserAgentText(), profileAgent);
    QCOMPARE(BrowserDownloadClient()->userAgent(), profileAgent);

    m_site->setReply("/page", page("<html><body>x</body></html>"));
    m_site->setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_site->setReply("/b.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_pane->navigate(m_site->url("/page"));
    // The pane loads asynchronously; waiting for its hit makes sure "/page" has recorded the
    // browser's own User-Agent before the comparison.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->hits("/page"), 1, 10000);
    QVERIFY(runSingle(addRow(m_site->url("/a.pdf"), QStringLiteral("a"))));
    QVERIFY(runParallel(addRow(m_site->url("/b.pdf"), QStringLiteral("b"))));
    const QByteArray paneAgent = m_site->lastHeader("/page", "User-Agent");
    QCOMPARE(QString::fromLatin1(paneAgent), profileAgent);
    QCOMPARE(m_site->lastHeader("/a.pdf", "User-Agent"), paneAgent);
    QCOMPARE(m_site->lastHeader("/b.pdf", "User-Agent"), paneAgent);
}

void LoginWebTest::loginInThePanelAuthenticatesBothEngines()
{
    // The file comes only with the session; without it, a login page.
    FixtureServer::Reply refused = page(LoginForm);
    // The refusal is the login form with a 401 status line.
    refused.statusLine = "HTTP/1.1 401 Unauthorized";
    // Keys are unique in the list: each row has its own address.
    for (const QByteArray &path : {QByteArray("/zero.pdf"), QByteArray("/one.pdf"), QByteArray("/two.pdf")}) {
        m_site->setReply(path, refused);
        // The same path answers with the PDF only when the request carries session=abc; otherwise
        // the 401 page above is returned.
        m_site->setReplyWithCookie(path, "session=abc", FixtureServer::ok(PdfBody, "application/pdf"));
    }
    m_other->setReply("/o1.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    m_other->setReply("/o2.pdf", FixtureServer::ok(PdfBody, "application/pdf"));

    // Before the login both engines get the refusal.
    const int before = addRow(m_site->url("/zero.pdf"), QStringLiteral("before"));
    // runSingle only reports that the run ended, so the refusal is checked separately through the
    // row state.
    QVERIFY(runSingle(before));
    QCOMPARE(m_list->at(before).state, DownloadState::Failed);

    login();

    const int single = addRow(m_site->url("/one.pdf"), QStringLiteral("single"));
    QVERIFY(runSingle(single));
    QCOMPARE(m_list->at(single).state, DownloadState::Done);
    QCOMPARE(fileOf(single), PdfBody);
    const int parallel = addRow(m_site->url("/two.pdf"), QStringLiteral("parallel"));
    QVERIFY(runParallel(parallel));
    QCOMPARE(m_list->at(parallel).state, DownloadState::Done);
    QCOMPARE(fileOf(parallel), PdfBody);

    // Another site does not get the cookie, from either engine.
    QVERIFY(runSingle(addRow(m_other->url("/o1.pdf"), QStringLiteral("other1"))));
    QCOMPARE(m_other->lastHeader("/o1.pdf", "Cookie"), QByteArray());
    QVERIFY(runParallel(addRow(m_other->url("/o2.pdf"), QStringLiteral("other2"))));
    QCOMPARE(m_other->lastHeader("/o2.pdf", "Cookie"), QByteArray());
    // The last row is "other2", so this checks that the parallel run to the other site still
    // completed.
    QCOMPARE(m_list->at(m_list->count() - 1).state, DownloadState::Done);
}

void LoginWebTest::cookieOfADownloadReachesThePane()
{
    m_site->setReply("/setter.pdf",
                     withCookie(FixtureServer::ok(PdfBody, "application/pdf"), "fromdownload=42; Path=/"));
    m_site->setReply("/check", page("<html><body>check</body></html>"));
    QVERIFY(runSingle(addRow(m_site->url("/setter.pdf"), QStringLiteral("setter"))));
    // The browser takes the cookie on its own schedule.
    bool seen = false;
    // Up to 20 attempts. Each one waits until the hit count exceeds the attempt number, so attempt
    // 0 waits for the 1st request and attempt 3 for the 4th, and then reads the Cookie header of
    // that latest request, pausing 100 ms before retrying.
    for (int attempt = 0; attempt < 20 && !seen; ++attempt) {
        m_pane->navigate(m_site->url("/check"));
        WaitProcessingEvents([&] { return m_site->hits("/check") > attempt; }, 5000);
        seen = m_site->lastHeader("/check", "Cookie").contains("fromdownload=42");
        if (!seen)
            PauseProcessingEvents(100);
    }
    // On failure the message is the last Cookie header the pane sent.
    QVERIFY2(seen, m_site->lastHeader("/check", "Cookie").constData());
    // And not to the other site.
    m_other->setReply("/check", page("<html><body>other</body></html>"));
    m_pane->navigate(m_other->url("/check"));
    QTRY_COMPARE_WITH_TIMEOUT(m_other->hits("/check"), 1, 10000);
    QCOMPARE(m_other->lastHeader("/check", "Cookie"), QByteArray());
}

void LoginWebTest::formWithSubmitFirstIsNotSent()
{
    // The submit button comes before the fields here, unlike the usual form, and the panel is
    // expected not to submit it.
    m_site->setReply("/login",
                     page("<html><body><form action='/dologin' method='get'>"
                          "<input type='submit' value='go'><input name='user'>"
                          "<input name='pass' type='password'></form>"
                          "<script>document.title = 'ready';</script></body></html>"));
    m_panel->setAddress(m_site->url("/login"));
    m_panel->setAccount(QStringLiteral("alice"));
    m_panel->setPassword(QStringLiteral("pw"));
    m_panel->loginToSite(true);
    QCOMPARE(m_site->hits("/login"), 1);
    // Every raw request is scanned, so a submission would be caught even with different field
    // names.
    for (const QByteArray &request : m_site->requests())
        QVERIFY2(!request.startsWith("GET /dologin"), request.constData());
    // The login button is usable again once the attempt is over.
    QVERIFY(m_panel->loginEnabled());
}

void LoginWebTest::pageCannotCloseThePaneAndNewWindowsOpenInIt()
{
    // The spy is made before any navigation so every title the panel reports is recorded;
    // last().first() is the text of the latest emission.
    QSignalSpy titles(m_panel.get(), &LoginPanel::titleText);
    m_site->setReply("/close",
                     page("<html><head><title>Closing</title></head>"
                          "<body><script>window.close();</script></body></html>"));
    m_site->setReply("/popup", page("<html><body><script>window.open('/opened', '_blank');</script></body></html>"));
    m_site->setReply("/opened", page("<html><head><title>Opened</title></head><body>opened</body></html>"));
    m_panel->setAddress(m_site->url("/close"));
    m_panel->browse();
    // A page that calls window.close() leaves the panel able to browse, and its title still
    // arrives.
    QVERIFY(m_panel->browseEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty() && titles.last().first().toString() == QLatin1String("Closing"), 5000);

    m_panel->setAddress(m_site->url("/popup"));
    m_panel->browse();
    // A window.open to "_blank" loads in the same pane: the server sees the request, and the
    // pane's address and the panel's title follow it.
    QTRY_COMPARE_WITH_TIMEOUT(m_site->hits("/opened"), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_pane->address(), m_site->url("/opened"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(titles.last().first().toString() == QLatin1String("Opened"), 5000);
}

PATENTDL_WEBENGINE_TEST_MAIN(LoginWebTest)
#include "tst_loginweb.moc"
