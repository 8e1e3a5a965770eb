#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class MergeListModel;

// Shown translated in the context "RecycleBin".
inline const QString DeleteDoneText = QStringLiteral(QT_TRANSLATE_NOOP("RecycleBin", "删除文件完毕!"));

// Moves the files to the desktop's trash without asking. Returns how many
// could not be moved; nobody has to look.
int SendToRecycleBin(const QStringList &paths);

// The merge list's delete: the files of the given rows that exist go to the
// trash in one call, then each of those rows whose file is gone is dropped
// (a file that could not be moved keeps its row).
void RecycleRows(MergeListModel &list, const QList<int> &rows);
