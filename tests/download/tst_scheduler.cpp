/*
 * Tests DownloadScheduler's dispatch, supervision and stop rules against a FixtureServer. A
 * ManualClock holds the time at Noon and the tick timers are set to Never, so each test calls
 * dispatcherTick and supervisorTick itself. Before each test, init builds new settings, a new
 * folder, clock, server, list and scheduler and records sound cues in m_cues, and cleanup tears
 * them down again. addRow registers a PDF reply and appends a Waiting row, and setMode writes the
 * engine into Runtime and sets the thread count. Slots are numbered from 1; CountDownloaderSlots
 * reads 1 with no slot running and 3 with two.
 */
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/scheduler.h"
#include "net/hostpacing.h"
#include "support/fixtureserver.h"
#include "support/manualclock.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// The reply body for every row added through addRow; the full-size checks compare saved files
// against its length.
const QByteArray PdfBody = "%PDF-1.4\n" + QByteArray(91, 'p');
// 12 × 3600 seconds: the clock counts seconds, so interval checks below step it by whole and half
// seconds.
constexpr double Noon = 43200;
constexpr int Never = 3600 * 1000; // timers that never fire by themselves: ticks are called by hand
}

class SchedulerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadSetsTheToolbar_data();
    void loadSetsTheToolbar();
    void intervalCountsFromTheLastCompletion();
    void threeThreadsStartThreeRowsAndRefill();
    void intervalZeroRefillsAtOnce_data();
    void intervalZeroRefillsAtOnce();
    void refillStopsWhereStopAfterErrorsWould();
    void skippedRowsAreWalkedPastInOneTick();
    void rowsOfAPausedServerAreReadOnce();
    void startingARowLooksAtOneWaitingRow_data();
    void startingARowLooksAtOneWaitingRow();
    void singleModeStartsOneRowAtATime();
    void folderThatCannotBeMadeFailsTheRow();
    void emptyListSwitchesTheDispatcherOff();
    void finishedListSwitchesOffWithOneCue();
    void supervisorReportsTheDispatcher();
    void autoStartSwitchesTheDispatcherOn();
    void stopAfterFiveErrors_data();
    void stopAfterFiveErrors();
    void stopDuringASingleConnectionTransfer();
    void stopFailsEveryRunningSlot();
    void lowerThreadCountLeavesRunningSlotsAlone();
    void busyUpkeep();
    void autoRedownloadQueuesAgainAndStarts_data();
    void autoRedownloadQueuesAgainAndStarts();
    void switchEngine();
    void switchToOneConnectionWhileSlotsRunGoesOn();
    void downloadsActive();
    void autoLocateScrollsToStartedRows();
    void listDownloadsUnattended();

private:
    int addRow(const QByteArray &path, const QString &name = {});
    void setMode(int mode, int threads);
    void finishTransfers();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<DownloadScheduler> m_scheduler;
    // Cue numbers in the order the scheduler played them.
    QList<int> m_cues;
};

void SchedulerTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_clock = std::make_unique<ManualClock>(Noon);
    m_server = std::make_unique<FixtureServer>();
    m_list = std::make_unique<DownloadList>();
    m_scheduler = std::make_unique<DownloadScheduler>(*m_list);
    m_scheduler->setTickInterval(Never);
    m_scheduler->context().setCheckIntervalMs(10);
    m_cues.clear();
    // Replaces the cue player so no sound plays and tests can compare cue lists.
    m_scheduler->context().setCuePlayer([this](int cue) { m_cues.append(cue); });
    // load stamps the last completion with the clock's time (see loadSetsTheToolbar), so the stamp
    // must be set after it.
    m_scheduler->load();
    // Backdating the last completion by 100 seconds puts the interval behind the first tick.
    m_scheduler->context().setLastCompletionTime(Noon - 100);
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
}

void SchedulerTest::cleanup()
{
    // The scheduler goes first because it was built over the list.
    m_scheduler.reset();
    m_list.reset();
    m_server.reset();
    m_clock.reset();
    m_dir.reset();
}

int SchedulerTest::addRow(const QByteArray &path, const QString &name)
{
    // Paths starting with "/stall" get no default reply: tests set a stalling reply for them, or
    // leave none, which the server answers with 404.
    if (!path.startsWith("/stall"))
        m_server->setReply(path, FixtureServer::ok(PdfBody, "application/pdf"));
    DownloadItem item;
    // The name is the path without its leading slash, e.g. "/one" gives one.pdf in the folder.
    item.name = name.isEmpty() ? QString::fromLatin1(path.mid(1)) : name;
    item.type = QStringLiteral("pdf");
    item.folder = m_dir->path();
    item.key = m_server->url(path);
    m_list->append(item);
    // Returns the index of the new row.
    return m_list->count() - 1;
}

