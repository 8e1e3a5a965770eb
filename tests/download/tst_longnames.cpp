/*
 * Checks that a patent with a 300-character title and 1000 pages keeps a distinct, cleaned name
 * for each page within NameByteBudget. It also checks that a renamed name leaves room for the
 * part-file suffix under FileSystemNameLimit, and that real downloads, run with both engines, both
 * scripts and each DuplicatePolicy, put the wanted pages into the same folder twice with the
 * expected outcome. QueuePagePdfs fills a DownloadList from page addresses; a DownloadScheduler
 * runs it against a FixtureServer while a ManualClock holds the time and the test ticks the
 * dispatcher by hand.
 */
#include "base/filenames.h"
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/naming.h"
#include "download/scheduler.h"
#include "search/handoff.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

// Pages of a patent with a very long title: every page keeps its own name
// from the hand-off to the file on disk.
class LongNamesTest : public QObject
{
    Q_OBJECT
private slots:

    void handOffNamesSurviveCleaning_data();
    void handOffNamesSurviveCleaning();
    void renamedNamesFitWithEverySuffix_data();
    void renamedNamesFitWithEverySuffix();
    void everyPageIsDownloaded_data();
    void everyPageIsDownloaded();
};

namespace {
// One thousand pages, so page numbers of up to four digits go through the naming rules.
constexpr int PageCount = 1000;
// A small body behind a PDF header, served as application/pdf wherever a page is wanted.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(50, 'p');

QString longTitle(bool chinese)
{
    // The unit is repeated until the title has at least 300 characters and is then cut to exactly
    // 300; the ASCII unit of 35 characters takes 9 repeats (315 characters).
    const QString unit = chinese ? QStringLiteral("很长的小部件支架标题")
                                 : QStringLiteral("Very long title of a widget holder ");
    // A Chinese title of 300 characters is 900 UTF-8 bytes, so both scripts force the title to be
    // cut.
    QString title;
    while (title.size() < 300)
        title += unit;
    // The patent number is added after the cut, so test code can strip it again with chopped(10).
    return title.left(300) + QStringLiteral("-EP1234567");
}

QStringList pageAddresses(const QString &base, int count)
{
    QStringList pages;
    for (int k = 1; k <= count; ++k)
        pages << QStringLiteral("%1/page?n=%2").arg(base).arg(k);
    return pages;
}

int utf8Bytes(const QString &text)
{
    // Counts UTF-8 bytes, not characters, because the name limits are checked in bytes.
    return int(text.toUtf8().size());
}
}

void LongNamesTest::handOffNamesSurviveCleaning_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("300 ASCII characters") << false;
    QTest::newRow("300 Chinese characters") << true;
}

void LongNamesTest::handOffNamesSurviveCleaning()
{
    QFETCH(bool, chinese);
    DownloadList list;
    // All 1000 pages must be added; none may be dropped as a duplicate even though the long title
    // is cut to the same prefix.
    QCOMPARE(QueuePagePdfs(list, QStringLiteral("/tmp"), longTitle(chinese),
                           pageAddresses(QStringLiteral("http://h"), PageCount), QStringLiteral("http://h/doc"))
                 .added,
             PageCount);
    QSet<QString> names;
    QString prefix;
    // Each row must be stable under cleaning, end in its own page number, fit the byte budget, and
    // share one prefix with row 0.
    for (int row = 0; row < list.count(); ++row) {
        const QString name = list.at(row).name;
        QCOMPARE(SafeFileName(name), name); // the dispatch step cleans it again
        QVERIFY(name.endsWith(QLatin1Char('-') + PageNumberText(row + 1)));
        QVERIFY(utf8Bytes(name) <= NameByteBudget);
        // The prefix is everything before the last '-', i.e. the name without its page number.
        const QString own = name.left(name.lastIndexOf(QLatin1Char('-')));
        if (row == 0)
            prefix = own;
        QCOMPARE(own, prefix); // one prefix for all pages of the patent
        names.insert(name);
    }
    // The set keeps one entry per distinct name, so 1000 entries means no two pages share a name.
    QCOMPARE(names.size(), PageCount);
    // The title gives way, the patent's number stays, with no space before it.
    QVERIFY2(prefix.endsWith(QStringLiteral("-EP1234567")), qPrintable(prefix));
    // Drops the 10 characters of "-EP1234567" to leave the cut title, which must be a start of the
    // full title with no space left at its end.
    const QString title = prefix.chopped(10);
    QVERIFY(longTitle(chinese).startsWith(title));
    QVERIFY(!title.endsWith(QLatin1Char(' ')));
    // The last page's name must come within five bytes of the budget, so the title is cut only as
    // far as the budget needs.
    QVERIFY(utf8Bytes(list.at(PageCount - 1).name) > NameByteBudget - 4 - 1); // cut no shorter than needed
}

