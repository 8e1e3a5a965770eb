#include "download/urls.h"

QString UrlRoot(const QString &url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    const qsizetype start = scheme >= 0 ? scheme + 3 : 0;
    const qsizetype slash = url.indexOf(QLatin1Char('/'), start);
    if (slash > start)
        return url.left(slash);
    return url;
}
