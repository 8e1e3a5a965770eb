/*
 * Finds where this program's browser HTTP cache lies for each user of the machine. The cache
 * folder's path relative to our own home is reapplied under every home the provider lists. Only
 * folders that exist, are readable and resolve inside that home are kept.
 */
#include "tools/cachelocations.h"

#include "base/folders.h"
#include "browser/profilefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_UNIX
#include <pwd.h>
#endif

QList<UserHome> SystemUserHomes()
{
    QList<UserHome> homes;
    QSet<QString> seen;
    auto add = [&](const QString &user, const QString &home) {
        const QFileInfo info(home);
        // Skips nameless users, homes that are not folders and a home at the root. A later user
        // whose home matches one already seen, by canonical path, is skipped too, so each folder
        // appears once.
        if (user.isEmpty() || !info.isDir() || QDir(home).isRoot())
            return;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            return;
        seen.insert(canonical);
        homes.append({user, QDir::cleanPath(home)});
    };
#ifdef Q_OS_UNIX
    // setpwent rewinds the password database so the walk starts at its first entry.
    setpwent();
    while (const passwd *entry = getpwent())
        add(QString::fromLocal8Bit(entry->pw_name), QString::fromLocal8Bit(entry->pw_dir));
    endpwent();
#else
    // Profiles stand side by side in one folder.
    QDir root(QDir::homePath());
    if (root.cdUp()) {
        for (const QFileInfo &profile :
             root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            add(profile.fileName(), profile.filePath());
    }
#endif
    return homes;
}

CacheLocations SystemCacheLocations()
{
    return {BrowserHttpCacheFolder(), QDir::homePath(), SystemUserHomes};
}

QString CacheFolderUnderHome(const CacheLocations &locations)
{
    if (locations.ownHome.isEmpty() || locations.ownCacheFolder.isEmpty())
        return {};
    const QString relative = QDir(locations.ownHome).relativeFilePath(locations.ownCacheFolder);
    // Home /home/a and cache /home/a/.cache/p/http give .cache/p/http. A cache outside the home
    // gives a path starting with .. and is refused.
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String(".."))
        || QDir::isAbsolutePath(relative))
        return {};
    return relative;
}

QList<ProfileCacheFolder> FindProfileCacheFolders(const CacheLocations &locations)
{
    QList<ProfileCacheFolder> found;
    const QString relative = CacheFolderUnderHome(locations);
    if (relative.isEmpty() || !locations.homes)
        return found;
    for (const UserHome &home : locations.homes()) {
        if (!QDir::isAbsolutePath(home.home))
            continue;
        const QString folder = QDir::cleanPath(home.home + QLatin1Char('/') + relative);
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable())
            continue;
        // A link that leads out of the user's home would let that user choose
        // what gets deleted.
        const QString canonicalHome = QFileInfo(home.home).canonicalFilePath();
        // For example, /home/b/.cache/p/http linked to /tmp/x resolves outside /home/b and is
        // skipped.
        if (canonicalHome.isEmpty() || !info.canonicalFilePath().startsWith(WithTrailingSeparator(canonicalHome)))
            continue;
        found.append({home.user, folder});
    }
    return found;
}
