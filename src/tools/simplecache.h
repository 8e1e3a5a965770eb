#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The browser's disk cache on this platform: one entry file
// "<16 hex digits>_0" per cached response (with optional siblings "_1" and
// "_s"), starting with a 24-byte header (magic, version, key length, key
// hash, padding) and the entry's key. "index" and "index-dir" are the
// cache's own bookkeeping and never count as entries.

inline constexpr quint64 CacheEntryMagic = 0xfcfb6d1ba7725c30ULL;

struct CacheEntry
{
    QString address;
    QString filePath; // the "_0" file
    qint64 size = 0;  // all files of the entry
};

struct CacheListing
{
    QList<CacheEntry> entries;
    bool broken = false; // the folder exists but cannot be listed
};

// Every readable entry of the cache folder in file-name order; files that
// cannot be read or have another magic are left out. A missing folder is an
// empty cache.
CacheListing ListCacheEntries(const QString &cacheFolder);

// The key stored in an entry file, or nullopt when the file is no entry.
std::optional<QString> ReadCacheEntryKey(const QString &entryFile);

// The address a key stands for: its last space-separated part without the
// leading "1/0/" style counters or the "_dk_" mark.
// "1/0/_dk_http://a http://a http://a/x?p=2" -> "http://a/x?p=2".
QString AddressOfCacheKey(const QString &key);

// The entry's files that exist: the "_0" file and its siblings.
QStringList CacheEntryFiles(const QString &entryFile);
qint64 CacheEntrySize(const QString &entryFile);

// Removes the entry from the cache: all its files. Failures are ignored.
void DeleteCacheEntry(const QString &entryFile);

// True for the cache's own bookkeeping: a file named "index" or anything in
// or named "index-dir".
bool IsCacheBookkeeping(const QString &path);
