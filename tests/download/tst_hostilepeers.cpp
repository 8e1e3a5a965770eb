/*
 * Runs both download engines (modes 1 and 2) through DownloadScheduler against local fixture
 * servers whose answers try to leak cookies across hosts, loop redirects, overrun the size limit,
 * break their framing, stall, or smuggle path parts into the saved name. init builds fresh
 * settings, a temporary tree, two servers on different loopback addresses, a list and a client.
 * Each test scripts replies with setReply, adds rows with addRow and calls runList, which starts a
 * scheduler and waits until the list is finished. The test then checks the row's state and
 * columns, and uses allFiles to see everything written anywhere under the temporary tree. cleanup
 * releases it all before the next row.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/scheduler.h"
#include "net/downloadclient.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QTemporaryDir>

// Both engines, driven by the scheduler as the window drives them, against
// servers that try to get more than a download owes them: another host's
// cookies, a path outside the folder, a disk full of one body.
class HostilePeersTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cookiesStayOnTheirHost_data();
    void cookiesStayOnTheirHost();
    void redirectsAcrossHostsKeepTheirLimits_data();
    void redirectsAcrossHostsKeepTheirLimits();
    void sizeLimitHoldsWithoutDeclaredLength_data();
    void sizeLimitHoldsWithoutDeclaredLength();
    void bodiesThatAreNotWholeAreNoFiles_data();
    void bodiesThatAreNotWholeAreNoFiles();
    void zeroLimitKeepsNothing_data();
    void zeroLimitKeepsNothing();
    void overwriteKeepsTheOldFileUntilANewOneIsWhole_data();
    void overwriteKeepsTheOldFileUntilANewOneIsWhole();
    void slowAnswersEndInTime_data();
    void slowAnswersEndInTime();
    void nameAndTypeNeverAddPathParts_data();
    void nameAndTypeNeverAddPathParts();

private:
    // Downloads the rows in the mode until the list has finished.
    void runList(int mode);
    // Appends a row whose key is the URL and whose folder is m_folder, and returns its index;
    // append adds at the end, so that index is count() - 1.
    int addRow(const QString &url, const QString &name, const QString &type = QStringLiteral("pdf"));
    // Every file under the temporary folder, relative to it.
    QStringList allFiles() const;

    // Root of the temporary tree; allFiles walks all of it, so a file that climbs up to two levels
    // out of m_folder is still listed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    std::unique_ptr<FixtureServer> m_a; // 127.0.0.1
    std::unique_ptr<FixtureServer> m_b; // 127.0.0.2
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadClient> m_client;
};

namespace {
// 9 bytes of "%PDF-1.4\n" plus 991 filler bytes give a 1000-byte body that starts like a PDF.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(991, 'p');
}

void HostilePeersTest::init()
{
    // Each row starts from the same settings; tests that need another limit or stall rule
    // overwrite them after init.
    UseFreshSettings();
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
    Runtime().stallMinimumBytes = 1024;
    m_dir = std::make_unique<QTemporaryDir>();
    // The rows' folder lies two levels down, so that a path that climbs out
    // of it still lands where the test can see it.
    m_folder = m_dir->filePath(QStringLiteral("one/two"));
    // Inside init a failed QVERIFY fails the current row before any download starts.
    QVERIFY(QDir().mkpath(m_folder));
    m_a = std::make_unique<FixtureServer>();
    m_b = std::make_unique<FixtureServer>(QHostAddress(QStringLiteral("127.0.0.2")));
    m_list = std::make_unique<DownloadList>();
    // The string given here is the User-Agent that cookiesStayOnTheirHost expects the server to
    // receive.
    m_client = std::make_unique<DownloadClient>(QStringLiteral("patentdl-test"));
}

// Frees everything in reverse order of creation, with the temporary tree removed last.
void HostilePeersTest::cleanup()
{
    m_list.reset();
    m_client.reset();
    m_b.reset();
    m_a.reset();
    m_dir.reset();
}

int HostilePeersTest::addRow(const QString &url, const QString &name, const QString &type)
{
    DownloadItem item;
    item.key = url;
    item.name = name;
    item.type = type;
    item.folder = m_folder;
    m_list->append(item);
    return m_list->count() - 1;
}

void HostilePeersTest::runList(int mode)
{
    // The mode is written to the runtime settings before the scheduler is built.
    Runtime().downloadMode = qint16(mode);
    DownloadScheduler scheduler(*m_list);
    scheduler.setDownloadClient(m_client.get());
    // Intervals of 5 ms keep the waits short.
    scheduler.setTickInterval(5);
    scheduler.context().setCheckIntervalMs(5);
    // With Overwrite, a file already at the target is a candidate for replacement, which
    // overwriteKeepsTheOldFileUntilANewOneIsWhole depends on.
    scheduler.context().setPolicy(DuplicatePolicy::Overwrite);
    // Mode 2 gets three threads and mode 1 gets one.
    scheduler.setThreadCount(mode == 2 ? 3 : 1);
    scheduler.context().markCompletion();
    scheduler.start();
    // Waits up to 15 s for the list to finish, the single engine to stop and the parallel engine's
    // slot count to be 1; on timeout QVERIFY fails the row and returns from runList.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_list->检测是否下载列表完毕() && !scheduler.single().stillExecuting()
                && scheduler.parallel().CountDownloaderSlots() == 1;
        },
        15000));
    scheduler.close();
}

QStringList HostilePeersTest::allFiles() const
{
    QStringList files;
    // Hidden and system entries are included, so dot-named files and special files left behind
    // also count against an empty folder.
    QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(m_dir->path()).relativeFilePath(it.next()));
    // Sorting makes the comparison independent of the order the iterator visits files in.
    files.sort();
    return files;
}

void HostilePeersTest::cookiesStayOnTheirHost_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("cookie");
    // "a:" or "b:" picks the server and the rest is the path; the expected cookie column holds the
    // names sent, sorted and joined with "; ". On B, /file.pdf lies outside the /mine path of B's
    // cookie, so nothing is sent; /mine/file.pdf gets own=for-b. On A, the hop's fromhop and the
    // jar's session both go along.
    for (int mode : {1, 2}) {
        QTest::addRow("mode %d: to another host without cookies: none at all?", mode)
            << mode << QByteArray("b:/file.pdf") << QByteArray();
        QTest::addRow("mode %d: to another host with a cookie: its own only?", mode)
            << mode << QByteArray("b:/mine/file.pdf") << QByteArray("own=for-b");
        QTest::addRow("mode %d: within the host: does the cookie still go along?", mode)
            << mode << QByteArray("a:/file.pdf") << QByteArray("fromhop=1; session=for-a");
    }
}

void HostilePeersTest::cookiesStayOnTheirHost()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, cookie);
    // Cookies as the browser or a cookies file hand them to the jar.
    QNetworkCookie a("session", "for-a");
    a.setDomain(QStringLiteral("127.0.0.1"));
    a.setPath(QStringLiteral("/"));
    QNetworkCookie b("own", "for-b");
    b.setDomain(QStringLiteral("127.0.0.2"));
    b.setPath(QStringLiteral("/mine"));
    m_client->cookieJar()->takeCookie(a);
    m_client->cookieJar()->takeCookie(b);

    FixtureServer &server = target.startsWith("b:") ? *m_b : *m_a;
    // mid(2) drops the two-character host prefix, leaving e.g. "/mine/file.pdf".
    const QByteArray path = target.mid(2);
    server.setReply(path, FixtureServer::ok(PdfBody, "application/pdf"));
    // The redirect sets a cookie of host A's own: it goes along within the
    // host, never to another.
    FixtureServer::Reply hop = FixtureServer::redirect(server.url(path).toLatin1());
    hop.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("fromhop=1; Path=/")));
    // The hop is always on A, so both cookies of A are in play before any cross-host step.
    m_a->setReply("/hop", hop);
    const int row = addRow(m_a->url("/hop"), QStringLiteral("doc"));
    runList(mode);

    QCOMPARE(m_list->at(row).state, DownloadState::Done);
    // The first request carries only the jar's cookie, because fromhop is set by the hop's own
    // answer.
    QCOMPARE(m_a->lastHeader("/hop", "Cookie"), QByteArray("session=for-a"));
    // Splitting on ';' and trimming then sorting ignores the order the client sends cookies in. An
    // absent header splits into one empty piece, which joins back to an empty value.
    QList<QByteArray> sent = server.lastHeader(path, "Cookie").split(';');
    for (QByteArray &one : sent)
        one = one.trimmed();
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent.join("; "), cookie);
    QCOMPARE(server.lastHeader(path, "User-Agent"), QByteArray("patentdl-test"));
    QFile file(QDir(m_folder).filePath(QStringLiteral("doc.pdf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), PdfBody);
}

void HostilePeersTest::redirectsAcrossHostsKeepTheirLimits_data()
{
    QTest::addColumn<int>("mode");
    for (int mode : {1, 2})
        QTest::addRow("mode %d: two hosts sending each other round for ever", mode) << mode;
}

void HostilePeersTest::redirectsAcrossHostsKeepTheirLimits()
{
    QFETCH(int, mode);
    m_a->setReply("/loop", FixtureServer::redirect(m_b->url("/loop").toLatin1()));
    m_b->setReply("/loop", FixtureServer::redirect(m_a->url("/loop").toLatin1()));
    const int row = addRow(m_a->url("/loop"), QStringLiteral("loop"));
    runList(mode);

    QCOMPARE(m_list->at(row).state, DownloadState::Failed);
    // The first request and ten redirects at the most, however the hops fall.
    QVERIFY2(m_a->hits("/loop") + m_b->hits("/loop") <= 11,
             qPrintable(QStringLiteral("%1 + %2").arg(m_a->hits("/loop")).arg(m_b->hits("/loop"))));
    // A failed loop leaves no file, not even an empty one.
    QCOMPARE(allFiles(), QStringList());
}

void HostilePeersTest::sizeLimitHoldsWithoutDeclaredLength_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<qint64>("keptBytes");
    // Mode 1 keeps what the limit allows under the target's name (the part
    // read so far, as it always did); mode 2 keeps nothing of a too big file.
    QTest::newRow("mode 1, streamed (200 OK, no length): cut at the limit")
        << 1 << QByteArray("HTTP/1.1 200 OK") << qint64(1024 * 1024);
    QTest::newRow("mode 1, fetched whole (200 without reason, no length): cut at the limit")
        << 1 << QByteArray("HTTP/1.0 200") << qint64(1024 * 1024);
    QTest::newRow("mode 2, no length: nothing kept") << 2 << QByteArray("HTTP/1.1 200 OK") << qint64(-1);
}

void HostilePeersTest::sizeLimitHoldsWithoutDeclaredLength()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, statusLine);
    QFETCH(qint64, keptBytes);
    // A 1 MB limit against an 8 MB body; keptBytes 1024 * 1024 is exactly that limit in bytes.
    Runtime().maxFileSizeMB = 1;
    FixtureServer::Reply endless = FixtureServer::ok(QByteArray(8 * 1024 * 1024, 'x'), "application/octet-stream");
    endless.statusLine = statusLine;
    // Without Content-Length the limit has to be enforced while the body is read, not from a
    // declared size.
    endless.sendLength = false;
    m_a->setReply("/endless", endless);
    const int row = addRow(m_a->url("/endless"), QStringLiteral("big"));
    runList(mode);

    QCOMPARE(m_list->at(row).state, DownloadState::Done);
    // A row over the limit ends Done with the skip text in its percent column, not Failed.
    QCOMPARE(m_list->at(row).percent, QStringLiteral("大文件，跳过"));
    const QFileInfo kept(QDir(m_folder).filePath(QStringLiteral("big.pdf")));
    // A keptBytes of -1 means the folder must stay empty.
    if (keptBytes < 0) {
        QCOMPARE(allFiles(), QStringList());
    } else {
        QCOMPARE(allFiles(), QStringList{QStringLiteral("one/two/big.pdf")});
        QCOMPARE(kept.size(), keptBytes);
    }
}

void HostilePeersTest::bodiesThatAreNotWholeAreNoFiles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("head"); // header lines after the status line
    QTest::addColumn<QByteArray>("body"); // the bytes on the wire, then the connection closes
    QTest::addColumn<QByteArray>("file"); // what is saved; empty: the row fails, no file
    const QByteArray sixteen = "0123456789abcdef";
    // 9 + 141 = 150 bytes.
    const QByteArray page = "%PDF-1.4\n" + QByteArray(141, 'p'); // 150 bytes
    for (int mode : {1, 2}) {
        // The chunk size "10" is hex for the 16 bytes of sixteen.
        QTest::addRow("mode %d: Content-Length 5 and a chunked body of 16: failed, no file?", mode)
            << mode << QByteArray("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n")
            << "10\r\n" + sixteen + "\r\n0\r\n\r\n"
            << QByteArray();
        QTest::addRow("mode %d: chunked with a Content-Length that agrees: still two framings?", mode)
            << mode << QByteArray("Transfer-Encoding: chunked\r\nContent-Length: 16\r\n")
            << "10\r\n" + sixteen + "\r\n0\r\n\r\n"
            << QByteArray();
        QTest::addRow("mode %d: Content-Length 0: an empty answer is no page?", mode)
            << mode << QByteArray("Content-Length: 0\r\n") << QByteArray() << QByteArray();
        QTest::addRow("mode %d: no length and no body?", mode) << mode << QByteArray() << QByteArray() << QByteArray();
        // Eighteen hex digits is more than a 64-bit size can hold.
        QTest::addRow("mode %d: chunk size FFFFFFFFFFFFFFFFFF?", mode)
            << mode << QByteArray("Transfer-Encoding: chunked\r\n") << QByteArray("FFFFFFFFFFFFFFFFFF\r\nxyz")
            << QByteArray();
        // Read as a number, 1e2 would be 100 and would cut the 150-byte page short; taken as no
        // length, the whole 150 bytes are the file.
        QTest::addRow("mode %d: Content-Length 1e2 is no length: all 150 bytes?", mode)
            << mode << QByteArray("Content-Length: 1e2\r\n") << page << page;
        QTest::addRow("mode %d: Content-Length 150.5 is no length either?", mode)
            << mode << QByteArray("Content-Length: 150.5\r\n") << page << page;
    }
}

// Answers whose framing does not make a whole body: a failed row and nothing
// in the folder, in both engines; a length that is not all digits is no
// length, and the body read to the end of the connection is the file.
void HostilePeersTest::bodiesThatAreNotWholeAreNoFiles()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, file);
    FixtureServer::Reply reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/pdf")));
    // Splitting on '\n' leaves a '\r' at each line's end that trimmed() removes; the empty last
    // piece has no colon and is skipped.
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            reply.headers.append(qMakePair(line.left(colon), line.mid(colon + 1).trimmed()));
    }
    reply.body = body;
    reply.sendLength = false; // the connection's end ends the answer
    m_a->setReply("/page.pdf", reply);
    const int row = addRow(m_a->url("/page.pdf"), QStringLiteral("page"));
    runList(mode);

    const DownloadItem &item = m_list->at(row);
    // An empty file column means the row must fail and leave nothing behind.
    if (file.isEmpty()) {
        QCOMPARE(item.state, DownloadState::Failed);
        QCOMPARE(allFiles(), QStringList());
        QVERIFY(item.written.isEmpty());
        return;
    }
    QCOMPARE(item.state, DownloadState::Done);
    // The size column holds the byte count as text, e.g. "150".
    QCOMPARE(item.size, QString::number(file.size()));
    QCOMPARE(item.percent, QStringLiteral("100%"));
    QCOMPARE(allFiles(), QStringList{QStringLiteral("one/two/page.pdf")});
    QFile saved(QDir(m_folder).filePath(QStringLiteral("page.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), file);
    // written names the file the row saved, so it must match the path read back.
    QCOMPARE(item.written, saved.fileName());
}

void HostilePeersTest::zeroLimitKeepsNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::newRow("mode 1, streamed without a length") << 1 << QByteArray("HTTP/1.1 200 OK");
    QTest::newRow("mode 1, fetched whole") << 1 << QByteArray("HTTP/1.0 200");
    QTest::newRow("mode 2") << 2 << QByteArray("HTTP/1.1 200 OK");
}

// The settings' limit of 0 MB skips every file that is not empty; what it
// "allows" of one is nothing, and an empty file is not left in its place.
void HostilePeersTest::zeroLimitKeepsNothing()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, statusLine);
    // With a limit of 0, even the 1000-byte PdfBody is over it.
    Runtime().maxFileSizeMB = 0;
    FixtureServer::Reply page = FixtureServer::ok(PdfBody, "application/pdf");
    page.statusLine = statusLine;
    page.sendLength = false;
    m_a->setReply("/page.pdf", page);
    const int row = addRow(m_a->url("/page.pdf"), QStringLiteral("page"));
    runList(mode);

    QCOMPARE(m_list->at(row).state, DownloadState::Done);
    QCOMPARE(m_list->at(row).percent, QStringLiteral("大文件，跳过"));
    QCOMPARE(allFiles(), QStringList());
}

void HostilePeersTest::overwriteKeepsTheOldFileUntilANewOneIsWhole_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("replaced");
    for (int mode : {1, 2}) {
        // The state column is compared as an int against the row's state.
        QTest::addRow("mode %d: cut off halfway: the old file whole?", mode) << mode << "cut" << 4 << false;
        QTest::addRow("mode %d: a 404: the old file whole?", mode) << mode << "404" << 4 << false;
        QTest::addRow("mode %d: over the size limit without a length: the old file whole?", mode)
            << mode << "too big" << 3 << false;
        QTest::addRow("mode %d: a whole body replaces it", mode) << mode << "whole" << 3 << true;
    }
}

// "覆盖": the old file stays until a whole body takes its place.
void HostilePeersTest::overwriteKeepsTheOldFileUntilANewOneIsWhole()
{
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(int, state);
    QFETCH(bool, replaced);
    Runtime().maxFileSizeMB = 1;
    const QByteArray old = "%PDF-1.4 the good old page";
    // The old file sits at the exact target, folder plus name "EP1-001" plus type pdf.
    QFile file(QDir(m_folder).filePath(QStringLiteral("EP1-001.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    if (answer == QLatin1String("cut")) {
        // Closes the connection partway, at 500 of the 1000 body bytes.
        reply.closeAfter = 500;
    } else if (answer == QLatin1String("404")) {
        reply.statusLine = "HTTP/1.1 404 Not Found";
    } else if (answer == QLatin1String("too big")) {
        // 3 MB without a length against the 1 MB limit set above.
        reply.body = QByteArray(3 * 1024 * 1024, 'p');
        reply.sendLength = false;
    }
    m_a->setReply("/EP1-001.pdf", reply);
    const int row = addRow(m_a->url("/EP1-001.pdf"), QStringLiteral("EP1-001"));
    runList(mode);

    QCOMPARE(int(m_list->at(row).state), state);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), replaced ? PdfBody : old);
    // Only the one file remains: no part file or renamed copy is left next to it.
    QCOMPARE(allFiles(), QStringList{QStringLiteral("one/two/EP1-001.pdf")});
}

void HostilePeersTest::slowAnswersEndInTime_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("minimumBytes");
    // Seconds on the clock; 0: still running at 200 s; -1: fails while the
    // clock stands still (no deadline needed).
    QTest::addColumn<double>("failsBy");
    for (int mode : {1, 2}) {
        QTest::addRow("mode %d: a byte at a time, under 1 KB in 120 s: a stall?", mode)
            << mode << "trickle" << qint64(1024)
            << 150.0; // 120 s after the headers, which come a step or two late under load
        QTest::addRow("mode %d: the same with the rule off: still running at 200 s?", mode)
            << mode << "trickle" << qint64(0) << 0.0;
        QTest::addRow("mode %d: headers that never come: failed after 30 s?", mode)
            << mode << "silent" << qint64(1024) << 50.0;
        QTest::addRow("mode %d: 70 KB of header lines: no file?", mode) << mode << "flood" << qint64(1024) << -1.0;
    }
}

// Time moves by the clock, 5 s a step, while the server does what it does
// in real time: a trickle brings a few bytes a step, never a pause long
// enough for the plain stall rule.
void HostilePeersTest::slowAnswersEndInTime()
{
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(qint64, minimumBytes);
    QFETCH(double, failsBy);
    Runtime().stallMinimumBytes = minimumBytes;
    FixtureServer::Reply reply = FixtureServer::ok(QByteArray(100000, 'p'), "application/pdf");
    if (answer == QLatin1String("trickle"))
        reply.chunkBytes = 1;
    else if (answer == QLatin1String("silent"))
        reply.delayMs = 10 * 60 * 1000;
    // 70 header lines of 1000 bytes each, about 70 KB before the body.
    for (int line = 0; answer == QLatin1String("flood") && line < 70; ++line)
        reply.headers.append(qMakePair("X-Flood-" + QByteArray::number(line), QByteArray(1000, 'f')));
    m_a->setReply("/slow.pdf", reply);
    const int row = addRow(m_a->url("/slow.pdf"), QStringLiteral("slow"));

    ManualClock clock;
    Runtime().downloadMode = qint16(mode);
    DownloadScheduler scheduler(*m_list);
    scheduler.setDownloadClient(m_client.get());
    scheduler.setTickInterval(5);
    scheduler.context().setCheckIntervalMs(5);
    scheduler.context().markCompletion();
    scheduler.start();
    // start is taken only once the row has left Waiting, so the deadline counts from the start of
    // the download.
    QTRY_VERIFY(m_list->at(row).state != DownloadState::Waiting);
    const double start = clock.secondsSinceMidnight();
    // The flood row must fail without the clock moving; the loop below then does not run, because
    // the row is no longer Downloading.
    if (failsBy < 0)
        QTRY_COMPARE(m_list->at(row).state, DownloadState::Failed);
    // Each step moves the clock 5 s and lets events run for 15 ms of real time; a 150 s deadline
    // is 30 steps, and 200 s caps the loop at 40.
    while (clock.secondsSinceMidnight() - start < 200 && m_list->at(row).state == DownloadState::Downloading) {
        clock.advance(5);
        QTest::qWait(15);
    }
    const double ended = clock.secondsSinceMidnight() - start;
    if (failsBy != 0) {
        QCOMPARE(m_list->at(row).state, DownloadState::Failed);
        // A negative failsBy skips the deadline check.
        QVERIFY2(failsBy < 0 || ended <= failsBy, qPrintable(QString::number(ended)));
        // QTRY retries until the folder is empty or the timeout ends.
        QTRY_COMPARE(allFiles(), QStringList());
    } else {
        // With the stall rule off, the trickle must still be downloading after 200 s.
        QCOMPARE(m_list->at(row).state, DownloadState::Downloading);
        QVERIFY(QFileInfo(m_folder).exists());
    }
    scheduler.close();
}

void HostilePeersTest::nameAndTypeNeverAddPathParts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    for (int mode : {1, 2}) {
        // expected is a prefix of the one saved file's path, and every row's expected starts with
        // one/two/, so nothing lands outside the folder. In the third row, TAB and ESC are dropped
        // from "a\tb\x1b[31mc", leaving "ab[31mc".
        QTest::addRow("mode %d: a type that climbs two folders", mode)
            << mode << QStringLiteral("..") << QStringLiteral("/../../ESCAPED") << QStringLiteral("one/two/escaped");
        QTest::addRow("mode %d: a name that climbs two folders", mode)
            << mode << QStringLiteral("../../ESCAPED") << QStringLiteral("pdf")
            << QStringLiteral("one/two/ESCAPED.pdf");
        QTest::addRow("mode %d: a type with NUL and a name with TAB and ESC", mode)
            << mode << QStringLiteral("a\tb\x1b[31mc") << QString::fromLatin1("pd\0f", 4)
            << QStringLiteral("one/two/ab[31mc");
    }
}

void HostilePeersTest::nameAndTypeNeverAddPathParts()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // No type of its own in the answer: the row's Type would be used.
    m_a->setReply("/escaped", FixtureServer::ok(PdfBody, "application/octet-stream"));
    const int row = addRow(m_a->url("/escaped"), name, type);
    runList(mode);

    QCOMPARE(m_list->at(row).state, DownloadState::Done);
    const QStringList files = allFiles();
    // Exactly one file, so no second copy was written elsewhere.
    QCOMPARE(files.size(), 1);
    // The sniffer may give the file its type; the name stays in the folder.
    QVERIFY2(files.first().startsWith(expected), qPrintable(files.first()));
    // No control character survives in the stored path.
    for (const QChar c : files.first())
        QVERIFY2(c.category() != QChar::Other_Control, qPrintable(files.first()));
}

PATENTDL_TEST_MAIN(HostilePeersTest)
#include "tst_hostilepeers.moc"
