/*
 * Drives the single-download engine end to end against a local fixture HTTP server. Each test
 * queues a row in a DownloadList as the dispatcher would, starts it through Inet下载当前文件 and waits
 * for the engine's finished signal. It then checks the row's size, received and percent columns
 * and the files left in a temporary folder. init builds a fresh folder, manual clock, server,
 * list, context and engine for every test, and the timeout tests advance the ManualClock instead
 * of waiting real seconds. Pure helpers for header parsing, client-state texts and
 * midnight-wrapping time differences are checked with data-driven rows.
 */
#include "base/runtimesettings.h"
#include "download/clientstate.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/responseheaders.h"
#include "download/singleengine.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testcertificate.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>

// Registers Reply with the meta-type system so that QFETCH can carry a whole server reply as one
// column in outcomes_data.
Q_DECLARE_METATYPE(FixtureServer::Reply)

namespace {
// Exactly 1000 bytes: the 9-byte header plus 991 filler bytes. That is why the rows expect "1000",
// and why 300 and 500 received bytes read as 30% and 50%.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(991, 'p');
// An HTML page served under a PDF content type: the outcomes row expects it renamed to .htm, and
// panelsAndCues expects cue 101 for it.
const QByteArray HtmlPage = "<HTML><HEAD><TITLE>Error</TITLE></HEAD><BODY>no such document</BODY></HTML>";

// Takes the reply by value and returns it with one more header line appended. Nested calls add
// several lines of the same name in order, as the two-Content-Disposition row needs.
FixtureServer::Reply withHeader(FixtureServer::Reply reply, const QByteArray &name, const QByteArray &value)
{
    reply.headers.append(qMakePair(name, value));
    return reply;
}

// Starts from an ok text/html reply and swaps only the status line, so error rows still send a
// body by default; the 403 row passes an empty one.
FixtureServer::Reply status(const QByteArray &line, const QByteArray &body = "error page")
{
    FixtureServer::Reply reply = FixtureServer::ok(body, "text/html");
    reply.statusLine = line;
    return reply;
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Port 0 lets the system choose a free port. probe is destroyed on return, so the port is released
// again for tinyproxy to bind.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}

class SingleEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void responseFacts_data();
    void responseFacts();
    void outcomes_data();
    void outcomes();
    void sizeLimitOnDeclaredLength_data();
    void sizeLimitOnDeclaredLength();
    void undeclaredLengthIsCutAtTheLimit();
    void stallOf120SecondsFailsAndDeletes();
    void headersThatNeverComeFailAfter30Seconds();
    void stopCommandCancels();
    void busyEngineRequeuesTheRow();
    void refererRule();
    void onlyHttpAndHttpsAreFetched_data();
    void onlyHttpAndHttpsAreFetched();
    void targetThatCannotBeWritten_data();
    void targetThatCannotBeWritten();
    void readOnlyTargetIsNotReplaced();
    void renamePolicyKeepsTheExistingFile();
    void rowRemovedDuringTheDownload();
    void panelsAndCues();
    void clientStateTexts_data();
    void clientStateTexts();
    void namedProxyIsUsed();
    void tlsIsVerified();
    void secondsApartWrapsAtMidnight_data();
    void secondsApartWrapsAtMidnight();

private:
    // Appends a row and returns its index. type is the extension the row is expected to keep when
    // the response names none, as in the octet-stream rows.
    int addRow(const QString &url, const QString &type = QStringLiteral("pdf"), const QString &referer = {});
    // Returns true only when the engine accepted the row, finished in time, and afterwards neither
    // the engine nor the shared context is still busy. Every test using it therefore also checks
    // that nothing is left running.
    bool run(int row, int timeoutMs = 5000);
    QString path(const QString &fileName) const { return m_dir->path() + QLatin1Char('/') + fileName; }
    // The four columns are all compared as strings, because the engine writes texts as well as
    // numbers into them.
    void compareRow(int row, DownloadState state, const QString &size, const QString &received, const QString &percent);

    // Each test gets its own empty folder, so directory listings show exactly what the engine left
    // behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Injected time source; the stall and header timeouts are triggered by advancing it.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadContext> m_context;
    std::unique_ptr<SingleEngine> m_engine;
    // Cue numbers recorded by the player installed in init, in the order they were played.
    QList<int> m_cues;
};

void SingleEngineTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // 36000 seconds after midnight, i.e. 10:00:00.
    m_clock = std::make_unique<ManualClock>(36000);
    m_server = std::make_unique<FixtureServer>();
    m_list = std::make_unique<DownloadList>();
    m_context = std::make_unique<DownloadContext>();
    // A 10 ms check interval lets the 60 ms qWait after each clock advance cover several checks.
    m_context->setCheckIntervalMs(10);
    // Overwrite is the baseline; renamePolicyKeepsTheExistingFile switches to Rename for its own
    // run.
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    m_cues.clear();
    // Captures this; cleanup resets the context before the test object goes away.
    m_context->setCuePlayer([this](int cue) { m_cues.append(cue); });
    m_engine = std::make_unique<SingleEngine>(*m_list, *m_context);
    // These are process-wide settings that individual tests change (size limit, proxy), so they
    // are set back here before every test.
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
    Runtime().stallMinimumBytes = 1024;
}

