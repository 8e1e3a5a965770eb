/*
 * Tests the per-server pause logic: how a Retry-After value becomes a number of seconds, how 429
 * and 503 answers, successes and a per-minute request rate set or clear a server's pause, and how
 * the download scheduler holds back a paused server's rows while other servers' rows run. The time
 * of day comes from a ManualClock that each test moves by hand, so every pause is measured by
 * setting or advancing it. Retry-After dates are read against the fixed instant Now in the parsing
 * test. The scheduler test calls the ticks by hand and reads the pause through the scheduler's
 * status-text signal.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/scheduler.h"
#include "net/hostpacing.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// Servers' pauses: the Retry-After forms, the pacing rules, and the
// scheduler passing over a pausing server's rows.
class HostPacingTest : public QObject
{
    Q_OBJECT
private slots:
    void retryAfterForms_data();
    void retryAfterForms();
    void pacingRules_data();
    void pacingRules();
    void ratePerMinute();
    void pauseCarriesOverMidnight();
    void schedulerPassesOverAPausingServer_data();
    void schedulerPassesOverAPausingServer();
};

namespace {
// The fixed instant that every Retry-After date row is measured against; those rows put dates 30
// s, one minute and 10 s ahead of it, one hour behind it, and a year ahead.
const QDateTime Now(QDate(2026, 12, 15), QTime(7, 0, 0), Qt::UTC);
// Server key in scheme, host and port form; pauses are set and read by this key, and a second key
// shows that other servers are not affected.
const QString Key = QStringLiteral("http://a.example:80");
}

void HostPacingTest::retryAfterForms_data()
{
    QTest::addColumn<QByteArray>("value");
    // A value of -1 means ParseRetryAfter must return no value at all; any other number is the
    // exact pause expected.
    QTest::addColumn<double>("seconds"); // -1: not usable
    QTest::newRow("seconds") << QByteArray("120") << 120.0;
    QTest::newRow("zero") << QByteArray("0") << 0.0;
    QTest::newRow("spaces around") << QByteArray("  7 ") << 7.0;
    QTest::newRow("negative: not usable") << QByteArray("-5") << -1.0;
    // Large but readable numbers are capped at 3600 s. A digit string too long for any number is
    // refused outright, as are signs, fractions and words.
    QTest::newRow("huge: one hour") << QByteArray("99999999") << 3600.0;
    QTest::newRow("longer than any number: not usable") << QByteArray("999999999999999999999999") << -1.0;
    QTest::newRow("a fraction: not usable") << QByteArray("1.5") << -1.0;
    QTest::newRow("words: not usable") << QByteArray("soon") << -1.0;
    QTest::newRow("empty") << QByteArray("") << -1.0;
    QTest::newRow("HTTP date 30 s ahead") << QByteArray("Tue, 15 Dec 2026 07:00:30 GMT") << 30.0;
    // A date already passed gives a zero pause rather than a refusal; a date a year ahead is
    // capped like a large number.
    QTest::newRow("HTTP date in the past: no pause") << QByteArray("Tue, 15 Dec 2026 06:00:00 GMT") << 0.0;
    QTest::newRow("HTTP date next year: one hour") << QByteArray("Wed, 15 Dec 2027 07:00:00 GMT") << 3600.0;
    QTest::newRow("RFC 850 date") << QByteArray("Tuesday, 15-Dec-26 07:01:00 GMT") << 60.0;
    QTest::newRow("asctime date") << QByteArray("Tue Dec 15 07:00:10 2026") << 10.0;
    // Day 45 makes the date unreadable, so the row expects no value instead of a pause.
    QTest::newRow("a date that is not one") << QByteArray("Tue, 45 Dec 2026 07:00:30 GMT") << -1.0;
}

void HostPacingTest::retryAfterForms()
{
    QFETCH(QByteArray, value);
    QFETCH(double, seconds);
    const std::optional<double> parsed = ParseRetryAfter(value, Now);
    // A negative expected value means the optional must be empty; the failure message prints
    // whatever was parsed.
    if (seconds < 0)
        QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(-1))));
    else
        QCOMPARE(parsed.value_or(-1), seconds);
}

void HostPacingTest::pacingRules_data()
{
    // Answers one after another, each followed by the pause it leaves.
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QList<QByteArray>>("retryAfters");
    QTest::addColumn<QList<int>>("pauses");
    QTest::newRow("429 with Retry-After 10") << QList<int>{429} << QList<QByteArray>{"10"} << QList<int>{10};
    QTest::newRow("503 with an HTTP date")
        << QList<int>{503} << QList<QByteArray>{"Wed, 21 Oct 2099 07:28:00 GMT"} << QList<int>{3600};
    // Without Retry-After, each 503 in a row doubles the pause from 2 s: 2, 4, and so on up to
    // 256. The next doubling, 512, is held at the 300 s ceiling, and so is every later one.
    QTest::newRow("503 without Retry-After: 2, 4, 8 ... 300")
        << QList<int>(10, 503) << QList<QByteArray>(10, QByteArray())
        << QList<int>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    // The 200 clears both the pause and the back-off count, so the fourth answer, a 503, starts
    // again at 2 s instead of 8.
    QTest::newRow("a success resets the back-off")
        << QList<int>{503, 503, 200, 503} << QList<QByteArray>(4, QByteArray()) << QList<int>{2, 4, 0, 2};
    // A Retry-After that cannot be used on a 429 falls back to the back-off's first step, 2 s.
    QTest::newRow("negative Retry-After: the back-off") << QList<int>{429} << QList<QByteArray>{"-3"} << QList<int>{2};
    // 404, 500 and 302 leave no pause even when they carry Retry-After 60.
    QTest::newRow("other errors pause nothing")
        << QList<int>{404, 500, 302} << QList<QByteArray>(3, "60") << QList<int>{0, 0, 0};
}

void HostPacingTest::pacingRules()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QList<QByteArray>, retryAfters);
    QFETCH(QList<int>, pauses);
    ManualClock clock(36000);
    HostPacing pacing;
    for (int i = 0; i < statuses.size(); ++i) {
        // Each answer is fed in and checked against its expected pause before the next answer.
        pacing.noteHttpAnswer(Key, statuses[i], retryAfters[i]);
        // Date forms are read against the real time: allow a second.
        QVERIFY2(qAbs(pacing.secondsLeft(Key) - pauses[i]) <= (statuses[i] == 503 && !retryAfters[i].isEmpty() ? 1 : 0),
                 qPrintable(QStringLiteral("answer %1: %2 s").arg(i).arg(pacing.secondsLeft(Key))));
        // A server may start exactly when its pause is zero; the check on the second key shows the
        // pause is kept per key.
        QCOMPARE(pacing.mayStart(Key), pauses[i] == 0);
        QVERIFY(pacing.mayStart(QStringLiteral("http://b.example:80"))); // other servers go on
        // Advancing by the remaining seconds ends each pause before the next answer, so in the
        // back-off rows the pause grows with the number of answers, not with elapsed time.
        clock.advance(pacing.secondsLeft(Key));                          // the pause runs out
        QVERIFY(pacing.mayStart(Key));
    }
}

void HostPacingTest::ratePerMinute()
{
    ManualClock clock(36000);
    HostPacing pacing;
    // Three requests per minute; the requests at 0, 10 and 20 s use them all up.
    pacing.setRate(Key, 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(pacing.mayStart(Key));
        pacing.noteRequest(Key);
        clock.advance(10);
    }
    // At 30 s a fourth request is refused. The window opened by the first request closes at 60 s,
    // which leaves 30 s.
    QVERIFY(!pacing.mayStart(Key));
    QCOMPARE(pacing.secondsLeft(Key), 30); // the first request leaves the minute at 60 s
    QCOMPARE(pacing.pausedKeys(), QStringList{Key});
    clock.advance(30);
    QVERIFY(pacing.mayStart(Key));
    // A rate of 0 removes the limit: ten requests in the same second still leave the server free
    // to start.
    pacing.setRate(Key, 0);
    for (int i = 0; i < 10; ++i)
        pacing.noteRequest(Key);
    QVERIFY(pacing.mayStart(Key));
}

void HostPacingTest::pauseCarriesOverMidnight()
{
    // Five seconds before the end of the day.
    ManualClock clock(86400 - 5);
    HostPacing pacing;
    pacing.noteHttpAnswer(Key, 429, "20");
    // Setting the clock to 10 after 86395 is read as 15 s later across midnight, so the 20 s pause
    // has 5 s left rather than a negative or day-long remainder.
    clock.set(10); // 15 s later, after midnight
    QCOMPARE(pacing.secondsLeft(Key), 5);
    // At 15 the full 20 s have run out.
    clock.set(15);
    QVERIFY(pacing.mayStart(Key));
}

void HostPacingTest::schedulerPassesOverAPausingServer_data()
{
    // Each row sets the runtime download mode, so the pausing must hold in both mode 1 and mode 2.
    QTest::addColumn<int>("mode");
    QTest::newRow("mode 1") << 1;
    QTest::newRow("mode 2") << 2;
}

// Server A answers 429 with Retry-After 30: the row fails as any HTTP error
// does, A's next row waits, B's row starts, and the status bar says so.
void HostPacingTest::schedulerPassesOverAPausingServer()
{
    QFETCH(int, mode);
    UseFreshSettings();
    QTemporaryDir dir;
    ManualClock clock(43200);
    FixtureServer a;
    FixtureServer b;
    // An ok reply turned into a 429 by its status line, and given Retry-After 30.
    FixtureServer::Reply busy = FixtureServer::ok("slow down", "text/plain");
    busy.statusLine = "HTTP/1.1 429 Too Many Requests";
    busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("30")));
    a.setReply("/busy", busy);
    a.setReply("/two.pdf", FixtureServer::ok("%PDF-1.4 a", "application/pdf"));
    b.setReply("/one.pdf", FixtureServer::ok("%PDF-1.4 b", "application/pdf"));
    Runtime().downloadMode = qint16(mode);
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;

    DownloadList list;
    // Rows are A's busy row, A's PDF, then B's PDF. Each name is the last path segment before its
    // first dot: "busy", "two" and "one".
    for (const QString &url : {a.url("/busy"), a.url("/two.pdf"), b.url("/one.pdf")}) {
        DownloadItem item;
        item.key = url;
        item.name = url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        item.type = QStringLiteral("pdf");
        item.folder = dir.path();
        list.append(item);
    }
    DownloadScheduler scheduler(list);
    // With a one-hour tick interval no timer tick fires during the test, so only the
    // dispatcherTick calls made by hand start rows.
    scheduler.setTickInterval(3600 * 1000);
    scheduler.context().setCheckIntervalMs(10);
    scheduler.setThreadCount(1);
    scheduler.setInterval(1); // only ticks start rows
    scheduler.context().setLastCompletionTime(43200 - 100);
    QSignalSpy pauseTexts(&scheduler, &DownloadScheduler::pauseTextChanged);
    scheduler.start();
    scheduler.dispatcherTick();
    // The 429 fails the first row like any HTTP error. The next wait lasts until the single
    // downloader and the parallel slots are both idle, and only then does the clock move.
    QTRY_COMPARE(list.at(0).state, DownloadState::Failed);
    QTRY_VERIFY(!scheduler.single().stillExecuting() && scheduler.parallel().CountDownloaderSlots() == 1);

    clock.advance(2);
    scheduler.dispatcherTick();
    // Two seconds in, A's pause has 28 s left, so its second row stays Waiting. B's row, on
    // another port of the same host, still downloads.
    QCOMPARE(list.at(1).state, DownloadState::Waiting);  // A pauses
    QTRY_COMPARE(list.at(2).state, DownloadState::Done); // B goes on
    QTRY_VERIFY(!scheduler.single().stillExecuting() && scheduler.parallel().CountDownloaderSlots() == 1);
    scheduler.supervisorTick();
    // 30 − 2 = 28 s appears in the text, which names the host without its port.
    QCOMPARE(pauseTexts.last().first().toString(), QStringLiteral("服务器要求暂停：127.0.0.1，28秒后继续"));

    // At 29 s one second remains, so the row is still held back.
    clock.advance(27);
    scheduler.dispatcherTick();
    QCOMPARE(list.at(1).state, DownloadState::Waiting);
    // At 30 s the pause is over and the row runs.
    clock.advance(1);
    scheduler.dispatcherTick();
    QTRY_COMPARE(list.at(1).state, DownloadState::Done);
    // A single hit shows the held-back row was never requested during the pause.
    QCOMPARE(a.hits("/two.pdf"), 1);
    scheduler.supervisorTick();
    // With no server paused, the status text is cleared.
    QCOMPARE(pauseTexts.last().first().toString(), QString());
}

PATENTDL_TEST_MAIN(HostPacingTest)
#include "tst_hostpacing.moc"
