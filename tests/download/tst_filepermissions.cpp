/*
 * Checks that a downloaded file gets the permission bits any new file gets under the process
 * umask. It covers SingleEngine (mode 1) and ParallelEngine (mode 2), each with the reply's length
 * sent or not. The data function yields eight rows. Each run serves one PDF body from a local
 * FixtureServer, sets the umask just before the engine runs and restores it afterwards, then stats
 * the finished file.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/parallelengine.h"
#include "download/singleengine.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

// A finished download gets the permissions of any new file under the
// user's umask, whichever engine wrote it.
class FilePermissionsTest : public QObject
{
    Q_OBJECT
private slots:
    void finishedFileFollowsTheUmask_data();
    void finishedFileFollowsTheUmask();
};

void FilePermissionsTest::finishedFileFollowsTheUmask_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("sendLength");
    // Two engines, two length settings and two umasks make eight rows; each expected value is 0666
    // with the mask's bits cleared, e.g. 0666 & ~077 = 0600 and 0666 & ~022 = 0644.
    for (int mode : {1, 2}) {
        for (bool sendLength : {true, false}) {
            const char *length = sendLength ? "with length" : "without length";
            QTest::addRow("mode %d, umask 022, %s: 0644", mode, length) << mode << 022 << 0644 << sendLength;
            QTest::addRow("mode %d, umask 077, %s: 0600", mode, length) << mode << 077 << 0600 << sendLength;
        }
    }
}

void FilePermissionsTest::finishedFileFollowsTheUmask()
{
    QFETCH(int, mode);
    QFETCH(int, mask);
    QFETCH(int, expected);
    QFETCH(bool, sendLength);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
    FixtureServer server;
    FixtureServer::Reply reply = FixtureServer::ok("%PDF-1.4\n" + QByteArray(100, 'p'), "application/pdf");
    reply.sendLength = sendLength;
    if (!sendLength)
        reply.statusLine = "HTTP/1.0 200"; // mode 1 fetches such a body whole
    server.setReply("/doc.pdf", reply);

    DownloadList list;
    DownloadItem item;
    item.key = server.url("/doc.pdf");
    item.name = QStringLiteral("doc");
    item.type = QStringLiteral("pdf");
    item.folder = dir.path() + QLatin1Char('/');
    item.state = DownloadState::Downloading;
    list.append(item);
    DownloadContext context;
    context.setCheckIntervalMs(10);

    // The guard restores the previous mask on every exit, including a failed check's early return,
    // so later rows and tests keep their own mask.
    const mode_t previous = ::umask(mode_t(mask));
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    if (mode == 1) {
        SingleEngine engine(list, context);
        QSignalSpy finished(&engine, &SingleEngine::finished);
        QVERIFY(engine.Inet下载当前文件(0));
        QVERIFY(finished.wait(5000));
    } else {
        ParallelEngine engine(list, context);
        engine.多线程下载(1, 0, item.key, dir.filePath(QStringLiteral("doc.pdf")));
        // No finished signal is awaited on this path; the test polls until slot 1, the one started
        // just above, no longer exists.
        QTRY_VERIFY(!engine.slotExists(1));
    }
    QCOMPARE(list.at(0).state, DownloadState::Done);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(QStringLiteral("doc.pdf"))).constData(), &info), 0);
    // st_mode also holds the file-type bits, so only the nine permission bits are compared.
    QCOMPARE(int(info.st_mode & 0777), expected);
}

PATENTDL_TEST_MAIN(FilePermissionsTest)
#include "tst_filepermissions.moc"