void SchedulerTest::setMode(int mode, int threads)
{
    Runtime().downloadMode = qint16(mode);
    m_scheduler->setThreadCount(threads);
}

// Lets the running transfers reach their end (stalled ones stay).
void SchedulerTest::finishTransfers()
{
    // A real 100 ms wait in which the event loop runs the transfers.
    QTest::qWait(100);
}

void SchedulerTest::loadSetsTheToolbar_data()
{
    QTest::addColumn<QString>("storedMode");
    QTest::addColumn<QString>("storedThreadPosition");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("threads");
    // Empty stored values leave the keys unset, so defaults apply. In mode 2, the thread count is
    // one more than the stored position (2 gives 3, 5 gives 6); mode 1 shows one thread whatever
    // the position.
    QTest::newRow("defaults: mode 2, position 2 shows 3 threads") << ""
                                                                  << "" << 2 << 3;
    QTest::newRow("mode 1: one thread") << "1"
                                        << "4" << 1 << 1;
    QTest::newRow("mode 2, position 5: six threads") << "2"
                                                     << "5" << 2 << 6;
}

void SchedulerTest::loadSetsTheToolbar()
{
    QFETCH(QString, storedMode);
    QFETCH(QString, storedThreadPosition);
    QFETCH(int, mode);
    QFETCH(int, threads);
    if (!storedMode.isEmpty())
        WriteSetting(Keys::DownloadMode, storedMode);
    if (!storedThreadPosition.isEmpty())
        WriteSetting(Keys::ThreadPosition, storedThreadPosition);

    DownloadList list;
    DownloadScheduler scheduler(list);
    QSignalSpy modes(&scheduler, &DownloadScheduler::downloadModeChanged);
    QSignalSpy counts(&scheduler, &DownloadScheduler::threadCountChanged);
    // Moving the clock before load shows that load stamps the last completion with the current
    // time.
    m_clock->set(Noon + 5);
    // Set before load to show that load resets the choice to 0.
    scheduler.setRedownloadWhat(2);
    scheduler.load();
    QCOMPARE(scheduler.downloadMode(), mode);
    QCOMPARE(ModeLabelText(modes.last().at(0).toInt()), QStringLiteral("下载方式：%1").arg(mode));
    QCOMPARE(scheduler.threadCount(), threads);
    // load reports the thread count once.
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.last().at(0).toInt(), threads);
    QCOMPARE(scheduler.interval(), 0);
    QCOMPARE(scheduler.redownloadWhat(), 0);
    QCOMPARE(DownloadScheduler::redownloadCaptions().value(0), QStringLiteral("出错项"));
    QCOMPARE(scheduler.context().lastCompletionTime(), Noon + 5);
    // load switches the supervisor on but not the dispatcher; close switches the supervisor off.
    QVERIFY(scheduler.supervisorOn());
    QVERIFY(!scheduler.dispatcherOn());
    scheduler.close();
    QVERIFY(!scheduler.supervisorOn());
}

void SchedulerTest::intervalCountsFromTheLastCompletion()
{
    setMode(2, 1);
    // One thread and a 10-second interval, counted from the last completion.
    m_scheduler->setInterval(10);
    const int first = addRow("/one");
    const int second = addRow("/two");
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_scheduler->slotRow(1), first);
    QTRY_COMPARE(int(m_list->at(first).state), int(DownloadState::Done));
    // The first row's end stamps the clock's time, still Noon.
    QCOMPARE(m_scheduler->context().lastCompletionTime(), Noon);

    // At 5 and exactly 10 seconds after the completion the second row still waits; at 10.5 it
    // starts, so the interval must be passed, not just reached.
    for (double later : {5.0, 10.0}) {
        m_clock->set(Noon + later);
        m_scheduler->dispatcherTick();
        QCOMPARE(int(m_list->at(second).state), int(DownloadState::Waiting));
    }
    m_clock->set(Noon + 10.5);
    m_scheduler->dispatcherTick();
    QCOMPARE(int(m_list->at(second).state), int(DownloadState::Downloading));
}