void SingleEngineTest::cleanup()
{
    // Teardown runs in reverse order of creation, so the engine goes before the list and context
    // it was built from.
    m_engine.reset();
    m_context.reset();
    m_list.reset();
    m_server.reset();
    m_clock.reset();
    m_dir.reset();
}

int SingleEngineTest::addRow(const QString &url, const QString &type, const QString &referer)
{
    DownloadItem item;
    item.name = QStringLiteral("doc");
    item.type = type;
    item.folder = m_dir->path();
    item.key = url;
    item.referer = referer;
    item.state = DownloadState::Downloading; // as the dispatcher hands it over
    m_list->append(item);
    // append adds at the end, so the new row's index is count minus one.
    return m_list->count() - 1;
}

bool SingleEngineTest::run(int row, int timeoutMs)
{
    QSignalSpy finished(m_engine.get(), &SingleEngine::finished);
    // A false return means the engine refused the row, as busyEngineRequeuesTheRow shows; run
    // reports failure without waiting.
    if (!m_engine->Inet下载当前文件(row))
        return false;
    // finished may already have fired inside the call, for example for a key that is not http. In
    // that case the spy holds it, and waiting would block for a second signal that never comes.
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return false;
    return !m_engine->stillExecuting() && !m_context->busy();
}

void SingleEngineTest::compareRow(int row, DownloadState state, const QString &size, const QString &received,
                                  const QString &percent)
{
    const DownloadItem &item = m_list->at(row);
    QCOMPARE(int(item.state), int(state));
    QCOMPARE(item.size, size);
    QCOMPARE(item.received, received);
    QCOMPARE(item.percent, percent);
}

// Feeds raw header blocks to ReadResponseFacts. The rows show that the extension comes from a type
// table or a Content-Disposition file name, that charset is read only from the second ';' part,
// and that statusOk needs a 200 line with a reason phrase, in any case.
void SingleEngineTest::responseFacts_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("statusOk");
    // Each row prefixes this status line, joined to its headers by CRLF.
    const QString ok = QStringLiteral("HTTP/1.1 200 OK\r\n");
    QTest::newRow("text/html; charset=utf-8") << ok + "Content-Type: text/html; charset=utf-8" << 0.0 << "utf-8"
                                              << "html" << true;
    // application/x-unknown maps to extension x, yet gbk is still reported as the charset.
    QTest::newRow("the table wins over charset")
        << ok + "Content-Type: application/x-unknown; charset=gbk" << 0.0 << "gbk"
        << "x" << true;
    // The header name is lower case and the extension keeps the file name's case, PDF.
    QTest::newRow("octet-stream, Content-Disposition Report.PDF")
        << ok + "Content-Type: application/octet-stream\r\ncontent-disposition: attachment; filename=\"Report.PDF\""
        << 0.0 << ""
        << "PDF" << true;
    QTest::newRow("octet-stream alone: no type") << ok + "Content-Type: application/octet-stream" << 0.0 << ""
                                                 << "" << true;
    // A content type that is empty except for its charset is expected to give htm.
    QTest::newRow("only a charset: htm") << ok + "Content-Type: ;charset=gbk" << 0.0 << "gbk"
                                         << "htm" << true;
    QTest::newRow("charset in the third part is not read")
        << ok + "Content-Type: application/octet-stream; format=flowed; charset=gbk" << 0.0 << ""
        << "" << true;
    // Surrounding spaces are ignored: 15728640 is 15 × 1048576, 15 MiB. A non-numeric value gives
    // 0.
    QTest::newRow("length with spaces") << ok + "Content-Length:  15728640 " << 15728640.0 << ""
                                        << "" << true;
    QTest::newRow("length not a number") << ok + "Content-Length: lots" << 0.0 << ""
                                         << "" << true;
    // No reason phrase, so statusOk is false even with 200, while text/plain still yields txt.
    QTest::newRow("HTTP/1.0 200 without reason") << "HTTP/1.0 200\r\nContent-Type: text/plain" << 0.0 << ""
                                                 << "txt" << false;
    QTest::newRow("reason in lower case") << "HTTP/1.1 200 ok" << 0.0 << ""
                                          << "" << true;
    // Without a leading status line, the first line is not taken as a header either, so statusOk
    // is false.
    QTest::newRow("the status line is no header") << "Content-Type: text/html\r\nX: y" << 0.0 << ""
                                                  << "" << false;
}

