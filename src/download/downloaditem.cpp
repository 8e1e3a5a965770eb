#include "download/downloaditem.h"

#include "app/folders.h"

QString TargetPath(const QString &folder, const QString &name, const QString &type)
{
    QString path = WithTrailingSeparator(folder) + name;
    if (!type.isEmpty())
        path += QLatin1Char('.') + type;
    return path;
}

QString TargetPath(const DownloadItem &item)
{
    return TargetPath(item.folder, item.name, item.type);
}

bool IsWebPageType(const QString &type)
{
    return type.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

bool IsWebPageOrXmlType(const QString &type)
{
    return IsWebPageType(type) || type.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}