void SchedulerTest::threeThreadsStartThreeRowsAndRefill()
{
    setMode(2, 3);
    m_scheduler->setInterval(1); // only the tick refills
    QList<int> rows;
    rows << addRow("/stall-a") << addRow("/quick") << addRow("/stall-c");
    for (int i = 0; i < 7; ++i)
        rows << addRow("/stall-" + QByteArray::number(i));
    FixtureServer::Reply stall = FixtureServer::ok(PdfBody, "application/pdf");
    // Each stalling reply sends 10 bytes and then holds the transfer open.
    stall.stallAfter = 10;
    for (const QByteArray &path : {QByteArray("/stall-a"), QByteArray("/stall-c"), QByteArray("/stall-0")})
        m_server->setReply(path, stall);

    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // One tick fills slots 1 to 3 with the first three rows in list order, and the fourth row
    // waits.
    for (int slot = 1; slot <= 3; ++slot) {
        QCOMPARE(m_scheduler->slotRow(slot), rows[slot - 1]);
        QCOMPARE(int(m_list->at(rows[slot - 1]).state), int(DownloadState::Downloading));
    }
    QCOMPARE(int(m_list->at(rows[3]).state), int(DownloadState::Waiting));

    QTRY_COMPARE(int(m_list->at(rows[1]).state), int(DownloadState::Done));
    // Gives the finished slot time to be released.
    QTest::qWait(20);
    QVERIFY(!m_scheduler->parallel().slotExists(2));
    // One second after the completion is not past the 1-second interval, so slot 2 stays empty; at
    // 1.5 seconds it takes the fourth row, while slots 1 and 3 keep theirs and the fifth row
    // waits.
    m_clock->advance(1);
    m_scheduler->dispatcherTick(); // not more than the interval yet
    QVERIFY(!m_scheduler->parallel().slotExists(2));
    m_clock->advance(0.5);
    m_scheduler->dispatcherTick();
    QCOMPARE(m_scheduler->slotRow(2), rows[3]);
    QCOMPARE(m_scheduler->slotRow(1), rows[0]);
    QCOMPARE(m_scheduler->slotRow(3), rows[2]);
    QCOMPARE(int(m_list->at(rows[4]).state), int(DownloadState::Waiting));
}

void SchedulerTest::intervalZeroRefillsAtOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("first"); // how the first row ends
    QTest::addColumn<int>("firstState");
    for (int mode : {1, 2}) {
        // firstState is compared as an int with the first row's state; the too-big row expects the
        // same 3 as a row that was downloaded.
        QTest::addRow("mode %d: done", mode) << mode << QByteArray("/one") << 3;
        QTest::addRow("mode %d: failed (404)", mode) << mode << QByteArray("/missing") << 4;
        QTest::addRow("mode %d: too big", mode) << mode << QByteArray("/big") << 3;
    }
}

// No tick comes (the timers never fire here): the end of each download
// starts the next row by itself, after the end's own steps.
void SchedulerTest::intervalZeroRefillsAtOnce()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, first);
    QFETCH(int, firstState);
    setMode(mode, 1);
    // A 1 MB limit against /big's 2 MiB body.
    Runtime().maxFileSizeMB = 1;
    FixtureServer::Reply big = FixtureServer::ok(QByteArray(2 * 1024 * 1024, 'b'), "application/pdf");
    big.stallAfter = 100;
    m_server->setReply("/big", big);
    FixtureServer::Reply missing = FixtureServer::ok("gone", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    m_server->setReply("/missing", missing);
    m_server->setReply("/one", FixtureServer::ok(PdfBody, "application/pdf"));
    // Added under a "/stall" path so addRow sets no default reply, then pointed at the path the
    // row is meant to use.
    const int firstRow = addRow("/stall" + first, QStringLiteral("first"));
    m_list->setKey(firstRow, m_server->url(first));
    QList<int> rows;
    for (const char *path : {"/two", "/three", "/four"})
        rows << addRow(path);

    QList<int> waitingAtEnd; // rows still waiting when each end's hook ran
    // Runs at each downloadEnded and notes how many rows are still waiting.
    connect(&m_scheduler->context(), &DownloadContext::downloadEnded, this,
            [&] { waitingAtEnd << m_list->countStates().waiting; });
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QTRY_VERIFY(m_list->检测是否下载列表完毕());
    QCOMPARE(int(m_list->at(firstRow).state), firstState);
    for (int row : std::as_const(rows))
        QCOMPARE(int(m_list->at(row).state), int(DownloadState::Done));
    // /four is requested exactly once, so no refill starts a row twice.
    QCOMPARE(m_server->hits("/four"), 1);
    // At the last end, nothing may be left waiting.
    if (!waitingAtEnd.isEmpty())
        QCOMPARE(waitingAtEnd.last(), 0);
    // Mode 1 shows the order: at each end, the next row has not yet started (3, 2, 1, 0 still
    // waiting), so the refill runs after the end's hook.
    if (mode == 1)
        QCOMPARE(waitingAtEnd, (QList<int>{3, 2, 1, 0}));
}