void SingleEngineTest::responseFacts()
{
    QFETCH(QString, headers);
    QFETCH(double, length);
    QFETCH(QString, charset);
    QFETCH(QString, extension);
    QFETCH(bool, statusOk);
    const ResponseFacts facts = ReadResponseFacts(headers);
    QCOMPARE(facts.contentLength, length);
    QCOMPARE(facts.charset, charset);
    QCOMPARE(facts.extension, extension);
    QCOMPARE(facts.statusOk, statusOk);
}

// Full round trips through the fixture server. In the row names, state 3 goes with finished
// downloads and 4 with failures. fileName is the only file expected in the folder, and content is
// its bytes.
void SingleEngineTest::outcomes_data()
{
    QTest::addColumn<FixtureServer::Reply>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("fileName"); // empty: no file at all
    QTest::addColumn<QByteArray>("content");

    // With Content-Length present, size and received both reach 1000.
    QTest::newRow("length given: streamed, 100%") << FixtureServer::ok(PdfBody, "application/pdf") << 3 << "1000"
                                                  << "1000"
                                                  << "100%"
                                                  << "doc.pdf" << PdfBody;

    // Without Content-Length the size is unknown while the body streams; at the end Size is
    // expected to equal Received, 11 for "plain words". text/html gives doc.html.
    FixtureServer::Reply noLength = FixtureServer::ok("plain words", "text/html; charset=utf-8");
    noLength.sendLength = false;
    QTest::newRow("no length, text/html; charset=utf-8: Size = Received at the end")
        << noLength << 3 << "11"
        << "11"
        << "100%"
        << "doc.html" << QByteArray("plain words");

    // A status line without a reason phrase, so ReadResponseFacts reports statusOk false. The row
    // expects the body fetched whole, with Received 8 against Size 7, the next even number.
    FixtureServer::Reply http10 = FixtureServer::ok("abcdefg", "text/plain");
    http10.statusLine = "HTTP/1.0 200";
    http10.sendLength = false;
    QTest::newRow("HTTP/1.0 200 without reason, no length: fetched whole, even count")
        << http10 << 3 << "7"
        << "8"
        << "100%"
        << "doc.txt" << QByteArray("abcdefg");

    // The file name in Content-Disposition decides the extension and keeps its case, so the target
    // is doc.PDF.
    QTest::newRow("octet-stream with Content-Disposition Report.PDF: type PDF")
        << withHeader(FixtureServer::ok(PdfBody, "application/octet-stream"), "Content-Disposition",
                      "attachment; filename=\"Report.PDF\"")
        << 3 << "1000"
        << "1000"
        << "100%"
        << "doc.PDF" << PdfBody;
    // Only the first Content-Disposition line is read. It is inline and has no file name, so the
    // queued pdf type stays and the later .exe name is ignored.
    QTest::newRow("two Content-Disposition lines: the first (inline) counts, not a later .exe") << withHeader(
        withHeader(FixtureServer::ok(PdfBody, "application/octet-stream"), "Content-Disposition", "inline"),
        "Content-Disposition", "attachment; filename=\"evil.exe\"") << 3 << "1000"
                                                                                                << "1000"
                                                                                                << "100%"
                                                                                                << "doc.pdf" << PdfBody;
    QTest::newRow("octet-stream without a file name keeps the queued type")
        << FixtureServer::ok(PdfBody, "application/octet-stream") << 3 << "1000"
        << "1000"
        << "100%"
        << "doc.pdf" << PdfBody;
    QTest::newRow("application/x-unknown; charset=gbk: the table wins over charset")
        << FixtureServer::ok("hello", "application/x-unknown; charset=gbk") << 3 << "5"
        << "5"
        << "100%"
        << "doc.x" << QByteArray("hello");
    // The server claims application/pdf but sends HTML. The file is expected under .htm, with both
    // counts equal to the page's size.
    QTest::newRow("HTML error page where a PDF was expected: renamed to htm")
        << FixtureServer::ok(HtmlPage, "application/pdf") << 3 << QString::number(HtmlPage.size())
        << QString::number(HtmlPage.size()) << "100%"
        << "doc.htm" << HtmlPage;

    // /file answers 301 to the relative /hop2, which answers 302 to the absolute /hop3, which
    // serves PdfBody. Those hops are registered in outcomes.
    QTest::newRow("redirect chain: the last address's file") << FixtureServer::redirect("/hop2", 301) << 3 << "1000"
                                                             << "1000"
                                                             << "100%"
                                                             << "doc.pdf" << PdfBody;
    // Error statuses leave every column empty, write no file, and leave the row's written path
    // empty.
    QTest::newRow("404: failed, nothing written") << status("HTTP/1.1 404 Not Found") << 4 << ""
                                                  << ""
                                                  << ""
                                                  << "" << QByteArray();
    QTest::newRow("500: failed, nothing written") << status("HTTP/1.1 500 Internal Server Error") << 4 << ""
                                                  << ""
                                                  << ""
                                                  << "" << QByteArray();
    QTest::newRow("403 without a body") << status("HTTP/1.1 403 Forbidden", "") << 4 << ""
                                        << ""
                                        << ""
                                        << "" << QByteArray();

    // An empty body with Content-Length 0 fails. The size column holds the failure text and
    // received shows "0".
    QTest::newRow("0-byte body with length 0: no document, failed without a file")
        << FixtureServer::ok("", "application/pdf") << 4 << "下载失败"
        << "0"
        << ""
        << "" << QByteArray();
    // An empty body fetched whole, with no length and a status line without a reason phrase, fails
    // with all columns empty.
    FixtureServer::Reply emptyWhole = FixtureServer::ok("", "application/pdf");
    emptyWhole.statusLine = "HTTP/1.0 200";
    emptyWhole.sendLength = false;
    QTest::newRow("0-byte body fetched whole: failed, columns empty, no file") << emptyWhole << 4 << ""
                                                                               << ""
                                                                               << ""
                                                                               << "" << QByteArray();

    // The server closes after 500 of 1000 bytes. Received 500 gives 50%, and the partial file must
    // be deleted.
    FixtureServer::Reply cut = FixtureServer::ok(PdfBody, "application/pdf");
    cut.closeAfter = 500;
    QTest::newRow("body cut at half the length: failed, partial file deleted") << cut << 4 << "下载失败"
                                                                               << "500"
                                                                               << "50%"
                                                                               << "" << QByteArray();
}

