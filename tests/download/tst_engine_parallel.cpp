/*
 * Drives ParallelEngine against a local FixtureServer and checks the DownloadList rows and the
 * files in a temporary folder. init builds a fresh folder, clock, server, list, context and engine
 * before every test. cleanup destroys them in reverse order, so the engine goes first, before the
 * list and context passed to its constructor. The helper run reserves a name through 重命名保存路径,
 * stores it in the row, starts the slot with 多线程下载 and waits until the slot is gone. Tests that
 * need control over timing call 多线程下载 directly instead and then act while the download is still in
 * flight.
 */
#include "base/runtimesettings.h"
#include "download/downloader.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/naming.h"
#include "download/parallelengine.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

// Lets FixtureServer::Reply be held in a QVariant so it can be a QTest data column.
Q_DECLARE_METATYPE(FixtureServer::Reply)

namespace {
// 9 header bytes plus 991 give 1000, which is the "1000" the size and received columns expect.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(991, 'p');
// Served under a pdf content type in completionCorrectsTypeAndCues to trigger the type correction.
const QByteArray HtmlPage = "<html><head><title>Login</title></head><body>please log in</body></html>";
const QByteArray Placeholder("\x01\x00", 2);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unopenable or missing file reads as an empty array, so an empty expected content also
    // means "no file".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A QVERIFY failure here returns only from this helper, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

class ParallelEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void threeSlotsReserveThreeNames();
    void escapedAmpersandIsFetchedPlain();
    void tooBigAtTheFirstProgressReport();
    void watchdogGivesUpAfter300Seconds();
    void overwriteKeepsTheOldFileUntilTheNewOneIsComplete();
    void readOnlyTargetIsNotReplaced();
    void removedSlotLeavesNoReservation();
    void reservationThatChangedIsKept_data();
    void reservationThatChangedIsKept();
    void rowRemovedDuringTheDownload();
    void lostRequestIsSentOnceMore_data();
    void lostRequestIsSentOnceMore();
    void completionCorrectsTypeAndCues();

private:
    int addRow(const QString &url, const QString &name = QStringLiteral("doc"));
    // Starts the row in the slot as the dispatcher does and waits until the
    // slot is gone.
    bool run(int slot, int row, int timeoutMs = 5000);
    QString path(const QString &fileName) const { return m_dir->path() + QLatin1Char('/') + fileName; }
    // Hidden files are listed too, so hidden leftovers show up in the whole-list comparisons.
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadContext> m_context;
    std::unique_ptr<ParallelEngine> m_engine;
    // Filled by the cue player set in init, and cleared there before each test.
    QList<int> m_cues;
};

void ParallelEngineTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(36000);
    m_server = std::make_unique<FixtureServer>();
    m_list = std::make_unique<DownloadList>();
    m_context = std::make_unique<DownloadContext>();
    m_context->setCheckIntervalMs(10);
    m_cues.clear();
    m_context->setCuePlayer([this](int cue) { m_cues.append(cue); });
    m_engine = std::make_unique<ParallelEngine>(*m_list, *m_context);
    // Runtime() settings outlive a test, so each init resets the size limit to 10 MB and the stall
    // minimum to 1024 bytes after tests that change them.
    Runtime().maxFileSizeMB = 10;
    Runtime().stallMinimumBytes = 1024;
}

void ParallelEngineTest::cleanup()
{
    // The engine goes first because it was built on the list and context.
    m_engine.reset();
    m_context.reset();
    m_list.reset();
    m_server.reset();
    m_clock.reset();
    m_dir.reset();
}

int ParallelEngineTest::addRow(const QString &url, const QString &name)
{
    DownloadItem item;
    item.name = name;
    item.type = QStringLiteral("pdf");
    // The folder ends in '/' and TargetPath keeps a single separator. Callers pass distinct URLs,
    // so every append adds a row and count - 1 is its index.
    item.folder = m_dir->path() + QLatin1Char('/');
    item.key = url;
    m_list->append(item);
    return m_list->count() - 1;
}

bool ParallelEngineTest::run(int slot, int row, int timeoutMs)
{
    const DownloadItem &item = m_list->at(row);
    // The context's policy decides whether the name is reused, renamed or overwritten.
    const SaveTarget target = 重命名保存路径(item.folder, item.name, item.type, m_context->policy());
    m_list->setName(row, target.name);
    m_engine->多线程下载(slot, row, item.key, target.path);
    // Returns false when no slot exists right after the call. Otherwise it spins the event loop up
    // to timeoutMs until the slot disappears.
    if (!m_engine->slotExists(slot))
        return false;
    return QTest::qWaitFor([&] { return !m_engine->slotExists(slot); }, timeoutMs);
}

