#pragma once

#include "base/runtimesettings.h"
#include "download/downloadend.h"
#include "download/downloadrules.h"
#include "net/hostpacing.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ReservationJournal;

// Seconds between two "seconds since midnight" readings. The readings are
// compared by absolute difference, but across midnight the day wraps: 23:59:59
// and 00:00:01 are two seconds apart, not a day, so a download running over
// midnight is not taken for stalled.
double SecondsApart(double a, double b);

// What the download window's engines and scheduler share: the Busy flag, the
// time the last download ended, the check boxes and options they read at the
// moment of use, and the status-bar panels they write.
class DownloadContext final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadContext)

public:
    // Without rules the downloads follow HTTP's rules alone.
    explicit DownloadContext(QObject *parent = nullptr);
    explicit DownloadContext(std::shared_ptr<const DownloadRules> rules, QObject *parent = nullptr);
    ~DownloadContext() override;

    // The sources' rules the engines and the scheduler consult.
    const DownloadRules &rules() const { return *m_rules; }

    // A download is in progress (the single-connection engine sets it around
    // each transfer, the parallel engine when it starts a slot, the
    // supervisor keeps it up to date, the stop command clears it).
    bool busy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    // The automatic login after a single-connection download holds the next
    // single-connection start until it has ended, as the download itself
    // would while the login is its last step.
    bool loginHold() const { return m_loginHold; }
    void setLoginHold(bool hold) { m_loginHold = hold; }

    // Seconds since midnight when the last download of either engine ended.
    double lastCompletionTime() const { return m_lastCompletionTime; }
    void setLastCompletionTime(double seconds) { m_lastCompletionTime = seconds; }
    void markCompletion();

    // "声音提示"
    bool soundCues() const { return m_soundCues; }
    void setSoundCues(bool on) { m_soundCues = on; }
    // Plays the cue when "声音提示" is ticked.
    void playCue(int cue);
    // What plays a cue: the windows install the sound player, tests record
    // the cues; without a player the cues are silent.
    void setCuePlayer(std::function<void(int)> player);

    // "自动定位到下载项"
    bool autoLocate() const { return m_autoLocate; }
    void setAutoLocate(bool on) { m_autoLocate = on; }
    // Asks the view to scroll the row into view when "自动定位到下载项" is on.
    void locate(int row);

    // "同名文件：", read when a row is started.
    DuplicatePolicy policy() const { return m_policy; }
    void setPolicy(DuplicatePolicy policy) { m_policy = policy; }

    // The engines' stall and time-out checks and the slots' watchdogs run at
    // this period (1000 ms; tests shorten it and drive time by the clock).
    int checkIntervalMs() const { return m_checkIntervalMs; }
    void setCheckIntervalMs(int ms) { m_checkIntervalMs = ms; }

    void showStatus(int panel, const QString &text) { emit statusText(panel, text); }

    // Servers' pauses: the engines report answers, the scheduler asks before
    // it starts a row.
    HostPacing &pacing() { return m_pacing; }
    const HostPacing &pacing() const { return m_pacing; }

    // Where the parallel engine records its name reservations: this run's
    // journal in the program's data folder, made at the first reservation.
    std::shared_ptr<ReservationJournal> reservations();

signals:
    // Panel 2: "正在下载:" / "完成下载:" + Name; panel 3: the client's state.
    void statusText(int panel, const QString &text);
    void locateRow(int row);
    // After a download's common end, with the row it worked on (-1 when the
    // row has left the list). The login panel hooks its re-login here.
    void downloadEnded(int row);
    // The point where the login panel's automatic login belongs (it decides
    // whether to log in); emitted right after downloadEnded, and by the
    // parallel engine also for a row that failed.
    void loginPoint(const DownloadEnd &end);
    // A row failed, and why (FailureReason's words, or the service's).
    void rowFailed(int row, const QString &reason);

private:
    bool m_busy = false;
    bool m_loginHold = false;
    double m_lastCompletionTime = 0;
    bool m_soundCues = false;
    bool m_autoLocate = false;
    DuplicatePolicy m_policy = DuplicatePolicy::Rename;
    int m_checkIntervalMs = 1000;
    std::function<void(int)> m_cuePlayer;
    std::shared_ptr<const DownloadRules> m_rules; // before the pacing, which reads it
    HostPacing m_pacing;
    std::shared_ptr<ReservationJournal> m_reservations;
};
