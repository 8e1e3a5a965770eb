#include "browser/webengine/browserprofile.h"

#include "browser/profilefolders.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWebEngineProfile>

QWebEngineProfile *BrowserProfile()
{
    // Never deleted: panes of windows that are still open at exit must not
    // outlive their profile.
    static QWebEngineProfile *profile = [] {
        auto *created = new QWebEngineProfile(BrowserProfileName());
        // The engine's own default place, set so that it is known beforehand.
        created->setCachePath(BrowserCachePath());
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
    if (!offscreen)
        return;
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Without a GPU the engine reports its graphics set-up at length.
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}
