/*
 * Steps the visible pane through the result pages. run() loops on 下一页, which harvests, clicks the
 * next link, waits for the load and pauses. The loop ends when no link is found, when a wait times
 * out, or when stop() is called. m_stop is shared by stop(), the waits and the loop, and calling
 * run() again while it runs acts as stop().
 */
#include "search/collection.h"

#include "base/eventwait.h"
#include "browser/browserpane.h"
#include "search/harvester.h"
#include "search/harvestrules.h"
#include "search/patentlist.h"
#include "search/searchsettings.h"

PageCollector::PageCollector(BrowserPane *pane, CompletionCounter *counter, PatentList *list, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
    , m_counter(counter)
    , m_list(list)
{
}

void PageCollector::stop()
{
    m_stop = true;
    WakeWaits();
}

void PageCollector::run()
{
    if (m_running) {
        stop();
        return;
    }
    m_running = true;
    m_stop = false;
    emit runningChanged(true);
    for (;;) {
        ProcessPendingEvents();
        if (!下一页())
            break;
        ProcessPendingEvents();
        if (m_stop)
            break;
    }
    m_running = false;
    emit runningChanged(false);
}

void PageCollector::harvest()
{
    if (m_list)
        HarvestResultPage(m_pane, *m_list);
    emit harvested();
}

bool PageCollector::下一页()
{
    harvest();
    if (!m_pane || !m_counter) {
        harvest();
        return false;
    }
    const DocumentSnapshot anchors = ReadDocumentWaiting(m_pane, DocumentSnapshot::Anchors);
    const int next = FindNextLink(anchors);
    bool turned = false;
    if (next >= 0 && m_pane) {
        // The counter is reset before the click so that the wait counts only completions that
        // follow this click.
        m_counter->reset();
        m_pane->clickAnchor(next, anchors.anchors.at(next).id);
        ProcessPendingEvents();
        const int timeoutMs = int(timeoutSeconds * 1000);
        // The wait lasts until the pane is idle with at least one completion; 60 seconds become
        // 60000 ms. A stop does not end it as TimedOut, so the pause still follows and true is
        // returned. run() then breaks on m_stop.
        const WaitEnd end = WaitProcessingEvents(
            [this] { return m_pane && m_counter && !m_pane->busy() && m_counter->value() > 0; }, timeoutMs, &m_stop,
            m_pane);
        if (end == WaitEnd::TimedOut || !m_pane) {
            // Whatever arrived in time is kept; the collection ends.
            harvest();
            return false;
        }
        PauseProcessingEvents(PauseMilliseconds(delaySeconds), &m_stop, m_pane);
        turned = true;
    }
    harvest();
    return turned;
}