void LongNamesTest::renamedNamesFitWithEverySuffix_data()
{
    QTest::addColumn<QString>("name");
    // 400 ASCII letters, cleaned down to the budget before the rename sees them.
    QTest::newRow("ASCII at the budget") << SafeFileName(QString(400, QLatin1Char('a')));
    // The rename turns brackets that are not a counter into corner brackets of 3 UTF-8 bytes each,
    // so this name grows as it is renamed.
    QTest::newRow("brackets grow into corner brackets") << SafeFileName(QStringLiteral("[x]").repeated(100));
    // 200 Chinese characters (600 bytes before cleaning) followed by a counter that the rename
    // renumbers.
    QTest::newRow("Chinese with a counter") << SafeFileName(QString(200, QChar(0x4E2D)) + QStringLiteral("[7]"));
}

void LongNamesTest::renamedNamesFitWithEverySuffix()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // A file under the plain name forces the Rename policy to pick another name.
    QFile existing(folder + name + QStringLiteral(".pdf"));
    QVERIFY2(existing.open(QIODevice::WriteOnly), qPrintable(existing.errorString()));
    existing.close();
    const SaveTarget target = 重命名保存路径(folder, name, QStringLiteral("pdf"), DuplicatePolicy::Rename);
    QVERIFY(target.name != name);
    // The temporary name on disk adds ".XXXXXX.part" to the chosen file name; that full length
    // must stay within the file system's byte limit.
    const QString onDisk = QFileInfo(target.path).fileName() + QStringLiteral(".XXXXXX.part");
    QVERIFY2(utf8Bytes(onDisk) <= FileSystemNameLimit, qPrintable(QString::number(utf8Bytes(onDisk))));
    // Creating a real file with a six-character part suffix shows the file system accepts the
    // length; the file is removed again.
    QFile renamed(target.path + QStringLiteral(".123456.part"));
    QVERIFY2(renamed.open(QIODevice::WriteOnly), qPrintable(renamed.errorString()));
    renamed.remove();
}

void LongNamesTest::everyPageIsDownloaded_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("policyValue");
    // 2 engines × 2 title scripts × 3 policies give 12 rows.
    for (int mode : {1, 2}) {
        for (bool chinese : {false, true}) {
            for (DuplicatePolicy policy :
                 {DuplicatePolicy::Skip, DuplicatePolicy::Overwrite, DuplicatePolicy::Rename}) {
                const char *policyName = policy == DuplicatePolicy::Skip ? "skip"
                    : policy == DuplicatePolicy::Overwrite               ? "overwrite"
                                                                         : "rename";
                QTest::addRow("mode %d, %s title, %s", mode, chinese ? "Chinese" : "ASCII", policyName)
                    << mode << chinese << int(policy);
            }
        }
    }
}

