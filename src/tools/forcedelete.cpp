/*
 * Removes files and empty folders after giving the owner the permissions that removal needs.
 */
#include "tools/forcedelete.h"

#include "tools/simplecache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ForceDelete(const QString &path)
{
    const QFileInfo info(path);
    // Changing the permissions of a link would change its target's.
    if (!info.isSymLink())
        QFile::setPermissions(path, info.permissions() | QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

void RemoveEmptyFolders(const QStringList &folders)
{
    // Walked backwards, so a folder listed after its parent is tried first and can leave the
    // parent empty.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (folder->isEmpty() || IsCacheBookkeeping(*folder))
            continue;
        const QFileInfo info(*folder);
        if (!info.isDir() || info.isSymLink())
            continue;
        QFile::setPermissions(*folder, info.permissions() | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // rmdir fails on a folder that still holds entries, so only empty folders are removed.
        QDir().rmdir(*folder);
    }
}
