#include "browser/webengine/cookiebridge.h"

#include "net/downloadclient.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>

namespace {
// The address a cookie belongs to, as the browser wants it for setting or
// deleting: a secure cookie only comes from https.
QUrl originOf(const QNetworkCookie &cookie)
{
    QString host = cookie.domain();
    if (host.startsWith(QLatin1Char('.')))
        host.remove(0, 1);
    QUrl origin;
    origin.setScheme(cookie.isSecure() ? QStringLiteral("https") : QStringLiteral("http"));
    origin.setHost(host);
    origin.setPath(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
    return origin;
}
}

CookieBridge::CookieBridge(QWebEngineCookieStore *store, DownloadClient *client, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_client(client)
{
    SharedCookieJar *jar = client->cookieJar();
    connect(store, &QWebEngineCookieStore::cookieAdded, jar, &SharedCookieJar::takeBrowserCookie);
    connect(store, &QWebEngineCookieStore::cookieRemoved, jar, &SharedCookieJar::dropCookie);
    connect(jar, &SharedCookieJar::answerCookies, this, &CookieBridge::toBrowser);
    store->loadAllCookies();
}

CookieBridge::~CookieBridge() = default;

void CookieBridge::toBrowser(const QList<QNetworkCookie> &cookies, const QUrl &)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie &cookie : cookies) {
        const QUrl origin = originOf(cookie);
        if (!cookie.isSessionCookie() && cookie.expirationDate() < now) {
            m_store->deleteCookie(cookie, origin);
            continue;
        }
        QNetworkCookie sent = cookie;
        // A cookie of the host alone carries no domain attribute; with one
        // the browser would widen it to the host's subdomains.
        if (!cookie.domain().startsWith(QLatin1Char('.')))
            sent.setDomain(QString());
        m_store->setCookie(sent, origin);
    }
}
