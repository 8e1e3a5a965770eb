/*
 * Drives the download list with two timers. The dispatcher timer starts waiting rows on the engine
 * of the current mode. The supervisor timer keeps the busy flag, the counters and the pause text
 * current, and applies auto-start, auto re-download and the stop-after-errors rule. Both engines
 * come from a factory, and their queued slotFreed signals call refillAfterEnd, so with no interval
 * a freed slot starts the next row at once. takeWaitingRow is the picker both dispatch paths
 * share. load starts the supervisor, and close stops it after stop.
 */
#include "download/scheduler.h"

#include "base/clock.h"
#include "base/filenames.h"
#include "base/folders.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "download/soundcues.h"
#include "download/downloadlist.h"
#include "download/failurereason.h"
#include "download/naming.h"
#include "download/parallelengine.h"
#include "net/networkpolicy.h"
#include "download/requeue.h"
#include "download/urlalternatives.h"

#include <QCoreApplication>

namespace {
// Both timers tick once a second until setTickInterval changes them.
constexpr int TickMs = 1000;
}

QString ModeLabelText(int mode)
{
    return QCoreApplication::translate("DownloadScheduler", "下载方式：%1").arg(mode);
}

// The order follows AutoRedownload's positions: 0 failed, 1 web pages, 2 both.
QStringList DownloadScheduler::redownloadCaptions()
{
    return {tr("出错项"), tr("文件类型为HTM和HTML项"), tr("出错项和文件类型为HTM和HTML项")};
}

DownloadScheduler::DownloadScheduler(DownloadList &list, QObject *parent)
    : DownloadScheduler(list, RealDownloadEngines, nullptr, parent)
{
}

DownloadScheduler::DownloadScheduler(DownloadList &list, std::shared_ptr<const DownloadRules> rules, QObject *parent)
    : DownloadScheduler(list, RealDownloadEngines, std::move(rules), parent)
{
}