// Rows failing faster than the supervisor looks: once five have failed, no
// end starts another row, and the next supervisor tick switches off.
void SchedulerTest::refillStopsWhereStopAfterErrorsWould()
{
    setMode(2, 6);
    m_scheduler->setStopAfterErrors(true);
    QList<int> rows;
    for (int i = 0; i < 20; ++i)
        rows << addRow("/stall-missing" + QByteArray::number(i)); // no reply: 404
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // Until the ends and the refills they queued have all run.
    QTRY_VERIFY([&] {
        QCoreApplication::processEvents();
        return m_scheduler->parallel().CountDownloaderSlots() == 1 && m_list->countStates().downloading == 0;
    }());
    const DownloadList::Counters counters = m_list->countStates();
    QVERIFY2(counters.failed <= 10, qPrintable(QString::number(counters.failed))); // 6 + one per end before the fifth
    // All rows fail with 404, so every row that did not fail must still be waiting: none was
    // started after the stop point.
    QCOMPARE(counters.waiting, 20 - counters.failed);
    // The supervisor then switches the dispatcher off.
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->dispatcherOn());
}

void SchedulerTest::skippedRowsAreWalkedPastInOneTick()
{
    setMode(2, 1);
    m_scheduler->context().setPolicy(DuplicatePolicy::Skip);
    QList<int> rows;
    for (int i = 0; i < 4; ++i)
        rows << addRow("/f" + QByteArray::number(i));
    // Files f0 to f2 exist, with 5, 6 and 7 bytes; f3 does not.
    for (int i = 0; i < 3; ++i) {
        QFile file(m_dir->filePath(QStringLiteral("f%1.pdf").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(i + 5, 'x'));
    }
    m_scheduler->start();
    // A single tick finishes the three rows whose files exist and starts the fourth in slot 1.
    m_scheduler->dispatcherTick();
    for (int i = 0; i < 3; ++i) {
        const DownloadItem &item = m_list->at(rows[i]);
        QCOMPARE(int(item.state), int(DownloadState::Done));
        QCOMPARE(item.percent, QStringLiteral("已存在，跳过"));
        QCOMPARE(item.size, QString::number(i + 5));
        QCOMPARE(item.received, QString::number(i + 5));
    }
    QCOMPARE(m_scheduler->slotRow(1), rows[3]);
    // The skipped rows never reach the server.
    QCOMPARE(m_server->hits("/f0") + m_server->hits("/f1") + m_server->hits("/f2"), 0);
}

// While a server is paused its waiting rows are passed over on every
// dispatch: each row's address is read for its server once, not once per
// free slot and tick (the window's event loop stalled on long lists).
void SchedulerTest::rowsOfAPausedServerAreReadOnce()
{
    setMode(2, 6);
    for (int i = 0; i < 300; ++i)
        addRow("/p" + QByteArray::number(i));
    // Every row has the same host, so all 300 rows belong to this pacing key.
    const QString server = m_scheduler->context().pacing().keyOf(QUrl(m_list->at(0).key));
    // Pauses the server for 60 seconds of clock time.
    m_scheduler->context().pacing().pauseFor(server, 60);
    m_scheduler->start();
    for (int tick = 0; tick < 5; ++tick) {
        m_scheduler->dispatcherTick();
        // Also takes the path that runs after a download ends, so both ways of starting rows are
        // counted.
        m_scheduler->refillAfterEnd();
    }
    QCOMPARE(m_list->countStates().downloading, 0);
    // Five ticks and five refills still read each of the 300 addresses once.
    QCOMPARE(m_scheduler->addressesRead(), 300);
    // After 61 seconds the pause is over: six rows start, and no address is read again.
    m_clock->advance(61);
    m_scheduler->dispatcherTick();
    QCOMPARE(m_list->countStates().downloading, 6);
    QCOMPARE(m_scheduler->addressesRead(), 300);
    m_scheduler->stop();
}

void SchedulerTest::startingARowLooksAtOneWaitingRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("threads");
    QTest::newRow("mode 2, six threads") << 2 << 6;
    QTest::newRow("mode 1") << 1 << 1;
}

// The next row to start is found among the waiting rows, not by walking the
// rows already done: the work per started row is one row looked at, at the
// end of a list of 10,000 as at its start.
void SchedulerTest::startingARowLooksAtOneWaitingRow()
{
    QFETCH(int, mode);
    QFETCH(int, threads);
    setMode(mode, threads);
    const QString key = m_server->url("/f");
    m_server->setReply("/f", FixtureServer::ok(PdfBody, "application/pdf"));
    for (int i = 0; i < 10000; ++i) {
        DownloadItem item;
        item.key = key + QStringLiteral("?n=%1").arg(i);
        item.name = QStringLiteral("f%1").arg(i);
        item.type = QStringLiteral("pdf");
        item.folder = m_dir->path();
        // 9990 rows are already done and only the last 10 wait.
        item.state = i < 9990 ? DownloadState::Done : DownloadState::Waiting;
        m_list->append(item);
    }
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_list->countStates().downloading, threads);
    // One row looked at per row started, however many done rows come before the waiting ones.
    QCOMPARE(m_scheduler->rowsVisited(), qint64(threads));
    m_scheduler->stop();
}