// State 3 is Done and 4 is Failed, in the numbering stateIcons checks through StateRole.
void ParallelEngineTest::outcomes_data()
{
    QTest::addColumn<FixtureServer::Reply>("reply");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QByteArray>("content"); // of doc.pdf

    QTest::newRow("length given") << FixtureServer::ok(PdfBody, "application/pdf") << 3 << "1000"
                                  << "1000"
                                  << "100%" << PdfBody;
    FixtureServer::Reply noLength = FixtureServer::ok(PdfBody, "application/pdf");
    noLength.sendLength = false;
    // With no Content-Length the size column still reads 1000, taken from the whole body received.
    QTest::newRow("no length: the whole body, Size = Received = file length") << noLength << 3 << "1000"
                                                                              << "1000"
                                                                              << "100%" << PdfBody;
    FixtureServer::Reply chunked = FixtureServer::ok(PdfBody, "application/pdf");
    chunked.chunkBytes = 100;
    QTest::newRow("body in pieces") << chunked << 3 << "1000"
                                    << "1000"
                                    << "100%" << PdfBody;
    // /file redirects 301 to /hop2, which outcomes sets to a 302 to /hop3, where the PDF is
    // served.
    FixtureServer::Reply redirected = FixtureServer::redirect("/hop2", 301);
    QTest::newRow("redirect chain") << redirected << 3 << "1000"
                                    << "1000"
                                    << "100%" << PdfBody;

    FixtureServer::Reply notFound = FixtureServer::ok("<html>missing</html>", "text/html");
    notFound.statusLine = "HTTP/1.1 404 Not Found";
    // A failed row leaves size, received and percent empty and no file at all.
    QTest::newRow("404: failed, the reservation removed") << notFound << 4 << ""
                                                          << ""
                                                          << "" << QByteArray();
    FixtureServer::Reply serverError = notFound;
    serverError.statusLine = "HTTP/1.1 500 Internal Server Error";
    QTest::newRow("500: failed") << serverError << 4 << ""
                                 << ""
                                 << "" << QByteArray();
    FixtureServer::Reply empty = FixtureServer::ok("", "application/pdf");
    QTest::newRow("0-byte body: nothing to write, failed") << empty << 4 << ""
                                                           << ""
                                                           << "" << QByteArray();
    FixtureServer::Reply cut = FixtureServer::ok(PdfBody, "application/pdf");
    // Closing after 500 of 1000 bytes gives 50%. The sizes stay, but the file goes.
    cut.closeAfter = 500;
    // A cut body is no file: a half page left under the page's name would be
    // taken for the page by the check and the join.
    QTest::newRow("cut at half: failed at 50%, nothing left") << cut << 4 << "1000"
                                                              << "500"
                                                              << "50%" << QByteArray();
}