// The first 15 pages and the last two of a 1000-page document, twice into
// the same folder: the second round meets every name taken.
void LongNamesTest::everyPageIsDownloaded()
{
    QFETCH(int, mode);
    QFETCH(bool, chinese);
    QFETCH(int, policyValue);
    // The policy travels through the table as an int and is cast back here.
    const auto policy = DuplicatePolicy(policyValue);
    UseFreshSettings();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The clock stands still except where the wait loop below advances it by 1 per pass.
    ManualClock clock(36000);
    FixtureServer server;
    Runtime().downloadMode = qint16(mode);
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;

    const QString base = server.url("");
    const QStringList pages = pageAddresses(base, PageCount);
    QList<int> wanted;
    // Only pages 1 to 15 and the last two (rows 0 to 14, 998 and 999) have replies on the server.
    for (int k = 0; k < 15; ++k)
        wanted << k;
    wanted << PageCount - 2 << PageCount - 1;
    for (int k : std::as_const(wanted))
        server.setReply(QStringLiteral("/page?n=%1").arg(k + 1).toUtf8(),
                        FixtureServer::ok(PdfBody, "application/pdf"));

    for (int round = 1; round <= 2; ++round) {
        DownloadList list;
        QueuePagePdfs(list, dir.path(), longTitle(chinese), pages, QStringLiteral("http://h/doc"));
        // All other rows are marked Done so the scheduler passes over them and never asks the
        // server for them.
        for (int row = 0; row < list.count(); ++row) {
            if (!wanted.contains(row))
                list.setState(row, DownloadState::Done);
        }
        DownloadScheduler scheduler(list);
        // An hour-long tick interval keeps the timers from firing; the wait loop below ticks by
        // hand.
        scheduler.setTickInterval(3600 * 1000);
        scheduler.context().setCheckIntervalMs(10);
        scheduler.context().setPolicy(policy);
        scheduler.setThreadCount(mode == 1 ? 1 : 6);
        scheduler.start();
        // Each pass moves the clock on and runs one dispatch; the wait ends once the list is
        // finished, the single engine is idle and the parallel slot count is back to 1, its value
        // with no slot running.
        QVERIFY(QTest::qWaitFor(
            [&] {
                clock.advance(1);
                scheduler.dispatcherTick();
                return list.检测是否下载列表完毕() && !scheduler.single().stillExecuting()
                    && scheduler.parallel().CountDownloaderSlots() == 1;
            },
            20000));
        for (int row : std::as_const(wanted)) {
            const DownloadItem &item = list.at(row);
            QVERIFY2(item.state == DownloadState::Done,
                     qPrintable(QStringLiteral("round %1, page %2: state %3 %4 %5")
                                    .arg(round)
                                    .arg(row + 1)
                                    .arg(int(item.state))
                                    .arg(item.size, item.percent)));
            const QString expected = QStringLiteral("-") + PageNumberText(row + 1);
            QVERIFY2(item.name.contains(expected), qPrintable(item.name));
            // In the second round, every file exists already: with Skip the row ends with the skip
            // text, otherwise with "100%".
            if (round == 2 && policy == DuplicatePolicy::Skip)
                QCOMPARE(item.percent, QStringLiteral("已存在，跳过"));
            else
                QCOMPARE(item.percent, QStringLiteral("100%"));
        }
        // Closing before the next round lets the second round start from a new list and scheduler
        // in the same folder.
        scheduler.close();
    }
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const int perRound = int(wanted.size());
    // Rename keeps both rounds' files, 2 × 17 = 34; Skip and Overwrite leave one file per page,
    // 17.
    QCOMPARE(files.size(), policy == DuplicatePolicy::Rename ? 2 * perRound : perRound);
    for (const QString &file : files) {
        QVERIFY2(file.endsWith(QStringLiteral(".pdf")), qPrintable(file));
        // Every saved name still leaves room for the part-file suffix under the file system's byte
        // limit.
        QVERIFY(utf8Bytes(file) + PartFileSuffixBytes <= FileSystemNameLimit);
    }
}

PATENTDL_TEST_MAIN(LongNamesTest)
#include "tst_longnames.moc"
