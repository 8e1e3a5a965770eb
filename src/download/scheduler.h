#pragma once

#include "download/downloadengine.h"
#include "download/downloadsactive.h"
#include "download/downloadcontext.h"
#include "download/rowref.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <array>

class DownloadList;

// "下载方式：" + the mode number, the text of the mode label.
QString ModeLabelText(int mode);

// The download window's scheduling without the window: the dispatcher
// (Timer_Down) that starts waiting rows every second, the supervisor (Timer1)
// that keeps the flags and the counters up to date, the start, stop and
// switch commands, and the toolbar's choices as plain state. It announces
// what happened; the window decides what to show and passes the user's
// changes in; the command line drives it the same way. Controls: interval =
// Combo2, threadCount = Combo1, autoStart = Check4, autoRedownload = Check3,
// redownloadWhat = Combo4, stopAfterErrors = Check5, context().soundCues =
// Check6, context().autoLocate = the menu entry "自动定位到下载项", SlotRow =
// slotRow().
class DownloadScheduler final : public QObject, public DownloadsActive
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadScheduler)

public:
    // The three choices of "自动重新下载：" (the position in its combo box).
    enum RedownloadWhat { RedownloadFailed = 0, RedownloadWebPages = 1, RedownloadBoth = 2 };
    static QStringList redownloadCaptions();
    static constexpr int MaxInterval = 600;
    // With "stop after errors" on, this many failed rows or web pages stop it.
    static constexpr int StopAfterErrorCount = 5;
    static constexpr int SlotRowCount = 12;

    // With the real engines, following the rules of the sources of rows
    // (without them HTTP's rules alone).
    explicit DownloadScheduler(DownloadList &list, QObject *parent = nullptr);
    DownloadScheduler(DownloadList &list, std::shared_ptr<const DownloadRules> rules, QObject *parent = nullptr);
    // With the engines the factory makes over the list and this scheduler's
    // session.
    DownloadScheduler(DownloadList &list, const DownloadEngineFactory &engines,
                      std::shared_ptr<const DownloadRules> rules = {}, QObject *parent = nullptr);
    ~DownloadScheduler() override;

    DownloadList &list() { return m_list; }
    DownloadContext &context() { return m_context; }
    // DownloadMode 1's engine and DownloadMode 2's.
    DownloadEngine &single() { return *m_single; }
    DownloadEngine &parallel() { return *m_parallel; }
    const DownloadEngine &single() const { return *m_single; }
    const DownloadEngine &parallel() const { return *m_parallel; }
    // Neither engine is downloading.
    bool enginesIdle() const { return !m_single->stillExecuting() && !m_parallel->stillExecuting(); }
    // Both engines send this client's cookies and User-Agent.
    void setDownloadClient(DownloadClient *client);

    // The scheduling part of the window's load: LastCompletionTime = now,
    // the mode and the thread count from the store, interval 0, the first
    // re-download choice, the supervisor on, the dispatcher off.
    void load();
    // The window's close: the stop command, then the supervisor off.
    void close();
    // The supervisor alone, for a caller that sets the toolbar itself (the
    // command line) instead of reading the store.
    void startSupervisor() { m_supervisor.start(); }

    // Seconds between the end of one download and the start of the next
    // ("两个文件下载间隔"), 0 to 600.
    int interval() const { return m_interval; }
    void setInterval(int seconds);
    // "线程数：" 1 to 6; 1 in DownloadMode 1.
    int threadCount() const { return m_threadCount; }
    void setThreadCount(int count);
    // "当有待下载项时，自动启动下载"
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool on);
    // "自动重新下载：" and what it queues again.
    bool autoRedownload() const { return m_autoRedownload; }
    void setAutoRedownload(bool on);
    int redownloadWhat() const { return m_redownloadWhat; }
    void setRedownloadWhat(int position) { m_redownloadWhat = position; }
    // "有5个以上下载出错或者网页文件，就停止下载"
    bool stopAfterErrors() const { return m_stopAfterErrors; }
    void setStopAfterErrors(bool on) { m_stopAfterErrors = on; }
    // DownloadMode, shared with the settings dialog (Runtime()).
    int downloadMode() const;

    bool dispatcherOn() const { return m_dispatcher.isActive(); }
    bool supervisorOn() const { return m_supervisor.isActive(); }
    bool busy() const { return m_context.busy(); }
    // The row a slot was last given (slot 1 in DownloadMode 1), -1 when none
    // or when it left the list.
    int slotRow(int slot) const;
    // Rows queued again by the last supervisor tick's auto re-download.
    int lastRedownloadCount() const { return m_lastRedownloadCount; }

    // DownloadsActive: more than one Downloader slot, the single-connection
    // client executing, or the dispatcher on.
    bool downloadsActive() const override;

    // "开始下载": switch the dispatcher on. Nothing else.
    void start();
    // "停止下载"
    void stop();
    // "切换": the other engine; the thread count shows 1. Running downloads
    // go on; the mode is not stored here.
    void switchEngine();

    void dispatcherTick();
    void supervisorTick();
    // At interval 0 the end of a download (either engine, any outcome) runs
    // the dispatch step at once for the freed slot, after everything that
    // end does has returned, instead of waiting for the next tick. With an
    // interval of 1 s or more only the tick starts rows.
    void refillAfterEnd();
    // Both timers run at this period; 1000 ms unless a test shortens it.
    void setTickInterval(int ms);
    // How many row addresses have been read for their server's pacing key:
    // each address once, however often the waiting rows are walked.
    int addressesRead() const { return m_addressesRead; }
    // How many waiting rows the search for the next row to start has looked
    // at: one per started row while no server is paused, however long the
    // list.
    qint64 rowsVisited() const { return m_rowsVisited; }

signals:
    void dispatcherChanged(bool on);
    // Every supervisor tick, once a finished list has switched the
    // dispatcher off: whether it runs. The window's running mark and start
    // entry follow this rather than every switch.
    void dispatcherChecked(bool on);
    void autoStartChanged(bool on);
    void autoRedownloadChanged(bool on);
    // The load and the switch of engines set the count.
    void threadCountChanged(int count);
    void downloadModeChanged(int mode);
    // Which servers asked for a pause and for how long; empty when none.
    void pauseTextChanged(const QString &text);
    // Supervisor step 1 found the list finished with the dispatcher on.
    void listFinished();
    void supervisorTicked();

private:
    void setDispatcher(bool on);
    void dispatch();
    void dispatchSingle();
    void dispatchParallel();
    int takeWaitingRow(bool ensureFolder);
    // The pacing key of a row's address, kept: while a server is paused, its
    // thousands of waiting rows are passed over on every refill.
    QString hostOf(const QString &key);

    DownloadList &m_list;
    DownloadContext m_context;
    std::unique_ptr<DownloadEngine> m_single;
    std::unique_ptr<DownloadEngine> m_parallel;
    QTimer m_dispatcher; // Timer_Down
    QTimer m_supervisor; // Timer1
    std::array<RowRef, SlotRowCount> m_slotRows;

    int m_interval = 0;
    int m_threadCount = 1;
    bool m_autoStart = false;
    bool m_autoRedownload = false;
    int m_redownloadWhat = RedownloadFailed;
    bool m_stopAfterErrors = false;
    int m_lastRedownloadCount = 0;
    QString m_pauseText;
    QHash<QString, QString> m_hostOfKey;
    QSet<QString> m_hosts;
    int m_addressesRead = 0;
    qint64 m_rowsVisited = 0;
};