void SchedulerTest::singleModeStartsOneRowAtATime()
{
    setMode(1, 1);
    const int first = addRow("/one");
    const int second = addRow("/two");
    // The ':' and '?' are removed when the row starts, leaving "badname", and the folder gains a
    // trailing '/'.
    m_list->setName(first, QStringLiteral("bad:name?"));
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(int(m_list->at(first).state), int(DownloadState::Downloading));
    QVERIFY(m_scheduler->busy());
    // The next tick while the first still runs starts nothing.
    m_scheduler->dispatcherTick();
    QCOMPARE(int(m_list->at(second).state), int(DownloadState::Waiting));
    // busy stays true until the single transfer ends.
    QTRY_VERIFY(!m_scheduler->busy());
    QCOMPARE(int(m_list->at(first).state), int(DownloadState::Done));
    QCOMPARE(m_list->at(first).name, QStringLiteral("badname"));
    QVERIFY(m_list->at(first).folder.endsWith(QLatin1Char('/')));
    m_clock->advance(1);
    m_scheduler->dispatcherTick();
    QCOMPARE(m_scheduler->slotRow(1), second);
    QTRY_COMPARE(int(m_list->at(second).state), int(DownloadState::Done));
}

void SchedulerTest::folderThatCannotBeMadeFailsTheRow()
{
    setMode(2, 1);
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int bad = addRow("/bad");
    // The folder path runs through an ordinary file, so it cannot be made: the row fails with the
    // failure text in its size column and never reaches the server, and the same tick starts the
    // next row in slot 1.
    m_list->setFolder(bad, blocker.fileName() + QStringLiteral("/sub"));
    const int good = addRow("/good");
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(int(m_list->at(bad).state), int(DownloadState::Failed));
    QCOMPARE(m_list->at(bad).size, QStringLiteral("下载失败"));
    QCOMPARE(m_scheduler->slotRow(1), good);
    QCOMPARE(m_server->hits("/bad"), 0);
}

void SchedulerTest::emptyListSwitchesTheDispatcherOff()
{
    // The dispatcher reports twice: on at start, then off when the tick finds nothing to do.
    QSignalSpy dispatcher(m_scheduler.get(), &DownloadScheduler::dispatcherChanged);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QVERIFY(!m_scheduler->dispatcherOn());
    QCOMPARE(dispatcher.size(), 2);
}

void SchedulerTest::finishedListSwitchesOffWithOneCue()
{
    m_scheduler->context().setSoundCues(true);
    const int row = addRow("/one");
    // The only row is done, so the first supervisor tick finds the list finished, switches the
    // dispatcher off and reports false.
    m_list->setState(row, DownloadState::Done);
    QSignalSpy finished(m_scheduler.get(), &DownloadScheduler::listFinished);
    QSignalSpy checked(m_scheduler.get(), &DownloadScheduler::dispatcherChecked);
    m_scheduler->start();
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->dispatcherOn());
    QCOMPARE(checked.last().at(0).toBool(), false);
    // Two ticks leave a single cue 102 and a single listFinished.
    m_scheduler->supervisorTick();
    QCOMPARE(m_cues, QList<int>{102});
    QCOMPARE(finished.size(), 1);

    // With cues off, a restarted run that finishes adds no cue.
    m_scheduler->context().setSoundCues(false);
    m_scheduler->start();
    m_scheduler->supervisorTick();
    QCOMPARE(m_cues, QList<int>{102});
}

// The window's running mark and start entry follow these reports (see the
// window's tests).
void SchedulerTest::supervisorReportsTheDispatcher()
{
    addRow("/one");
    QSignalSpy counters(m_list.get(), &DownloadList::listCountersUpdated);
    QSignalSpy checked(m_scheduler.get(), &DownloadScheduler::dispatcherChecked);
    m_scheduler->start();
    QCOMPARE(checked.size(), 0); // reported at the next supervisor tick
    m_scheduler->supervisorTick();
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.last().at(0).toBool(), true);
    QCOMPARE(counters.last().at(0).toString(), QStringLiteral("总数:1 正在下载:0 等待:1 已完成:0 失败:0"));
    m_scheduler->stop();
    m_scheduler->supervisorTick();
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked.last().at(0).toBool(), false);
}

void SchedulerTest::autoStartSwitchesTheDispatcherOn()
{
    // With autoStart, a tick over an empty list leaves the dispatcher off, and the tick after a
    // waiting row is added switches it on.
    m_scheduler->setAutoStart(true);
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->dispatcherOn());
    addRow("/one");
    m_scheduler->supervisorTick();
    QVERIFY(m_scheduler->dispatcherOn());
}

