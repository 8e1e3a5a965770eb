#pragma once

#include <QList>
#include <QString>

#include <functional>

// Where the browser caches of this program live: our own profile's HTTP
// cache folder, and the same folder under every user's home folder.

struct UserHome
{
    QString user;
    QString home;
};
using UserHomesProvider = std::function<QList<UserHome>()>;

// The users of this machine with an existing home folder, one row per
// folder. Tests never call it: they hand in fake homes.
QList<UserHome> SystemUserHomes();

struct CacheLocations
{
    QString ownCacheFolder; // this profile's HTTP cache folder
    QString ownHome;        // the home folder it lies under
    UserHomesProvider homes;
};

// Our profile's cache folder, our home and the machine's users.
CacheLocations SystemCacheLocations();

struct ProfileCacheFolder
{
    QString user;
    QString folder;
};

// The cache folder path of our own profile relative to our home, or empty
// when the cache folder does not lie inside the home folder.
QString CacheFolderUnderHome(const CacheLocations &locations);
// Every user's home folder + that relative path that exists as a folder, in
// the provider's order.
QList<ProfileCacheFolder> FindProfileCacheFolders(const CacheLocations &locations);
