/*
 * Runs a nine-row list through the parallel engine with six threads, 40 times over, each round in
 * a new temporary folder. Each row gets a different kind of answer: a plain PDF, a PDF sent as an
 * attachment, an HTML page, a 404, a redirect to a PDF, a stalled transfer that declares a size
 * beyond the limit, a file: address, a second plain PDF, and an unknown content type. After every
 * round each row must be in its own expected state and no part file may be left.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/scheduler.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

// A list of every kind of answer, run by the parallel engine again and
// again: each row that the dispatcher starts reaches the server or fails for
// its own reason, never for another row's.
class ParallelMixedListTest : public QObject
{
    Q_OBJECT
private slots:
    void everyRowEndsForItsOwnReason();
};

namespace {
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(4000, 'p');

// The reply is taken by value, so the header is added to a copy that is then returned.
FixtureServer::Reply withHeader(FixtureServer::Reply reply, const QByteArray &name, const QByteArray &value)
{
    reply.headers.append(qMakePair(name, value));
    return reply;
}
}

void ParallelMixedListTest::everyRowEndsForItsOwnReason()
{
    constexpr int Rounds = 40;
    UseFreshSettings();
    Runtime().downloadMode = 2;
    Runtime().maxFileSizeMB = 10;
    FixtureServer server;
    server.setReply("/a.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    server.setReply("/cd",
                    withHeader(FixtureServer::ok(PdfBody, "application/octet-stream"), "Content-Disposition",
                               "attachment; filename=\"r.pdf\""));
    server.setReply("/page.html", FixtureServer::ok("<html><body>page</body></html>", "text/html"));
    // A 404 that still sends an HTML body.
    FixtureServer::Reply missing = FixtureServer::ok("<html>missing</html>", "text/html");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    server.setReply("/missing", missing);
    server.setReply("/moved", FixtureServer::redirect("/b.pdf"));
    server.setReply("/b.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    // The declared length is 20 × 1024³ bytes, far above the 10 MB limit; the server does not send
    // the real length, and the transfer stalls after 100 bytes.
    FixtureServer::Reply huge = withHeader(FixtureServer::ok(PdfBody, "application/pdf"), "Content-Length",
                                           "21474836480");
    huge.sendLength = false;
    huge.stallAfter = 100;
    server.setReply("/huge", huge);
    server.setReply("/last", FixtureServer::ok(PdfBody, "application/x-unknown; charset=gbk"));

    // The index of each path is its row number; the empty path becomes a file: address for row 6.
    const QList<QByteArray> paths{"/a.pdf", "/cd", "/page.html", "/missing", "/moved", "/huge", "", "/c.pdf", "/last"};
    // Registered after the path list but before any round starts, so row 7 has its reply.
    server.setReply("/c.pdf", FixtureServer::ok(PdfBody, "application/pdf"));
    for (int round = 0; round < Rounds; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DownloadList list;
        for (int i = 0; i < paths.size(); ++i) {
            DownloadItem item;
            // Rows are named row0 to row8, and all expect the pdf type.
            item.key = paths[i].isEmpty() ? QStringLiteral("file:///etc/hostname") : server.url(paths[i]);
            item.name = QStringLiteral("row%1").arg(i);
            item.type = QStringLiteral("pdf");
            item.folder = dir.path();
            list.append(item);
        }
        DownloadScheduler scheduler(list);
        // Short real intervals, so the timers drive this run without hand-made ticks.
        scheduler.setTickInterval(5);
        scheduler.context().setCheckIntervalMs(5);
        scheduler.setThreadCount(6);
        scheduler.context().markCompletion();
        scheduler.start();
        QVERIFY(QTest::qWaitFor(
            [&] { return list.检测是否下载列表完毕() && scheduler.parallel().CountDownloaderSlots() == 1; }, 10000));
        scheduler.close();
        const QString where = QStringLiteral("round %1").arg(round);
        // The PDF, attachment, HTML page, redirect and both remaining rows must all end Done; the
        // 404 (row 3) and the file: address (row 6) fail, and the oversized row 5 gets the
        // large-file skip text.
        for (int row : {0, 1, 2, 4, 7, 8})
            QVERIFY2(list.at(row).state == DownloadState::Done,
                     qPrintable(where
                                + QStringLiteral(", row %1: state %2, size '%3'")
                                      .arg(row)
                                      .arg(int(list.at(row).state))
                                      .arg(list.at(row).size)));
        QCOMPARE(list.at(3).state, DownloadState::Failed);
        QCOMPARE(list.at(5).percent, QStringLiteral("大文件，跳过"));
        QCOMPARE(list.at(6).state, DownloadState::Failed);
        // The unknown content type does not change the row's expected type.
        QCOMPARE(list.at(8).type, QStringLiteral("pdf"));
        QVERIFY(!QDir(dir.path())
                     .entryList(QDir::Files | QDir::Hidden)
                     .join(QLatin1Char(' '))
                     .contains(QLatin1String(".part")));
    }
    // /last is reached exactly once per round, so no row is started twice or retried.
    QCOMPARE(server.hits("/last"), Rounds);
}

PATENTDL_TEST_MAIN(ParallelMixedListTest)
#include "tst_parallel_mixedlist.moc"
