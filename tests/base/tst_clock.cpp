/*
 * Checks SystemClock().secondsSinceMidnight() against QTime::currentTime() to within one second
 * for each TZ row. The zone is set first, tzset is called, and then both clocks are read in the
 * same fresh thread.
 */
#include "base/clock.h"
#include "support/testmain.h"

#include <QTime>

#include <ctime>
#include <thread>

// The system clock reads local time, as QTime::currentTime() does, in zones
// whose offsets are not whole hours too.
class ClockTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_savedZone = qgetenv("TZ"); }
    void cleanup();

    void systemClockIsLocalTime_data();
    void systemClockIsLocalTime();

private:
    QByteArray m_savedZone;
};

void ClockTest::cleanup()
{
    // A null array means TZ was unset before the test, so it is unset again rather than left
    // empty. tzset then makes the C library read the restored zone.
    if (m_savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_savedZone);
    tzset();
}

void ClockTest::systemClockIsLocalTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    // In a POSIX TZ string the offset sign counts west as positive, so -8 here is eight hours east
    // of UTC.
    QTest::newRow("UTC+8") << QByteArray("<+08>-8");
    QTest::newRow("UTC+5:45") << QByteArray("<+0545>-5:45");
    QTest::newRow("UTC-3:30") << QByteArray("<-0330>+3:30");
    QTest::newRow("UTC-11") << QByteArray("<-11>+11");
}

void ClockTest::systemClockIsLocalTime()
{
    QFETCH(QByteArray, zone);
    qputenv("TZ", zone);
    tzset();
    double reading = -1;
    int expectedMs = -1;
    // A new thread starts without a remembered offset.
    std::thread([&] {
        reading = SystemClock().secondsSinceMidnight();
        expectedMs = QTime::currentTime().msecsSinceStartOfDay();
    }).join();
    constexpr int DayMs = 24 * 60 * 60 * 1000;
    int apart = qAbs(int(reading * 1000) - expectedMs);
    // A reading of 86399.9 s against 100 ms is 86399800 ms apart, which wraps to 200 ms.
    apart = qMin(apart, DayMs - apart); // around midnight
    QVERIFY2(apart < 1000, qPrintable(QStringLiteral("%1 s against %2 ms").arg(reading).arg(expectedMs)));
}

PATENTDL_TEST_MAIN(ClockTest)
#include "tst_clock.moc"
