#include "search/browserprofile.h"

#include <QGuiApplication>
#include <QWebEngineProfile>

QWebEngineProfile *BrowserProfile()
{
    // Never deleted: panes of windows that are still open at exit must not
    // outlive their profile.
    static QWebEngineProfile *profile = [] {
        auto *created = new QWebEngineProfile(QStringLiteral("patentdl"));
        created->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        created->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        return created;
    }();
    return profile;
}

void PrepareBrowserEnvironment()
{
    const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("offscreen");
    if (offscreen && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}
