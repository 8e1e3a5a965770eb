#include "search/browserprofile.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace {
const QString ProfileName = QStringLiteral("patentdl");
QWebEngineProfile *g_profile = nullptr;
}

QWebEngineProfile *BrowserProfile()
{
    // Never deleted: panes of windows that are still open at exit must not
    // outlive their profile.
    if (!g_profile) {
        g_profile = new QWebEngineProfile(ProfileName);
        // The engine's own default place, set so that it is known beforehand.
        g_profile->setCachePath(BrowserCachePath());
        g_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        g_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    }
    return g_profile;
}

QString BrowserCachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/QtWebEngine/")
        + ProfileName;
}

QString BrowserHttpCacheFolder()
{
    return BrowserCachePath() + QStringLiteral("/Cache/Cache_Data");
}

void ClearBrowserHttpCache()
{
    if (g_profile)
        g_profile->clearHttpCache();
}

void PrepareBrowserEnvironment()
{
    const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!offscreen)
        return;
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Without a GPU the engine reports its graphics set-up at length.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}
