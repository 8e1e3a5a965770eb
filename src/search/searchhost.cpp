#include "search/searchhost.h"

#include "app/settingskeys.h"

namespace {
QString &runHost()
{
    static QString host;
    return host;
}

QString withoutTrailingSlashes(QString host)
{
    host = host.trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
}

QString SearchServiceHost()
{
    if (!runHost().isEmpty())
        return runHost();
    const QString stored = withoutTrailingSlashes(ReadSetting(Keys::SearchServiceHost));
    return stored.isEmpty() ? withoutTrailingSlashes(Keys::SearchServiceHost.defaultText()) : stored;
}

void SetSearchServiceHostForRun(const QString &host)
{
    runHost() = withoutTrailingSlashes(host);
}

QString SearchStartPage()
{
    return SearchServiceHost() + QStringLiteral("/?locale=en_EP");
}