void SchedulerTest::stopAfterFiveErrors_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("webPages");
    QTest::addColumn<bool>("stays");
    QTest::newRow("4 failed: goes on") << true << 4 << 0 << true;
    QTest::newRow("5 failed: stops") << true << 5 << 0 << false;
    // Done rows of type HTML count toward the five together with the failed rows; when the rule is
    // not ticked, five failures change nothing, and each stop plays cue 102.
    QTest::newRow("3 failed and 2 done web pages: stops") << true << 3 << 2 << false;
    QTest::newRow("5 failed, rule not ticked: goes on") << false << 5 << 0 << true;
}

void SchedulerTest::stopAfterFiveErrors()
{
    QFETCH(bool, ticked);
    QFETCH(int, failed);
    QFETCH(int, webPages);
    QFETCH(bool, stays);
    m_scheduler->context().setSoundCues(true);
    m_scheduler->setStopAfterErrors(ticked);
    // Rows are marked failed directly, without any download.
    for (int i = 0; i < failed; ++i)
        m_list->setState(addRow("/f" + QByteArray::number(i)), DownloadState::Failed);
    for (int i = 0; i < webPages; ++i) {
        const int row = addRow("/w" + QByteArray::number(i));
        m_list->setState(row, DownloadState::Done);
        m_list->setType(row, QStringLiteral("HTML"));
    }
    // A waiting row, so the list is not finished and only the error rule can stop it.
    addRow("/waiting");
    m_scheduler->start();
    m_scheduler->supervisorTick();
    QCOMPARE(m_scheduler->dispatcherOn(), stays);
    QCOMPARE(m_cues, stays ? QList<int>{} : QList<int>{102});
}

void SchedulerTest::stopDuringASingleConnectionTransfer()
{
    setMode(1, 1);
    FixtureServer::Reply stall = FixtureServer::ok(PdfBody, "application/pdf");
    // The transfer stalls after 50 bytes, so the received column reads "50" while it runs.
    stall.stallAfter = 50;
    m_server->setReply("/stall", stall);
    const int row = addRow("/stall");
    m_scheduler->setAutoStart(true);
    m_scheduler->setAutoRedownload(true);
    QSignalSpy autoStart(m_scheduler.get(), &DownloadScheduler::autoStartChanged);
    QSignalSpy autoRedownload(m_scheduler.get(), &DownloadScheduler::autoRedownloadChanged);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QTRY_COMPARE(m_list->at(row).received, QStringLiteral("50"));
    QVERIFY(m_scheduler->downloadsActive());

    // Stopping mid-transfer fails the row with the cancel text and leaves no file. It clears
    // autoStart and autoRedownload with one signal each, switches the dispatcher off and clears
    // busy.
    m_scheduler->stop();
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Failed));
    QCOMPARE(m_list->at(row).size, QStringLiteral("下载取消"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("stall.pdf"))));
    QVERIFY(!m_scheduler->autoStart() && !m_scheduler->autoRedownload());
    QCOMPARE(autoStart.size(), 1);
    QCOMPARE(autoRedownload.size(), 1);
    QVERIFY(!m_scheduler->dispatcherOn());
    QVERIFY(!m_scheduler->busy());
    QVERIFY(!m_scheduler->downloadsActive());
}

