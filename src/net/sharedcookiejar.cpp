/*
 * Routes every cookie, whether from an answer, a file or the browser, through store. store
 * respells the domain as a host, refuses names or values that cannot be sent, and hands the rest
 * to CookieIndex with its origin and the current UTC time. Answer cookies first pass Qt's
 * validation plus the address-literal rule, and any not refused are announced.
 */
#include "net/sharedcookiejar.h"

#include "net/cookierules.h"

#include <QDateTime>

SharedCookieJar::SharedCookieJar(QObject *parent)
    : QNetworkCookieJar(parent)
    , m_index([this](const QString &domain) { return isPublicSuffix(domain); })
{
}

bool SharedCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    QList<QNetworkCookie> accepted;
    for (QNetworkCookie cookie : cookieList) {
        // normalize fills a missing domain and path from the URL before validation.
        cookie.normalize(url);
        if (!validateCookie(cookie, url))
            continue;
        // Any outcome except Refused counts as accepted and is announced.
        if (store(cookie, CookieIndex::Origin::Elsewhere) != CookieIndex::Outcome::Refused)
            accepted.append(cookie);
    }
    if (!accepted.isEmpty())
        emit answerCookies(accepted, url);
    return !accepted.isEmpty();
}

bool SharedCookieJar::validateCookie(const QNetworkCookie &cookie, const QUrl &url) const
{
    if (!QNetworkCookieJar::validateCookie(cookie, url))
        return false;
    const QString host = url.host();
    if (!IsAddressLiteral(host))
        return true;
    const QString domain = cookie.domain();
    return (domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain) == host;
}

// Qt's own verdict, which its jar keeps to Qt's built-in list of public
// suffixes: a cookie of ".d" from a host below d is refused when d is one.
bool SharedCookieJar::isPublicSuffix(const QString &domain) const
{
    QUrl below;
    below.setScheme(QStringLiteral("http"));
    below.setHost(QLatin1String("x.") + domain);
    // A domain that makes no valid host below it counts as a public suffix.
    if (!below.isValid())
        return true;
    QNetworkCookie probe("x", "y");
    probe.setDomain(QLatin1Char('.') + domain);
    return !QNetworkCookieJar::validateCookie(probe, below);
}

CookieIndex::Outcome SharedCookieJar::store(QNetworkCookie cookie, CookieIndex::Origin origin)
{
    const QString domain = CookieDomainAsHost(cookie.domain());
    if (domain.isEmpty() || !CookieTextProblem(cookie.name(), cookie.value()).isEmpty())
        return CookieIndex::Outcome::Refused;
    cookie.setDomain(domain);
    return m_index.insert(cookie, origin, QDateTime::currentDateTimeUtc());
}

void SharedCookieJar::takeCookie(const QNetworkCookie &cookie)
{
    store(cookie, CookieIndex::Origin::Elsewhere);
}

void SharedCookieJar::takeBrowserCookie(const QNetworkCookie &cookie)
{
    store(cookie, CookieIndex::Origin::Browser);
}

void SharedCookieJar::takeCookies(const QList<QNetworkCookie> &cookies)
{
    for (const QNetworkCookie &cookie : cookies)
        store(cookie, CookieIndex::Origin::Elsewhere);
}

QList<QNetworkCookie> SharedCookieJar::cookiesForUrl(const QUrl &url) const
{
    return m_index.forUrl(url, QDateTime::currentDateTimeUtc());
}

bool SharedCookieJar::insertCookie(const QNetworkCookie &cookie)
{
    // Reports true only when the index kept the cookie.
    return store(cookie, CookieIndex::Origin::Elsewhere) == CookieIndex::Outcome::Kept;
}

bool SharedCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    QNetworkCookie spelt = cookie;
    // Respelled as store does, so that the index finds it.
    spelt.setDomain(CookieDomainAsHost(cookie.domain()));
    return m_index.remove(spelt);
}

void SharedCookieJar::dropCookie(const QNetworkCookie &cookie)
{
    deleteCookie(cookie);
}
