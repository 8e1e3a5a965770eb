/*
 * Finds the browser's disk-cache entries by file name and header, sizes them and removes them.
 * ListCacheEntries walks the folder, keeps names of sixteen lowercase hex digits plus "_0", reads
 * each key through ReadCacheEntryKey and turns it into an address with AddressOfCacheKey.
 * CacheEntryFiles derives the "_1" and "_s" siblings from the "_0" name and serves both
 * CacheEntrySize and DeleteCacheEntry. No state is kept between calls.
 */
#include "tools/simplecache.h"

#include "tools/forcedelete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace {
constexpr qint64 HeaderSize = 24;

// The sibling files of an entry share the "_0" file's hash part.
QString entryStem(const QString &entryFile)
{
    // Any other name gives an empty stem, which CacheEntryFiles reads as "not an entry file";
    // "ab_0" gives "ab".
    return entryFile.endsWith(QLatin1String("_0")) ? entryFile.chopped(2) : QString();
}
}

CacheListing ListCacheEntries(const QString &cacheFolder)
{
    CacheListing listing;
    const QFileInfo folder(cacheFolder);
    // A missing folder gives an empty listing with broken left false. Only a path that exists but
    // is no directory, or cannot be read or entered, is marked broken.
    if (!folder.exists())
        return listing;
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable()) {
        listing.broken = true;
        return listing;
    }
    static const QRegularExpression entryName(QStringLiteral("^[0-9a-f]{16}_0$"));
    const QDir dir(cacheFolder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!entryName.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        // A file whose header or key fails the checks is skipped, and the rest of the listing goes
        // on.
        const std::optional<QString> key = ReadCacheEntryKey(path);
        if (!key)
            continue;
        listing.entries.append({AddressOfCacheKey(*key), path, CacheEntrySize(path)});
    }
    return listing;
}

std::optional<QString> ReadCacheEntryKey(const QString &entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(HeaderSize);
    if (header.size() != HeaderSize)
        return std::nullopt;
    const uchar *bytes = reinterpret_cast<const uchar *>(header.constData());
    if (qFromLittleEndian<quint64>(bytes) != CacheEntryMagic)
        return std::nullopt;
    const quint32 keyLength = qFromLittleEndian<quint32>(bytes + 12);
    // The key must be non-empty and fit in what follows the header. A 100-byte file leaves 76
    // bytes, so a length of 80 is refused.
    if (keyLength == 0 || keyLength > file.size() - HeaderSize)
        return std::nullopt;
    const QByteArray key = file.read(keyLength);
    if (key.size() != qsizetype(keyLength))
        return std::nullopt;
    return QString::fromUtf8(key);
}

QString AddressOfCacheKey(const QString &key)
{
    QString address = key.section(QLatin1Char(' '), -1);
    static const QRegularExpression prefix(QStringLiteral("^(?:\\d+/)*(?:_dk_)?"));
    address.remove(prefix);
    return address;
}

QStringList CacheEntryFiles(const QString &entryFile)
{
    const QString stem = entryStem(entryFile);
    if (stem.isEmpty())
        return QFileInfo::exists(entryFile) ? QStringList{entryFile} : QStringList{};
    QStringList files;
    for (const char *suffix : {"_0", "_1", "_s"}) {
        const QString path = stem + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            files.append(path);
    }
    return files;
}

qint64 CacheEntrySize(const QString &entryFile)
{
    qint64 size = 0;
    // Siblings that do not exist add nothing, so a lone missing "_0" file sizes to 0.
    for (const QString &path : CacheEntryFiles(entryFile))
        size += QFileInfo(path).size();
    return size;
}

void DeleteCacheEntry(const QString &entryFile)
{
    for (const QString &path : CacheEntryFiles(entryFile))
        ForceDelete(path);
}

bool IsCacheBookkeeping(const QString &path)
{
    const QString normal = QDir::fromNativeSeparators(path);
    const QString name = normal.section(QLatin1Char('/'), -1);
    return name == QLatin1String("index") || name == QLatin1String("index-dir")
        || normal.contains(QLatin1String("/index-dir/"));
}
