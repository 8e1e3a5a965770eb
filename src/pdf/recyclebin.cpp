#include "pdf/recyclebin.h"

#include "app/folders.h"
#include "app/prompter.h"
#include "app/showntext.h"
#include "pdf/mergelist.h"
#include "pdf/mergeview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

int SendToRecycleBin(const QStringList &paths)
{
#ifdef Q_OS_LINUX
    // Qt 6.4 cannot make the home trash when the data folder above it is
    // missing, and then moves the file into "files/" of the working folder
    // while reporting success; a data folder that exists avoids that.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    int failed = 0;
    for (const QString &path : paths) {
        if (!QFile::moveToTrash(path))
            ++failed;
    }
    return failed;
}

void RecycleRows(MergeListModel &list, const QList<int> &rows)
{
    QStringList existing;
    for (int row : rows) {
        if (row >= 0 && row < list.rowCount() && FileExists(list.item(row).key))
            existing.append(list.item(row).key);
    }
    if (!existing.isEmpty())
        SendToRecycleBin(existing);
    QList<int> gone;
    for (int row : rows) {
        if (row >= 0 && row < list.rowCount() && !FileExists(list.item(row).key))
            gone.append(row);
    }
    list.removeRowsAt(gone);
}

void MergeView::deleteSourceFiles(MergeListModel &list, const QList<int> &rows)
{
    RecycleRows(list, rows);
    prompter().info(ShownText("RecycleBin", DeleteDoneText));
}
