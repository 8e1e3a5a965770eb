#pragma once

#include "base/showntext.h"

#include <QString>

// Where a row stands. The values are the ones shown and counted everywhere.
enum class DownloadState : int {
    Waiting = 1,
    Downloading = 2,
    Done = 3,   // downloaded, or finished without download (skipped)
    Failed = 4, // error, time-out, cancelled, stopped
};

// One file to fetch: a row of the download list.
struct DownloadItem
{
    QString name;     // target file name without extension
    QString type;     // extension without the dot; may be empty
    QString size;     // bytes as decimal text, a status text, or empty
    QString received; // bytes as decimal text, or empty
    QString percent;  // "NN%", a status text, or empty
    QString folder;   // target folder
    QString mark;     // the "B" column: never written by the program
    QString key;      // the address, or up to three alternatives joined by "|"
    QString referer;  // the page that led to the file, or empty
    DownloadState state = DownloadState::Waiting;
    bool selected = false;
    // The file a download of this row put in place (a body, or what the size
    // limit kept of one), empty while it has written none: the only file
    // that re-downloading or deleting the row's file may remove. A file that
    // was at the target before is the user's and stays.
    QString written;
};

// Texts that the download manager writes into the Size, Percent and Type
// columns. They are data: kept with the list, compared, and printed by the
// command line, so they stay as they are; the list's view shows them through
// the translator (ShownRowText).
namespace RowText {
inline const QString SizeUnknown = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "未知"));
inline const QString WaitingAgain = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "等待重新下载"));
inline const QString DownloadFailed = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "下载失败"));
inline const QString DownloadCancelled = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "下载取消"));
inline const QString Complete = QStringLiteral("100%");
inline const QString TooBigSkipped = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "大文件，跳过"));
inline const QString ExistsSkipped = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "已存在，跳过"));
inline const QString CannotReplace = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "无法替换"));
inline const QString Missing = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "不存在"));
inline const QString RequeuedWebPage = QStringLiteral("xxx");
// A failed row whose service says its quota is spent: waiting will not help,
// so auto re-download leaves it alone.
inline const QString QuotaSpent = QStringLiteral(QT_TRANSLATE_NOOP("RowText", "OPS配额已用完"));
}

// A row text as the windows show it, in the interface's language: the
// translation of a RowText (or another text marked in the "RowText"
// context), anything else (numbers, "NN%", the network's own errors) as it
// is.
inline QString ShownRowText(const QString &text)
{
    if (text.isEmpty() || text.front().isDigit())
        return text;
    return ShownText("RowText", text);
}

// Folder, a separator when Folder does not end in one, Name, and "." + Type
// unless Type is empty. Every part that tests or opens a row's file uses it.
QString TargetPath(const QString &folder, const QString &name, const QString &type);
QString TargetPath(const DownloadItem &item);

// A Type as a row may carry it: 1 to 5 ASCII letters, else empty (as an
// unknown type is). "/../x" or "p\0df" never reach a path.
QString ListedType(const QString &type);
// The row's Name and Type as its file may be named: Name through
// SafeFileName (one that cleans to nothing is the address's default name),
// Type through ListedType. Neither adds a path part.
void CleanNameAndType(DownloadItem &item);

// "htm" or "html", case ignored.
bool IsWebPageType(const QString &type);
// The same, also counting "xml".
bool IsWebPageOrXmlType(const QString &type);
