#pragma once

#include <QString>

class DownloadList;
class DownloadsActive;

// Shown through the translator (context "FileTypeCommands").
inline const QString StopDownloadsFirstText = QStringLiteral(
    QT_TRANSLATE_NOOP("FileTypeCommands", "停止下载以后，才能执行此操作！"));
inline const QString FileTypeIsText = QStringLiteral(QT_TRANSLATE_NOOP("FileTypeCommands", "文件类型为：%1"));
inline const QString FileTypeUnknownText = QStringLiteral(QT_TRANSLATE_NOOP("FileTypeCommands", "目前还无法判断。"));

// "打开文件判断类型": asks for a file and tells its sniffed type.
void ShowTypeOfChosenFile();

// "检查并纠正磁盘文件类型": refuses while downloads may be active, does
// nothing on an empty list, otherwise runs CorrectFileType on every row and
// reports how many files were renamed. Returns that number (-1 when refused
// or nothing was done).
int CorrectFileTypesOfList(DownloadList &list, const DownloadsActive &active);
