#pragma once

#include <QRect>
#include <QString>

// The download window's rules that need no screen: the count label, the
// close question, the context menu's enabled entries and the layout.

// The texts as written; the window and the list show their translations.
inline const QString DownloadWindowCaption = QStringLiteral(QT_TRANSLATE_NOOP("fFileDownload", "文件下载"));
inline const QString CloseQuestionText = QStringLiteral(
    QT_TRANSLATE_NOOP("fFileDownload", "正在下载文件或者下载没有完成，要强制关闭窗口吗？"));
inline const QString ListToolTipText = QStringLiteral(
    QT_TRANSLATE_NOOP("DownloadView", "双击鼠标：下载当前项或者打开文件"));

// Label1: the row count followed by "条" (in the interface's language).
QString ListCountText(int rows);

// The window is busy, so closing it asks first, when the single-connection
// client is executing, a parallel slot is loaded (more than the design-time
// instance), the list is not finished, or the dispatcher runs.
bool CloseNeedsQuestion(bool clientExecuting, int downloaderSlots, bool listFinished, bool dispatcherOn);

// What a right-click enables: "清除" with its entries, "清空" and "全选"
// only when nothing runs; "停止下载" only when something does.
struct ContextMenuEnabling
{
    bool clearEnabled = true;
    bool stopEnabled = false;
};
ContextMenuEnabling ContextMenuFor(bool busy, bool dispatcherOn);

// Where the toolbar strip, the list and the login panel go, in twips. The
// strip sits 20 from the left and top and is 300 narrower than the window;
// the list starts below it, as wide, and as high as the window height minus
// its top, the status bar, the caption, the menu bar and 140 more; the login
// panel covers the list exactly, its browser pane 40 narrower and ending 40
// above the panel's bottom.
struct DownloadLayoutInput
{
    int windowWidth = 0; // outer size, twips
    int windowHeight = 0;
    int stripHeight = 0;
    int statusBarHeight = 0;
    int captionHeight = 0;
    int menuBarHeight = 0;
    int loginPaneTop = 0; // the pane keeps its top inside the panel
};
struct DownloadLayout
{
    QRect strip;
    QRect list;
    QRect loginPanel;
    QRect loginPane; // inside the login panel
};
DownloadLayout ComputeDownloadLayout(const DownloadLayoutInput &in);
