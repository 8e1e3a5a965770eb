/*
 * Moves files to the desktop's trash and keeps the merge list and the user in step with the
 * result. SendToRecycleBin returns the files still present afterwards. RecycleRows trashes the
 * existing files of the chosen rows, then drops only the rows whose file is gone. ReportDeleted
 * turns the leftovers into an info or an error message.
 */
#include "pdf/recyclebin.h"

#include "base/folders.h"
#include "base/prompter.h"
#include "base/showntext.h"
#include "pdf/mergelist.h"
#include "pdf/mergeview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool StillThere(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symlink reports as not existing, so isSymLink is checked to keep it counted as
    // still there.
    return info.exists() || info.isSymLink();
}
}

QStringList SendToRecycleBin(const QStringList &paths)
{
#ifdef Q_OS_LINUX
    // Qt 6.4 cannot make the home trash when the data folder above it is
    // missing, and then moves the file into "files/" of the working folder
    // while reporting success; a data folder that exists avoids that.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
    QStringList stayed;
    for (const QString &path : paths) {
        // A failed move is reported only when the path remains; a file already gone counts as
        // trashed.
        if (!QFile::moveToTrash(path) && StillThere(path))
            stayed.append(path);
    }
    return stayed;
}

QStringList RecycleRows(MergeListModel &list, const QList<int> &rows)
{
    QStringList existing;
    for (int row : rows) {
        // Out-of-range rows and missing files are skipped, so the trash call gets only paths that
        // exist.
        if (row >= 0 && row < list.rowCount() && FileExists(list.item(row).key))
            existing.append(list.item(row).key);
    }
    if (!existing.isEmpty())
        SendToRecycleBin(existing);
    QList<int> gone;
    QStringList stayed;
    for (int row : rows) {
        if (row < 0 || row >= list.rowCount())
            continue;
        // Each row is judged after the trash call by whether its file still exists, not by what
        // the call returned.
        if (FileExists(list.item(row).key))
            stayed.append(list.item(row).key);
        else
            gone.append(row);
    }
    list.removeRowsAt(gone);
    return stayed;
}

QString FilesStayedMessage(const QStringList &stayed)
{
    QStringList lines{ShownText("RecycleBin", FilesStayedText).arg(stayed.size())};
    // At most MaxStayedListed paths are listed: 12 files that stayed give the count line, 10 paths
    // and "……".
    for (const QString &path : stayed.first(qMin(stayed.size(), MaxStayedListed)))
        lines.append(QDir::toNativeSeparators(path));
    if (stayed.size() > MaxStayedListed)
        lines.append(QStringLiteral("……"));
    return lines.join(QLatin1Char('\n'));
}

void ReportDeleted(const QStringList &stayed)
{
    if (stayed.isEmpty())
        prompter().info(ShownText("RecycleBin", DeleteDoneText));
    else
        prompter().error(FilesStayedMessage(stayed));
}

void MergeView::deleteSourceFiles(MergeListModel &list, const QList<int> &rows)
{
    ReportDeleted(RecycleRows(list, rows));
}
