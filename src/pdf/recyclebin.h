#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MergeListModel;

// Shown translated in the context "RecycleBin".
inline const QString DeleteDoneText = QStringLiteral(QT_TRANSLATE_NOOP("RecycleBin", "删除文件完毕!"));
// %1 how many files stayed; their paths follow, one a line.
inline const QString FilesStayedText = QStringLiteral(
    QT_TRANSLATE_NOOP("RecycleBin", "以下 %1 个文件未能删除，仍在原处："));

// Moves the files to the desktop's trash without asking. Returns those that
// stayed: not moved and still there (a file already gone counts as gone).
QStringList SendToRecycleBin(const QStringList &paths);

// The merge list's delete: the files of the given rows that exist go to the
// trash in one call, then each of those rows whose file is gone is dropped.
// Returns the files that stayed; their rows stay too.
QStringList RecycleRows(MergeListModel &list, const QList<int> &rows);

// What a delete says: "删除文件完毕!" when nothing stayed, else an error
// naming the files that stayed (the first MaxStayedListed, then "……").
inline constexpr qsizetype MaxStayedListed = 10;
QString FilesStayedMessage(const QStringList &stayed);
void ReportDeleted(const QStringList &stayed);