void ParallelEngineTest::outcomes()
{
    QFETCH(FixtureServer::Reply, reply);
    QFETCH(int, state);
    QFETCH(QString, size);
    QFETCH(QString, received);
    QFETCH(QString, percent);
    QFETCH(QByteArray, content);

    m_server->setReply("/file", reply);
    m_server->setReply("/hop2", FixtureServer::redirect("/hop3", 302));
    m_server->setReply("/hop3", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    QVERIFY(run(1, row));
    const DownloadItem &item = m_list->at(row);
    QCOMPARE(int(item.state), state);
    QCOMPARE(item.size, size);
    QCOMPARE(item.received, received);
    QCOMPARE(item.percent, percent);
    QCOMPARE(readFile(path("doc.pdf")), content);
    // No temporary file left over, and no reservation of a failed row.
    QCOMPARE(files(), content.isEmpty() ? QStringList() : QStringList{"doc.pdf"});
    // One while no slot is running: threeSlotsReserveThreeNames sees 4 with three slots running,
    // so the count is running slots plus one.
    QCOMPARE(m_engine->CountDownloaderSlots(), 1);
    QVERIFY(m_context->busy()); // cleared by the supervisor, not by the engine
}

void ParallelEngineTest::threeSlotsReserveThreeNames()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    // 200-byte pieces keep all three downloads in flight together.
    reply.chunkBytes = 200;
    for (const QByteArray &name : {QByteArray("/a"), QByteArray("/b"), QByteArray("/c")})
        m_server->setReply(name, reply);
    m_context->setPolicy(DuplicatePolicy::Rename);
    QList<int> rows;
    for (const char *name : {"/a", "/b", "/c"})
        rows.append(addRow(m_server->url(name), QStringLiteral("report")));
    for (int slot = 1; slot <= 3; ++slot) {
        const DownloadItem &item = m_list->at(rows[slot - 1]);
        // Each slot reserves its name before the next call, so the names come out as report,
        // report[001] and report[002].
        const SaveTarget target = 重命名保存路径(item.folder, item.name, item.type, DuplicatePolicy::Rename);
        m_list->setName(rows[slot - 1], target.name);
        m_engine->多线程下载(slot, rows[slot - 1], item.key, target.path);
        // 多线程下载 marks the row Downloading before returning.
        QCOMPARE(int(m_list->at(rows[slot - 1]).state), int(DownloadState::Downloading));
    }
    QCOMPARE(m_engine->CountDownloaderSlots(), 4);
    QCOMPARE(m_engine->slotRow(2), rows[1]);
    // Waits until all three slots have ended, leaving the count at 1.
    QTRY_COMPARE(m_engine->CountDownloaderSlots(), 1);
    QCOMPARE(m_list->at(rows[0]).name, QStringLiteral("report"));
    QCOMPARE(m_list->at(rows[1]).name, QStringLiteral("report[001]"));
    QCOMPARE(m_list->at(rows[2]).name, QStringLiteral("report[002]"));
    for (const char *file : {"report.pdf", "report[001].pdf", "report[002].pdf"})
        QCOMPARE(readFile(path(QString::fromLatin1(file))), PdfBody);
}

void ParallelEngineTest::escapedAmpersandIsFetchedPlain()
{
    m_server->setReply("/get?a=1&b=2&c=3", FixtureServer::ok(PdfBody, "application/pdf"));
    // The server only knows the plain query. One hit on it shows both "&amp;" and "&AMP;" were
    // sent as "&".
    const int row = addRow(m_server->url("/get?a=1&amp;b=2&AMP;c=3"));
    QVERIFY(run(1, row));
    QCOMPARE(m_server->hits("/get?a=1&b=2&c=3"), 1);
    QCOMPARE(m_list->at(row).percent, QStringLiteral("100%"));
    QVERIFY(!m_server->requests().last().contains("Referer:"));
}

void ParallelEngineTest::tooBigAtTheFirstProgressReport()
{
    // A 1 MB limit against a 2 MiB body that stops after 1000 bytes. The row can only finish
    // through the size check at the first progress report.
    Runtime().maxFileSizeMB = 1;
    FixtureServer::Reply reply = FixtureServer::ok(QByteArray(2 * 1024 * 1024, 'b'), "application/pdf");
    reply.stallAfter = 1000; // it would never complete
    m_server->setReply("/big", reply);
    const int row = addRow(m_server->url("/big"));
    QVERIFY(run(1, row));
    const DownloadItem &item = m_list->at(row);
    // The row is marked Done with the skip text in percent and the announced length in size. No
    // file is left, and the completion time is taken from the manual clock.
    QCOMPARE(int(item.state), int(DownloadState::Done));
    QCOMPARE(item.percent, QStringLiteral("大文件，跳过"));
    QCOMPARE(item.size, QString::number(2 * 1024 * 1024));
    QCOMPARE(files(), QStringList());
    QCOMPARE(m_context->lastCompletionTime(), m_clock->secondsSinceMidnight());
}

void ParallelEngineTest::watchdogGivesUpAfter300Seconds()
{
    Runtime().stallMinimumBytes = 0; // the watchdog alone: no trickle rule
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    // The body stalls at 400 of 1000 bytes, so the failed row shows 40%.
    reply.stallAfter = 400;
    m_server->setReply("/stall", reply);
    const int row = addRow(m_server->url("/stall"));
    m_engine->多线程下载(1, row, m_list->at(row).key, path("doc.pdf"));
    Downloader *slot = m_engine->downloader(1);
    QVERIFY(slot);
    QSignalSpy error(slot, &Downloader::DownloadError);
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("400"));
    QTest::qWait(100); // the watchdog has seen the last change

    // At 299 seconds without progress the slot must still be alive.
    m_clock->advance(299);
    QTest::qWait(60);
    QVERIFY(m_engine->slotExists(1));
    m_clock->advance(1); // 300 s itself counts
    QVERIFY(error.wait(2000));
    // The slot reports the timeout through DownloadError before it is removed.
    QCOMPARE(error.first().at(0).toString(), QStringLiteral("超时"));
    QTRY_VERIFY(!m_engine->slotExists(1));
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Failed));
    QCOMPARE(m_list->at(row).percent, QStringLiteral("40%"));
    QCOMPARE(files(), QStringList());
}