void SingleEngineTest::outcomes()
{
    QFETCH(FixtureServer::Reply, reply);
    QFETCH(int, state);
    QFETCH(QString, size);
    QFETCH(QString, received);
    QFETCH(QString, percent);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);

    // Every row is served at /file. The hop routes are registered each time but only the redirect
    // row reaches them.
    m_server->setReply("/file", reply);
    m_server->setReply("/hop2", FixtureServer::redirect(m_server->url("/hop3").toLatin1(), 302));
    m_server->setReply("/hop3", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    QVERIFY(run(row));
    compareRow(row, DownloadState(state), size, received, percent);
    // QDir::Files without Hidden lists only visible regular files.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    if (fileName.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char(' '))));
        QVERIFY(m_list->at(row).written.isEmpty());
    } else {
        QCOMPARE(files, QStringList{fileName});
        QCOMPARE(readFile(path(fileName)), content);
        // TargetPath on the finished row must agree with where the file actually landed.
        QCOMPARE(TargetPath(m_list->at(row)), path(fileName));
        // The row knows its file, under the name the type correction gave it.
        QCOMPARE(m_list->at(row).written, path(fileName));
    }
}

// The limit is in megabytes of 1024 × 1024 bytes and only a declared length strictly greater
// skips. 1048577 > 1048576 skips, 1048576 does not, and under a 2 MB limit the bound is 2097152.
void SingleEngineTest::sizeLimitOnDeclaredLength_data()
{
    QTest::addColumn<double>("limitMB");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("downloaded");
    const int mebibyte = 1024 * 1024;
    QTest::newRow("1 MiB + 1 byte over a 1 MB limit: skipped") << 1.0 << mebibyte + 1 << false;
    QTest::newRow("exactly 1 MiB under a 1 MB limit: not greater, downloaded") << 1.0 << mebibyte << true;
    QTest::newRow("1 MiB + 1 byte under a 2 MB limit: downloaded") << 2.0 << mebibyte + 1 << true;
}

void SingleEngineTest::sizeLimitOnDeclaredLength()
{
    QFETCH(double, limitMB);
    QFETCH(int, length);
    QFETCH(bool, downloaded);
    Runtime().maxFileSizeMB = limitMB;
    // Builds a body of exactly length bytes that starts with %PDF.
    const QByteArray body = "%PDF" + QByteArray(length - 4, 'x');
    m_server->setReply("/big", FixtureServer::ok(body, "application/pdf"));
    const int row = addRow(m_server->url("/big"));
    QVERIFY(run(row));
    if (downloaded) {
        compareRow(row, DownloadState::Done, QString::number(length), QString::number(length), "100%");
        QCOMPARE(QFileInfo(path("doc.pdf")).size(), qint64(length));
    } else {
        // A skipped row still counts as Done: size and received stay empty, percent holds the skip
        // text, and no file is written.
        compareRow(row, DownloadState::Done, "", "", "大文件，跳过");
        QVERIFY(!QFile::exists(path("doc.pdf")));
    }
}

