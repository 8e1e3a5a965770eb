/*
 * Builds the browser profile's name and its folder paths from fixed texts and the platform's cache
 * location, creating nothing on disk.
 */
#include "browser/profilefolders.h"

#include <QStandardPaths>

QString BrowserProfileName()
{
    return QStringLiteral("patentdl");
}

QString BrowserCachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine/")
        + BrowserProfileName();
}

QString BrowserHttpCacheFolder()
{
    return BrowserCachePath() + QStringLiteral("/Cache/Cache_Data");
}
