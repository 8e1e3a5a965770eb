/*
 * Runs the download list on a DownloadScheduler and decides when an unattended run is over. The
 * constructor connects the scheduler's finished-list, supervisor-tick and dispatcher-check signals
 * and the list's dataChanged. runToEnd sets m_toEnd, and end() clears it and emits ended(); end()
 * is reached from a supervisor tick that finds the run idle, or from a deferred check after rows
 * change. In WhileGaining mode, each finished list switches auto re-download off once a round
 * brings no more rows to done or leaves nothing to re-download.
 */
#include "download/listrun.h"

#include "download/downloadlist.h"
#include "download/downloadwindowrules.h"
#include "download/scheduler.h"

#include <QTimer>

namespace {
// Rows that the chosen re-download would queue again.
int redownloadCandidates(const DownloadList &list, int what)
{
    // what 0 counts failed rows only, 1 only done or failed web-page rows, any other value both; a
    // failed web page counts once.
    int count = 0;
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        const bool failed = item.state == DownloadState::Failed;
        const bool web = IsWebPageOrXmlType(item.type) && (failed || item.state == DownloadState::Done);
        if ((what != 1 && failed) || (what != 0 && web))
            ++count;
    }
    return count;
}
}

ListRun::ListRun(DownloadScheduler &scheduler, Rounds rounds, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_list(scheduler.list())
    , m_rounds(rounds)
{
    connect(&scheduler, &DownloadScheduler::listFinished, this, &ListRun::onListFinished);
    connect(&scheduler, &DownloadScheduler::supervisorTicked, this, &ListRun::onTicked);
    connect(&scheduler, &DownloadScheduler::dispatcherChecked, this, [this](bool on) {
        // m_runningShown starts false, so a first check that finds the dispatcher off emits
        // nothing.
        if (on == m_runningShown)
            return;
        m_runningShown = on;
        emit runningChanged(on);
    });
    connect(&m_list, &QAbstractItemModel::dataChanged, this, &ListRun::onRowsChanged);
}

ListRun::~ListRun() = default;

void ListRun::start()
{
    m_scheduler.start();
}

void ListRun::stop()
{
    m_scheduler.stop();
}

void ListRun::runToEnd()
{
    m_toEnd = true;
    m_scheduler.startSupervisor();
    m_scheduler.start();
    // At interval 0 one tick runs now, so the first rows start without waiting for the timer.
    if (m_scheduler.interval() == 0)
        m_scheduler.dispatcherTick();
}

bool ListRun::idle() const
{
    return !m_scheduler.dispatcherOn() && m_scheduler.enginesIdle();
}

bool ListRun::closeNeedsQuestion() const
{
    return CloseNeedsQuestion(m_scheduler.single().stillExecuting(), m_scheduler.parallel().CountDownloaderSlots(),
                              m_list.检测是否下载列表完毕(), m_scheduler.dispatcherOn());
}

bool ListRun::allDone() const
{
    for (int row = 0; row < m_list.count(); ++row) {
        if (m_list.at(row).state != DownloadState::Done)
            return false;
    }
    return true;
}

void ListRun::onListFinished()
{
    if (m_rounds != Rounds::WhileGaining)
        return;
    // Auto re-download goes on while a round brings more rows to done.
    const int done = m_list.countStates().done;
    // m_doneAtLastFinish starts at -1, so the first finish counts as a gain even with 0 done; two
    // finishes at 5 done each switch re-download off.
    if (done <= m_doneAtLastFinish || redownloadCandidates(m_list, m_scheduler.redownloadWhat()) == 0)
        m_scheduler.setAutoRedownload(false);
    m_doneAtLastFinish = done;
}

void ListRun::onTicked()
{
    emit ticked();
    if (idle())
        end();
}

void ListRun::onRowsChanged()
{
    // Without auto re-download the end is known as soon as the last row
    // ends, once that end has returned.
    if (!m_toEnd || m_scheduler.autoRedownload() || !m_list.检测是否下载列表完毕())
        return;
    // Deferred until the change being announced has returned; the conditions are checked again
    // then, and running engines also keep the run going.
    QTimer::singleShot(0, this, [this] {
        if (!m_scheduler.autoRedownload() && m_list.检测是否下载列表完毕() && m_scheduler.enginesIdle())
            end();
    });
}

void ListRun::end()
{
    // The guard makes ended() come once per runToEnd, and never in a run that did not call it.
    if (!m_toEnd)
        return;
    m_toEnd = false;
    emit ended();
}