void ParallelEngineTest::overwriteKeepsTheOldFileUntilTheNewOneIsComplete()
{
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    // The old file must survive the failing overwrite below, since the 404 never replaces it.
    writeFile(path("doc.pdf"), "the old document, longer than two bytes");
    FixtureServer::Reply notFound = FixtureServer::ok("gone", "text/plain");
    notFound.statusLine = "HTTP/1.1 404 Not Found";
    m_server->setReply("/gone", notFound);
    const int failing = addRow(m_server->url("/gone"));
    QVERIFY(run(1, failing));
    QCOMPARE(int(m_list->at(failing).state), int(DownloadState::Failed));
    QCOMPARE(readFile(path("doc.pdf")), QByteArray("the old document, longer than two bytes"));

    m_server->setReply("/new", FixtureServer::ok("%PDF-new", "application/pdf"));
    // The same row is reused with a new key. Now the overwrite succeeds and replaces the old
    // content.
    m_list->setKey(failing, m_server->url("/new"));
    QVERIFY(run(1, failing));
    QCOMPARE(readFile(path("doc.pdf")), QByteArray("%PDF-new"));
    QCOMPARE(m_list->at(failing).percent, QStringLiteral("100%"));
}

void ParallelEngineTest::readOnlyTargetIsNotReplaced()
{
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    writeFile(path("doc.pdf"), "keep me");
    // A read-only target makes the row fail before any request is sent, as the zero hits show.
    QVERIFY(QFile::setPermissions(path("doc.pdf"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    m_server->setReply("/file", FixtureServer::ok(PdfBody, "application/pdf"));
    const int row = addRow(m_server->url("/file"));
    QVERIFY(run(1, row));
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Failed));
    QCOMPARE(readFile(path("doc.pdf")), QByteArray("keep me"));
    QCOMPARE(m_server->hits("/file"), 0);
}

void ParallelEngineTest::removedSlotLeavesNoReservation()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    // Stalls after 300 bytes so the slot is still running when it is removed.
    reply.stallAfter = 300;
    m_server->setReply("/stall", reply);
    const int row = addRow(m_server->url("/stall"));
    m_engine->多线程下载(2, row, m_list->at(row).key, path("doc.pdf"));
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("300"));
    m_engine->removeAllSlots();
    // After removeAllSlots the count is back to 1, and no reservation or partial file remains.
    QCOMPARE(m_engine->CountDownloaderSlots(), 1);
    QTest::qWait(30);
    QCOMPARE(files(), QStringList());
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Downloading)); // the stop command marks it
}

// A file that is not this slot's untouched reservation stays when the row
// fails: one that was there before the slot started, or one that something
// else wrote meanwhile.
void ParallelEngineTest::reservationThatChangedIsKept_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("two bytes 01 00 that were there before") << true << Placeholder;
    QTest::newRow("written over during the download") << false << QByteArray("someone's file");
}

void ParallelEngineTest::reservationThatChangedIsKept()
{
    QFETCH(bool, before);
    QFETCH(QByteArray, content);
    m_context->setPolicy(DuplicatePolicy::Overwrite);
    // With before set, the file exists before the slot starts. Otherwise it is written after the
    // first 10 bytes arrive.
    if (before)
        writeFile(path("doc.pdf"), content);
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.stallAfter = 10;
    m_server->setReply("/stall", reply);
    const int row = addRow(m_server->url("/stall"));
    m_engine->多线程下载(1, row, m_list->at(row).key, path("doc.pdf"));
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("10"));
    if (!before)
        writeFile(path("doc.pdf"), content);
    // Removing the slot must leave that content untouched in both cases.
    m_engine->removeSlot(1);
    QCOMPARE(readFile(path("doc.pdf")), content);
}

