#pragma once

#include <QString>

#include <functional>

class DownloadList;
class DownloadsActive;
class QRandomGenerator;

// The download list's commands that select, shuffle, remove, reset, cancel,
// open and check rows, as the menu "列表操作(&D)", the tools menu and the
// list's mouse events run them. Rows are 0-based positions; "the selected
// item" is the list's current row (-1 when there is none). The "重新下载"
// commands are in requeue.h.

// Shown through the translator (context "ListCommands").
inline const QString CannotCancelWhileBusyText = QStringLiteral(
    QT_TRANSLATE_NOOP("ListCommands", "停止下载后方可设置！"));
inline const QString ShuffleDoneText = QStringLiteral(QT_TRANSLATE_NOOP("ListCommands", "随机排序完成！"));
inline const QString ClearListQuestionText = QStringLiteral(
    QT_TRANSLATE_NOOP("ListCommands", "您确定要清空列表的所有信息吗？"));
inline const QString RowFileMissingText = QStringLiteral(QT_TRANSLATE_NOOP("ListCommands", "该文件不存在！"));
inline const QString FolderMissingText = QStringLiteral(QT_TRANSLATE_NOOP("ListCommands", "文件夹不存在！"));
inline const QString RevealFailedText = QStringLiteral(QT_TRANSLATE_NOOP("ListCommands", "打开失败！"));
inline const QString FileTooBigForEditorText = QStringLiteral(
    QT_TRANSLATE_NOOP("ListCommands", "该文件太大，超过了2M，不便于用记事本打开！"));

// Largest file "用记事本打开文件" opens: 2048 KB.
inline constexpr qint64 TextEditorSizeLimit = 2048 * 1024;
// ShuffleList moves at most this many rows.
inline constexpr int ShuffleMoveLimit = 10000;

// The desktop operations the open commands use; tests record them instead.
struct RowOpeners
{
    std::function<void(const QString &file)> openFile;     // with its associated program
    std::function<bool(const QString &file)> reveal;       // the folder, with the file selected
    std::function<void(const QString &folder)> openFolder; // the folder itself
    std::function<void(const QString &file)> openInEditor; // the plain-text editor
};

// "全选" / "全不选"
void SelectAllRows(DownloadList &list, bool selected);

// ShuffleList: a uniform random order. Each step takes a random row among
// those not yet moved and appends it at the end, unselected; at most 10000
// rows move, the others keep their order at the top. With announce,
// "随机排序完成！" follows (also for an empty list). Returns the rows moved.
int ShuffleList(DownloadList &list, bool announce, QRandomGenerator *random = nullptr);
// "随机排序列表(打乱)": refused while downloads may be active.
int ShuffleCommand(DownloadList &list, const DownloadsActive &active, QRandomGenerator *random = nullptr);

// What the "清除" commands remove.
enum class RemoveWhat { Selected, Failed, Done };
// Removes the rows (files stay on disk). -1 when refused because downloads
// may be active, else the number removed.
int RemoveRowsCommand(DownloadList &list, const DownloadsActive &active, RemoveWhat what);
// "清空": asks first, even for an empty list. -1 when refused, else the rows
// removed (0 when answered No).
int ClearListCommand(DownloadList &list, const DownloadsActive &active);

// What the "删除文件" commands act on: done or failed web-page rows (htm,
// html, xml), or failed rows. Their files are deleted and Size, Received and
// Percent emptied; State, Type and Key stay. Returns the rows reset.
enum class DeleteFilesWhat { WebPages, Failed };
int DeleteFilesCommand(DownloadList &list, DeleteFilesWhat what);

// "取消下载选中项": selected waiting rows fail. Refused with
// "停止下载后方可设置！" while Busy (-1); else the rows cancelled.
int CancelSelectedCommand(DownloadList &list, bool busy);

// "打开下载文件", "打开所在文件夹", "用记事本打开文件" on the selected item.
void OpenRowFileCommand(const DownloadList &list, int row, const RowOpeners &openers);
void OpenRowFolderCommand(const DownloadList &list, int row, const RowOpeners &openers);
void OpenRowInEditorCommand(const DownloadList &list, int row, const RowOpeners &openers);

// "复制名称": the clipboard holds the selected item's Name only.
void CopyRowNameCommand(const DownloadList &list, int row);

// "检查文件是否存在": rows whose file is missing show "不存在". Returns how
// many.
int CheckFilesExistCommand(DownloadList &list);

// Double-click on the selected item: a done row's file opens ("文件不存在！"
// when it is gone); a failed row is queued again as it is (file deleted,
// State waiting, Size, Received and Percent emptied); waiting and running
// rows are let be.
void RowDoubleClicked(DownloadList &list, int row, const RowOpeners &openers);

// Click on a row: the text for status panel 2, the row's file path when the
// file exists, else empty.
QString RowClickedStatus(const DownloadList &list, int row);
