#include "download/transferfiles.h"

#include "app/folders.h"

#include <QFile>
#include <QFileInfo>

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool RemoveForReplacement(const QString &path)
{
    if (!FileExists(path))
        return true;
    if (!IsReadOnlyFile(path))
        QFile::remove(path);
    return !FileExists(path);
}

bool ReservePlaceholder(const QString &path)
{
    if (FileExists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FileExists(path);
    file.write("\x01\x00", 2);
    file.close();
    return FileExists(path);
}

QString PercentText(qint64 received, qint64 total)
{
    if (total <= 0)
        return {};
    return QString::number(received * 100 / total) + QLatin1Char('%');
}

QString ByteCountText(double bytes)
{
    if (bytes == double(qint64(bytes)))
        return QString::number(qint64(bytes));
    return QString::number(bytes, 'g', 15);
}
