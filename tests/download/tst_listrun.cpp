/*
 * Drives a ListRun over a DownloadScheduler that uses fake engines and hand-fired ticks, and
 * checks when the run emits ended and how many rounds auto re-download makes. init gives each slot
 * fresh settings, a temporary folder, a manual clock, an empty list and a scheduler whose own tick
 * interval is too long to fire, so only explicit supervisorTick and dispatcherTick calls move it
 * forward. cleanup tears these down in reverse order, so the scheduler goes before the list it was
 * built on. The fake single engine records the rows it started and ends a slot when asked.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/listrun.h"
#include "download/scheduler.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include "fakeengines.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
constexpr double Noon = 43200;
constexpr int Never = 3600 * 1000; // ticks are called by hand
}

// A run of the list as the window and the command line share it, on fake
// engines: when it has ended and how long auto re-download repeats it.
class ListRunTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lastRowsEnd_data();
    void lastRowsEnd();
    void roundsOfAutoRedownload_data();
    void roundsOfAutoRedownload();

private:
    void makeScheduler();
    void addRow();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<DownloadList> m_list;
    FakeEngines m_engines;
    std::unique_ptr<DownloadScheduler> m_scheduler;
};

void ListRunTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(Noon);
    m_list = std::make_unique<DownloadList>();
    m_scheduler = std::make_unique<DownloadScheduler>(*m_list, m_engines.factory());
    m_scheduler->setTickInterval(Never);
    Runtime().downloadMode = 1;
}

void ListRunTest::cleanup()
{
    m_scheduler.reset();
    m_list.reset();
    m_clock.reset();
    m_dir.reset();
}

void ListRunTest::addRow()
{
    DownloadItem item;
    // Name and key use the count before the append, so the first row is row0 with key .../row0.pdf
    // and every key stays distinct.
    item.name = QStringLiteral("row%1").arg(m_list->count());
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path();
    item.key = QStringLiteral("http://127.0.0.1:9/row%1.pdf").arg(m_list->count());
    m_list->append(item);
}

void ListRunTest::lastRowsEnd_data()
{
    QTest::addColumn<bool>("autoRedownload");
    QTest::addColumn<int>("endedBeforeATick");
    QTest::newRow("no re-download: the last row's end ends the run at once?") << false << 1;
    QTest::newRow("re-download on: the run waits for the supervisor's round?") << true << 0;
}

void ListRunTest::lastRowsEnd()
{
    QFETCH(bool, autoRedownload);
    QFETCH(int, endedBeforeATick);
    addRow();
    m_scheduler->setAutoRedownload(autoRedownload);
    ListRun run(*m_scheduler, ListRun::Rounds::WhileGaining);
    QSignalSpy ended(&run, &ListRun::ended);
    // runToEnd starts the first row at once; the check right after it fires no tick.
    run.runToEnd();
    QCOMPARE(m_engines.single->started, QList<int>{0}); // at interval 0 without waiting for a tick
    QVERIFY(m_scheduler->supervisorOn());
    // Ends fake slot 1 as Done. processEvents delivers the queued notices to the run before ended
    // is counted.
    m_engines.single->end(1, DownloadState::Done);
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), endedBeforeATick);
    // Three supervisor ticks are enough, in both cases, for the run to emit ended exactly once.
    for (int tick = 0; tick < 3; ++tick)
        m_scheduler->supervisorTick();
    QCOMPARE(ended.size(), 1);
    QVERIFY(run.allDone());
}

void ListRunTest::roundsOfAutoRedownload_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("starts");
    QTest::addColumn<bool>("endsUnticked");
    QTest::newRow("unattended: a round that brings nothing more to done is the last?")
        << int(ListRun::Rounds::WhileGaining) << 2 << true;
    QTest::newRow("window: rounds go on while the box is ticked?") << int(ListRun::Rounds::WhileTicked) << 5 << false;
}

// A row that fails every time, four supervisor rounds.
void ListRunTest::roundsOfAutoRedownload()
{
    QFETCH(int, rounds);
    QFETCH(int, starts);
    QFETCH(bool, endsUnticked);
    addRow();
    m_scheduler->setAutoRedownload(true);
    m_scheduler->setRedownloadWhat(DownloadScheduler::RedownloadFailed);
    ListRun run(*m_scheduler, ListRun::Rounds(rounds));
    QSignalSpy ended(&run, &ListRun::ended);
    run.runToEnd();
    // Each round fails the row if its slot is live, delivers queued events, then runs one
    // supervisor tick and one dispatcher tick, which may start the row again.
    for (int round = 0; round < 4; ++round) {
        if (m_engines.single->slotExists(1))
            m_engines.single->end(1, DownloadState::Failed);
        QCoreApplication::processEvents();
        m_scheduler->supervisorTick();
        m_scheduler->dispatcherTick();
    }
    // WhileGaining gives the first start plus one retry; a round that brings no new Done row then
    // ends the run and unticks auto re-download. WhileTicked gives the first start plus one start
    // per round, 5 in all, with the box still ticked and no ended signal.
    QCOMPARE(m_engines.single->started.size(), starts);
    QCOMPARE(m_scheduler->autoRedownload(), !endsUnticked);
    QCOMPARE(ended.size(), endsUnticked ? 1 : 0);
    QCOMPARE(run.idle(), endsUnticked);
    // The row never succeeded, so allDone stays false in both cases.
    QVERIFY(!run.allDone());
}

PATENTDL_TEST_MAIN(ListRunTest)
#include "tst_listrun.moc"
