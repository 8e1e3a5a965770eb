#pragma once

#include "tools/simplecache.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

// Cache entry files in the browser's on-disk format, written by the tests.
namespace CacheFixture {

inline QByteArray entryBytes(const QByteArray &key, const QByteArray &body, quint64 magic = CacheEntryMagic)
{
    QByteArray header(24, '\0');
    qToLittleEndian<quint64>(magic, header.data());
    qToLittleEndian<quint32>(5, header.data() + 8);
    qToLittleEndian<quint32>(quint32(key.size()), header.data() + 12);
    qToLittleEndian<quint32>(0x12345678, header.data() + 16);
    return header + key + body;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes "<hash>_0" with the key and body; returns its path.
inline QString writeEntry(const QString &folder, const QString &hash, const QByteArray &key,
                          const QByteArray &body = "body")
{
    const QString path = folder + QLatin1Char('/') + hash + QStringLiteral("_0");
    writeFile(path, entryBytes(key, body));
    return path;
}

} // namespace CacheFixture
