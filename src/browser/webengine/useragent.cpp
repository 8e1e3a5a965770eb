/*
 * Composes the default User-Agent text from a platform part chosen when the program is built and
 * from the engine's version texts, without creating any browser.
 */
#include "browser/webengine/useragent.h"

#include <QSysInfo>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

QString BrowserUserAgentText()
{
    // The engine's own default: the platform part, then the engine versions.
#if defined(Q_OS_WIN)
    const QString platform = QStringLiteral("Windows NT 10.0; Win64; x64");
#elif defined(Q_OS_MACOS)
    const QString platform = QStringLiteral("Macintosh; Intel Mac OS X 10_15_7");
#else
    // On other systems the CPU architecture comes from the running machine, not from a fixed text.
    const QString platform = QStringLiteral("X11; Linux ") + QSysInfo::currentCpuArchitecture();
#endif
    return QStringLiteral(
               "Mozilla/5.0 (%1) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/%2 Chrome/%3 Safari/537.36")
        .arg(platform, QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
}
