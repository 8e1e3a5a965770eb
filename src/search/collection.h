#pragma once

#include <QObject>
#include <QPointer>

class BrowserPane;
class CompletionCounter;
class PatentList;

// "加入全部到列表": walks the result pages in the visible pane by clicking each
// page's next link, harvesting every page into the patent list, paced like
// the analysis. A second click (stop()) or the window's close ends it at the
// next check; the page reached by then is harvested.
class PageCollector final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageCollector)
public:
    // counter counts the pane's completions (Web1CompleteCount).
    PageCollector(BrowserPane *pane, CompletionCounter *counter, PatentList *list, QObject *parent = nullptr);

    double timeoutSeconds = 60; // AnalysisTimeout
    int delaySeconds = 5;       // RateLimitDelay; the pause is one second more

    bool isRunning() const { return m_running; }
    bool stopRequested() const { return m_stop; }
    void stop();

    // Runs the collection until the last page, a time-out or a stop.
    void run();
    // Harvests the page, turns to the next one if there is one, harvests
    // what arrived; true when it turned.
    bool 下一页();

signals:
    void runningChanged(bool running);
    // After every harvest, for the row count.
    void harvested();

private:
    void harvest();

    QPointer<BrowserPane> m_pane;
    QPointer<CompletionCounter> m_counter;
    QPointer<PatentList> m_list;
    bool m_running = false;
    bool m_stop = false;
};