void ParallelEngineTest::rowRemovedDuringTheDownload()
{
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.chunkBytes = 100;
    m_server->setReply("/slow", reply);
    // /first and /last are never started. They only shift the row indexes around the running row.
    addRow(m_server->url("/first"), QStringLiteral("first"));
    const int row = addRow(m_server->url("/slow"));
    addRow(m_server->url("/last"), QStringLiteral("last"));
    m_engine->多线程下载(1, row, m_list->at(row).key, path("doc.pdf"));
    QTRY_VERIFY(!m_list->at(row).received.isEmpty());
    // Removes the running row, then row 0, which moves "last" to index 0. "last" must stay Waiting
    // with empty columns, untouched by the ended download.
    m_list->removeRows(row, 1);
    m_list->removeRows(0, 1);
    QTRY_COMPARE(m_engine->CountDownloaderSlots(), 1);
    QCOMPARE(m_list->count(), 1);
    const DownloadItem &last = m_list->at(0);
    QCOMPARE(last.name, QStringLiteral("last"));
    QCOMPARE(int(last.state), int(DownloadState::Waiting));
    QVERIFY(last.size.isEmpty() && last.received.isEmpty() && last.percent.isEmpty());
}

void ParallelEngineTest::completionCorrectsTypeAndCues()
{
    m_context->setSoundCues(true);
    QSignalSpy panels(m_context.get(), &DownloadContext::statusText);
    // An HTML body under a pdf content type makes completion set the type to htm and save doc.htm.
    // It plays cue 101 once and sends "完成下载:doc" as statusText's second argument.
    m_server->setReply("/page", FixtureServer::ok(HtmlPage, "application/pdf"));
    const int row = addRow(m_server->url("/page"));
    QVERIFY(run(1, row));
    const DownloadItem &item = m_list->at(row);
    QCOMPARE(item.type, QStringLiteral("htm"));
    QCOMPARE(int(item.state), int(DownloadState::Done));
    QCOMPARE(readFile(path("doc.htm")), HtmlPage);
    QCOMPARE(files(), QStringList{"doc.htm"});
    QCOMPARE(m_cues, QList<int>{101});
    QCOMPARE(panels.last().at(1).toString(), QStringLiteral("完成下载:doc"));

    m_cues.clear();
    FixtureServer::Reply cut = FixtureServer::ok(PdfBody, "application/pdf");
    // Cut after 10 bytes, the row on slot 3 fails and only cue 103 is played.
    cut.closeAfter = 10;
    m_server->setReply("/cut", cut);
    const int failing = addRow(m_server->url("/cut"), QStringLiteral("other"));
    QVERIFY(run(3, failing));
    QCOMPARE(m_cues, QList<int>{103});
}

void ParallelEngineTest::lostRequestIsSentOnceMore_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("maxHits");
    // Qt sends a request once more by itself after the first loss.
    QTest::newRow("closed twice: sent again, done") << QByteArray("/file") << 2 << 3 << 3;
    QTest::newRow("redirect's next request closed twice: done") << QByteArray("/hop") << 2 << 3 << 3;
    QTest::newRow("closed every time: failed cleanly, asked a few times only") << QByteArray("/file") << 100 << 4 << 4;
}

// The server closes the connection without answering: the row neither
// fails at the first loss nor keeps asking for ever.
void ParallelEngineTest::lostRequestIsSentOnceMore()
{
    QFETCH(QByteArray, address);
    QFETCH(int, dropped);
    QFETCH(int, state);
    QFETCH(int, maxHits);
    FixtureServer::Reply reply = FixtureServer::ok(PdfBody, "application/pdf");
    reply.dropRequests = dropped;
    m_server->setReply("/file", reply);
    FixtureServer::Reply hop = FixtureServer::redirect("/file");
    // The redirect carries a 145-byte body, so the next request follows a reply that had content
    // of its own.
    hop.body = QByteArray(145, 'r'); // a redirect with a body of its own
    m_server->setReply("/hop", hop);
    const int row = addRow(m_server->url(address));
    QVERIFY(run(1, row));
    QCOMPARE(int(m_list->at(row).state), state);
    // Caps the number of requests the engine may make on /file.
    QVERIFY(m_server->hits("/file") <= maxHits);
    if (state == 3) {
        QCOMPARE(m_list->at(row).size, QStringLiteral("1000"));
        QCOMPARE(readFile(path("doc.pdf")), PdfBody);
    } else {
        QVERIFY(m_list->at(row).size.isEmpty());
        QCOMPARE(files(), QStringList());
    }
}

PATENTDL_TEST_MAIN(ParallelEngineTest)
#include "tst_engine_parallel.moc"