void SchedulerTest::stopFailsEveryRunningSlot()
{
    setMode(2, 2);
    FixtureServer::Reply stall = FixtureServer::ok(PdfBody, "application/pdf");
    stall.stallAfter = 20;
    m_server->setReply("/stall", stall);
    const int first = addRow("/stall", QStringLiteral("a"));
    DownloadItem second;
    second.name = QStringLiteral("b");
    second.type = QStringLiteral("pdf");
    second.folder = m_dir->path();
    // Same path with a query, so the second row has its own key and its own reply.
    second.key = m_server->url("/stall") + QStringLiteral("?b");
    m_server->setReply("/stall?b", stall);
    m_list->append(second);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // Two running slots read as 3.
    QCOMPARE(m_scheduler->parallel().CountDownloaderSlots(), 3);
    QTRY_COMPARE(m_list->at(first).received, QStringLiteral("20"));

    // stop ends both slots at once, bringing the count back to 1.
    m_scheduler->stop();
    QCOMPARE(m_scheduler->parallel().CountDownloaderSlots(), 1);
    for (int row : {0, 1}) {
        QCOMPARE(int(m_list->at(row).state), int(DownloadState::Failed));
    }
    QCOMPARE(m_list->at(first).received, QStringLiteral("20")); // columns unchanged by the stop
    // The stopped rows leave neither reservation nor part file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void SchedulerTest::lowerThreadCountLeavesRunningSlotsAlone()
{
    setMode(2, 3);
    FixtureServer::Reply stall = FixtureServer::ok(PdfBody, "application/pdf");
    stall.stallAfter = 10;
    m_server->setReply("/stall-1", stall);
    m_server->setReply("/stall-3", stall);
    addRow("/stall-1");
    const int quick = addRow("/quick");
    addRow("/stall-3");
    const int waiting = addRow("/later");
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // Lowering the count to 1 while three slots run stops none of them.
    m_scheduler->setThreadCount(1);
    QTRY_COMPARE(int(m_list->at(quick).state), int(DownloadState::Done));
    m_clock->advance(1);
    m_scheduler->dispatcherTick();
    // Once /quick is done, slot 2 is not refilled and the fourth row keeps waiting, while slot 3
    // still runs.
    QVERIFY(m_scheduler->parallel().slotExists(3));
    QVERIFY(!m_scheduler->parallel().slotExists(2));
    QCOMPARE(int(m_list->at(waiting).state), int(DownloadState::Waiting));
}

void SchedulerTest::busyUpkeep()
{
    setMode(2, 2);
    FixtureServer::Reply stall = FixtureServer::ok(PdfBody, "application/pdf");
    stall.stallAfter = 10;
    m_server->setReply("/stall", stall);
    addRow("/stall");
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // busy is cleared by hand; the supervisor sets it again because a slot runs.
    m_scheduler->context().setBusy(false);
    m_scheduler->supervisorTick();
    QVERIFY(m_scheduler->busy()); // a slot runs

    // The dispatcher switched off by the error rule: Busy is cleared at the
    // next tick though the slot still runs.
    for (int i = 0; i < 5; ++i)
        m_list->setState(addRow("/f" + QByteArray::number(i)), DownloadState::Failed);
    m_scheduler->setStopAfterErrors(true);
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->dispatcherOn());
    m_scheduler->supervisorTick();
    QVERIFY(m_scheduler->parallel().slotExists(1));
    QVERIFY(!m_scheduler->busy());

    // In mode 1, with the single client idle and the dispatcher off, the tick clears busy.
    setMode(1, 1);
    m_scheduler->context().setBusy(true);
    m_scheduler->supervisorTick();
    QVERIFY(!m_scheduler->busy()); // the client is idle and the dispatcher off
}

void SchedulerTest::autoRedownloadQueuesAgainAndStarts_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QList<int>>("waitingAfter"); // rows: 0 failed pdf, 1 done htm, 2 done pdf, 3 done xml
    QTest::newRow("出错项") << 0 << QList<int>{0};
    QTest::newRow("文件类型为HTM和HTML项") << 1 << QList<int>{1, 3};
    QTest::newRow("both") << 2 << QList<int>{0, 1, 3};
    // With -1 nothing is queued, but the dispatcher is still switched on.
    QTest::newRow("no choice: nothing queued, still started") << -1 << QList<int>{};
}

void SchedulerTest::autoRedownloadQueuesAgainAndStarts()
{
    QFETCH(int, what);
    QFETCH(QList<int>, waitingAfter);
    // The table's rows expect the done xml row to be queued together with the htm row; the done
    // pdf row is never queued.
    const QList<QPair<DownloadState, QString>> rows{{DownloadState::Failed, "pdf"},
                                                    {DownloadState::Done, "htm"},
                                                    {DownloadState::Done, "pdf"},
                                                    {DownloadState::Done, "xml"}};
    for (int i = 0; i < rows.size(); ++i) {
        const int row = addRow("/r" + QByteArray::number(i));
        m_list->setState(row, rows[i].first);
        m_list->setType(row, rows[i].second);
    }
    m_scheduler->setAutoRedownload(true);
    m_scheduler->setRedownloadWhat(what);
    // With no start call, the supervisor tick alone queues the rows again and switches the
    // dispatcher on.
    m_scheduler->supervisorTick();
    QVERIFY(m_scheduler->dispatcherOn());
    QList<int> waiting;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->at(row).state == DownloadState::Waiting)
            waiting.append(row);
    }
    QCOMPARE(waiting, waitingAfter);
    QCOMPARE(m_scheduler->lastRedownloadCount(), waitingAfter.size());

    // With the dispatcher on, the next tick queues nothing more.
    m_scheduler->supervisorTick();
    // Zero rows were queued this time, since the dispatcher was already on.
    QCOMPARE(m_scheduler->lastRedownloadCount(), 0);
}

