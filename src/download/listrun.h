#pragma once

#include <QObject>

class DownloadList;
class DownloadScheduler;

// One run of the download list on the scheduler, the part the download
// window and "patentdl download" share: the start and stop commands, the
// running mark, the rounds of auto re-download, when the run has ended and
// how it came out. The scheduler does the work; this decides around it.
class ListRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListRun)

public:
    // How long auto re-download repeats the list: while it is ticked (the
    // window's user unticks it), or while a round brings more rows to done
    // (unattended, where nobody would).
    enum class Rounds { WhileTicked, WhileGaining };

    explicit ListRun(DownloadScheduler &scheduler, Rounds rounds = Rounds::WhileTicked, QObject *parent = nullptr);
    ~ListRun() override;

    // "开始下载"
    void start();
    // "停止下载"
    void stop();
    // Unattended: the supervisor and the dispatcher on, at interval 0 the
    // first rows started now rather than at the first tick; ended() follows
    // once the run is over.
    void runToEnd();

    // Nothing downloads and the dispatcher is off: a tick that finds this
    // ends an unattended run.
    bool idle() const;
    // Closing would cut something short: a download runs, rows are left or
    // the dispatcher is on.
    bool closeNeedsQuestion() const;
    // Every row ended done (state 3).
    bool allDone() const;

signals:
    // The running mark: whether the dispatcher runs, as each supervisor
    // tick checks it, announced when it changed.
    void runningChanged(bool on);
    // After each supervisor tick, the counters up to date.
    void ticked();
    // The unattended run is over: once per runToEnd().
    void ended();

private:
    void onListFinished();
    void onTicked();
    void onRowsChanged();
    void end();

    DownloadScheduler &m_scheduler;
    DownloadList &m_list;
    const Rounds m_rounds;
    bool m_runningShown = false;
    bool m_toEnd = false;
    int m_doneAtLastFinish = -1;
};
