#pragma once

#include "base/options.h"
#include "download/downloadlistowner.h"
#include "download/headersort.h"
#include "download/listcommands.h"

#include <QMainWindow>

#include <functional>

class BrowserPane;
class DownloadList;
class DownloadQueue;
class KeptDownloadList;
class DownloadScheduler;
class DownloadToolbar;
class DownloadView;
class ListRun;
class LoginPanel;
class LoginPanelView;
class QAction;
class QFrame;
class QLabel;
class QMenu;

// "文件下载": the download list with its toolbar strip, menus and status
// bar. It shows and drives a download queue (the list, the scheduler with
// its engines, the kept list) that the composition root builds for it and
// lets go when the window is gone; the commands live in the logic files it
// wires up. It is created the first time anything touches it, stays loaded
// while hidden, and unloads when it closes.
class fFileDownload final : public QMainWindow, public DownloadListOwner, public DownloadModeDisplay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fFileDownload)
public:
    // What the composition root adds to the tools menu.
    struct Tools
    {
        // "清空IE浏览器缓存" (from the cache tools); disabled without it.
        std::function<void(QWidget *owner)> clearCache;
        // Entries placed after "PDF文件合并" (the per-patent join).
        std::function<void(fFileDownload &window, QMenu *tools)> extend;
    };

    explicit fFileDownload(DownloadQueue &queue, Tools tools = {}, QWidget *parent = nullptr);
    ~fFileDownload() override;

    // DownloadListOwner
    DownloadList &downloadList() override { return *m_list; }
    // DownloadModeDisplay: the settings dialog changed the engine.
    void showDownloadMode(int mode) override;

    DownloadScheduler &scheduler() const { return *m_scheduler; }
    DownloadView *view() const { return ListView3; }
    QMenu *listMenu() const { return m_listMenu; }
    // Status-bar panel 5, where notes of the window's helpers appear.
    QLabel *notePanel() const { return m_notePanel; }
    LoginPanel &loginPanel() const { return *m_login; }
    LoginPanelView *loginPanelView() const { return m_loginView; }
    // Web1, made when the panel is first opened; null before.
    BrowserPane *loginPane() const;
    bool loginPanelShown() const;
    // "网页登录" and "关闭(隐藏)".
    void openLoginPanel();
    void hideLoginPanel();
    // Panels 1 to 4 as described; panel 5 holds the program's notes (the
    // kept list, the automatic join), panel 6 the servers' pauses.
    QString statusPanelText(int panel) const;
    KeptDownloadList *keptList() const { return m_keptList; }
    // Tests record the desktop openings instead of making them.
    void setRowOpeners(RowOpeners openers) { m_openers = std::move(openers); }
    void setBrowserOpener(std::function<void(const QString &)> opener) { m_openInBrowser = std::move(opener); }

    // "导入网址列表..." without the dialog: appends the file's rows. The rows
    // added, or -1 after an error box when the file cannot be read.
    int importListFile(const QString &path);

    // The list events, as the mouse runs them.
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void showContextMenuAt(const QPoint &globalPos);
    void headerClicked(int column);
    void statusPanelClicked(int panel);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectToolbar();
    void buildStatusBar();
    void buildMenus();
    void buildListMenu(QMenu *menu);
    void buildLoginPanel();
    void ensureLoginPane();
    void connectScheduler();
    void loadSettings();
    void startKeepingList();
    void layoutWindow();
    void updateCount();
    void applyContextMenuEnabling();
    // Runs a command that may change many rows with the list drawn once.
    void bulk(const std::function<void()> &command);
    void removeRows(int what);
    void clearList();
    void redownload(int what);
    void deleteFiles(int what);
    void exportNames(bool unfinishedOnly);
    void importList();
    void replaceUrls();
    void openOptions();
    void setDuplicatePolicyFromOptions();

    DownloadQueue &m_queue;
    Tools m_tools;
    DownloadList *m_list;
    DownloadScheduler *m_scheduler;
    ListRun *m_run; // the start, stop and running mark; the scheduler owns it
    HeaderSort m_sort;
    RowOpeners m_openers;
    std::function<void(const QString &)> m_openInBrowser;
    LoginPanel *m_login;
    LoginPanelView *m_loginView = nullptr;
    bool m_closed = false;

    DownloadToolbar *m_toolbar = nullptr; // Picture3
    DownloadView *ListView3;
    QFrame *PicWebBK; // the login panel's place
    QLabel *m_panels[4];
    QLabel *m_notePanel;
    QLabel *m_pausePanel;
    KeptDownloadList *m_keptList = nullptr;

    QMenu *m_listMenu;
    QMenu *m_clearMenu;
    QAction *m_startAction;
    QAction *m_stopAction;
    QAction *m_clearAllAction;
    QAction *m_selectAllAction;
    QAction *m_autoLocateAction;
    QAction *m_restoreListAction;
};
