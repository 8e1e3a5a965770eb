/*
 * Gathers the engine and Chromium version texts with the profile's storage and cache paths; asking
 * for these paths creates the profile if it does not exist yet.
 */
#include "browser/webengine/engineversions.h"

#include "browser/webengine/browserprofile.h"

#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

BrowserEngineFacts CurrentBrowserEngineFacts()
{
    return {QString::fromLatin1(qWebEngineVersion()), QString::fromLatin1(qWebEngineChromiumVersion()),
            BrowserProfile()->persistentStoragePath(), BrowserProfile()->cachePath()};
}
