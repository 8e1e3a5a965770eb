#include "browser/webengine/browserclient.h"

#include "browser/webengine/browserprofile.h"
#include "browser/webengine/cookiebridge.h"
#include "net/downloadclient.h"

#include <QWebEngineProfile>

DownloadClient *BrowserDownloadClient()
{
    // Never deleted, like the profile: engines of windows still open at exit
    // keep using the jar.
    static DownloadClient *client = [] {
        QWebEngineProfile *profile = BrowserProfile();
        auto *created = new DownloadClient(profile->httpUserAgent());
        new CookieBridge(profile->cookieStore(), created, created);
        return created;
    }();
    return client;
}