// No Content-Length, a 3 MiB body sent in 256 KiB chunks, and a 1 MiB limit. The engine is
// expected to stop at exactly 1048576 bytes, four chunks, and keep that part on disk.
void SingleEngineTest::undeclaredLengthIsCutAtTheLimit()
{
    Runtime().maxFileSizeMB = 1;
    FixtureServer::Reply reply = FixtureServer::ok(QByteArray(3 * 1024 * 1024, 'z'), "application/pdf");
    reply.sendLength = false;
    reply.chunkBytes = 256 * 1024;
    m_server->setReply("/endless", reply);
    const int row = addRow(m_server->url("/endless"));
    QVERIFY(run(row));
    const DownloadItem &item = m_list->at(row);
    QCOMPARE(int(item.state), int(DownloadState::Done));
    QCOMPARE(item.percent, QStringLiteral("大文件，跳过"));
    QCOMPARE(item.size, QStringLiteral("未知"));
    // The part on disk stays, never more than the limit, and the row says
    // how much of it there is.
    const qint64 kept = QFileInfo(path("doc.pdf")).size();
    QCOMPARE(kept, 1024 * 1024);
    QCOMPARE(item.received, QString::number(kept));
}

// The server sends 300 of 1000 bytes and then goes silent. After exactly 120 clock seconds the row
// is still running; after 121 it fails and the partial file is deleted.
void SingleEngineTest::stallOf120SecondsFailsAndDeletes()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.stallAfter = 300;
    m_server->setReply("/stall", reply);
    const int row = addRow(m_server->url("/stall"));
    QSignalSpy finished(m_engine.get(), &SingleEngine::finished);
    QVERIFY(m_engine->Inet下载当前文件(row));
    // Waits until the 300 bytes have arrived before moving the clock, so the stall is timed from
    // the last data.
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("300"));
    QCOMPARE(m_list->at(row).percent, QStringLiteral("30%"));

    m_clock->advance(120); // not more than 120 s yet
    // Gives the 10 ms check timer several turns to notice the advanced clock.
    QTest::qWait(60);
    QVERIFY(m_engine->stillExecuting());
    // The partial body is in a part file (which may have no name yet), never
    // under the target's name.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(files.isEmpty() || (files.size() == 1 && files.first().endsWith(QLatin1String(".part"))),
             qPrintable(files.join(QLatin1Char(' '))));

    m_clock->advance(1);
    QVERIFY(finished.wait(2000));
    compareRow(row, DownloadState::Failed, "下载失败", "300", "30%");
    // Hidden is included, so a leftover .part file would also fail this check.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!m_context->busy());
}

// The reply is held back for 60 s, so headers never arrive within the test. Thirty clock seconds
// are not enough to fail; 31 are. The row fails with empty columns and no file.
void SingleEngineTest::headersThatNeverComeFailAfter30Seconds()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.delayMs = 60000;
    m_server->setReply("/slow", reply);
    const int row = addRow(m_server->url("/slow"));
    QSignalSpy finished(m_engine.get(), &SingleEngine::finished);
    QVERIFY(m_engine->Inet下载当前文件(row));
    // Confirms the request reached the server before the clock starts moving.
    QTRY_COMPARE(m_server->hits("/slow"), 1);
    m_clock->advance(30);
    QTest::qWait(60);
    QVERIFY(m_engine->stillExecuting());
    m_clock->advance(1);
    QVERIFY(finished.wait(2000));
    compareRow(row, DownloadState::Failed, "", "", "");
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

// cancel finishes the row synchronously: finished has fired once before cancel returns. The row
// keeps 100 received (10%), shows the cancel text in size, and leaves no file, hidden ones
// included.
void SingleEngineTest::stopCommandCancels()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.stallAfter = 100;
    m_server->setReply("/stall", reply);
    const int row = addRow(m_server->url("/stall"));
    QSignalSpy finished(m_engine.get(), &SingleEngine::finished);
    QVERIFY(m_engine->Inet下载当前文件(row));
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("100"));
    m_engine->cancel();
    QCOMPARE(finished.size(), 1);
    compareRow(row, DownloadState::Failed, "下载取消", "100", "10%");
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!m_engine->stillExecuting());
}

