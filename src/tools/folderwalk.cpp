/*
 * Lists the folders or the files below a folder through one shared walk, which lists a folder in
 * full before it descends into that folder's sub-folders. The two public calls differ only in what
 * they keep, and CollectSubfolders refuses a relative path.
 */
#include "tools/folderwalk.h"

#include "base/folders.h"

#include <QDir>
#include <QFileInfo>

namespace {
enum class Collect { Folders, Files };

void walk(const QString &folder, QStringList &list, bool recurse, Collect what, const RootTest &isRoot)
{
    const QString base = WithTrailingSeparator(folder);
    QDir dir(base);
    if (!dir.exists())
        return;
    // Asked once for each folder, with its separator-ended path, so the RECYCLER rule applies only
    // directly at a root.
    const bool atRoot = isRoot(base);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);

    QStringList subfolders;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.compare(QLatin1String("pagefile.sys"), Qt::CaseInsensitive) == 0)
            continue;
        if (atRoot && name.compare(QLatin1String("RECYCLER"), Qt::CaseInsensitive) == 0)
            continue;
        // A link to a folder counts as a file: CollectFiles keeps it and the walk never enters it.
        const bool isFolder = entry.isDir() && !entry.isSymLink();
        if (isFolder)
            subfolders.append(base + name);
        // Folders are kept for Folders, and every other entry for Files.
        if (isFolder == (what == Collect::Folders))
            list.append(base + name);
    }
    if (!recurse)
        return;
    for (const QString &subfolder : std::as_const(subfolders))
        walk(subfolder, list, true, what, isRoot);
}
}

bool IsFileSystemRoot(const QString &folder)
{
    return QDir(folder).isRoot();
}

void CollectSubfolders(const QString &folder, QStringList &list, bool recurse, const RootTest &isRoot)
{
    if (!QDir::isAbsolutePath(folder))
        return;
    walk(folder, list, recurse, Collect::Folders, isRoot);
}

void CollectFiles(const QString &folder, QStringList &list, bool recurse, const RootTest &isRoot)
{
    walk(folder, list, recurse, Collect::Files, isRoot);
}
