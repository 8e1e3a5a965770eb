/*
 * Runs `patentdl download` as a process against a local fixture server and checks what the server
 * received: the Cookie header taken from a --load-cookies file, and the User-Agent header, default
 * or given. init gives each test its own temporary folder and server, so headers recorded by one
 * test cannot show up in the next. Cookie tests run once in each of the modes 1 and 2. Bad
 * arguments must end the program with exit code 2.
 */
#include "browser/webengine/useragent.h"
#include "net/downloadclient.h"
#include "support/cliprocess.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// The body starts with the PDF marker and adds 64 bytes, so the saved file can be compared byte
// for byte.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(64, 'p');
}

// patentdl download --load-cookies FILE --user-agent TEXT
class CookieCliTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void cookiesFromTheFileAreSent();
    void cookiesStayOnTheirHostAcrossRedirects();
    void userAgentDefaultAndGiven();
    void fileErrors_data();
    void fileErrors();

private:
    CliRun download(const QStringList &args);
    QString writeCookies(const QByteArray &text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixtureServer> m_server;
};

void CookieCliTest::init()
{
    // Runs before every test function, so each one starts with an empty folder and a server with
    // no replies or recorded headers.
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FixtureServer>();
}

CliRun CookieCliTest::download(const QStringList &args)
{
    // Downloads run in the temporary folder, so saved files land there, with 30 s for each run.
    return RunPatentdl(QStringList{QStringLiteral("download")} + args, {}, {}, 30000, m_dir->path());
}

QString CookieCliTest::writeCookies(const QByteArray &text)
{
    // Every call writes the same file name, so a later call replaces the cookies of an earlier one
    // in the same test.
    const QString path = m_dir->filePath(QStringLiteral("cookies.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    // The path is returned even if the file could not be written; the download then fails on a
    // missing cookies file.
    return path;
}

void CookieCliTest::cookiesFromTheFileAreSent()
{
    FixtureServer::Reply refused = FixtureServer::ok("<html>log in</html>", "text/html");
    // The plain reply is a 403 login page; the PDF is the reply registered for requests carrying
    // session=xyz, so a saved PDF means the cookie was sent.
    refused.statusLine = "HTTP/1.1 403 Forbidden";
    m_server->setReply("/file.pdf", refused);
    m_server->setReplyWithCookie("/file.pdf", "session=xyz", FixtureServer::ok(PdfBody, "application/pdf"));
    const QString cookies = writeCookies("# Netscape HTTP Cookie File\n"
                                         "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\txyz\n"
                                         "127.0.0.1\tFALSE\t/\tFALSE\tnever\tbroken\t1\n"
                                         "127.0.0.1\tFALSE\t/other\tFALSE\t0\telsewhere\t1\n"
                                         "127.0.0.2\tFALSE\t/\tFALSE\t0\tforeign\t1\n");
    for (const char *mode : {"1", "2"}) {
        const CliRun run = download({"--mode", mode, "--load-cookies", cookies, m_server->url("/file.pdf")});
        QCOMPARE(run.exitCode, 0);
        // The warning gives the file path, the line number (3 here) and the reason, and a skipped
        // line does not change the exit code.
        QVERIFY2(run.err.contains(cookies + QStringLiteral(":3: the expiry is not a number of seconds; line skipped")),
                 qPrintable(run.err));
        QCOMPARE(m_server->lastHeader("/file.pdf", "Cookie"), QByteArray("session=xyz"));
    }
    // The file is saved under the last part of the URL, in the folder the program ran in.
    QFile file(m_dir->filePath(QStringLiteral("file.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), PdfBody);
}

// Host A redirects to host B: B gets its own cookies and never A's.
void CookieCliTest::cookiesStayOnTheirHostAcrossRedirects()
{
    FixtureServer b(QHostAddress(QStringLiteral("127.0.0.2")));
    b.setReply("/file.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    b.setReply("/mine/file.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // /elsewhere and /tomine redirect to host B; /here redirects to a relative path on host A
    // itself.
    m_server->setReply("/elsewhere", FixtureServer::redirect(b.url("/file.pdf").toLatin1(), 307));
    m_server->setReply("/tomine", FixtureServer::redirect(b.url("/mine/file.pdf").toLatin1()));
    m_server->setReply("/here", FixtureServer::redirect("/own.pdf"));
    m_server->setReply("/own.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // B's only cookie is limited to /mine, so of B's two paths only /mine/file.pdf should carry
    // it.
    const QString cookies = writeCookies("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tfor-a\n"
                                         "127.0.0.2\tFALSE\t/mine\tFALSE\t0\town\tfor-b\n");
    for (const char *mode : {"1", "2"}) {
        const CliRun run = download({"--mode", mode, "--policy", "rename", "--load-cookies", cookies,
                                     m_server->url("/elsewhere"), m_server->url("/tomine"), m_server->url("/here")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(m_server->lastHeader("/elsewhere", "Cookie"), QByteArray("session=for-a"));
        // The request that followed the 307 redirect carries no cookie: A's session cookie does
        // not travel to B, and B's own cookie does not match /file.pdf.
        QCOMPARE(b.lastHeader("/file.pdf", "Cookie"), QByteArray());
        QCOMPARE(b.lastHeader("/mine/file.pdf", "Cookie"), QByteArray("own=for-b"));
        // A redirect that stays on host A still sends A's cookie.
        QCOMPARE(m_server->lastHeader("/own.pdf", "Cookie"), QByteArray("session=for-a"));
    }
}

void CookieCliTest::userAgentDefaultAndGiven()
{
    m_server->setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // Without --user-agent the header equals BrowserUserAgentText(), and without --load-cookies no
    // Cookie header is sent.
    QCOMPARE(download({m_server->url("/a.pdf")}).exitCode, 0);
    QCOMPARE(QString::fromLatin1(m_server->lastHeader("/a.pdf", "User-Agent")), BrowserUserAgentText());
    QCOMPARE(m_server->lastHeader("/a.pdf", "Cookie"), QByteArray());
    // A given user agent is sent exactly as written.
    QCOMPARE(download({"--mode", "1", "--user-agent", "Collector/2.0 (test)", m_server->url("/a.pdf")}).exitCode, 0);
    QCOMPARE(m_server->lastHeader("/a.pdf", "User-Agent"), QByteArray("Collector/2.0 (test)"));
}

void CookieCliTest::fileErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // empty: only the usage text

    // A cookies file that cannot be read is an error with exit code 2, and the message starts with
    // the file name as given, followed by a colon.
    QTest::newRow("cookies file missing")
        << QStringList{"--load-cookies", "missing.txt", "http://127.0.0.1:9/a"} << "patentdl download: missing.txt:";
    // --load-cookies at the end of the arguments, with no file after it, is a usage error.
    QTest::newRow("no cookies file named") << QStringList{"--load-cookies"} << QString();
    // An empty --user-agent value is refused rather than sending an empty header.
    QTest::newRow("empty user agent") << QStringList{"--user-agent=", "http://127.0.0.1:9/a"} << QString();
}

void CookieCliTest::fileErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CliRun run = download(args);
    QCOMPARE(run.exitCode, 2);
    // Rows with no message check only the exit code.
    if (!message.isEmpty())
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
}

PATENTDL_TEST_MAIN(CookieCliTest)
#include "tst_cookiecli.moc"