// The first row stalls after 10 bytes and keeps the engine occupied. The second is then refused
// and handed back as Waiting with a re-download text, its other columns empty.
void SingleEngineTest::busyEngineRequeuesTheRow()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.stallAfter = 10;
    m_server->setReply("/stall", reply);
    const int first = addRow(m_server->url("/stall"));
    const int second = addRow(m_server->url("/other"));
    QVERIFY(m_engine->Inet下载当前文件(first));
    QVERIFY(!m_engine->Inet下载当前文件(second));
    compareRow(second, DownloadState::Waiting, "等待重新下载", "", "");
    // Frees the engine, so the next refusal can only come from the busy flag.
    m_engine->cancel();

    // Busy alone (a parallel slot running) refuses too.
    m_context->setBusy(true);
    // The engine itself is idle now, yet the context's busy flag alone makes it refuse.
    QVERIFY(!m_engine->Inet下载当前文件(second));
    QCOMPARE(int(m_list->at(second).state), int(DownloadState::Waiting));
}

// A row's own referer is sent verbatim. With it cleared, the Referer is expected to be the
// download address's scheme, host and port with no trailing slash, as the exact "\r\n" match
// shows.
void SingleEngineTest::refererRule()
{
    m_server->setReply("/a/file.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    const int given = addRow(m_server->url("/a/file.pdf"), "pdf", "https://example.org/doc?page=1");
    QVERIFY(run(given));
    QVERIFY(m_server->requests().last().contains("\r\nReferer: https://example.org/doc?page=1"));

    // Clears the referer and puts the row back in Downloading, the state run expects rows to be
    // in.
    m_list->modify(given, [](DownloadItem &item) {
        item.referer.clear();
        item.state = DownloadState::Downloading;
    });
    QVERIFY(run(given));
    const QByteArray root = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()).toLatin1();
    QVERIFY2(m_server->requests().last().contains("\r\nReferer: " + root + "\r\n"), m_server->requests().last());
}

// Keys that are not http or https must fail at once, without writing anything. The last row
// expects failure when the first '|'-separated part is empty, even though a later part is http.
void SingleEngineTest::onlyHttpAndHttpsAreFetched_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("ftp") << "ftp://127.0.0.1/file.pdf";
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("no scheme") << "just words";
    QTest::newRow("empty first alternative") << "|http://127.0.0.1/x";
}

void SingleEngineTest::onlyHttpAndHttpsAreFetched()
{
    QFETCH(QString, key);
    const int row = addRow(key);
    QVERIFY(run(row));
    compareRow(row, DownloadState::Failed, "", "", "");
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

// Two ways to make the target unwritable: a directory already sitting at doc.pdf, or a destination
// folder below a regular file, which cannot be created.
void SingleEngineTest::targetThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder stands at the target path") << "folder at path";
    QTest::newRow("the target folder cannot be created") << "file as parent";
}

void SingleEngineTest::targetThatCannotBeWritten()
{
    QFETCH(QString, obstacle);
    m_server->setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    if (obstacle == QLatin1String("folder at path")) {
        QVERIFY(QDir().mkdir(path("doc.pdf")));
    } else {
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // blocker is a plain file, so blocker/sub cannot be created as a folder.
        m_list->setFolder(row, path("blocker/sub"));
    }
    QVERIFY(run(row));
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Failed));
    QCOMPARE(m_list->at(row).size, QStringLiteral("下载失败"));
    // isFile rather than exists, because in the first case the directory named doc.pdf is still
    // there.
    QVERIFY(!QFileInfo(path("doc.pdf")).isFile());
}

