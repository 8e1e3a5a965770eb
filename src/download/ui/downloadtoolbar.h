#pragma once

#include "base/runtimesettings.h"

#include <QFrame>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The download window's strip of controls above the list ("Picture3"): the
// engine and its switch, the duplicate policy, the interval, the thread
// count, start, stop and login, the re-download, stop-after-errors,
// auto-start and sound choices, the row count and the running mark. It only
// shows; the window connects the controls to the scheduler and tells the
// strip what to show.
class DownloadToolbar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadToolbar)

public:
    explicit DownloadToolbar(QWidget *parent = nullptr);
    ~DownloadToolbar() override;

    // The duplicate policies, each button's id its DuplicatePolicy.
    QButtonGroup *policies() const { return m_policies; }
    QPushButton *switchButton() const { return CommandSwitch; }
    QComboBox *intervalBox() const { return Combo2; }
    QComboBox *threadsBox() const { return Combo1; }
    QPushButton *startButton() const { return Command4; }
    QPushButton *stopButton() const { return Command31; }
    QPushButton *loginButton() const { return Command1; }
    QCheckBox *autoRedownloadBox() const { return Check3; }
    QComboBox *redownloadWhatBox() const { return Combo4; }
    QCheckBox *stopAfterErrorsBox() const { return Check5; }
    QCheckBox *autoStartBox() const { return Check4; }
    QCheckBox *soundCuesBox() const { return Check6; }

    // The seconds 0 to the scheduler's maximum, 0 chosen, without a change
    // signal.
    void fillIntervals();
    void showMode(int mode);
    // Chosen without a change signal: the scheduler already has the count.
    void showThreadCount(int count);
    void showPolicy(DuplicatePolicy policy);
    // Without a toggle signal: these come from the scheduler.
    void showAutoStart(bool on);
    void showAutoRedownload(bool on);
    void showListCount(int rows);
    // Shape1: the dispatcher runs.
    void showRunning(bool on);

private:
    static QString policyCaption(DuplicatePolicy policy);

    QButtonGroup *m_policies;
    QLabel *Label7;
    QPushButton *CommandSwitch;
    QRadioButton *Option1;  // 跳过
    QRadioButton *Option2;  // 覆盖
    QRadioButton *Option3;  // 重命名
    QComboBox *Combo2;      // interval
    QComboBox *Combo1;      // threads
    QPushButton *Command4;  // 开始下载
    QPushButton *Command31; // 停止下载
    QPushButton *Command1;  // 网页登录
    QCheckBox *Check3;      // 自动重新下载：
    QComboBox *Combo4;
    QCheckBox *Check5; // stop after errors
    QCheckBox *Check4; // auto-start
    QCheckBox *Check6; // 声音提示
    QLabel *Label1;    // "N条"
    QFrame *Shape1;
};
