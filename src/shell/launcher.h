#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class VersionCheck;

// The first and last window of the program: the title, the build's version,
// the two entry points and the only way out.
class fCover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fCover)
public:
    explicit fCover(QWidget *parent = nullptr);

    // The start-up sequence: shows the window, reads the size limit and arms
    // the start-up tick that enables the entry buttons.
    void load();

    static QString versionText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startupTick();
    void openSearch();
    void openMerge();

    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QTimer *Timer1;
    VersionCheck *m_versionCheck;
    bool m_exiting = false;
};