DownloadScheduler::DownloadScheduler(DownloadList &list, const DownloadEngineFactory &engines,
                                     std::shared_ptr<const DownloadRules> rules, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_context(std::move(rules))
{
    // The engines are made in the body, after m_context is built, because the factory receives the
    // context.
    DownloadEngines made = engines(list, m_context);
    m_single = std::move(made.single);
    m_parallel = std::move(made.parallel);
    m_dispatcher.setInterval(TickMs);
    m_supervisor.setInterval(TickMs);
    connect(&m_dispatcher, &QTimer::timeout, this, &DownloadScheduler::dispatcherTick);
    connect(&m_supervisor, &QTimer::timeout, this, &DownloadScheduler::supervisorTick);
    // Queued: the refill comes after the end's last step (the login panel's
    // automatic login included) has returned.
    m_single->onSlotFreed(this, [this](int) { refillAfterEnd(); });
    m_parallel->onSlotFreed(this, [this](int) { refillAfterEnd(); });
    // At each login point the context reports, the rules' end rule runs on the list.
    connect(&m_context, &DownloadContext::loginPoint, this,
            [this](const DownloadEnd &end) { m_context.rules().runEndRule(m_list, end); });
}

DownloadScheduler::~DownloadScheduler() = default;

void DownloadScheduler::load()
{
    // Each load resets the re-download choice to failed rows and the interval to 0.
    m_redownloadWhat = RedownloadFailed;
    m_context.markCompletion();
    Runtime().loadForDownloadWindow();
    // Mode 1 always uses one thread. Otherwise the stored position plus one is kept within 1 to 6,
    // so position 3 gives 4 threads and position 9 gives 6.
    if (downloadMode() == 1)
        m_threadCount = 1;
    else
        m_threadCount = qBound(1, ReadIntSetting(Keys::ThreadPosition) + 1, ParallelEngine::MaxSlots);
    emit threadCountChanged(m_threadCount);
    emit downloadModeChanged(downloadMode());
    m_interval = 0;
    // Only the supervisor starts here; rows start once start or auto-start turns the dispatcher
    // on.
    m_supervisor.start();
}

void DownloadScheduler::close()
{
    stop();
    m_supervisor.stop();
}

void DownloadScheduler::setDownloadClient(DownloadClient *client)
{
    m_single->setDownloadClient(client);
    m_parallel->setDownloadClient(client);
}

void DownloadScheduler::setInterval(int seconds)
{
    // Out-of-range values are clamped, so -5 becomes 0, which means no pause.
    m_interval = qBound(0, seconds, MaxInterval);
}

void DownloadScheduler::setThreadCount(int count)
{
    // A count of 9 becomes 6; running slots above a lowered count keep going but are not refilled.
    m_threadCount = qBound(1, count, ParallelEngine::MaxSlots);
}

void DownloadScheduler::setAutoStart(bool on)
{
    // An unchanged value emits nothing.
    if (m_autoStart == on)
        return;
    m_autoStart = on;
    emit autoStartChanged(on);
}

void DownloadScheduler::setAutoRedownload(bool on)
{
    if (m_autoRedownload == on)
        return;
    m_autoRedownload = on;
    emit autoRedownloadChanged(on);
}

int DownloadScheduler::downloadMode() const
{
    // Any stored value other than 1 counts as mode 2.
    return Runtime().downloadMode == 1 ? 1 : 2;
}

int DownloadScheduler::slotRow(int slot) const
{
    // A slot outside m_slotRows gives -1, as does a row that has left the list.
    if (slot < 0 || slot >= SlotRowCount)
        return -1;
    return m_slotRows[size_t(slot)].row();
}

bool DownloadScheduler::downloadsActive() const
{
    return DownloadsActiveRule(m_parallel->CountDownloaderSlots(), m_single->stillExecuting(), dispatcherOn());
}

void DownloadScheduler::start()
{
    setDispatcher(true);
}

void DownloadScheduler::stop()
{
    // Auto-start and auto re-download go off first, so the next supervisor tick cannot switch the
    // dispatcher back on.
    setAutoStart(false);
    setAutoRedownload(false);
    m_single->stopAll();
    setDispatcher(false);
    m_context.setBusy(false);
    m_single->stopAll();
    m_parallel->stopAll();
    // Rows still Downloading after both engines stopped are marked Failed.
    for (int row = 0; row < m_list.count(); ++row) {
        if (m_list.at(row).state == DownloadState::Downloading)
            m_list.setState(row, DownloadState::Failed);
    }
    m_context.setBusy(false);
}

void DownloadScheduler::switchEngine()
{
    // Switches between 1 and 2 and sets the thread count to 1 either way; the stored thread
    // position is read again only by load.
    const int mode = downloadMode() == 2 ? 1 : 2;
    Runtime().downloadMode = qint16(mode);
    m_threadCount = 1;
    emit downloadModeChanged(mode);
    emit threadCountChanged(m_threadCount);
}

void DownloadScheduler::setTickInterval(int ms)
{
    m_dispatcher.setInterval(ms);
    m_supervisor.setInterval(ms);
}

void DownloadScheduler::setDispatcher(bool on)
{
    // Nothing is emitted when the state does not change.
    if (on == dispatcherOn())
        return;
    if (on)
        m_dispatcher.start();
    else
        m_dispatcher.stop();
    emit dispatcherChanged(on);
}

void DownloadScheduler::dispatcherTick()
{
    // An empty list turns the dispatcher off instead of dispatching.
    if (m_list.isEmpty()) {
        setDispatcher(false);
        return;
    }
    // Interval 0 means no pause at all.
    if (m_interval > 0 && SecondsApart(m_context.lastCompletionTime(), appClock().secondsSinceMidnight()) <= m_interval)
        return;
    dispatch();
}

void DownloadScheduler::refillAfterEnd()
{
    // An immediate refill happens only with no interval and a running dispatcher; with an
    // interval, the dispatcher tick keeps the pace.
    if (m_interval != 0 || !dispatcherOn())
        return;
    // Rows fail faster than the supervisor looks: a list that the
    // stop-after-errors rule is about to stop starts nothing more.
    if (m_stopAfterErrors && m_list.CountFailedOrWebPages() >= StopAfterErrorCount)
        return;
    if (m_list.isEmpty()) {
        setDispatcher(false);
        return;
    }
    dispatch();
}

void DownloadScheduler::dispatch()
{
    if (downloadMode() == 1)
        dispatchSingle();
    else
        dispatchParallel();
}

int DownloadScheduler::takeWaitingRow(bool ensureFolder)
{
    HostPacing &pacing = m_context.pacing();
    // Only the waiting rows are walked, in list order; the list keeps their
    // positions. Looked up again after each row, as a row passed over may
    // change (fail, be skipped) on the way.
    for (int row = -1;;) {
        const std::set<int> &waiting = m_list.waitingRows();
        const auto next = waiting.upper_bound(row);
        if (next == waiting.end())
            break;
        row = *next;
        ++m_rowsVisited;
        const DownloadItem &item = m_list.at(row);
        // A server that asked for a pause: its rows wait, other servers' go.
        const QString host = hostOf(item.key);
        // The row stays Waiting and is tried again on a later call.
        if (!pacing.mayStart(host))
            continue;
        QString folder = item.folder;
        // Only the parallel path passes true; otherwise the folder is kept as it is, apart from
        // the trailing separator.
        if (ensureFolder) {
            folder = EnsureFolder(folder);
            if (folder.isEmpty()) {
                // The folder cannot be made: the row fails instead of writing
                // to the root folder.
                m_list.modify(row, [](DownloadItem &changed) {
                    changed.state = DownloadState::Failed;
                    changed.size = RowText::DownloadFailed;
                });
                emit m_context.rowFailed(row, FailureReason::NoFolder);
                continue;
            }
        }
        const QString name = SafeFileName(item.name);
        folder = WithTrailingSeparator(folder);
        // The cleaned name and folder are written to the row before 确定是需要下载 reads it.
        m_list.modify(row, [&](DownloadItem &changed) {
            changed.name = name;
            changed.folder = folder;
        });
        // Only an accepted row is returned, with one request noted for its host; a rejected row is
        // passed over.
        if (确定是需要下载(m_list, row, m_context.policy())) {
            pacing.noteRequest(host);
            return row;
        }
    }
    return -1;
}

QString DownloadScheduler::hostOf(const QString &key)
{
    if (const auto known = m_hostOfKey.constFind(key); known != m_hostOfKey.constEnd())
        return *known;
    // Keys of rows long removed or rewritten go now and then.
    if (m_hostOfKey.size() > 2 * qsizetype(m_list.count()) + 1024) {
        m_hostOfKey.clear();
        m_hosts.clear();
    }
    ++m_addressesRead;
    // One text per server, shared by all its rows' entries.
    const QString host = *m_hosts.insert(m_context.pacing().keyOf(DownloadAddress(选择url(key))));
    m_hostOfKey.insert(key, host);
    return host;
}

void DownloadScheduler::dispatchSingle()
{
    // One download at a time: a busy context or a login hold starts nothing.
    if (m_context.busy() || m_context.loginHold())
        return;
    const int row = takeWaitingRow(false);
    if (row < 0)
        return;
    m_list.modify(row, [](DownloadItem &item) {
        item.state = DownloadState::Downloading;
        item.size.clear();
        item.received.clear();
        item.percent.clear();
    });
    m_context.locate(row);
    // The single engine always works in slot 1 and gets only the row, with empty address and path.
    m_slotRows[1] = RowRef(m_list, row);
    m_single->startRow(1, row, {}, {});
}

void DownloadScheduler::dispatchParallel()
{
    // Running slots are skipped, and only slots up to m_threadCount get a row.
    for (int slot = 1; slot <= m_threadCount; ++slot) {
        if (m_parallel->slotExists(slot))
            continue;
        const int row = takeWaitingRow(true);
        if (row < 0)
            break;                                        // nothing may start now: the other slots would find the same
        m_list.setState(row, DownloadState::Downloading); // 多线程下载 scrolls it into view
        // Name and Type become a file name of the folder, never a path.
        DownloadItem item = m_list.at(row);
        CleanNameAndType(item);
        m_list.setType(row, item.type);
        // The returned name becomes the row's Name, and the returned path is where the engine
        // writes.
        const SaveTarget target = 重命名保存路径(item.folder, item.name, item.type, m_context.policy());
        m_list.setName(row, target.name);
        m_slotRows[size_t(slot)] = RowRef(m_list, row);
        // The address is chosen from the row's Key after the row's updates.
        m_parallel->startRow(slot, row, 选择url(m_list.at(row).key), target.path);
    }
}

void DownloadScheduler::supervisorTick()
{
    // 1. The finished list switches the dispatcher off, with cue 102.
    if (m_list.检测是否下载列表完毕() && dispatcherOn()) {
        setDispatcher(false);
        m_context.playCue(CueListFinished);
        emit listFinished();
    }
    // 2.
    emit dispatcherChecked(dispatcherOn());
    // 3. Busy upkeep.
    if (downloadMode() == 1) {
        // Busy may be the parallel engine's, left from before a switch to
        // mode 1: once its last slot is gone the single engine goes on.
        if (!m_single->stillExecuting() && (!dispatcherOn() || m_parallel->CountDownloaderSlots() == 1))
            m_context.setBusy(false);
    } else {
        // Any live slot within the thread count sets busy, but the dispatcher being off clears it
        // afterwards even with slots still running.
        for (int slot = 1; slot <= m_threadCount; ++slot) {
            if (m_parallel->slotExists(slot))
                m_context.setBusy(true);
        }
        if (!dispatcherOn())
            m_context.setBusy(false);
    }
    // 4.
    m_list.UpdateListCounters();
    const QString pauseText = PauseStatusText(m_context.pacing());
    if (pauseText != m_pauseText) {
        m_pauseText = pauseText;
        emit pauseTextChanged(pauseText);
    }
    // 5. Auto-start.
    if (m_autoStart && m_list.统计未下载项数目() >= 1)
        setDispatcher(true);
    // 6. Auto re-download.
    m_lastRedownloadCount = 0;
    // This runs only while the dispatcher is off, and then turns it on even when nothing was
    // requeued.
    if (m_autoRedownload && !dispatcherOn()) {
        m_lastRedownloadCount = AutoRedownload(m_list, m_redownloadWhat);
        setDispatcher(true);
    }
    // 7. Stop after errors.
    if (m_stopAfterErrors && m_list.CountFailedOrWebPages() >= StopAfterErrorCount && dispatcherOn()) {
        setDispatcher(false);
        m_context.playCue(CueListFinished);
    }
    emit supervisorTicked();
}