// An existing read-only doc.pdf holding 11 bytes must survive untouched. The row fails with 11 in
// both count columns and the cannot-replace text in percent.
void SingleEngineTest::readOnlyTargetIsNotReplaced()
{
    m_server->setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    QFile old(path("doc.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(run(row));
    compareRow(row, DownloadState::Failed, "11", "11", "无法替换");
    QCOMPARE(readFile(path("doc.pdf")), QByteArray("old content"));
}

// Under Rename an existing doc.pdf is kept. The row is renamed to doc[001], and the new file lands
// as doc[001].pdf.
void SingleEngineTest::renamePolicyKeepsTheExistingFile()
{
    m_context->setPolicy(DuplicatePolicy::Rename);
    m_server->setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    QFile old(path("doc.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(run(row));
    QCOMPARE(m_list->at(row).name, QStringLiteral("doc[001]"));
    QCOMPARE(readFile(path("doc[001].pdf")), PdfBody);
    QCOMPARE(readFile(path("doc.pdf")), QByteArray("old"));
}

// The rows are before (0), slow (1) and after (2). Removing the downloading row and then row 0
// moves after up to index 0. 100-byte chunks keep the transfer going long enough for that.
void SingleEngineTest::rowRemovedDuringTheDownload()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.chunkBytes = 100;
    m_server->setReply("/slow", reply);
    addRow(m_server->url("/before"));
    const int row = addRow(m_server->url("/slow"));
    DownloadItem after;
    after.name = QStringLiteral("after");
    after.key = m_server->url("/after");
    after.folder = m_dir->path();
    // after is appended without a state, and is later checked to be Waiting with empty columns.
    m_list->append(after);

    QSignalSpy finished(m_engine.get(), &SingleEngine::finished);
    QVERIFY(m_engine->Inet下载当前文件(row));
    QTRY_VERIFY(!m_list->at(row).received.isEmpty());
    m_list->removeRows(row, 1);
    m_list->removeRows(0, 1); // the row that follows moves up twice
    QVERIFY(finished.wait(5000));
    // finished reports -1 because the row it was working on no longer exists.
    QCOMPARE(finished.first().at(0).toInt(), -1);
    QCOMPARE(m_list->count(), 1);
    const DownloadItem &untouched = m_list->at(0);
    QCOMPARE(untouched.name, QStringLiteral("after"));
    QCOMPARE(int(untouched.state), int(DownloadState::Waiting));
    QVERIFY(untouched.size.isEmpty() && untouched.received.isEmpty() && untouched.percent.isEmpty());
    QVERIFY(!m_context->busy());
}

// statusText carries a panel number and a text. Panel 2 is expected to get exactly the start and
// finish texts, and panel 3 ends on the state 12 text. The HTML page gives cue 101, and the
// completion time is stored from the clock.
void SingleEngineTest::panelsAndCues()
{
    QSignalSpy panels(m_context.get(), &DownloadContext::statusText);
    m_context->setSoundCues(true);
    m_server->setReply("/page", FixtureServer::ok(HtmlPage, "application/pdf"));
    const int row = addRow(m_server->url("/page"));
    QVERIFY(run(row));

    QStringList panel2;
    QString lastPanel3;
    for (const QList<QVariant> &signal : panels) {
        if (signal.at(0).toInt() == 2)
            panel2.append(signal.at(1).toString());
        else if (signal.at(0).toInt() == 3)
            lastPanel3 = signal.at(1).toString();
    }
    QCOMPARE(panel2, (QStringList{"正在下载:doc", "完成下载:doc"}));
    QCOMPARE(lastPanel3, QStringLiteral("12 该请求已经完成，并且所有数据均已接收到。"));
    // A web page (after the type correction) gives cue 101.
    QCOMPARE(m_cues, QList<int>{101});
    QCOMPARE(m_context->lastCompletionTime(), m_clock->secondsSinceMidnight());

    m_cues.clear();
    m_list->modify(row, [](DownloadItem &item) {
        item.state = DownloadState::Downloading;
        // Puts the row back in Downloading with type pdf for a second run.
        item.type = "pdf";
    });
    // /missing has no reply registered on the fixture server; that failed run is expected to play
    // cue 103.
    m_list->setKey(row, m_server->url("/missing"));
    QVERIFY(run(row));
    QCOMPARE(m_cues, QList<int>{103});
}

// States 0 to 12 give their number, a space and a fixed text. State 11 also appends code:text, and
// any other state gives only code:text, e.g. 13 → "404:Not Found".
void SingleEngineTest::clientStateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0 无状态可报告。";
    QTest::newRow("1") << 1 << "1 正在查询所指定的主机的 IP 地址...";
    QTest::newRow("2") << 2 << "2 已成功地找到所指定的主机的 IP 地址。";
    QTest::newRow("3") << 3 << "3 正在与主机连接...";
    QTest::newRow("4") << 4 << "4 已与主机连接成功。";
    QTest::newRow("5") << 5 << "5 正在向主机发送请求...";
    QTest::newRow("6") << 6 << "6 发送请求已成功。";
    QTest::newRow("7") << 7 << "7 正在接收主机的响应...";
    QTest::newRow("8") << 8 << "8 已成功地接收到主机的响应。";
    QTest::newRow("9") << 9 << "9 正在解除与主机的连接...";
    QTest::newRow("10") << 10 << "10 已成功地与主机解除了连接。";
    QTest::newRow("11 carries code and text") << 11 << "11 与主机通讯时出现了错误:404:Not Found";
    QTest::newRow("12") << 12 << "12 该请求已经完成，并且所有数据均已接收到。";
    QTest::newRow("other: code and text only") << 13 << "404:Not Found";
}

void SingleEngineTest::clientStateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QCOMPARE(ClientStateText(state, 404, QStringLiteral("Not Found")), text);
}

// Skips when tinyproxy is absent. Otherwise it starts the proxy on a free port, polls until it
// accepts connections, then expects the request to reach the server through it with the row's
// Referer intact.
void SingleEngineTest::namedProxyIsUsed()
{
    const QString tinyproxy = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (tinyproxy.isEmpty())
        QSKIP("tinyproxy is not installed");
    const int port = freePort();
    QFile config(path("tinyproxy.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nAllow 127.0.0.1\n"
                                "LogLevel Critical\n")
                     .arg(port)
                     .toLatin1());
    config.close();
    QProcess proxy;
    proxy.start(tinyproxy, {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
    QVERIFY(proxy.waitForStarted());
    // The immediately invoked lambda opens a fresh probe socket on every retry, until the proxy
    // listens or 5 s pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        [port] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port));
            return probe.waitForConnected(100);
        }(),
        5000);

    Runtime().proxyEnabled = 1;
    Runtime().proxyHost = QStringLiteral("127.0.0.1");
    Runtime().proxyPort = QString::number(port);
    m_server->setReply("/via", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/via"), "pdf", "http://referer.example/");
    QVERIFY(run(row));
    compareRow(row, DownloadState::Done, "1000", "1000", "100%");
    QCOMPARE(m_server->hits("/via"), 1);
    const QByteArray request = m_server->requests().last();
    // The forwarded request is expected to carry the proxy's name, which a direct request does
    // not.
    QVERIFY2(request.contains("tinyproxy"), request);
    QVERIFY(request.contains("\r\nReferer: http://referer.example/"));

    // Switched off again: straight to the server.
    Runtime().proxyEnabled = 0;
    // Back to Downloading so that run can start the row again.
    m_list->setState(row, DownloadState::Downloading);
    QVERIFY(run(row));
    QVERIFY(!m_server->requests().last().contains("tinyproxy"));
    proxy.kill();
    proxy.waitForFinished();
}

// Certificate checks and cross-scheme redirects, against a TLS fixture server next to the plain
// one.
void SingleEngineTest::tlsIsVerified()
{
    FixtureServer secure(TestServerTls());
    secure.setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));
    secure.setReply("/down", FixtureServer::redirect(m_server->url("/file").toLatin1()));
    m_server->setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));

    // An untrusted certificate fails the row.
    const int row = addRow(secure.url("/file"));
    QVERIFY(run(row));
    compareRow(row, DownloadState::Failed, "", "", "");
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());

    // Trusted, it downloads; a redirect from https to http is refused.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(QSslCertificate(CertificatePem));
    QSslConfiguration::setDefaultConfiguration(trusting);
    m_engine = std::make_unique<SingleEngine>(*m_list, *m_context);
    m_list->setState(row, DownloadState::Downloading);
    // Results are collected first and checked only after the default configuration is restored, so
    // a failed check cannot leave the trusting default in place for later tests.
    const bool ran = run(row);
    const DownloadItem trusted = m_list->at(row);
    // https /down redirects to plain http /file. The row must fail, and the plain server must
    // record no hit on /file.
    const int insecure = addRow(secure.url("/down"));
    const bool ranInsecure = run(insecure);
    // From http up to https: the plain-http request hands over to TLS.
    m_server->setReply("/up", FixtureServer::redirect(secure.url("/file").toLatin1()));
    const int upgraded = addRow(m_server->url("/up"), "pdf");
    const bool ranUpgraded = run(upgraded);
    QSslConfiguration::setDefaultConfiguration(before);
    QVERIFY(ran && ranInsecure && ranUpgraded);
    QCOMPARE(int(trusted.state), int(DownloadState::Done));
    QCOMPARE(trusted.percent, QStringLiteral("100%"));
    compareRow(insecure, DownloadState::Failed, "", "", "");
    // Zero hits on the plain /file proves the https-to-http redirect was never followed.
    QCOMPARE(m_server->hits("/file"), 0);
    QCOMPARE(int(m_list->at(upgraded).state), int(DownloadState::Done));
    QCOMPARE(m_list->at(upgraded).percent, QStringLiteral("100%"));
    // Two secure hits: the trusted direct run and the run upgraded from /up.
    QCOMPARE(secure.hits("/file"), 2);
}

// SecondsApart works on seconds since midnight, ignores order and takes the shorter way across
// midnight. 86399 and 1 give 86400 − 86398 = 2, not 86398.
void SingleEngineTest::secondsApartWrapsAtMidnight_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("apart");
    QTest::newRow("same day") << 36000.0 << 36121.0 << 121.0;
    QTest::newRow("order does not matter") << 36121.0 << 36000.0 << 121.0;
    QTest::newRow("over midnight") << 86399.0 << 1.0 << 2.0;
    QTest::newRow("over midnight, other order") << 1.0 << 86399.0 << 2.0;
}

void SingleEngineTest::secondsApartWrapsAtMidnight()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, apart);
    QCOMPARE(SecondsApart(a, b), apart);
}

// Test entry point from testmain. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
PATENTDL_TEST_MAIN(SingleEngineTest)
#include "tst_engine_single.moc"
