/*
 * Drives DownloadScheduler through fake engines whose downloads end only when a test calls end.
 * The clock is fixed and ticks are called by hand, so each test controls the exact order of
 * supervisor ticks, dispatcher ticks and event processing. init builds fresh settings, list and
 * scheduler and records sound cues into m_cues. Each test adds rows, starts the scheduler,
 * switches engine mode and checks which rows each fake engine was handed.
 */
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/scheduler.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include "fakeengines.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Seconds since midnight: 12 * 3600 = 43200, so every test starts at noon on the manual clock.
constexpr double Noon = 43200;
constexpr int Never = 3600 * 1000; // ticks are called by hand
}

// The scheduler with engines whose downloads end when the test says: the
// turns in which two engines end together, or one still works after a
// switch, which servers give only by chance.
class SchedulerFakesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void switchToOneConnectionWaitsForTheLastSlot_data();
    void switchToOneConnectionWaitsForTheLastSlot();
    void bothEnginesEndingInOneTurnFinishTheListOnce_data();
    void bothEnginesEndingInOneTurnFinishTheListOnce();

private:
    void addRows(int count);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<DownloadList> m_list;
    FakeEngines m_engines;
    std::unique_ptr<DownloadScheduler> m_scheduler;
    QList<int> m_cues;
};

void SchedulerFakesTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(Noon);
    m_list = std::make_unique<DownloadList>();
    m_scheduler = std::make_unique<DownloadScheduler>(*m_list, m_engines.factory());
    m_scheduler->setTickInterval(Never);
    m_cues.clear();
    // Cues go into m_cues instead of being played, so a test can compare them; sound cues are
    // switched on so finishing a list can produce one.
    m_scheduler->context().setCuePlayer([this](int cue) { m_cues.append(cue); });
    m_scheduler->context().setSoundCues(true);
    m_scheduler->load();
}

void SchedulerFakesTest::cleanup()
{
    // The scheduler was built on *m_list, so it is reset before the list.
    m_scheduler.reset();
    m_list.reset();
    m_clock.reset();
    m_dir.reset();
}

void SchedulerFakesTest::addRows(int count)
{
    for (int i = 0; i < count; ++i) {
        DownloadItem item;
        // Each row gets its index in both name and key, so no two rows share a key; the folder is
        // the temporary directory dropped in cleanup.
        item.name = QStringLiteral("row%1").arg(i);
        item.type = QStringLiteral("pdf");
        item.folder = m_dir->path();
        item.key = QStringLiteral("http://127.0.0.1:9/row%1.pdf").arg(i);
        m_list->append(item);
    }
}

void SchedulerFakesTest::switchToOneConnectionWaitsForTheLastSlot_data()
{
    QTest::addColumn<int>("firstToEnd");
    QTest::newRow("slot 1 ends first: the single engine waits for slot 2?") << 1;
    QTest::newRow("slot 2 ends first: the single engine waits for slot 1?") << 2;
}

// Busy is the parallel engine's after a switch to one connection: the single
// engine starts nothing until the last slot has ended, then the next row.
void SchedulerFakesTest::switchToOneConnectionWaitsForTheLastSlot()
{
    QFETCH(int, firstToEnd);
    Runtime().downloadMode = 2;
    m_scheduler->setThreadCount(2);
    addRows(3);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_engines.parallel->started, (QList<int>{0, 1}));

    // Both parallel slots are still running after the switch, so neither kind of tick may hand row
    // 2 to the single engine yet.
    m_scheduler->switchEngine();
    QCOMPARE(m_scheduler->downloadMode(), 1);
    m_scheduler->supervisorTick();
    m_scheduler->dispatcherTick();
    QVERIFY(m_scheduler->busy());
    QVERIFY(m_engines.single->started.isEmpty());

    // firstToEnd picks slot 1 or 2, and processEvents lets the refill queued by that end run
    // before the ticks. While one slot is still running, the scheduler must stay busy.
    m_engines.parallel->end(firstToEnd, DownloadState::Done);
    QCoreApplication::processEvents(); // the refill after the end
    m_scheduler->supervisorTick();
    m_scheduler->dispatcherTick();
    QVERIFY(m_scheduler->busy());
    QVERIFY(m_engines.single->started.isEmpty());

    // 3 - firstToEnd is the other slot (1 gives 2, 2 gives 1). Only after both slots end does the
    // supervisor tick clear busy, and row 2 then goes to the single engine rather than a freed
    // parallel slot.
    m_engines.parallel->end(3 - firstToEnd, DownloadState::Done);
    QCoreApplication::processEvents();
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->busy());
    m_scheduler->dispatcherTick();
    QCOMPARE(m_engines.single->started, QList<int>{2});
    QCOMPARE(m_engines.parallel->started, (QList<int>{0, 1}));
}

void SchedulerFakesTest::bothEnginesEndingInOneTurnFinishTheListOnce_data()
{
    QTest::addColumn<int>("singleEnd");
    QTest::addColumn<int>("parallelEnd");
    constexpr int Done = int(DownloadState::Done);
    constexpr int Failed = int(DownloadState::Failed);
    QTest::newRow("both done: one finish, one cue?") << Done << Done;
    QTest::newRow("one failed: one finish, one cue?") << Failed << Done;
    QTest::newRow("both failed: one finish, one cue?") << Failed << Failed;
}

// A switch to the parallel engine while the single engine's download runs:
// both engines work, and their ends in one turn bring two refills but one
// finished list.
void SchedulerFakesTest::bothEnginesEndingInOneTurnFinishTheListOnce()
{
    QFETCH(int, singleEnd);
    QFETCH(int, parallelEnd);
    Runtime().downloadMode = 1;
    addRows(2);
    QSignalSpy finished(m_scheduler.get(), &DownloadScheduler::listFinished);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_engines.single->started, QList<int>{0});
    // Row 0 is on the single engine, and this switch makes the next dispatcher tick give row 1 to
    // the parallel engine, so both engines hold a download.
    m_scheduler->switchEngine();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_engines.parallel->started, QList<int>{1});
    QVERIFY(!m_scheduler->enginesIdle());

    // Both ends come before processEvents, so their two refills run in the same turn.
    m_engines.single->end(1, DownloadState(singleEnd));
    m_engines.parallel->end(1, DownloadState(parallelEnd));
    QCoreApplication::processEvents();
    QVERIFY(m_scheduler->enginesIdle());
    // Three rounds leave room to finish the list twice. One signal, one cue, a stopped dispatcher
    // and two starts in total show it finished once and restarted no row.
    for (int tick = 0; tick < 3; ++tick) {
        m_scheduler->supervisorTick();
        m_scheduler->dispatcherTick();
    }
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_cues, QList<int>{102});
    QVERIFY(!m_scheduler->dispatcherOn());
    QCOMPARE(m_engines.single->started.size() + m_engines.parallel->started.size(), 2);
}

PATENTDL_TEST_MAIN(SchedulerFakesTest)
#include "tst_scheduler_fakes.moc"
