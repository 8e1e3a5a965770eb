/*
 * Resolves the search and OPS service hosts: a host set for this run wins over the stored setting,
 * which wins over the key's default. Each value is trimmed and stripped of trailing slashes.
 */
#include "search/searchhost.h"

#include "base/settingskeys.h"

namespace {
QString &runHost()
{
    // Function-local statics hold the run hosts for the whole process; an empty string means none
    // is set.
    static QString host;
    return host;
}

QString &runOpsHost()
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

QString hostOf(const QString &forRun, const SettingKey &key)
{
    // The run value was normalised by its setter, so it is returned as it is.
    if (!forRun.isEmpty())
        return forRun;
    const QString stored = withoutTrailingSlashes(ReadSetting(key));
    return stored.isEmpty() ? withoutTrailingSlashes(key.defaultText()) : stored;
}
}

QString SearchServiceHost()
{
    return hostOf(runHost(), Keys::SearchServiceHost);
}

QString OpsServiceHost()
{
    return hostOf(runOpsHost(), Keys::OpsServiceHost);
}

void SetOpsServiceHostForRun(const QString &host)
{
    runOpsHost() = withoutTrailingSlashes(host);
}

void SetSearchServiceHostForRun(const QString &host)
{
    runHost() = withoutTrailingSlashes(host);
}

QString SearchStartPage()
{
    return SearchServiceHost() + QStringLiteral("/?locale=en_EP");
}