void SchedulerTest::switchEngine()
{
    setMode(2, 4);
    QSignalSpy threads(m_scheduler.get(), &DownloadScheduler::threadCountChanged);
    // Switching from 2 gives mode 1 with one thread, in the scheduler and in Runtime; switching
    // back to 2 keeps that one thread, and both switches report the count.
    m_scheduler->switchEngine();
    QCOMPARE(m_scheduler->downloadMode(), 1);
    QCOMPARE(int(Runtime().downloadMode), 1);
    QCOMPARE(m_scheduler->threadCount(), 1);
    m_scheduler->switchEngine();
    QCOMPARE(m_scheduler->downloadMode(), 2);
    QCOMPARE(m_scheduler->threadCount(), 1);
    QCOMPARE(threads.size(), 2);
    QCOMPARE(threads.last().at(0).toInt(), 1);
    // The stored mode is the window's business on close.
    QCOMPARE(ReadSetting(Keys::DownloadMode), QStringLiteral("2"));
}

// "切换" from 2 to 1 while slots run: the running rows finish, and then the
// single engine takes the waiting ones, the dispatcher still on.
void SchedulerTest::switchToOneConnectionWhileSlotsRunGoesOn()
{
    setMode(2, 2);
    FixtureServer::Reply slow = FixtureServer::ok(PdfBody, "application/pdf");
    // A 150 ms delay keeps both slots running when the engine is switched.
    slow.delayMs = 150;
    for (const QByteArray path : {"/slow1", "/slow2"})
        m_server->setReply(path, slow);
    addRow("/slow1");
    addRow("/slow2");
    for (int i = 0; i < 3; ++i)
        addRow("/later" + QByteArray::number(i));
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    QCOMPARE(m_scheduler->parallel().CountDownloaderSlots(), 3);
    m_scheduler->switchEngine();
    QVERIFY(m_scheduler->dispatcherOn());
    // Up to 60 rounds of a 20 ms wait plus both ticks, ending early once the list is finished.
    for (int tick = 0; tick < 60 && !m_list->检测是否下载列表完毕(); ++tick) {
        QTest::qWait(20);
        m_scheduler->supervisorTick();
        m_scheduler->dispatcherTick();
    }
    for (int row = 0; row < m_list->count(); ++row)
        QCOMPARE(int(m_list->at(row).state), int(DownloadState::Done));
}

void SchedulerTest::downloadsActive()
{
    QVERIFY(!m_scheduler->downloadsActive());
    m_scheduler->start();
    // downloadsActive follows start and stop even with no row in the list.
    QVERIFY(m_scheduler->downloadsActive());
    m_scheduler->stop();
    QVERIFY(!m_scheduler->downloadsActive());
}

void SchedulerTest::autoLocateScrollsToStartedRows()
{
    setMode(2, 2);
    addRow("/one");
    addRow("/two");
    QSignalSpy located(&m_scheduler->context(), &DownloadContext::locateRow);
    m_scheduler->start();
    m_scheduler->dispatcherTick();
    // With auto-locate off, starting rows emits no locateRow.
    QCOMPARE(located.size(), 0);
    finishTransfers();
    // Back to Waiting so the next tick starts both rows again, now with auto-locate on.
    for (int row : {0, 1})
        m_list->setState(row, DownloadState::Waiting);
    m_scheduler->context().setAutoLocate(true);
    m_clock->advance(1);
    m_scheduler->dispatcherTick();
    // One locateRow for each started row, the second for row 1.
    QCOMPARE(located.size(), 2);
    QCOMPARE(located.at(1).at(0).toInt(), 1);
}

void SchedulerTest::listDownloadsUnattended()
{
    // Without the manual clock, the 20 ms tick timers and the intervals run on real time.
    m_clock.reset(); // the real clock: intervals pass by themselves here
    setMode(2, 3);
    m_scheduler->setTickInterval(20);
    m_scheduler->context().setSoundCues(true);
    for (int i = 0; i < 8; ++i)
        addRow("/file" + QByteArray::number(i));
    FixtureServer::Reply missing = FixtureServer::ok("no", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    // file5 answers 404, so row 5 fails and every other row is saved at the full body size.
    m_server->setReply("/file5", missing);
    m_scheduler->start();
    QTRY_VERIFY_WITH_TIMEOUT(!m_scheduler->dispatcherOn(), 10000);
    QTRY_VERIFY(!m_scheduler->busy());
    for (int row = 0; row < m_list->count(); ++row) {
        QCOMPARE(int(m_list->at(row).state), int(row == 5 ? DownloadState::Failed : DownloadState::Done));
        if (row != 5)
            QCOMPARE(QFile(m_dir->filePath(QStringLiteral("file%1.pdf").arg(row))).size(), qint64(PdfBody.size()));
    }
    // A slot's error plays no cue of its own; the finished list plays 102.
    QCOMPARE(m_cues, QList<int>{102});
    // No slot is left running at the end.
    QCOMPARE(m_scheduler->parallel().CountDownloaderSlots(), 1);
}

PATENTDL_TEST_MAIN(SchedulerTest)
#include "tst_scheduler.moc"
